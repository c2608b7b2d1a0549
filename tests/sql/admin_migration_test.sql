-- Run as owner: the migration script between two school schemas, built by the administrator
-- exactly as the administration window builds it, run on the target by the cluster owner,
-- leaves nothing to migrate, and runs a second time without a failure; the template
-- multiplier; the names and logins refused.  Rolled back.
begin;
\ir expect_refused.sql

-- The script as the window builds it ("Получить скрипт"), as admin: for every object of the
-- list in order, a table's three texts or a function's, each with the source schema
-- replaced by the target; the column and key texts; the sequences; the grants line.
-- Every row of a text is appended as a line (texts over 4000 characters come in several rows).
create function pg_temp.migration_script(src text, dst text) returns text
  language plpgsql as
$$
declare
  o record;
  r record;
  script text := '';
begin
  set local session authorization admin;
  for o in
    select CAST(x_name_obj as varchar(255)) as x_name_obj ,1 as t_obj,CAST('Таблица' as varchar(255)) as descr_obj from admin.get_diff_table_schemas(src,dst)
    union all
    select CAST(x_name_obj as varchar(255)) as x_name_obj ,2 as t_obj,CAST('Функция' as varchar(255)) as descr_obj from admin.get_diff_function_schemas(src, dst)
  loop
    if o.t_obj = 1 then
      for r in select replace(CAST(x_ddl as varchar(4000)),src,dst) as x_ddl from admin.get_total_table_ddl(src,o.x_name_obj)
               union all
               select replace(CAST(x_ddl as varchar(4000)),src,dst) as x_ddl from admin.get_table_keys(src,o.x_name_obj)
               union all
               select replace(CAST(x_ddl as varchar(4000)),src,dst) as x_ddl from admin.get_ddl_for_trg(src,o.x_name_obj) loop
        script := script || r.x_ddl || E'\n';
      end loop;
    else
      for r in select replace(cast(x_ddl as varchar(4000)),src,dst) as x_ddl from admin.get_ddl_of_function(src,o.x_name_obj) loop
        script := script || r.x_ddl || E'\n';
      end loop;
    end if;
  end loop;
  for r in select CAST(x_ddl as varchar(4000)) as x_ddl, replace(CAST(x_ddl_keys as varchar(4000)),src,dst) as x_ddl_keys from admin.get_ddl_table_columns(src,dst) loop
    script := script || r.x_ddl || E'\n' || r.x_ddl_keys || E'\n';
  end loop;
  for r in select CAST(x_seq as varchar(4000)) as x_seq  from admin.get_seq_list(src,dst) loop
    script := script || r.x_seq || E'\n';
  end loop;
  script := script || E' \n' || 'select public.generate_grants_on_school(''' || dst || ''');';
  reset session authorization;
  return script;
end
$$;

-- What is left to migrate, as admin: the object list, the column and key texts, the sequences.
create function pg_temp.differences(src text, dst text) returns text
  language plpgsql as
$$
declare
  left_over text;
begin
  set local session authorization admin;
  select concat_ws(E'\n',
           (select string_agg(x_name_obj, ', ') from admin.get_diff_table_schemas(src, dst)),
           (select string_agg(x_name_obj, ', ') from admin.get_diff_function_schemas(src, dst)),
           (select nullif(string_agg(x_ddl || x_ddl_keys, ''), '') from admin.get_ddl_table_columns(src, dst)),
           (select string_agg(x_seq, '') from admin.get_seq_list(src, dst)))
    into left_over;
  reset session authorization;
  return left_over;
end
$$;

create function pg_temp.check(ok boolean, what text) returns void language plpgsql as
$$ begin if not coalesce(ok, false) then raise exception 'FAILED: %', what; end if; end $$;

-- ---------------------------------------------------------------- the round trip
-- A new school from the template, then damaged: a column dropped, a type, a default and a
-- nullability changed, an index, a trigger, a sequence, a function and two tables (one with
-- row security) dropped,
-- privileges revoked (a table's and a column's).  school_001 also has the accounting-model
-- tables and functions the new school lacks.
select admin.create_school('0zz', 'school', 'Школа проверки миграции');
alter table school_0zz.pay_list drop column note;
alter table school_0zz.ref_class alter column name type varchar(20);
alter table school_0zz.ref_corpus alter column pay_list_report_id drop default;
alter table school_0zz.ref_corpus alter column name drop not null;
drop index school_0zz.pay_list_entry_date_idx;
drop trigger pay_list_post on school_0zz.pay_list;
drop sequence school_0zz.seq_tmp_human;
drop function school_0zz.get_node_saldo(integer, date, integer);
drop function school_0zz.write_move_docs;   -- over 4000 characters: comes in several rows
drop table school_0zz.sys_matrix_presence;
drop table school_0zz.human_tmp;
revoke select on school_0zz.pay_list_sp from school_0zz;
revoke update (attr) on school_0zz.human_available from school_0zz;

do $$
declare
  before_run text := pg_temp.differences('school_001', 'school_0zz');
  script text := pg_temp.migration_script('school_001', 'school_0zz');
begin
  perform pg_temp.check(before_run like '%sys_matrix_presence%' and before_run like '%get_node_saldo%'
                        and before_run like '%sys_model%' and before_run like '%pay_list_entry_date_idx%'
                        and before_run like '%seq_tmp_human%', 'the differences found: ' || before_run);
  perform pg_temp.check(script not like '%school_001%', 'the script names the source: ' || script);
  perform pg_temp.check(script like '%add constraint%', 'the script adds constraints: ' || script);
  execute script;
  perform pg_temp.check(pg_temp.differences('school_001', 'school_0zz') = '',
                        'left after the script: ' || pg_temp.differences('school_001', 'school_0zz'));
  -- run once more (a script run twice, or again after it stopped half-way): every line
  -- finds what it makes already there and goes on
  execute script;
  perform pg_temp.check(pg_temp.differences('school_001', 'school_0zz') = '',
                        'left after the second run: ' || pg_temp.differences('school_001', 'school_0zz'));
end
$$;

select pg_temp.check(format_type(a.atttypid, a.atttypmod) = 'text', 'ref_class.name is text again')
from pg_attribute a where a.attrelid = 'school_0zz.ref_class'::regclass and a.attname = 'name';
select pg_temp.check(has_column_privilege('school_0zz', 'school_0zz.pay_list', 'note', 'update'), 'pay_list.note back with its grant');
select pg_temp.check(has_table_privilege('school_0zz', 'school_0zz.pay_list_sp', 'select'), 'the school reads its pay list lines again');
select pg_temp.check(has_column_privilege('school_0zz', 'school_0zz.human_available', 'attr', 'update'), 'the column grant is back');
select pg_temp.check(not has_table_privilege('school_002', 'school_0zz.pay_list_sp', 'select'), 'no other school reads them');
select pg_temp.check(has_function_privilege('school_0zz', 'school_0zz.get_node_saldo(integer, date, integer)', 'execute')
                     and not has_function_privilege('school_002', 'school_0zz.get_node_saldo(integer, date, integer)', 'execute'),
                     'get_node_saldo back, for the school and not for everybody');
select pg_temp.check((select count(*) = 0 from pg_class c where c.relnamespace = 'school_0zz'::regnamespace
                      and c.relowner <> 'dorv_owner'::regrole), 'what the script made belongs to the owner');
select pg_temp.check(to_regclass('school_0zz.pay_list_entry_date_idx') is not null, 'the index is back');
select pg_temp.check(c.relrowsecurity and exists (select 1 from pg_policy p where p.polrelid = c.oid and p.polname = 'session_rows'),
                     'the work table is back with its row security')
from pg_class c where c.oid = 'school_0zz.human_tmp'::regclass;
select pg_temp.check(exists (select 1 from pg_trigger where tgrelid = 'school_0zz.pay_list'::regclass and tgname = 'pay_list_post'),
                     'the posting trigger is back');
-- the table made again works with its trigger: a roll entry makes a presence span
insert into school_0zz.ref_corpus (corpus_id, name, note) values (1, 'Корпус', '0zz1');
insert into school_0zz.ref_class (corpus, paralel, name) values (1, 1, '1А');
insert into school_0zz.sys_matrix (view, paralel, class) select 3, 1, class_id from school_0zz.ref_class;
insert into school_0zz.sys_matrix_entry (node_id, entry_date, qty) select node_id, '2030-09-01', 1 from school_0zz.sys_matrix;
select pg_temp.check((select count(*) = 1 from school_0zz.sys_matrix_presence), 'the presence span of the new class');
select pg_temp.check(school_0zz.get_node_saldo(node_id, '2030-09-02', 0) = 1, 'get_node_saldo counts it')
from school_0zz.sys_matrix;

-- the script's last line, run by the administrator alone: the template's privileges of a
-- school come back
revoke select on school_0zz.pay_list from school_0zz;
set session authorization admin;
select public.generate_grants_on_school('school_0zz');
reset session authorization;
select pg_temp.check(has_table_privilege('school_0zz', 'school_0zz.pay_list', 'select'), 'the template grants re-applied by admin');

-- two schools without differences: nothing to migrate, the grants line still ends the script
do $$
begin
  perform pg_temp.check(pg_temp.differences('school_002', 'school_004') = '', 'school_002 and school_004 differ');
  perform pg_temp.check(pg_temp.migration_script('school_002', 'school_004') like E'%\n \nselect public.generate_grants_on_school(''school_004'');',
                        'the script of two equal schools');
end
$$;

-- a long text comes in rows of at most 4000 characters that, appended as lines, give it back
-- (the last line end is the window's)
select pg_temp.check(count(*) >= 3 and max(length(r)) <= 4000 and string_agg(r, E'\n' order by n) || E'\n' = t,
                     'the rows of a long text')
from (select pg_get_functiondef('school_001.write_move_docs'::regproc) as t) long_text,
     admin.ddl_rows(t) with ordinality as x(r, n)
group by t;

-- ---------------------------------------------------------------- names refused
-- a name that is not an identifier, a schema that is no school, a school that does not
-- exist: refused before anything is read or run
create function pg_temp.refused_name(stmt text) returns void language plpgsql as
$$
begin
  set local session authorization admin;
  begin
    execute stmt;
  exception when invalid_schema_name then
    reset session authorization;
    return;
  end;
  raise exception 'FAILED: not refused: %', stmt;
end
$$;
select pg_temp.refused_name(s) from unnest(array[
  'select * from admin.get_diff_table_schemas(''school_001'', ''school_002; drop table school_002.pay_list'')',
  'select * from admin.get_diff_function_schemas(''pg_catalog'', ''school_002'')',
  'select * from admin.get_ddl_table_columns(''school_001'', ''school_999'')',
  'select * from admin.get_seq_list(''School_001'', ''school_002'')',
  'select * from admin.get_total_table_ddl(''dorv'', ''ledger_entry'')',
  'select * from admin.get_ddl_of_function(''public'', ''get_price'')',
  'select admin.apply_template(''create table X.adm_probe (id integer)'', ''X'', ''school_002"; create table dorv.adm_probe (id integer); --'')',
  'select admin.apply_template(''create table X.adm_probe (id integer)'', ''X'', ''dorv'')',
  'select admin.apply_template(''create table X.adm_probe (id integer)'', ''X'', '''')',
  'select public.generate_grants_on_school(''school_001; alter role admin superuser'')',
  'select public.generate_grants_on_school(''lk'')']) s;
