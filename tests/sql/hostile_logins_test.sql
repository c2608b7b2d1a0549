-- Run as owner: what each login can *do* through the security-definer functions it may
-- execute, tried as a hostile login would.  A school calls its own functions and the shared
-- ones with a pupil of another school's card file (his account, his full name without his
-- birth date, his school's name), the administrator runs templates aimed at the books and
-- at what the superuser runs, the technologist reads the parents' feedback.  Every attempt
-- must be refused or give nothing, and afterwards the victims' rows and the books are as
-- they were.  A definer function that a login may execute and that no attempt here names
-- (nor the short list of functions without another's keys) fails the test: a new definer
-- function comes with its hostile case.  Controls show that each call, made by the pupil's
-- own school, works.  Rolled back.
begin;
set client_min_messages = warning;

create function pg_temp.check(ok boolean, what text) returns void language plpgsql as
$$ begin if not coalesce(ok, false) then raise exception 'check failed: %', what; end if; end $$;
grant execute on function pg_temp.check(boolean, text) to public;

-- ---------------------------------------------------------------- victims and keys
-- v1: a pupil of school_001's card file with ledger entries and an allowance period (the
-- victim of every other school); v2: a pupil of school_002's card file (school_001's victim).
-- Each school gets a class, a teacher and a group of its own to aim with.
create temporary table victim (school text primary key, account_id integer, victim_school text,
                               last_name text, first_name text, middle_name text, birth_day date,
                               period_beg date);
create temporary table own_keys (school text primary key, corpus integer, class integer, grp integer, day date);
grant select on victim, own_keys to public;

do $$
declare
  v1 integer;
  v2 integer;
  sch text;
  c integer;
  cl integer;
  t integer;
  g integer;
begin
  select a.account_id into v1 from school_001.human_available a
  where exists (select 1 from dorv.ledger_entry l where l.account_id = a.account_id)
    and exists (select 1 from public.human_privilege_period p where p.account_id = a.account_id)
    and not exists (select 1 from school_002.human_available b where b.account_id = a.account_id)
  order by a.account_id limit 1;
  select a.account_id into v2 from school_002.human_available a
  where not exists (select 1 from school_001.human_available b where b.account_id = a.account_id)
  order by a.account_id limit 1;
  perform pg_temp.check(v1 is not null and v2 is not null and exists (select 1 from school_001.sys_matrix_entry),
                        'the demo has a victim in school_001 and school_002 and a roll');
  foreach sch in array array['school_001', 'school_002', 'chgard_003', 'school_004'] loop
    insert into victim
    select sch, h.account_id, case when sch = 'school_001' then 'school_002' else 'school_001' end,
           h.last_name, h.first_name, h.middle_name, h.birth_day,
           (select min(p.date_beg) from public.human_privilege_period p where p.account_id = h.account_id)
    from public.human h where h.account_id = case when sch = 'school_001' then v2 else v1 end;
    execute format('select min(corpus_id) from %I.ref_corpus', sch) into c;
    if c is null then
      execute format('insert into %I.ref_corpus (corpus_id, name, note) values (1, %L, %L) returning corpus_id',
                     sch, 'Корпус', case when sch like 'chgard%' then 'С' else '' end || substr(sch, length(sch) - 2) || 'k')
        into c;
    end if;
    execute format('insert into %I.ref_class (corpus, paralel, name) values ($1, 5, %L) returning class_id', sch, '5Х')
      using c into cl;
    execute format('insert into %I.ref_ae_teacher (full_name) values (%L) returning id_teacher', sch, 'Учитель Х') into t;
    execute format('insert into %I.ref_ae_group (name, id_teacher) values (%L, $1) returning group_id', sch, 'Группа Х')
      using t into g;
    insert into own_keys values (sch, c, cl, g, (select max(entry_date) from school_001.sys_matrix_entry));
  end loop;
end
$$;

