-- Catalogue of the accounting models (models, their views, node classes of a view),
-- kept in school_001 where the accounting models navigator looks for it.
-- Edited by the administrator only: the navigator's statements; the links and the deletes
-- go through the functions below (security definer), so the login holds no insert or delete
-- on the link tables and no delete anywhere.

create table school_001.sys_model (
  model_id integer primary key,
  name     text not null
);

create table school_001.sys_view (
  view_id integer primary key,     -- the codes of sys_matrix.view
  name    text not null
);

create table school_001.sys_model_view (
  model_id integer not null references school_001.sys_model on delete cascade,
  view_id  integer not null references school_001.sys_view on delete cascade,
  primary key (model_id, view_id)
);

create table school_001.sys_node_class (
  node_class_id integer primary key,
  name          text not null,
  matrix_field  text not null     -- the sys_matrix column the node class stands for
);

create table school_001.sys_view_analist (
  view_id       integer not null references school_001.sys_view on delete cascade,
  node_class_id integer not null references school_001.sys_node_class on delete cascade,
  level         integer not null check (level > 0),
  primary key (view_id, node_class_id),
  unique (view_id, level)          -- one node class per level of a view
);

insert into school_001.sys_model values (1, 'Контингент ОУ'), (2, 'Дополнительное образование');
insert into school_001.sys_view values
  (1, 'Учащийся в классе'), (3, 'Класс'), (5, 'Группа ДО'), (8, 'Учащийся в группе ДО');
insert into school_001.sys_model_view values (1, 1), (1, 3), (2, 5), (2, 8);
insert into school_001.sys_node_class values
  (1, 'Параллель', 'paralel'), (2, 'Класс', 'class'), (3, 'Учащийся', 'account_id'), (4, 'Группа', 'group_id');
insert into school_001.sys_view_analist values
  (1, 1, 1), (1, 2, 2), (1, 3, 3), (3, 1, 1), (3, 2, 2), (5, 4, 1), (8, 4, 1), (8, 3, 2);

create function school_001.delete_model(id_model integer) returns void
  language sql security definer set search_path = pg_catalog, pg_temp as
$$ delete from school_001.sys_model where model_id = id_model $$;   -- its links go with it

-- Adds a view to the model: the view is created when its id is new, renamed to the name
-- given when it exists (a view is one row whichever models hold it, as its update is);
-- adding a view the model already holds only renames it.
create function school_001.insert_sys_view(id_model integer, name_view text, id_view integer) returns void
  language sql security definer set search_path = pg_catalog, pg_temp as
$$
  insert into school_001.sys_view (view_id, name) values (id_view, name_view)
    on conflict (view_id) do update set name = excluded.name;
  insert into school_001.sys_model_view (model_id, view_id) values (id_model, id_view)
    on conflict do nothing;
$$;

-- Deletes the view with its place in its model and its node levels. A view that another
-- model holds too is refused: the navigator deletes from one model's list and must not take
-- the view out of models the user does not see.
create function school_001.delete_view(id_view integer) returns void
  language plpgsql security definer set search_path = pg_catalog, pg_temp as
$$
declare
  models text;
begin
  select string_agg(model_id::text, ', ' order by model_id) into models
  from school_001.sys_model_view where view_id = id_view;
  if models like '%,%' then
    raise exception 'Представление % входит в несколько моделей (%), удалить его нельзя', id_view, models
      using errcode = 'foreign_key_violation';
  end if;
  delete from school_001.sys_view where view_id = id_view;
end
$$;

-- Adds a node class at a level of the view: the node class is created when its id is new,
-- renamed and given the field when it exists; a node class the view already holds moves to
-- the level given. A level another node class of the view holds is refused (unique key).
create function school_001.insert_sys_node(node_id integer, m_field text, name_node text, lvl integer, id_view integer)
  returns void language sql security definer set search_path = pg_catalog, pg_temp as
$$
  insert into school_001.sys_node_class (node_class_id, name, matrix_field) values (node_id, name_node, m_field)
    on conflict (node_class_id) do update set name = excluded.name, matrix_field = excluded.matrix_field;
  insert into school_001.sys_view_analist (view_id, node_class_id, level) values (id_view, node_id, lvl)
    on conflict (view_id, node_class_id) do update set level = excluded.level;
$$;

-- Deletes the node class with its levels. A node class that another view holds too is
-- refused, as a view of several models is.
create function school_001.delete_node(id_node integer) returns void
  language plpgsql security definer set search_path = pg_catalog, pg_temp as
$$
declare
  views text;
begin
  select string_agg(view_id::text, ', ' order by view_id) into views
  from school_001.sys_view_analist where node_class_id = id_node;
  if views like '%,%' then
    raise exception 'Узел % входит в несколько представлений (%), удалить его нельзя', id_node, views
      using errcode = 'foreign_key_violation';
  end if;
  delete from school_001.sys_node_class where node_class_id = id_node;
end
$$;

-- The navigator's statements and nothing more: the administrator reads the catalogue, adds
-- models, renames models, views and node classes (and sets a node class's field); the rest
-- goes through the functions. No school login reaches any of it.
grant usage on schema school_001 to admin;   -- the models navigator reaches the catalogue only
grant select on school_001.sys_model, school_001.sys_view, school_001.sys_model_view,
  school_001.sys_node_class, school_001.sys_view_analist to admin;
grant insert on school_001.sys_model to admin;
grant update (name) on school_001.sys_model, school_001.sys_view to admin;
grant update (name, matrix_field) on school_001.sys_node_class to admin;
grant execute on function school_001.delete_model(integer), school_001.insert_sys_view(integer, text, integer),
  school_001.delete_view(integer), school_001.insert_sys_node(integer, text, text, integer, integer),
  school_001.delete_node(integer) to admin;