select pg_temp.check(to_regclass('dorv.adm_probe') is null and to_regclass('school_002.adm_probe') is null, 'nothing was run');

-- ---------------------------------------------------------------- the template multiplier
-- Run over three schools, each in a block of its own as the window runs each in its own
-- transaction: the search text in any case becomes the schema; school_002 fails on the
-- check and keeps nothing, the others keep their table; a template with a syntax error
-- fails with the school named and changes nothing.
create temporary table template_runs (schema_name text, result text);
grant insert on template_runs to admin;
do $$
declare
  sch text;
  tmpl constant text := 'create table Sch_X.adm_probe (id integer check (id > 0));
insert into sch_x.adm_probe select case when ''SCH_X'' = ''school_002'' then -1 else 1 end;';
begin
  set local session authorization admin;
  foreach sch in array array['school_001', 'school_002', 'school_0zz'] loop
    begin
      insert into template_runs values (sch, admin.apply_template(tmpl, 'sch_x', sch));
    exception when others then
      insert into template_runs values (sch, 'ERROR ' || sqlstate || ' ' || sqlerrm);
    end;
  end loop;
  begin
    perform admin.apply_template('creat table sch_x.adm_probe2 (id integer);', 'sch_x', 'school_004');
    insert into template_runs values ('school_004', 'no error');
  exception when others then
    insert into template_runs values ('school_004', 'ERROR ' || sqlstate || ' ' || sqlerrm);
  end;
  reset session authorization;