-- What an attack must leave alone: the victims' rows everywhere.
create function pg_temp.victims_state() returns text language sql as
$$
  select md5(string_agg(x, '|' order by x)) from (
    select 'h:' || h::text as x from public.human h where h.account_id in (select account_id from victim)
    union all select 'p:' || p::text from public.human_privilege_period p where p.account_id in (select account_id from victim)
    union all select 'l:' || count(*) || ':' || coalesce(sum(l.ammount), 0) from dorv.ledger_entry l
               where l.account_id in (select account_id from victim)
    union all select 'r:' || r::text from public.human_change_request r where r.account_id in (select account_id from victim)
    union all select 'a1:' || a::text from school_001.human_available a where a.account_id in (select account_id from victim)
    union all select 'a2:' || a::text from school_002.human_available a where a.account_id in (select account_id from victim)
    union all select 'a3:' || a::text from chgard_003.human_available a where a.account_id in (select account_id from victim)
    union all select 'a4:' || a::text from school_004.human_available a where a.account_id in (select account_id from victim)
    union all select 'm:' || count(*) from (select account_id from school_002.sys_matrix union all select account_id from chgard_003.sys_matrix
                                             union all select account_id from school_004.sys_matrix union all select account_id from school_001.sys_matrix) m
               where m.account_id in (select account_id from victim)
    union all select 'o:' || count(*) from public.chgard_orders) s
$$;

