-- Roles of the dorv database.
--
-- Group roles (no login) carry the privileges shared by a kind of user:
--   grp_users    every login of the system (connect, shared references, logs, news)
--   grp_schools  every school login (one login per school, named as the school's schema)
-- Service logins: dorv (the catering organisation's staff), dorv_technolog (the
-- technologist), admin (the system administrator).  School logins are created together
-- with their schema by admin.create_school (60_school_template.sql).
--
-- Passwords are never set here: the demo data sets the demo passwords (90_demo.sql, every
-- login's password there is the login name followed by "_demo"); a production
-- installation sets real passwords after loading.

-- Settings of every login's sessions: text dates 'dd.mm.yyyy' are read day first; a lock
-- wait ends after 5 s and a statement after 2 min with a clear message instead of a
-- frozen window.  (A function in pg_temp: the schemas do not exist yet; the school logins
-- get the same settings from admin.create_school.)
create function pg_temp.admin_login_settings(p_login text) returns void language plpgsql as
$$
begin
  execute format('alter role %I set datestyle = %L', p_login, 'ISO, DMY');
  execute format('alter role %I set lock_timeout = %L', p_login, '5s');
  execute format('alter role %I set statement_timeout = %L', p_login, '120s');
end
$$;

do $$
declare
  r record;
begin
  for r in select * from (values ('grp_users'), ('grp_schools')) v(name) loop
    if not exists (select 1 from pg_roles where rolname = r.name) then
      execute format('create role %I nologin', r.name);
    end if;
  end loop;
  for r in select * from (values ('dorv'), ('dorv_technolog'), ('admin')) v(name) loop
    if not exists (select 1 from pg_roles where rolname = r.name) then
      execute format('create role %I login', r.name);
    end if;
    execute format('alter role %I with login nosuperuser nocreatedb nocreaterole inherit', r.name);
    execute format('grant grp_users to %I', r.name);
    perform pg_temp.admin_login_settings(r.name);
  end loop;
end
$$;

-- The owner of every server object (tables, views, sequences, functions, schemas): a role
-- that cannot log in and that no login is a member of, so the security definer functions
-- run with its rights, never the superuser's (loader.give_to_owner, 60_school_template.sql,
-- hands the objects over at the end of the load and for each new school).  The schema
-- "loader" (the school template and the loader's helpers) stays the superuser's.
do $$
declare
  r text;
begin
  foreach r in array array['dorv_owner', 'dorv_template'] loop
    if not exists (select 1 from pg_roles where rolname = r) then
      execute format('create role %I nologin', r);
    end if;
    execute format('alter role %I with nologin nosuperuser nocreatedb nocreaterole noinherit', r);
  end loop;
end
$$;
-- The role the administrator's templates run as (admin.apply_template): it may create
-- tables, views, sequences and indexes in the school schemas (granted by each school's
-- privileges) and owns only what the templates made; no money, no function, nothing of
-- dorv, admin, public or loader.  The administrator is its only member.
grant dorv_template to admin;

create schema loader;
revoke all on schema loader from public;

-- Unqualified names of the statements (user_rights, ref_property, sys_report, human, ...)
-- resolve through these paths: the organisation's own tables for dorv, the admin tables
-- (incl. the full user_rights table) for admin, the shared public objects for everybody.
alter role dorv set search_path = dorv, public;
alter role dorv_technolog set search_path = public;
alter role admin set search_path = admin, public;

-- Functions are not executable by everybody unless granted (70_grants.sql and the school template).
alter default privileges revoke execute on functions from public;
