-- The privilege inventory of the server: one line per privilege a login holds (its own,
-- through its groups or PUBLIC), per row-security policy, and per security definer
-- function (owner, search_path, volatility).  Compared with privileges.allowlist by
-- privileges_test.sh.  Run as the cluster owner.
--   login|member|<group>
--   login|database|<privilege>
--   login|schema|<schema>|<privilege>
--   login|table|<schema.table>|<privilege>          (tables, views, sequences)
--   login|column|<schema.table.column>|<privilege>  (column grants beyond the table's)
--   login|function|<schema.function(args)>|EXECUTE
--   policy|<schema.table>|<policy>|<command>|<roles>|<using>|<with check>
--   definer|<schema.function(args)>|<owner>|<search_path>|<volatility>
-- Objects of extensions (btree_gist's support functions) are left out.
\pset format unaligned
\pset tuples_only on
\pset pager off

with logins as (
  select r.oid, r.rolname from pg_roles r where r.rolcanlogin and not r.rolsuper
), schemas as (
  select n.oid, n.nspname from pg_namespace n
  where n.nspname not in ('pg_catalog', 'information_schema', 'pg_toast') and n.nspname !~ '^pg_(temp|toast_temp)_'
), rels as (
  select c.oid, c.relkind, format('%s.%s', s.nspname, c.relname) as name
  from pg_class c join schemas s on s.oid = c.relnamespace
  where c.relkind in ('r', 'p', 'v', 'm', 'S', 'f')
), funcs as (
  select p.oid, format('%s.%s(%s)', s.nspname, p.proname, pg_get_function_identity_arguments(p.oid)) as name,
         p.prosecdef, p.proowner, p.proconfig, p.provolatile
  from pg_proc p join schemas s on s.oid = p.pronamespace
  where not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass and d.objid = p.oid and d.deptype = 'e')
), lines as (
  select l.rolname || '|member|' || g.rolname as line
  from logins l join pg_auth_members m on m.member = l.oid join pg_roles g on g.oid = m.roleid
  union all
  select l.rolname || '|database|' || p from logins l, unnest(array['CONNECT', 'TEMPORARY', 'CREATE']) p
  where has_database_privilege(l.oid, current_database(), p)
  union all
  select l.rolname || '|schema|' || s.nspname || '|' || p from logins l, schemas s, unnest(array['USAGE', 'CREATE']) p
  where has_schema_privilege(l.oid, s.oid, p)
  union all
  select l.rolname || '|table|' || r.name || '|' || p
  from logins l, rels r, unnest(array['SELECT', 'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE', 'REFERENCES', 'TRIGGER']) p
  where r.relkind <> 'S' and has_table_privilege(l.oid, r.oid, p)
  union all
  select l.rolname || '|table|' || r.name || '|' || p
  from logins l, rels r, unnest(array['USAGE', 'SELECT', 'UPDATE']) p
  where r.relkind = 'S' and has_sequence_privilege(l.oid, r.oid, p)
  union all
  select l.rolname || '|column|' || r.name || '.' || a.attname || '|' || p
  from logins l, rels r join pg_attribute a on a.attrelid = r.oid and a.attnum > 0 and not a.attisdropped,
       unnest(array['SELECT', 'INSERT', 'UPDATE', 'REFERENCES']) p
  where r.relkind <> 'S' and has_column_privilege(l.oid, r.oid, a.attnum, p) and not has_table_privilege(l.oid, r.oid, p)
  union all
  select l.rolname || '|function|' || f.name || '|EXECUTE' from logins l, funcs f
  where has_function_privilege(l.oid, f.oid, 'EXECUTE')
  union all
  select format('policy|%s.%s|%s|%s|%s|%s|%s', p.schemaname, p.tablename, p.policyname, p.cmd,
                array_to_string(p.roles, ','), coalesce(regexp_replace(p.qual, '\s+', ' ', 'g'), ''),
                coalesce(regexp_replace(p.with_check, '\s+', ' ', 'g'), ''))
  from pg_policies p
  union all
  select format('definer|%s|%s|%s|%s', f.name, pg_get_userbyid(f.proowner),
                coalesce((select c from unnest(f.proconfig) c where c like 'search_path=%'), 'search_path unset'),
                case f.provolatile when 'i' then 'immutable' when 's' then 'stable' else 'volatile' end)
  from funcs f where f.prosecdef
)
select line from lines order by line collate "C";
