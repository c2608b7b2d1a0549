-- Run as owner: who did something comes from the session, never from a name the client
-- sends, and every security definer function runs as the owner role with a pinned search
-- path.  Rolled back at the end.
begin;

-- every definer function: owned by a role that cannot log in and is no superuser, its
-- search_path pinned with pg_temp last, and no temporary table made inside
do $$
declare
  r record;
begin
  for r in
    select p.oid::regprocedure as f, o.rolname, o.rolcanlogin, o.rolsuper, p.proconfig, p.prosrc
    from pg_proc p join pg_roles o on o.oid = p.proowner join pg_namespace n on n.oid = p.pronamespace
    where p.prosecdef and n.nspname not in ('pg_catalog', 'information_schema')
  loop
    if r.rolcanlogin or r.rolsuper then
      raise exception 'definer function % is owned by %, a login or superuser', r.f, r.rolname;
    end if;
    if not exists (select 1 from unnest(r.proconfig) c where c ~ '^search_path=.*\mpg_temp$') then
      raise exception 'definer function % does not pin search_path with pg_temp last: %', r.f, r.proconfig;
    end if;
    if r.prosrc ~* 'create\s+(global\s+|local\s+)?temp(orary)?\s+table' then
      raise exception 'definer function % makes a temporary table', r.f;
    end if;
  end loop;
  if exists (select 1 from pg_auth_members m where m.roleid = 'dorv_owner'::regrole) then
    raise exception 'some role is a member of the owner role';
  end if;
end $$;

-- the account lock records the login of the session beside the duty administrator named
set session authorization dorv;
do $$ begin perform dorv.lock_manager(1, 100000001, 'Смирнова Ольга Петровна', 'проверка'); end $$;
reset session authorization;
do $$
declare
  h record;
  allowed boolean;
  stmt text;
begin
  select * into h from dorv.history_block where account_id = 100000001 order by id desc limit 1;
  if h.login is distinct from 'dorv' or h.username is distinct from 'Смирнова Ольга Петровна' or h.status <> 1 then
    raise exception 'lock history: %', h;
  end if;
  if (select is_locked from public.human where account_id = 100000001) <> 1 then
    raise exception 'the account was not locked';
  end if;
  -- the lock and its history change only through lock_manager
  foreach stmt in array array[
    'insert into dorv.history_block (account_id, status, username, login) values (100000001, 0, ''x'', ''admin'')',
    'update public.human set is_locked = 0 where account_id = 100000001'
  ] loop
    allowed := true;
    begin
      set local session authorization dorv;
      execute stmt;
    exception when insufficient_privilege then
      allowed := false;
    end;
    reset session authorization;
    if allowed then
      raise exception 'dorv was allowed: %', stmt;
    end if;
  end loop;
end $$;

-- the author of a news item is the login that writes it
do $$
declare
  id integer;
  refused boolean := false;
begin
  set local session authorization dorv;
  begin
    perform admin.add_news_factory('Тест: чужой автор', 'текст', 'admin', 1, '');
  exception when insufficient_privilege then
    refused := true;
  end;
  if not refused then
    raise exception 'a news item was written in the name of another login';
  end if;
  id := admin.add_news_factory('Тест: свой автор', 'текст', 'dorv', 1, '');
  insert into admin.news (title_news, autor, id_type) values ('Тест: напрямую', 'admin', 1);
  update admin.news set autor = 'admin' where id_news = id;
  reset session authorization;
  if exists (select 1 from admin.news where title_news like 'Тест: %' and autor <> 'dorv') then
    raise exception 'news authors: %', (select array_agg(autor) from admin.news where title_news like 'Тест: %');
  end if;
  if (select count(*) from admin.news where title_news like 'Тест: %') <> 2 then
    raise exception 'the news of the staff were not written';
  end if;
end $$;

rollback;
