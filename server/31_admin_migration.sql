-- Administration of the school schemas: the migration script between two schools and the
-- template multiplier.
--
-- The migration script makes a target school schema match a source one.  The
-- administration window builds it from these functions, object by object, in this order:
--   1. every table of the source missing in the target (get_diff_table_schemas):
--      get_total_table_ddl, get_table_keys, get_ddl_for_trg, with the source schema name
--      replaced by the target's (plain text replace, done by the window);
--   2. every function missing or different in the target (get_diff_function_schemas):
--      get_ddl_of_function, replaced the same way;
--   3. get_ddl_table_columns: x_ddl (already in the target's names) = the column changes
--      of the tables present in both; x_ddl_keys (replaced by the window) = the missing
--      constraints, indexes, triggers, policies and privileges of the tables present in
--      both, and the foreign keys of the tables created in step 1 (made here, once every
--      table exists, so the order of the tables does not matter);
--   4. get_seq_list (in the target's names): sequences missing or different;
--   5. public.generate_grants_on_school(target): the privileges of the school template.
-- Every text is read from pg_catalog with names quoted (pg_get_*def, format %I), under a
-- search path of pg_catalog only, so every object of a school schema comes out qualified
-- with its schema and the replace of the schema name moves it to the target.  Every
-- statement may run again on a schema that already has what it makes, so a script that
-- stopped half-way, or that ran once already, can be run once more (if not exists, create
-- or replace, drop policy if exists, a constraint added only when its table lacks it).
--
-- The window reads each text cast to varchar(4000): a longer text comes in several rows of
-- at most 4000 characters, cut at line ends, each appended as a line (admin.ddl_rows).
--
-- The script changes schemas owned by dorv_owner, so it is run by the cluster owner
-- (psql over the socket); it hands what it creates to the source's owner.

-- Objects made by the owner (the template multiplier runs as the owner) are not
-- executable by everybody either (00_roles.sql does the same for the loader's objects).
alter default privileges for role dorv_owner revoke execute on functions from public;

-- ---------------------------------------------------------------- helpers
-- The name of a school schema, checked: an identifier of lower-case letters, digits and
-- "_", a school of public.ref_edu_org, an existing schema.  Nothing else ever reaches a
-- statement text.
create function admin.school_schema(p_schema text) returns text
  language plpgsql stable set search_path = pg_catalog, pg_temp as
$$
begin
  if coalesce(btrim(p_schema), '') = '' then
    raise exception using errcode = 'invalid_schema_name', message = 'Не указана схема ОУ';
  end if;
  if p_schema !~ '^[a-z_][a-z0-9_]{0,62}$' then
    raise exception using errcode = 'invalid_schema_name',
      message = format('Недопустимое имя схемы: «%s»', p_schema);
  end if;
  if not exists (select 1 from public.ref_edu_org o join pg_namespace n on n.nspname = o.org_id
                 where o.org_id = p_schema) then
    raise exception using errcode = 'invalid_schema_name',
      message = format('Схема %s не является схемой ОУ', p_schema);
  end if;
  return p_schema;
end
$$;

-- A text as rows of at most 4000 characters, cut at line ends: the window appends each row
-- as a line of its own, so the rows joined by line ends give the text back (its last line
-- end left to the window).  A single line longer than a row is cut where it must.
create function admin.ddl_rows(p_text text) returns setof text
  language plpgsql immutable set search_path = pg_catalog, pg_temp as
$$
declare
  lim constant integer := 4000;
  line text;
  chunk text;
begin
  if coalesce(p_text, '') = '' then
    return;
  end if;
  foreach line in array string_to_array(regexp_replace(p_text, '\n$', ''), E'\n') loop
    if chunk is not null and length(chunk) + 1 + length(line) > lim then
      return next chunk;
      chunk := null;
    end if;
    while length(line) > lim loop
      return next left(line, lim);
      line := substr(line, lim + 1);
    end loop;
    chunk := case when chunk is null then line else chunk || E'\n' || line end;
  end loop;
  if chunk is not null then
    return next chunk;
  end if;
end
$$;

-- The ordinary tables of a schema.
create function admin.schema_tables(p_schema text)
  returns table (table_oid oid, table_name name)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select c.oid, c.relname from pg_class c
  where c.relnamespace = (select n.oid from pg_namespace n where n.nspname = p_schema)
    and c.relkind in ('r', 'p') and not c.relispartition
$$;

-- The table of a schema, refused when it is not there.
create function admin.schema_table(p_schema text, p_table text) returns oid
  language plpgsql stable set search_path = pg_catalog, pg_temp as
$$
declare
  t oid;
begin
  select s.table_oid into t from admin.schema_tables(admin.school_schema(p_schema)) s where s.table_name = p_table;
  if t is null then
    raise exception using errcode = 'undefined_table', message = format('Таблица %s.%s не найдена', p_schema, p_table);
  end if;
  return t;
end
$$;

-- The definition of a column as in create table / add column.
create function admin.column_ddl(p_table oid, p_attnum smallint) returns text
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select format('%I %s', a.attname, format_type(a.atttypid, a.atttypmod))
      || case a.attidentity when 'd' then ' generated by default as identity'
                            when 'a' then ' generated always as identity' else '' end
      || case when a.attgenerated = 's' then ' generated always as (' || pg_get_expr(d.adbin, d.adrelid) || ') stored'
              when d.adbin is not null then ' default ' || pg_get_expr(d.adbin, d.adrelid) else '' end
      || case when a.attnotnull then ' not null' else '' end
  from pg_attribute a left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
  where a.attrelid = p_table and a.attnum = p_attnum
$$;

-- Every privilege held on the tables, sequences, views, columns and functions of a schema
-- (but the owner's own), each with the grant that gives it in the schema's names.
-- obj_key and grantee_key name the object and the grantee without the schema (the school's
-- own login is "@schema@"), so two schools' privileges compare by key.
create function admin.schema_privileges(p_schema text)
  returns table (obj_key text, table_name name, grantee_key text, privilege text, grant_stmt text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  with objs as (
    select 'rel:' || c.relname as obj_key, c.relname as table_name,
           case c.relkind when 'S' then 'sequence' else 'table' end || format(' %I.%I', p_schema, c.relname) as target,
           null::name as col, c.relowner as owner,
           coalesce(c.relacl, acldefault((case c.relkind when 'S' then 's' else 'r' end)::"char", c.relowner)) as acl
    from pg_class c join pg_namespace n on n.oid = c.relnamespace
    where n.nspname = p_schema and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f')
    union all
    select 'col:' || c.relname || '.' || a.attname, c.relname, format('table %I.%I', p_schema, c.relname),
           a.attname, c.relowner, a.attacl
    from pg_class c join pg_namespace n on n.oid = c.relnamespace
         join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
    where n.nspname = p_schema and c.relkind in ('r', 'p', 'v', 'm', 'f') and a.attacl is not null
    union all
    select 'fn:' || p.proname || '(' || replace(pg_get_function_identity_arguments(p.oid), p_schema, '@schema@') || ')',
           null, case p.prokind when 'p' then 'procedure ' else 'function ' end || p.oid::regprocedure::text,
           null, p.proowner, coalesce(p.proacl, acldefault('f'::"char", p.proowner))
    from pg_proc p join pg_namespace n on n.oid = p.pronamespace
    where n.nspname = p_schema and p.prokind in ('f', 'p')
  )
  select o.obj_key, o.table_name,
         case when x.grantee = 0 then 'public' when r.rolname = p_schema then '@schema@' else r.rolname end,
         x.privilege_type,
         format('grant %s%s on %s to %s%s;', x.privilege_type, case when o.col is null then '' else format(' (%I)', o.col) end, o.target,
                case when x.grantee = 0 then 'public' else quote_ident(r.rolname) end,
                case when x.is_grantable then ' with grant option' else '' end)
  from objs o cross join lateral aclexplode(o.acl) x
       left join pg_roles r on r.oid = x.grantee
  where x.grantee <> o.owner
$$;

-- A function's full text with its owner and privileges: create or replace, owner,
-- execution taken from everybody, then the grants of the source.
create function admin.function_ddl(p_function oid) returns text
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select pg_get_functiondef(p.oid) || E';\n'
      || format(E'alter %s %s owner to %I;\n', case p.prokind when 'p' then 'procedure' else 'function' end,
                p.oid::regprocedure, pg_get_userbyid(p.proowner))
      || format(E'revoke all on %s %s from public;\n', case p.prokind when 'p' then 'procedure' else 'function' end,
                p.oid::regprocedure)
      || coalesce((select string_agg(g.grant_stmt, E'\n' order by g.grantee_key, g.privilege) || E'\n'
                   from admin.schema_privileges(n.nspname) g
                   where g.obj_key = 'fn:' || p.proname || '('
                                     || replace(pg_get_function_identity_arguments(p.oid), n.nspname, '@schema@') || ')'), '')
  from pg_proc p join pg_namespace n on n.oid = p.pronamespace
  where p.oid = p_function
$$;

-- The functions and procedures of a schema, each with a key and a text free of the schema
-- name, so two schools' functions compare by text.
create function admin.schema_functions(p_schema text)
  returns table (function_oid oid, function_name name, fn_key text, fn_text text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select p.oid, p.proname,
         p.proname || '(' || replace(pg_get_function_identity_arguments(p.oid), p_schema, '@schema@') || ')',
         replace(pg_get_functiondef(p.oid), p_schema, '@schema@')
  from pg_proc p join pg_namespace n on n.oid = p.pronamespace
  where n.nspname = p_schema and p.prokind in ('f', 'p')
    and not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e')
$$;

-- ---------------------------------------------------------------- pieces of a table
-- A constraint added only when its table has none of that name: PostgreSQL has no "add
-- constraint if not exists", and dropping one first would take the foreign keys that
-- depend on a key with it.  The table is named in the source's schema (the window's
-- replace moves the text to the target, the name in the check with it).
create function admin.constraint_ddl(p_constraint oid) returns text
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select format(E'do $constraint$ begin\n  if not exists (select from pg_catalog.pg_constraint where conrelid = %L::regclass and conname = %L) then\n'
                || E'    alter table %s add constraint %I %s;\n  end if;\nend $constraint$;',
                k.conrelid::regclass::text, k.conname, k.conrelid::regclass, k.conname, pg_get_constraintdef(k.oid))
  from pg_constraint k where k.oid = p_constraint
$$;

create function admin.trigger_ddl(p_trigger oid) returns text
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select regexp_replace(pg_get_triggerdef(g.oid), '^CREATE TRIGGER ', 'CREATE OR REPLACE TRIGGER ') || ';'
      || case g.tgenabled when 'D' then format(E'\nalter table %s disable trigger %I;', g.tgrelid::regclass, g.tgname) else '' end
  from pg_trigger g where g.oid = p_trigger
$$;

create function admin.policy_ddl(p_policy oid) returns text
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select format('drop policy if exists %I on %s;', p.polname, p.polrelid::regclass) || E'\n'
      || format('create policy %I on %s as %s for %s to %s', p.polname, p.polrelid::regclass,
                case when p.polpermissive then 'permissive' else 'restrictive' end,
                case p.polcmd when 'r' then 'select' when 'a' then 'insert' when 'w' then 'update'
                              when 'd' then 'delete' else 'all' end,
                (select string_agg(case when r = 0 then 'public' else quote_ident(pg_get_userbyid(r)) end, ', ')
                 from unnest(p.polroles) r))
      || coalesce(' using (' || pg_get_expr(p.polqual, p.polrelid) || ')', '')
      || coalesce(' with check (' || pg_get_expr(p.polwithcheck, p.polrelid) || ')', '') || ';'
  from pg_policy p where p.oid = p_policy
$$;

-- ---------------------------------------------------------------- the object list
-- Tables of the source missing in the target (tables present in both are brought in step
-- by get_ddl_table_columns).
create function admin.get_diff_table_schemas(src text, dst text) returns table (x_name_obj text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select s.table_name::text
  from admin.schema_tables(admin.school_schema(src)) s
  where s.table_name not in (select d.table_name from admin.schema_tables(admin.school_schema(dst)) d)
  order by s.table_name
$$;

-- Functions of the source missing in the target or different there (text, arguments).
create function admin.get_diff_function_schemas(src text, dst text) returns table (x_name_obj text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  select distinct s.function_name::text
  from admin.schema_functions(admin.school_schema(src)) s
  where not exists (select 1 from admin.schema_functions(admin.school_schema(dst)) d
                    where d.fn_key = s.fn_key and d.fn_text = s.fn_text)
  order by 1
$$;

-- ---------------------------------------------------------------- a table of its own
-- The table: the sequences its defaults draw on, the columns with types, defaults and
-- nullability, its owner, row security.
create function admin.get_total_table_ddl(s_src text, t_name text) returns table (x_ddl text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  with t as (select admin.schema_table(s_src, t_name) as oid)
  select admin.ddl_rows(
       coalesce((select string_agg(distinct format('create sequence if not exists %I.%I;', sn.nspname, s.relname), E'\n') || E'\n'
                 from t join pg_attrdef d on d.adrelid = t.oid
                      join pg_depend dep on dep.classid = 'pg_attrdef'::regclass and dep.objid = d.oid
                                        and dep.refclassid = 'pg_class'::regclass
                      join pg_class s on s.oid = dep.refobjid and s.relkind = 'S'
                      join pg_namespace sn on sn.oid = s.relnamespace), '')
    || format(E'create table if not exists %I.%I (\n%s\n);\n', s_src, t_name,
              (select coalesce(string_agg('  ' || admin.column_ddl(a.attrelid, a.attnum), E',\n' order by a.attnum), '')
               from t join pg_attribute a on a.attrelid = t.oid and a.attnum > 0 and not a.attisdropped))
    || (select format(E'alter table %I.%I owner to %I;\n', s_src, t_name, pg_get_userbyid(c.relowner))
            || case when c.relrowsecurity then format(E'alter table %I.%I enable row level security;\n', s_src, t_name) else '' end
        from t join pg_class c on c.oid = t.oid))
$$;

-- Its primary key, unique, check and exclusion constraints, indexes, policies and
-- privileges (the foreign keys follow in get_ddl_table_columns).
create function admin.get_table_keys(s_src text, t_name text) returns table (x_ddl text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  with t as (select admin.schema_table(s_src, t_name) as oid)
  select admin.ddl_rows(string_agg(stmt, E'\n' order by ord, name) || E'\n')
  from (
    select 1 as ord, case k.contype when 'p' then 0 when 'u' then 1 when 'x' then 2 else 3 end || k.conname as name,
           admin.constraint_ddl(k.oid) as stmt
    from t join pg_constraint k on k.conrelid = t.oid and k.contype in ('p', 'u', 'x', 'c')
    union all
    select 2, i.relname, regexp_replace(pg_get_indexdef(x.indexrelid), '^CREATE (UNIQUE )?INDEX ', 'CREATE \1INDEX IF NOT EXISTS ') || ';'
    from t join pg_index x on x.indrelid = t.oid join pg_class i on i.oid = x.indexrelid
    where not exists (select 1 from pg_constraint k where k.conindid = x.indexrelid and k.conrelid = t.oid and k.contype in ('p', 'u', 'x'))
    union all
    select 3, p.polname, admin.policy_ddl(p.oid)
    from t join pg_policy p on p.polrelid = t.oid
    union all
    select 4, g.obj_key || g.grantee_key || g.privilege, g.grant_stmt
    from admin.schema_privileges(s_src) g where g.table_name = t_name
  ) s
  having count(*) > 0
$$;

-- Its triggers, each after the trigger function when that lives in the same schema (so a
-- trigger never waits for the functions part of the script).
create function admin.get_ddl_for_trg(s_src text, t_name text) returns table (x_ddl text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  with t as (select admin.schema_table(s_src, t_name) as oid),
  trg as (select g.oid, g.tgname, g.tgfoid from t join pg_trigger g on g.tgrelid = t.oid and not g.tgisinternal)
  select admin.ddl_rows(string_agg(stmt, E'\n' order by ord, name) || E'\n')
  from (
    select 1 as ord, p.proname::text || p.oid as name, admin.function_ddl(p.oid) as stmt
    from pg_proc p join pg_namespace n on n.oid = p.pronamespace
    where n.nspname = s_src and p.oid in (select trg.tgfoid from trg)
    union all
    select 2, trg.tgname, admin.trigger_ddl(trg.oid) from trg
  ) s
  having count(*) > 0
$$;

-- ---------------------------------------------------------------- functions
create function admin.get_ddl_of_function(schema_src text, func_name text) returns table (x_ddl text)
  language plpgsql stable set search_path = pg_catalog, pg_temp as
$$
declare
  body text;
begin
  -- the functions come before one another in name order: a function's body is checked
  -- when it is run, not when it is made
  select E'set check_function_bodies = off;\n' || string_agg(admin.function_ddl(f.function_oid), E'\n' order by f.function_oid)
    into body
  from admin.schema_functions(admin.school_schema(schema_src)) f where f.function_name = func_name;
  if body is null then
    raise exception using errcode = 'undefined_function', message = format('Функция %s.%s не найдена', schema_src, func_name);
  end if;
  return query select admin.ddl_rows(body || E'\n');
end
$$;

-- ---------------------------------------------------------------- tables present in both
-- One row (more only when a part is longer than 4000 characters: the column rows first,
-- then the key rows): x_ddl the column changes in the target's names, x_ddl_keys the
-- missing constraints, indexes, triggers, policies and privileges in the source's names.
-- Columns of the target that the source lacks are kept (their data with them).
create function admin.get_ddl_table_columns(s_src text, s_dst text) returns table (x_ddl text, x_ddl_keys text)
  language plpgsql stable set search_path = pg_catalog, pg_temp as
$$
declare
  src constant text := admin.school_schema(s_src);
  dst constant text := admin.school_schema(s_dst);
  cols text;
  keys text;
begin
  with s as (
    select t.table_name, a.attnum, a.attname, format_type(a.atttypid, a.atttypmod) as typ,
           pg_get_expr(d.adbin, d.adrelid) as def, a.attnotnull, a.attgenerated, a.attidentity, t.table_oid
    from admin.schema_tables(src) t join pg_attribute a on a.attrelid = t.table_oid and a.attnum > 0 and not a.attisdropped
         left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
  ), g as (
    select t.table_name, a.attname, format_type(a.atttypid, a.atttypmod) as typ,
           pg_get_expr(d.adbin, d.adrelid) as def, a.attnotnull, a.attgenerated, a.attidentity
    from admin.schema_tables(dst) t join pg_attribute a on a.attrelid = t.table_oid and a.attnum > 0 and not a.attisdropped
         left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
  ), changes as (
    select s.table_name, s.attnum, 1 as step,
           format('alter table %I.%I add column if not exists %s;', src, s.table_name, admin.column_ddl(s.table_oid, s.attnum)) as stmt
    from s where s.table_name in (select table_name from g)
      and not exists (select 1 from g where g.table_name = s.table_name and g.attname = s.attname)
    union all
    select s.table_name, s.attnum, 2,
           format('alter table %I.%I alter column %I type %s using %I::%s;', src, s.table_name, s.attname, s.typ, s.attname, s.typ)
    from s join g using (table_name, attname) where replace(s.typ, src, dst) <> g.typ
    union all
    select s.table_name, s.attnum, 3,
           case when s.def is null then format('alter table %I.%I alter column %I drop default;', src, s.table_name, s.attname)
                else format('alter table %I.%I alter column %I set default %s;', src, s.table_name, s.attname, s.def) end
    from s join g using (table_name, attname)
    where s.attgenerated = '' and g.attgenerated = '' and s.attidentity = '' and g.attidentity = ''
      and replace(s.def, src, dst) is distinct from g.def
    union all
    select s.table_name, s.attnum, 4,
           format('alter table %I.%I alter column %I %s not null;', src, s.table_name, s.attname,
                  case when s.attnotnull then 'set' else 'drop' end)
    from s join g using (table_name, attname) where s.attnotnull <> g.attnotnull
  )
  select replace(string_agg(c.stmt, E'\n' order by c.table_name, c.attnum, c.step), src, dst) into cols from changes c;

  with both_tables as materialized (
    select s.table_oid as src_oid, s.table_name, d.table_oid as dst_oid
    from admin.schema_tables(src) s left join admin.schema_tables(dst) d using (table_name)
  ), src_privileges as materialized (
    select * from admin.schema_privileges(src)
  ), dst_privileges as materialized (
    select * from admin.schema_privileges(dst)
  ), dst_objects as materialized (      -- the keys of the target's relations and functions
    select 'rel:' || e.relname as obj_key from pg_class e join pg_namespace n on n.oid = e.relnamespace where n.nspname = dst
    union all
    select 'fn:' || p.proname || '(' || replace(pg_get_function_identity_arguments(p.oid), dst, '@schema@') || ')'
    from pg_proc p join pg_namespace n on n.oid = p.pronamespace where n.nspname = dst and p.prokind in ('f', 'p')
  ), pieces as (
    -- constraints missing in the target; every foreign key of a table the script creates
    select 1 as ord, case k.contype when 'p' then 0 when 'u' then 1 when 'x' then 2 when 'c' then 3 else 4 end as sub,
           b.table_name || '.' || k.conname as name,
           admin.constraint_ddl(k.oid) as stmt
    from both_tables b join pg_constraint k on k.conrelid = b.src_oid and k.contype in ('p', 'u', 'x', 'c', 'f')
    where case when b.dst_oid is null then k.contype = 'f'
               else not exists (select 1 from pg_constraint e where e.conrelid = b.dst_oid and e.conname = k.conname) end
    union all
    -- indexes of their own missing in the target
    select 2, 0, i.relname, regexp_replace(pg_get_indexdef(x.indexrelid), '^CREATE (UNIQUE )?INDEX ', 'CREATE \1INDEX IF NOT EXISTS ') || ';'
    from both_tables b join pg_index x on x.indrelid = b.src_oid join pg_class i on i.oid = x.indexrelid
    where b.dst_oid is not null
      and not exists (select 1 from pg_constraint k where k.conindid = x.indexrelid and k.conrelid = b.src_oid and k.contype in ('p', 'u', 'x'))
      and not exists (select 1 from pg_class e join pg_namespace n on n.oid = e.relnamespace
                      where n.nspname = dst and e.relname = i.relname)
    union all
    -- triggers missing in the target
    select 3, 0, b.table_name || '.' || g.tgname, admin.trigger_ddl(g.oid)
    from both_tables b join pg_trigger g on g.tgrelid = b.src_oid and not g.tgisinternal
    where b.dst_oid is not null
      and not exists (select 1 from pg_trigger e where e.tgrelid = b.dst_oid and e.tgname = g.tgname)
    union all
    -- row security and policies missing in the target
    select 4, 0, b.table_name, format('alter table %I.%I enable row level security;', src, b.table_name)
    from both_tables b join pg_class c on c.oid = b.src_oid join pg_class e on e.oid = b.dst_oid
    where c.relrowsecurity and not e.relrowsecurity
    union all
    select 4, 1, b.table_name || '.' || p.polname, admin.policy_ddl(p.oid)
    from both_tables b join pg_policy p on p.polrelid = b.src_oid
    where b.dst_oid is not null
      and not exists (select 1 from pg_policy e where e.polrelid = b.dst_oid and e.polname = p.polname)
    union all
    -- privileges of the source missing in the target, on the objects the target has
    -- (what the script creates brings its own)
    select 5, 0, s.obj_key || s.grantee_key || s.privilege, s.grant_stmt
    from src_privileges s
    where (s.table_name in (select b.table_name from both_tables b where b.dst_oid is not null)
           or s.obj_key in (select o.obj_key from dst_objects o))
      and not exists (select 1 from dst_privileges d
                      where d.obj_key = s.obj_key and d.grantee_key = s.grantee_key and d.privilege = s.privilege)
  )
  select string_agg(p.stmt, E'\n' order by p.ord, p.sub, p.name) into keys from pieces p;

  return query
    select r, ''::text from admin.ddl_rows(coalesce(cols || E'\n', '')) r
    union all
    select ''::text, r from admin.ddl_rows(coalesce(keys || E'\n', '')) r;
  if not found then
    return query select ''::text, ''::text;
  end if;
end
$$;

-- ---------------------------------------------------------------- sequences
-- Sequences of the source (not those of identity columns, which come with their tables)
-- missing in the target or with other settings there, one row each, in the target's
-- names.  Their current values are each school's own and are left alone.
create function admin.get_seq_list(s_src text, s_dst text) returns table (x_seq text)
  language sql stable set search_path = pg_catalog, pg_temp as
$$
  with seqs as (
    select n.nspname, c.relname, c.relowner, q.*,
           (select format('%I.%I', t.relname, a.attname) from pg_depend dep
              join pg_class t on t.oid = dep.refobjid join pg_attribute a on a.attrelid = t.oid and a.attnum = dep.refobjsubid
            where dep.classid = 'pg_class'::regclass and dep.objid = c.oid and dep.deptype = 'a'
              and dep.refclassid = 'pg_class'::regclass) as owned_by
    from pg_class c join pg_namespace n on n.oid = c.relnamespace join pg_sequence q on q.seqrelid = c.oid
    where c.relkind = 'S' and n.nspname in (admin.school_schema(s_src), admin.school_schema(s_dst))
      and not exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid and d.deptype = 'i')
  )
  select admin.ddl_rows(replace(
           format(E'create sequence if not exists %I.%I;\n', s_src, s.relname)
        || format(E'alter sequence %I.%I as %s increment by %s minvalue %s maxvalue %s start with %s cache %s %s;\n',
                  s_src, s.relname, format_type(s.seqtypid, null), s.seqincrement, s.seqmin, s.seqmax, s.seqstart,
                  s.seqcache, case when s.seqcycle then 'cycle' else 'no cycle' end)
        || case when s.owned_by is null then ''
                else format(E'alter sequence %I.%I owned by %I.%s;\n', s_src, s.relname, s_src, s.owned_by) end
        || case when d.relname is null then
                  format(E'alter sequence %I.%I owner to %I;\n', s_src, s.relname, pg_get_userbyid(s.relowner))
               || coalesce((select string_agg(g.grant_stmt, E'\n' order by g.grantee_key, g.privilege) || E'\n'
                            from admin.schema_privileges(s_src) g where g.obj_key = 'rel:' || s.relname), '')
                else '' end,
         s_src, s_dst))
  from seqs s left join seqs d on d.nspname = s_dst and d.relname = s.relname
  where s.nspname = s_src
    and (d.relname is null
         or (s.seqtypid, s.seqincrement, s.seqmin, s.seqmax, s.seqstart, s.seqcache, s.seqcycle)
            is distinct from (d.seqtypid, d.seqincrement, d.seqmin, d.seqmax, d.seqstart, d.seqcache, d.seqcycle)
         or s.owned_by is distinct from d.owned_by)
  order by s.relname
$$;

-- ---------------------------------------------------------------- the template multiplier
-- Runs the administrator's template in one school schema: every occurrence of the search
-- text (any case) becomes the checked schema name, and the text runs as the role
-- dorv_template with the school's schema first in the search path.  Returns the text it ran.
-- The window calls it once per chosen school, each call a transaction of its own, so a
-- school whose run fails keeps nothing of it and the others keep theirs.
--
-- dorv_template (00_roles.sql) may create tables, views, sequences and indexes in the
-- school schemas and owns only what templates made: it owns no money, no function and no
-- object of dorv, admin, public or loader, and the guard of the loader
-- (loader.template_guard_*) refuses it any code (functions, triggers, rules, policies,
-- types, operators), any schema but the school's being run and any name that would hide a
-- public table from the school's unqualified statements.  The function itself runs with
-- the caller's rights (the administrator is a member of dorv_template): nothing here runs
-- text with the owner's rights.
create function admin.apply_template(p_template text, p_search text, p_schema text) returns text
  language plpgsql set search_path = pg_catalog, pg_temp as
$$
declare
  sch constant text := admin.school_schema(p_schema);
  script text;
  msg text;
  state text;
begin
  if coalesce(btrim(p_search), '') = '' then
    raise exception using errcode = 'invalid_parameter_value', message = 'Не указан искомый текст';
  end if;
  if coalesce(btrim(p_template), '') = '' then
    raise exception using errcode = 'invalid_parameter_value', message = 'Не указан текст шаблона';
  end if;
  if not pg_has_role(current_user, 'dorv_template', 'member') then
    raise exception using errcode = 'insufficient_privilege', message = 'Шаблоны выполняет только администратор ИС';
  end if;
  -- the search text matched literally: every character but letters and digits escaped
  script := regexp_replace(p_template, regexp_replace(p_search, '([^[:alnum:]])', '\\\1', 'g'), quote_ident(sch), 'gi');
  perform set_config('search_path', format('%I, public, pg_catalog, pg_temp', sch), true);
  perform set_config('dorv.template_schema', sch, true);
  perform set_config('role', 'dorv_template', true);
  begin
    execute script;
  exception when others then
    get stacked diagnostics msg = message_text, state = returned_sqlstate;
    raise exception using errcode = state, message = format('Схема %s: %s', sch, msg);
  end;
  perform set_config('role', 'none', true);
  perform set_config('dorv.template_schema', '', true);
  perform set_config('search_path', 'pg_catalog, pg_temp', true);
  return script;
end
$$;

-- The guard of the templates: whoever acts with dorv_template's rights (the template run,
-- or the administrator, its member) may only make, change and drop tables, views,
-- sequences and indexes (and comment on and grant them) in the school schema being run
-- (any school schema outside a run), and no such object may bear the name of a public
-- table, which a school's unqualified statements would then read instead.  Code of any
-- kind (functions, procedures, triggers, rules, policies, types, operators, casts) would run
-- later with the rights of whoever calls it, so it is refused.  The cluster owner and the
-- owner of the server objects are not guarded.
create function loader.template_guard_start() returns event_trigger
  language plpgsql set search_path = pg_catalog, pg_temp as
$$
begin
  if not pg_has_role(current_user, 'dorv_template', 'usage')
     or (select r.rolsuper from pg_roles r where r.rolname = current_user) then
    return;
  end if;
  if tg_tag not in ('CREATE TABLE', 'CREATE TABLE AS', 'SELECT INTO', 'ALTER TABLE', 'DROP TABLE',
                    'CREATE INDEX', 'ALTER INDEX', 'DROP INDEX', 'CREATE VIEW', 'ALTER VIEW', 'DROP VIEW',
                    'CREATE SEQUENCE', 'ALTER SEQUENCE', 'DROP SEQUENCE', 'COMMENT', 'GRANT', 'REVOKE') then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Шаблон не может выполнять %s: в схемах ОУ шаблоны создают и меняют только таблицы, '
                       'представления, последовательности и индексы', tg_tag);
  end if;
end
$$;

create function loader.template_guard_end() returns event_trigger
  language plpgsql set search_path = pg_catalog, pg_temp as
$$
declare
  chosen constant text := nullif(current_setting('dorv.template_schema', true), '');
  bad record;
begin
  if not pg_has_role(current_user, 'dorv_template', 'usage')
     or (select r.rolsuper from pg_roles r where r.rolname = current_user) then
    return;
  end if;
  select c.command_tag, c.schema_name, c.object_identity into bad
  from pg_event_trigger_ddl_commands() c
  where c.schema_name is not null and c.schema_name !~ '^pg_temp'
    and (c.schema_name !~ '^(school|school_ch|chgard)_[0-9a-z]{3}$' or c.schema_name <> coalesce(chosen, c.schema_name))
  limit 1;
  if found then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Шаблон не может менять объекты вне схемы %s: %s %s', coalesce(chosen, 'ОУ'), bad.command_tag,
                       bad.object_identity);
  end if;
  select c.object_identity into bad
  from pg_event_trigger_ddl_commands() c
  join pg_class t on c.classid = 'pg_class'::regclass and t.oid = c.objid
  where exists (select 1 from pg_class p where p.relnamespace = 'public'::regnamespace and p.relname = t.relname)
  limit 1;
  if found then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Шаблон не может создать %s: так называется таблица общей схемы public', bad.object_identity);
  end if;
end
$$;

create event trigger template_guard_start on ddl_command_start execute function loader.template_guard_start();
create event trigger template_guard_end on ddl_command_end execute function loader.template_guard_end();
