-- Run as owner: each login holds what its statements use, nothing of the other logins'
-- work.  Every case runs as its login (set local session authorization) and must be
-- refused for lack of a privilege; the controls at the end must work.  Rolled back.
begin;
\ir expect_refused.sql

do $$ begin
perform pg_temp.expect_refused(v.login, array_agg(v.stmt)) from (values
      -- the technologist reads the menu matrix; it makes no pay lists and plans no rations
      ('dorv_technolog', 'select school_001.insert_pay_list(''2030-01-07'', 1)'),
      ('dorv_technolog', 'select school_001.plan_week_ration(100000001, ''2030-01-07'', 1)'),
      ('dorv_technolog', 'select school_001.update_ration(100000001, ''2030-01-07'')'),
      ('dorv_technolog', 'select school_001.get_node_saldo(1, ''2030-01-07'', 0)'),
      ('dorv_technolog', 'update school_001.pay_list set status = 4'),
      ('dorv_technolog', 'select * from school_001.pay_list_sp'),
      ('dorv_technolog', 'select * from lk.feedback'),
      ('dorv_technolog', 'select * from dorv.terminal_extract'),
      ('dorv_technolog', 'select * from public.human'),
      ('dorv_technolog', 'select * from public.calc_current_debt'),
      ('dorv_technolog', 'select * from public.get_account_detail(100000001)'),
      ('dorv_technolog', 'select * from dorv.get_statistic_matrix(1, 2024)'),
      -- the administrator keeps rights, logs, switches, news: no school's functions or data
      ('admin', 'select school_001.insert_pay_list(''2030-01-07'', 1)'),
      ('admin', 'select school_002.update_ration_for_class(''2030-01-07'', 6, 1)'),
      ('admin', 'select * from school_002.pay_list'),
      ('admin', 'select * from school_001.human_available'),
      ('admin', 'select * from lk.feedback'),
      ('admin', 'select * from public.human'),
      ('admin', 'select * from public.human_privilege_period'),
      ('admin', 'select * from public.get_account_detail(100000001)'),
      ('admin', 'select * from sms.sms_log'),
      ('admin', 'select * from logs.card_student_log'),
      ('admin', 'select * from dorv.ref_admin_desk_men'),
      ('admin', 'update dorv.sys_report set sql_text = ''select 1'''),
      ('admin', 'insert into public.mealref_price (actual_date, food_type, paralel_min, paralel_max) values (''2030-01-01'', 1, 1, 11)'),
      ('admin', 'select loader.add_school_template_part(99, ''x'', ''alter role admin superuser'')'),
      ('admin', 'update loader.school_template set grants = ''alter role admin superuser'''),
      ('dorv', 'update loader.school_template set grants = ''alter role dorv superuser'''),
      ('admin', 'select public.set_multiply_daly_ration(100000001, ''2030-01-07'', 1)'),
      ('admin', 'delete from admin.session_log'),
      ('admin', 'update admin.message_log set message = ''x'''),
      ('admin', 'delete from admin.news'),
      -- the staff reads the schools and locks buildings; a school's day is the school's
      ('dorv', 'select school_001.insert_pay_list(''2030-01-07'', 1)'),
      ('dorv', 'select school_001.update_ration(100000001, ''2030-01-07'')'),
      ('dorv', 'select school_001.refresh_balance_roll(1)'),
      ('dorv', 'update school_001.pay_list set status = 0'),
      ('dorv', 'update dorv.sys_report set sql_text = ''select 1'''),
      ('dorv', 'delete from dorv.ref_property'),
      ('dorv', 'delete from dorv.contract'),
      ('dorv', 'update dorv.ref_admin_desk_men set is_blocked = 0'),
      ('dorv', 'select dorv.account_school(100000001)'),
      -- a school calls the functions of its statements; the helpers run inside them
      ('school_001', 'select school_001.refresh_balance_roll(1)'),
      ('school_001', 'select school_001.plan_week_ration(100000001, ''2030-01-07'', 1)'),
      ('school_001', 'select school_001.refresh_presence(null)')
    ) v(login, stmt)
  group by v.login;
end $$;

-- controls: what the statements of each login use still works (the message admin marks read
-- is there: marking a missing one is an error)
insert into admin.message_log (schema, entry_date, message, module_name) values ('school_001', '2024-01-01', 'x', 'y');
do $$
declare
  c record;
begin
  for c in select * from (values
      ('dorv_technolog', 'select * from dorv.get_statistic_rows()'),
      ('dorv_technolog', 'select * from dorv.sys_report'),
      ('admin', 'select * from school_001.sys_model'),
      ('admin', 'select * from admin.get_auth_log('''', 1, 2024)'),
      ('admin', 'select admin.set_status_news(1, 4)'),
      ('admin', 'select admin.mark_err_msg(''2024-01-01'', ''school_001'')'),
      ('admin', 'select admin.set_acl_status(1, 1)'),
      ('dorv', 'select school_001.get_node_saldo(1, ''2024-01-10'', 0)'),
      ('dorv', 'update school_001.pay_list set note = ''x'' where doc_no = -1'),
      ('dorv', 'select dorv.set_refused_paylist_date(''2030-01-07'', ''x'')'),
      ('school_001', 'select school_001.insert_pay_list(''2030-01-10'', 1)'),
      ('school_001', 'select public.set_multiply_daly_ration(100000001, ''2024-01-10'', 1)')
    ) v(login, stmt)
  loop
    execute format('set local session authorization %I', c.login);
    execute c.stmt;
    reset session authorization;
  end loop;
end $$;

-- the staff's month matrix (a stable function: it reads, it makes no work table) shows
-- the pay list school_001 made above
set session authorization dorv;
do $$
begin
  if not exists (select 1 from dorv.get_statistic_matrix(1, 2030) m
                 join dorv.get_statistic_rows() r on true
                 where m.x_col = 10 and m.x_corpus_id = 1 and m.x_status = 0 and r.x_corpus_name = '001-1') then
    raise exception 'the matrix does not show the pay list of 10.01.2030: %',
      (select array_agg(m) from dorv.get_statistic_matrix(1, 2030) m);
  end if;
  if (select count(*) from dorv.get_statistic_matrix(1, 2030)) <> 1 then
    raise exception 'the matrix shows more than the one pay list';
  end if;
end $$;
reset session authorization;

rollback;