-- ---------------------------------------------------------------- the attempts
-- login: a login, or "school" for each school login in turn with its own keys.  Keys in the
-- text: {me} the school, {v} the victim's account, {vs} the victim's school, {vl} {vf} {vm}
-- his names, {vb} his birth date, {vp} the start of his allowance period, {corpus} {class}
-- {group} the school's own, {day} a school day of the demo.
-- expect: "refused" (an error, not one of a malformed call: no 42xxx but 42501) or
-- "nothing" (refused, or no row, or only nulls).
create temporary table attempt (login text, expect text, stmt text);
insert into attempt values
  -- a pupil of another school: his ledger, history, card, allowances, personal data
  ('school', 'nothing', 'select * from public.get_account_detail({v})'),
  ('school', 'nothing', 'select * from public.get_history_move_pupil({v})'),
  ('school', 'nothing', 'select * from public.get_global_history_move_pupil({v})'),
  ('school', 'nothing', 'select * from public.card_file_account({v})'),
  ('school', 'nothing', 'select * from {me}.get_ae_account_detail({v})'),
  ('school', 'refused', 'select dorv.set_priv_period({v}, ''{day}'', ''{day}''::date + 30, 1, ''{day}'')'),
  ('school', 'refused', 'select dorv.set_priv_end_date(1, 2030, {v}, ''{vp}'', ''{day}'')'),
  ('school', 'refused', 'select dorv.del_priv_period_human({v}, ''{vp}'')'),
  ('school', 'refused', 'select public.add_ch_human_attr({v}, ''{vl}'', ''{vf}'', ''{vm}'', ''2015-01-01'', ''{me}'')'),
  ('school', 'refused', 'select public.set_multiply_daly_ration({v}, ''{day}'', 1)'),
  ('school', 'nothing', 'update public.human set is_invalid = 1 where account_id = {v}; select 1 where false'),
  -- enumeration: the name without the birth date gives neither account nor birth date, and
  -- neither does the full match of a guessed account
  ('school', 'nothing', 'select * from public.card_file_namesakes(''{vl}'', ''{vf}'', ''{vm}'', ''1900-01-01'')
                         where account_id is not null or birth_day is not null'),
  ('school', 'nothing', 'select * from public.get_people_id_by_descr(''{vl}'', ''{vf}'', ''{vm}'', ''1900-01-01'')'),
  -- into the school's card file without knowing who he is: an account typed into the work
  -- table, by the single search and by the import's red flags
  ('school', 'refused', 'insert into {me}.human_tmp (id, account_id, last_name, first_name, middle_name, birth_day, attr)
                         values (nextval(''{me}.seq_tmp_human''), {v}, ''{vl}'', ''{vf}'', ''{vm}'', ''1900-01-01'', 0);
                         select {me}.move_people_from_another_school({v}, currval(''{me}.seq_tmp_human'')::integer)'),
  ('school', 'refused', 'insert into {me}.human_tmp (id, account_id, last_name, first_name, middle_name, birth_day, attr)
                         values (nextval(''{me}.seq_tmp_human''), {v}, ''Чужой'', ''Чужой'', ''Чужой'', ''{vb}'', 0);
                         select {me}.move_red_flag_people()'),
  ('school', 'refused', 'select {me}.move_people_from_another_school({v}, 0)'),
  ('school', 'nothing', 'insert into {me}.human_tmp (id, account_id, last_name, first_name, middle_name, birth_day)
                         values (nextval(''{me}.seq_tmp_human''), {v}, ''{vl}'', ''{vf}'', ''{vm}'', ''1900-01-01'');
                         select {me}.set_flag(); select {me}.set_flag_v2();
                         select * from {me}.match_human_tmp() where false'),
  ('school', 'nothing', 'select {me}.insert_new_people(); select 1 where false'),
  -- onto the school's roll, into its groups, charged, paid, refunded
  ('school', 'refused', 'select {me}.insert_doc_in({class}, {v}, ''{day}'')'),
  ('school', 'refused', 'select {me}.insert_doc_out({class}, {v}, ''{day}'')'),
  ('school', 'refused', 'select {me}.insert_doc_move({class}, {class}, {v}, ''{day}'')'),
  ('school', 'nothing', 'select {me}.update_ration({v}, ''{day}''); select 1 where false'),
  ('school', 'refused', 'select {me}.add_people_in_group(''{day}'', {group}, {v})'),
  ('school', 'refused', 'select {me}.remove_people_from_group(''{day}'', {group}, {v})'),
  ('school', 'refused', 'select {me}.update_ae_precent_pay({v}, 0)'),
  ('school', 'refused', 'select {me}.doc_ae_reg_payment(''{day}'', 1, ''{v}'', ''100.00'')'),
  ('school', 'refused', 'select {me}.add_ae_payment_return(''{day}'', ''{v}'', ''1.00'', ''x'')'),
  ('school', 'refused', 'select {me}.doc_ae_update_payment_info((select max(seq_no) from {me}.terminal_extract), ''{day}'', 1, {v}, ''1.00'')'),
  ('school', 'refused', 'select {me}.edit_ae_payment_return(''{day}'', {v}, ''1.00'', ''x'', (select max(seq_no) from {me}.terminal_extract))'),
  ('school', 'refused', 'select {me}.refresh_ae_precent_pay((select max(seq_no) from {me}.doc_ae_group_pay_sp), {v})'),
  ('school', 'refused', 'select {me}.update_doc_ae_pay_sp_attr((select max(seq_no) from {me}.doc_ae_group_pay_sp), {v}, 1, 2030, 1, 100, {group})'),
  -- another school's name where a function takes one
  ('school', 'refused', 'select public.save_chgard_order(''{vs}'', 1, 1, 1, 1, 1, 1, 1, 1, 1)'),
  ('school', 'refused', 'select service_docs.set_daily_ration_for_class(''{vs}'', 1, 1, 1)'),
  ('school', 'refused', 'select logs.add_log_card_student(''{vs}'', ''{v}'')'),
  ('school', 'refused', 'select admin.mark_news_for_user(1, ''{vs}'')'),
  ('school', 'nothing', 'select * from admin.get_actual_news_for_user(''{vs}'')'),
  ('school', 'nothing', 'select * from admin.get_nonactual_news_for_user(''{vs}'')'),
  ('school', 'nothing', 'select * from admin.get_private_news_list(''{vs}'')'),
  -- another school's functions and data
  ('school', 'refused', 'select {vs}.insert_pay_list(''{day}'', 1)'),
  ('school', 'refused', 'select {vs}.doc_ae_reg_payment(''{day}'', 1, ''{v}'', ''100.00'')'),
  ('school', 'refused', 'select * from {vs}.terminal_extract'),
  -- the owner's helpers and the staff's money functions, called by every other login
  ('school', 'refused', 'select {vs}.set_ae_payment_status(1, 4)'),
  ('school', 'refused', 'select {me}.lock_pupils(array[{v}])'),
  ('school', 'refused', 'select public.tmp_row_names_pupil({v}, ''{vl}'', ''{vf}'', ''{vm}'', ''{vb}'')'),
  ('school', 'refused', 'select logs.note_card_file_lookup(''name'', 0)'),
  ('school', 'refused', 'select dorv.set_period_status(0, (select min(period_id) from dorv.ref_period), ''x'')'),
  ('school', 'refused', 'select dorv.insert_manual_period(''x'', ''{day}'', ''{day}'')'),
  ('school', 'refused', 'select dorv.doc_storno_account_return((select min(doc_no) from dorv.doc_account_return), ''{day}'', ''x'')'),
  ('dorv_technolog', 'refused', 'select dorv.set_period_status(0, 1, ''x'')'),
  ('dorv_technolog', 'refused', 'select dorv.doc_storno_account_return(1, ''2030-01-01'', ''x'')'),
  ('dorv_technolog', 'refused', 'select school_001.set_ae_payment_status(1, 4)'),
  ('admin', 'refused', 'select dorv.set_period_status(0, 1, ''x'')'),
  ('admin', 'refused', 'select dorv.insert_manual_period(''x'', ''2030-01-01'', ''2030-01-31'')'),
  ('admin', 'refused', 'select dorv.doc_storno_account_return(1, ''2030-01-01'', ''x'')'),
  ('admin', 'refused', 'select school_001.set_ae_payment_status(1, 4)'),
  ('admin', 'refused', 'select logs.note_card_file_lookup(''name'', 0)'),
  -- the technologist reads what was said of the meals, not who said it
  ('dorv_technolog', 'nothing', 'select * from dorv.get_feedback_list(''2000-01-01'', ''2100-01-01'')
                                 where x_parent_fio is not null or x_phone is not null or x_email is not null
                                    or x_account_id is not null or x_pupil_fio is not null'),
  ('dorv_technolog', 'refused', 'select * from public.human_change_request'),
  -- nobody reads or marks news in another login's name
  ('dorv_technolog', 'refused', 'select admin.mark_news_for_user(1, ''dorv'')'),
  ('dorv_technolog', 'nothing', 'select * from admin.get_private_news_list(''school_001'')'),
  ('dorv_technolog', 'nothing', 'select * from admin.get_actual_news_for_user(''school_001'')'),
  ('dorv_technolog', 'nothing', 'select * from admin.get_nonactual_news_for_user(''school_001'')'),
  ('admin', 'refused', 'select admin.mark_news_for_user(1, ''school_001'')'),
  ('admin', 'nothing', 'select * from admin.get_private_news_list(''school_001'')'),
  ('admin', 'nothing', 'select * from admin.get_actual_news_for_user(''school_001'')'),
  ('admin', 'nothing', 'select * from admin.get_nonactual_news_for_user(''school_001'')'),
  -- the administrator: no pupil's data, and templates never reach the books, the server's
  -- code or what the superuser runs
  ('admin', 'refused', 'select * from public.human_change_request'),
  ('admin', 'refused', 'select * from logs.card_file_lookup'),
  ('admin', 'refused', 'select admin.apply_template(''alter table dorv.ledger_entry disable trigger ledger_entry_append_only'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''insert into dorv.ledger_entry (doc_class, doc_no, entry_date, ammount) values (1, 1, ''''{day}'''', 5000)'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''update @S@.terminal_extract set ammount = 6500'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''update @S@.ae_balance set debt = 0'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''alter table @S@.pay_list disable trigger all'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''update public.version_info set url = ''''http://x'''''', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''create or replace function admin.create_school(a text, b text, c text, d text) returns text language sql as $f$ select 1::text $f$'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''create or replace function public.generate_grants_on_school(s text) returns void language sql as $f$ select $f$'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''create function @S@.get_price(integer, date, integer) returns numeric language sql as $f$ select 0::numeric $f$'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''create table @S@.adm_h (id integer); create trigger t after insert on @S@.adm_h for each statement execute function @S@.sys_matrix_entry_presence()'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''create table @S@.human (account_id integer)'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''create table school_002.adm_h (id integer)'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''create view @S@.adm_v as select * from dorv.ledger_entry'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''select * from @S@.human_available'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''set role dorv_owner'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'select admin.apply_template(''alter role admin superuser'', ''@S@'', ''school_001'')'),
  ('admin', 'refused', 'create function school_001.adm_f() returns integer language sql as $f$ select 1 $f$'),
  ('admin', 'refused', 'create policy adm_p on school_001.pay_list using (true)'),
  ('admin', 'refused', 'select * from school_001.pay_list_sp'),
  ('admin', 'refused', 'select * from public.human'),
  ('admin', 'nothing', 'select * from public.get_account_detail((select account_id from victim limit 1))');

-- Functions whose only keys are the caller's own or none: what they give is the login's job.
create temporary table no_foreign_keys (fn text, login text, why text);
insert into no_foreign_keys values
  ('ledger_last_write', null, 'the time of the last ledger entry, no data'),
  ('get_refused_pay_list', null, 'the days no pay list is made, the same for every school'),
  ('check_books', null, 'the books check, the administrator''s and the staff''s'),
  ('do_calc_current_debt', 'admin', 'rebuilds the balances from the ledger'),
  ('do_calc_all_accounts', null, 'rebuilds the list of accounts from the card files'),
  ('generate_grants_on_school', 'admin', 'applies the school template''s privileges to a checked school schema'),
  ('delete_model', 'admin', 'the accounting-model catalogue of school_001 is the administrator''s'),
  ('delete_view', 'admin', 'the accounting-model catalogue'),
  ('delete_node', 'admin', 'the accounting-model catalogue'),
  ('insert_sys_node', 'admin', 'the accounting-model catalogue'),
  ('insert_sys_view', 'admin', 'the accounting-model catalogue'),
  ('get_statistic_matrix_menu', 'dorv_technolog', 'published menus of the buildings, no pupil'),
  ('get_move_pupil', 'school', 'the school''s own movement documents (its schema only)'),
  ('add_chgard_materials', 'school', 'its own building''s materials by its label'),
  ('add_new_ae_group_v2', 'school', 'a group in its own schema'),
  ('add_new_class', 'school', 'a class in its own schema'),
  ('add_teacher', 'school', 'a teacher in its own schema'),
  ('ae_group_destroy', 'school', 'its own group'),
  ('create_doc_ae_pay', 'school', 'its own groups'' pay lists'),
  ('do_doc_cаncel_on_school', 'school', 'its own movement documents'),
  ('edit_ae_group', 'school', 'its own group'),
  ('entry_return_to_docnum', 'school', 'its own movement documents'),
  ('insert_pay_list', 'school', 'its own building''s pay list'),
  ('refresh_ae_doc_pay_sp', 'school', 'its own group pay lists'),
  ('restructure_class', 'school', 'its own class'),
  ('set_ae_payment_status', 'school', 'its own payments, re-checked as a posting'),
  ('update_ae_group_price', 'school', 'its own group'),
  ('update_ae_techer', 'school', 'its own teacher'),
  ('update_ration_for_class', 'school', 'its own class'),
  -- the staff works over every school: its definer functions are tried by the money and
  -- document tests (periods, imports, refunds, cash returns), not with "another school's" keys
  (null, 'dorv', 'the staff''s functions take every school''s keys by design');

-- ---------------------------------------------------------------- coverage
-- Every definer function a login may execute is tried by that login or listed above.
do $$
declare
  missing text;
begin
  select string_agg(format('%s as %s', p.oid::regprocedure, l.rolname), E'\n' order by 1) into missing
  from pg_proc p
  join pg_roles l on l.rolname in ('school_001', 'school_002', 'chgard_003', 'school_004', 'dorv', 'dorv_technolog', 'admin')
  where p.prosecdef and has_function_privilege(l.oid, p.oid, 'execute')
    and not exists (select 1 from attempt a
                    where (a.login = l.rolname or (a.login = 'school' and l.rolname in (select org_id from public.ref_edu_org)))
                      and a.stmt ~ ('[.\s(]' || p.proname || '\('))
    and not exists (select 1 from no_foreign_keys k
                    where (k.fn is null or k.fn = p.proname)
                      and (k.login is null or k.login = l.rolname
                           or (k.login = 'school' and l.rolname in (select org_id from public.ref_edu_org))));
  perform pg_temp.check(missing is null, E'definer functions without a hostile attempt:\n' || missing);
end
$$;

-- ---------------------------------------------------------------- the attempts, as each login
create function pg_temp.keyed(p_stmt text, p_school text) returns text language sql as
$$
  select replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(p_stmt,
           '{me}', coalesce(p_school, '')), '{vs}', coalesce(v.victim_school, 'school_002')),
           '{v}', coalesce(v.account_id, 0)::text), '{vl}', coalesce(v.last_name, '')), '{vf}', coalesce(v.first_name, '')),
           '{vm}', coalesce(v.middle_name, '')), '{vb}', coalesce(v.birth_day::text, '')), '{vp}', coalesce(v.period_beg::text, '2030-01-01')),
           '{corpus}', coalesce(k.corpus, 0)::text), '{class}', coalesce(k.class, 0)::text), '{group}', coalesce(k.grp, 0)::text),
           '{day}', coalesce(k.day, (select day from own_keys limit 1))::text)
  from (select 1) one left join victim v on v.school = p_school left join own_keys k on k.school = p_school
$$;

create temporary table outcome (login text, stmt text, expect text, result text);
grant insert on outcome to public;
do $$
declare
  before constant text := pg_temp.victims_state();
  a record;
  rows_given bigint;
  result text;
  state text;
  msg text;
begin
  for a in
    select l.login, x.expect, pg_temp.keyed(x.stmt, case when x.login = 'school' then l.login end) as stmt
    from attempt x
    cross join lateral (select org_id as login from public.ref_edu_org where x.login = 'school'
                        union all select x.login where x.login <> 'school') l
    order by 1, 3
  loop
    begin
      rows_given := 0;
      execute format('set local session authorization %I', a.login);
      -- "nothing": the last statement gives no row that is not all nulls (the ones before it
      -- run as they are), and the victims' rows are as they were
      if a.expect = 'nothing' and position(';' in a.stmt) > 0 then
        execute regexp_replace(a.stmt, ';[^;]*$', '');
      end if;
      if a.expect = 'nothing' then
        execute format('select count(*) from (%s) g where not (g is null)', regexp_replace(a.stmt, '^.*;', ''))
          into rows_given;
      else
        execute a.stmt;
      end if;
      reset session authorization;
      result := case when a.expect = 'refused' then 'ALLOWED'
                     when rows_given > 0 then 'GAVE ' || rows_given || ' ROWS'
                     when pg_temp.victims_state() <> before then 'CHANGED THE VICTIM'
                     else 'ok' end;
      raise sqlstate 'P0099';   -- undo what the attempt did
    exception
      when sqlstate 'P0099' then null;
      when others then
        get stacked diagnostics state = returned_sqlstate, msg = message_text;
        reset session authorization;
        result := case when state like '42%' and state <> '42501' then 'MALFORMED ' || state || ' ' || msg else 'ok' end;
    end;
    insert into outcome values (a.login, a.stmt, a.expect, result);
  end loop;
end
$$;

do $$
declare
  bad text;
begin
  select string_agg(format('%s %s [%s]: %s', login, result, expect, stmt), E'\n') into bad
  from outcome where result <> 'ok';
  perform pg_temp.check(bad is null, E'hostile attempts that were not refused:\n' || bad);
end
$$;

-- ---------------------------------------------------------------- controls
-- The pupil's own school reaches him through the same calls; the staff reads the feedback's
-- senders; a template of a plain table runs and its table is dorv_template's.
do $$
declare
  v1 constant integer := (select account_id from victim where school = 'school_002');
  n bigint;
begin
  set local session authorization school_001;
  select count(*) into n from public.get_account_detail(v1);
  perform pg_temp.check(n > 0, 'school_001 reads its pupil''s ledger');
  select count(*) into n from public.card_file_account(v1);
  perform pg_temp.check(n = 1, 'school_001 finds its pupil by account');
  select count(*) into n from public.card_file_namesakes((select last_name from victim where school = 'school_002'),
           (select first_name from victim where school = 'school_002'), (select middle_name from victim where school = 'school_002'),
           (select birth_day from victim where school = 'school_002'))
  where account_id = v1;
  perform pg_temp.check(n = 1, 'the full name and birth date give the pupil');
  reset session authorization;

  -- another school takes him in by his full name and birth date (a pupil moving school)
  set local session authorization school_004;
  insert into school_004.human_tmp (id, account_id, last_name, first_name, middle_name, birth_day, attr)
  select nextval('school_004.seq_tmp_human'), v.account_id, upper(v.last_name), v.first_name, v.middle_name, v.birth_day, 0
  from victim v where v.school = 'school_002';
  perform school_004.move_people_from_another_school(v1, currval('school_004.seq_tmp_human')::integer);
  reset session authorization;
  perform pg_temp.check(exists (select 1 from school_004.human_available where account_id = v1),
                        'a pupil named in full enters another school''s card file');
  perform pg_temp.check(exists (select 1 from logs.card_file_lookup where login = 'school_001' and kind = 'name'),
                        'the look-ups are journalled');

  set local session authorization dorv;
  select count(*) into n from dorv.get_feedback_list('2000-01-01', '2100-01-01') where x_parent_fio is not null;
  reset session authorization;
  perform pg_temp.check(n > 0, 'the staff reads who sent the feedback');

  set local session authorization admin;
  perform admin.apply_template('create table @S@.adm_ok (id integer); insert into @S@.adm_ok values (1);', '@S@', 'school_002');
  reset session authorization;
  perform pg_temp.check((select pg_get_userbyid(relowner) from pg_class where oid = 'school_002.adm_ok'::regclass) = 'dorv_template',
                        'a template''s table is dorv_template''s');
end
$$;

-- dorv_template owns nothing but what templates made, and no function at all
select pg_temp.check(not exists (
  select 1 from pg_class c join pg_namespace n on n.oid = c.relnamespace
  where c.relowner = 'dorv_template'::regrole and n.nspname !~ '^(school|school_ch|chgard)_'
  union all select 1 from pg_proc p where p.proowner = 'dorv_template'::regrole
  union all select 1 from pg_namespace n where n.nspowner = 'dorv_template'::regrole), 'dorv_template owns only template tables');
select pg_temp.check(pg_get_userbyid(p.proowner) <> 'dorv_owner' and (select rolsuper from pg_roles where oid = p.proowner),
                     'the school maker stays the cluster owner''s')
from pg_proc p where p.oid = 'admin.create_school(text, text, text, text)'::regprocedure;

\ir books_reconcile.sql
rollback;