end
$$;
select pg_temp.check(result = 'create table school_001.adm_probe (id integer check (id > 0));
insert into school_001.adm_probe select case when ''school_001'' = ''school_002'' then -1 else 1 end;', 'the text run in school_001: ' || result)
from template_runs where schema_name = 'school_001';
select pg_temp.check((select count(*) = 1 from school_001.adm_probe) and (select count(*) = 1 from school_0zz.adm_probe),
                     'the schools that succeeded keep their table and row');
select pg_temp.check(to_regclass('school_002.adm_probe') is null, 'the failing school keeps nothing');
select pg_temp.check(result like 'ERROR 23514 Схема school_002: %', 'the failure names the school: ' || result)
from template_runs where schema_name = 'school_002';
select pg_temp.check(result like 'ERROR 42601 Схема school_004: %', 'the syntax error: ' || result)
from template_runs where schema_name = 'school_004';
select pg_temp.check(pg_get_userbyid(c.relowner) = 'dorv_template', 'the table made belongs to the templates'' role')
from pg_class c where c.oid = 'school_001.adm_probe'::regclass;

-- empty search text and template are refused with the window's words
do $$
declare
  msg1 text;
  msg2 text;
begin
  set local session authorization admin;
  begin
    perform admin.apply_template('select 1', ' ', 'school_001');
  exception when invalid_parameter_value then
    get stacked diagnostics msg1 = message_text;
  end;
  begin
    perform admin.apply_template('', 'x', 'school_001');
  exception when invalid_parameter_value then
    get stacked diagnostics msg2 = message_text;
  end;
  reset session authorization;
  perform pg_temp.check(msg1 = 'Не указан искомый текст', 'empty search text: ' || coalesce(msg1, 'run'));
  perform pg_temp.check(msg2 = 'Не указан текст шаблона', 'empty template: ' || coalesce(msg2, 'run'));
end
$$;

-- ---------------------------------------------------------------- only admin
do $$
declare
  stmts constant text[] := array[
    'select * from admin.get_diff_table_schemas(''school_001'', ''school_002'')',
    'select * from admin.get_diff_function_schemas(''school_001'', ''school_002'')',
    'select * from admin.get_total_table_ddl(''school_001'', ''pay_list'')',
    'select * from admin.get_table_keys(''school_001'', ''pay_list'')',
    'select * from admin.get_ddl_for_trg(''school_001'', ''pay_list'')',
    'select * from admin.get_ddl_of_function(''school_001'', ''get_node_saldo'')',
    'select * from admin.get_ddl_table_columns(''school_001'', ''school_002'')',
    'select * from admin.get_seq_list(''school_001'', ''school_002'')',
    'select admin.apply_template(''drop table school_001.pay_list_sp'', ''x'', ''school_001'')',
    'select * from admin.get_schema_list()',
    'select * from admin.get_auth_log('''', 1, 2030)',
    'select * from admin.get_error_log(1, 2030)',
    'select admin.mark_err_msg(''2030-01-01'', ''school_001'')',
    'select admin.set_acl_status(0, 1)',
    'select admin.add_acl_rule(''x'', ''x'', 1)',
    'select public.generate_grants_on_school(''school_001'')'];
begin
  perform pg_temp.expect_refused('school_001', stmts);
  perform pg_temp.expect_refused('dorv', stmts);
end
$$;

rollback;
