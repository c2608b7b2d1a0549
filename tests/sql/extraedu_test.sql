-- Extra education on the server, as school_001 sends it: groups and their members on
-- dates, teachers, prices and percentages, the monthly pay lists with the amounts the server
-- computes, posting, undoing, deleting and restoring them, payments, refunds and their
-- corrections in the school's extra-education book, the refusals of bad input, and
-- another school kept out.  Run as the cluster owner over paylist_fixture.sql (pupils
-- 990000001-990000008 in school_001's card file); rolled back.
\ir logins.sql
begin;
\ir paylist_fixture.sql
\ir expect_refused.sql

-- the statement, run as the current login, must be refused with a message containing p_part
create function pg_temp.refused(p_sql text, p_part text) returns void language plpgsql as $$
declare
  msg text;
begin
  begin
    execute p_sql;
  exception when others then
    msg := sqlerrm;
  end;
  if msg is null then
    raise exception 'not refused: %', p_sql;
  elsif strpos(msg, p_part) = 0 then
    raise exception 'refused with "%" instead of "%": %', msg, p_part, p_sql;
  end if;
end $$;
-- members of a group on a date, as the client's members list reads them
create function pg_temp.members(p_group integer, p_day date) returns integer[] language sql as $$
  select coalesce(array_agg(account_id order by account_id), '{}') from school_001.sys_matrix t1
  where group_id = p_group and view = 8 and school_001.get_node_saldo(t1.node_id, p_day, 0) <> 0 $$;
-- the pupil's extra-education balance and his meal balance
create function pg_temp.ae_balance(p_account integer) returns numeric language sql as $$
  select coalesce((select debt from school_001.ae_balance where account_id = p_account), 0) $$;
create function pg_temp.meal_balance(p_account integer) returns numeric language sql as $$
  select coalesce((select debt from public.calc_current_debt where account_id = p_account), 0) $$;
create temporary table fx (name text primary key, val integer);
grant all on fx to school_001;
grant execute on function pg_temp.refused(text, text), pg_temp.members(integer, date),
  pg_temp.ae_balance(integer), pg_temp.meal_balance(integer) to school_001;
insert into school_001.ref_pay_terminal values (1, 'Сбербанк') on conflict do nothing;

:as_school
-- ---------------------------------------------------------------- teachers and groups
do $$
declare
  t integer;
  g integer;
  g0 integer;
begin
  t := add_teacher('  Петрова Анна Сергеевна ');
  perform update_ae_techer('Петрова Анна Сергеевна (рисунок)', t);
  if (select x_full_name from get_ae_teachers_list() where x_id_teacher = t) <> 'Петрова Анна Сергеевна (рисунок)' then
    raise exception 'the teacher was not renamed';
  end if;
  g := add_new_ae_group_v2('2030-09-01', 'Рисунок', t);
  -- a group without a teacher (the client sends no value, or 0 for "Не задан") shows an empty teacher
  g0 := add_new_ae_group_v2('2030-09-01', 'Шахматы', null);
  perform edit_ae_group(0, 'Шахматы и шашки', g0);
  if (select (name, id_teacher) from ref_ae_group where group_id = g0) is distinct from ('Шахматы и шашки'::text, null::integer) then
    raise exception 'the group without a teacher was not kept so';
  end if;
  -- the groups list of the client on dates before and after the opening
  if exists (select 1 from sys_matrix t1 where view = 5 and group_id = g and get_node_saldo(t1.node_id, '2030-08-31', 0) <> 0)
     or not exists (select 1 from sys_matrix t1 where view = 5 and group_id = g and get_node_saldo(t1.node_id, '2030-09-01', 0) <> 0) then
    raise exception 'the group is not open from 01.09.2030 only';
  end if;
  insert into fx values ('teacher', t), ('group', g), ('group0', g0);
  perform pg_temp.refused(format('select add_new_ae_group_v2(%L, %L, null)', '2030-09-01', '  '), 'Не указано название группы');
  perform pg_temp.refused(format('select add_new_ae_group_v2(%L, %L, 987654)', '2030-09-01', 'X'), 'Преподаватель № 987654 не найден');
  perform pg_temp.refused('select add_teacher('''')', 'Не указаны Ф.И.О. преподавателя');
end $$;

-- ---------------------------------------------------------------- joining and leaving
do $$
declare
  g integer := (select val from fx where name = 'group');
  day date;
  expected integer[];
begin
  -- 990000001 joins 10.09, leaves 20.10, joins again 01.12; 990000002 joins 15.09 (a timestamp as the dialog sends it)
  perform add_people_in_group('2030-09-10 13:45', g, 990000001);
  perform add_people_in_group('2030-09-15 00:00', g, 990000002);
  perform remove_people_from_group('2030-10-20', g, 990000001);
  perform add_people_in_group('2030-12-01', g, 990000001);
  for day, expected in select * from (values
      (date '2030-09-09', '{}'::integer[]), ('2030-09-10', '{990000001}'), ('2030-09-14', '{990000001}'),
      ('2030-09-15', '{990000001,990000002}'), ('2030-10-19', '{990000001,990000002}'),
      ('2030-10-20', '{990000002}'), ('2030-11-30', '{990000002}'), ('2030-12-01', '{990000001,990000002}')) v loop
    if pg_temp.members(g, day) <> expected then
      raise exception 'members on %: % instead of %', day, pg_temp.members(g, day), expected;
    end if;
  end loop;

  perform pg_temp.refused(format('select add_people_in_group(%L, %s, 990000002)', '2030-10-01', g), 'уже в группе');
  perform pg_temp.refused(format('select remove_people_from_group(%L, %s, 990000002)', '2030-09-14', g), 'раньше зачисления');
  perform pg_temp.refused(format('select remove_people_from_group(%L, %s, 990000003)', '2030-09-14', g), 'не состоит в группе');
  perform pg_temp.refused(format('select add_people_in_group(%L, %s, 990000003)', '2030-08-31', g), 'Группа не существует на 31.08.2030');
  -- a pupil of another school's card file (100000009 is school_002's only)
  perform pg_temp.refused(format('select add_people_in_group(%L, %s, 100000009)', '2030-09-10', g), 'не числится в вашей организации');
  perform pg_temp.refused(format('select ae_group_destroy(%L, %s)', '2030-09-30', g), 'числятся учащиеся');
end $$;

-- ---------------------------------------------------------------- percentages and prices
do $$
declare
  g integer := (select val from fx where name = 'group');
  p record;
begin
  -- the client rounds a typed 12.6 to 13 and sends an integer
  perform update_ae_precent_pay(990000002, round(12.6)::integer);
  if (select precent_of_payment from (
        select cast(h.account_id as varchar(50)) as x_account_id, pr.percent as precent_of_payment
        from public.human h, human_available ha left outer join ref_ae_human_percent pr on pr.account_id = ha.account_id
        where h.account_id = ha.account_id and h.is_locked = 0 and ha.attr = 0) l where x_account_id = '990000002') <> 13 then
    raise exception 'the percentage 13 was not stored';
  end if;
  perform pg_temp.refused('select update_ae_precent_pay(990000002, 101)', 'от 0 до 100');
  perform pg_temp.refused('select update_ae_precent_pay(990000002, -1)', 'от 0 до 100');
  perform pg_temp.refused('select update_ae_precent_pay(100000009, 50)', 'не числится в вашей организации');

  perform update_ae_group_price(g, '2030-09-01', 100.00);
  perform update_ae_group_price(g, '2030-10-15', 150.00);
  perform pg_temp.refused(format('select update_ae_group_price(%s, %L, 12.345)', g, '2030-11-01'), 'не более двух знаков');
  perform pg_temp.refused(format('select update_ae_group_price(%s, %L, -1)', g, '2030-11-01'), 'не может быть отрицательной');
  -- the client's prices list: the price in force on each date
  for p in select * from (values (date '2030-09-01', 100.00), ('2030-10-14', 100.00), ('2030-10-15', 150.00), ('2031-05-01', 150.00)) v(d, price) loop
    if (select x_price_ae_group from (select group_id, (select * from get_ae_group_price(t1.group_id, p.d)) from sys_matrix t1
                                      where view = 5 and get_node_saldo(t1.node_id, p.d, 0) <> 0) l where group_id = g) <> p.price then
      raise exception 'price on %: not %', p.d, p.price;
    end if;
  end loop;
  if (select * from get_ae_group_price(g, '2030-08-31')) is not null then
    raise exception 'a price before the first one';
  end if;
end $$;

-- ---------------------------------------------------------------- the month's documents
do $$
declare
  g integer := (select val from fx where name = 'group');
  g0 integer := (select val from fx where name = 'group0');
  oct integer;
  n integer;
begin
  -- October: both pupils were in the group on some day of the month; created once, brought up to date twice
  perform create_doc_ae_pay(10, 2030);
  perform create_doc_ae_pay(10, 2030);
  select x_doc_no into oct from get_list_ae_groups_pay(10, 2030) where x_group_id = g;
  if (select count(*) from get_list_ae_groups_pay(10, 2030) where x_group_id in (g, g0)) <> 2
     or (select (x_status, x_status_name, x_teacher_name) from get_list_ae_groups_pay(10, 2030) where x_group_id = g)
        is distinct from (0, 'Не проведен'::text, 'Петрова Анна Сергеевна (рисунок)'::text)
     or (select x_teacher_name from get_list_ae_groups_pay(10, 2030) where x_group_id = g0) is not null then
    raise exception 'October journal: %', (select json_agg(j) from get_list_ae_groups_pay(10, 2030) j);
  end if;
  if (select array_agg(x_account_id order by x_account_id) from get_ae_pay_sp(10, 2030, oct)) <> '{990000001,990000002}'
     or (select array_agg(x_percent order by x_account_id) from get_ae_pay_sp(10, 2030, oct)) <> '{100,13}' then
    raise exception 'October lines: %', (select json_agg(j) from get_ae_pay_sp(10, 2030, oct) j);
  end if;
  -- the hours as the client stores them: the direct update, then update_doc_ae_pay_sp_attr
  update doc_ae_group_pay_sp set hours = 8, percent = 100 where account_id = 990000001 and doc_no = oct;
  perform update_doc_ae_pay_sp_attr((select seq_no from doc_ae_group_pay_sp where doc_no = oct and account_id = 990000001),
                                    990000001, 10, 2030, 8, 100, g);
  update doc_ae_group_pay_sp set hours = 5 where account_id = 990000002 and doc_no = oct;
  -- the price on the document's date (01.10: 100.00), not the one from 15.10
  if (select array_agg((x_price_ae_group, x_ammount)::text order by x_account_id) from get_ae_pay_sp(10, 2030, oct))
     <> array['(100.0000,800.00)', '(100.0000,65.00)'] then
    raise exception 'October amounts: %', (select json_agg(j) from get_ae_pay_sp(10, 2030, oct) j);
  end if;
  -- November: 990000001 left on 20.10 and is in no November line; the price of 15.10 applies
  perform create_doc_ae_pay(11, 2030);
  select x_doc_no into n from get_list_ae_groups_pay(11, 2030) where x_group_id = g;
  if (select array_agg(x_account_id) from get_ae_pay_sp(11, 2030, n)) <> '{990000002}'
     or (select x_price_ae_group from get_ae_pay_sp(11, 2030, n)) <> 150 then
    raise exception 'November lines: %', (select json_agg(j) from get_ae_pay_sp(11, 2030, n) j);
  end if;
  -- a percentage changed later is read into a line on request
  perform update_ae_precent_pay(990000002, 50);
  perform refresh_ae_precent_pay((select seq_no from doc_ae_group_pay_sp where doc_no = n), 990000002);
  if (select x_percent from get_ae_pay_sp(11, 2030, n)) <> 50 then
    raise exception 'the percentage was not read again';
  end if;
  -- hours negative or not a number, a percent over 100
  perform pg_temp.refused(format('update doc_ae_group_pay_sp set hours = -1 where doc_no = %s', n), 'неотрицательным');
  perform pg_temp.refused(format('update doc_ae_group_pay_sp set hours = ''два'' where doc_no = %s', n), 'invalid input syntax');
  perform pg_temp.refused(format('select update_doc_ae_pay_sp_attr(%s, 990000002, 11, 2030, -3, 50, %s)',
                                 (select seq_no from doc_ae_group_pay_sp where doc_no = n), g), 'неотрицательным');
  perform pg_temp.refused(format('update doc_ae_group_pay_sp set percent = 101 where doc_no = %s', n), 'от 0 до 100');
  insert into fx values ('oct', oct), ('nov', n);
end $$;

-- the amount table: hours x price x percent / 100, to kopecks, a half kopeck away from zero
do $$
declare
  c record;
  g integer;
  d integer;
  got numeric;
begin
  for c in select * from (values
      (4, 100.00, 100, 400.00), (4, 100.00, 50, 200.00), (4, 100.00, 0, 0.00), (3, 100.00, 13, 39.00),
      (1, 10.05, 50, 5.03),      -- 5.025
      (1, 0.01, 50, 0.01),       -- 0.005
      (3, 0.35, 13, 0.14),       -- 0.1365
      (7, 12.15, 10, 8.51),      -- 8.505
      (0, 250.00, 100, 0.00)) v(hours, price, percent, amount) loop
    g := add_new_ae_group_v2('2031-01-01', format('Случай %s ч x %s x %s%%', c.hours, c.price, c.percent), null);
    perform update_ae_group_price(g, '2031-01-01', c.price);
    perform add_people_in_group('2031-01-01', g, 990000005);
    perform create_doc_ae_pay(1, 2031);
    select x_doc_no into d from get_list_ae_groups_pay(1, 2031) where x_group_id = g;
    update doc_ae_group_pay_sp set hours = c.hours, percent = c.percent where doc_no = d;
    select x_ammount into got from get_ae_pay_sp(1, 2031, d);
    if got <> c.amount then
      raise exception '% h x % x % %%: % instead of %', c.hours, c.price, c.percent, got, c.amount;
    end if;
  end loop;
end $$;

-- ---------------------------------------------------------------- posting, undo, delete, restore
do $$
declare
  oct integer := (select val from fx where name = 'oct');
  meal numeric := pg_temp.meal_balance(990000001);
begin
  update doc_ae_group_pay set status = 4 where doc_no = oct;
  if (pg_temp.ae_balance(990000001), pg_temp.ae_balance(990000002)) <> (-800.00, -65.00) then
    raise exception 'balances after posting: %, %', pg_temp.ae_balance(990000001), pg_temp.ae_balance(990000002);
  end if;
  if pg_temp.meal_balance(990000001) <> meal then
    raise exception 'posting the extra education moved the meal balance';
  end if;
  -- posting again changes nothing: no second entries
  update doc_ae_group_pay set status = 4 where doc_no = oct;
  if pg_temp.ae_balance(990000001) <> -800.00 then
    raise exception 'posted twice';
  end if;
  perform pg_temp.refused(format('update doc_ae_group_pay_sp set hours = 1 where doc_no = %s', oct), 'статус должен быть не проведенным');
  perform pg_temp.refused(format('update doc_ae_group_pay set status = 3 where doc_no = %s', oct), 'сначала отмените проведение');
  -- undo: reversals, the balances back
  update doc_ae_group_pay set status = 0 where doc_no = oct;
  if (pg_temp.ae_balance(990000001), pg_temp.ae_balance(990000002)) <> (0, 0) then
    raise exception 'balances after undoing: %, %', pg_temp.ae_balance(990000001), pg_temp.ae_balance(990000002);
  end if;
  -- undoing an unposted list changes nothing; deleting one with lines is refused
  update doc_ae_group_pay set status = 0 where doc_no = oct;
  perform pg_temp.refused(format('update doc_ae_group_pay set status = 3 where doc_no = %s', oct), 'Невозможно удалить документ для не расформированной группы');
  -- posted again at the same amounts
  update doc_ae_group_pay set status = 4 where doc_no = oct;
  if pg_temp.ae_balance(990000001) <> -800.00 then
    raise exception 'balance after posting again: %', pg_temp.ae_balance(990000001);
  end if;
end $$;

:as_owner
do $$
declare
  oct integer := (select val from fx where name = 'oct');
begin
  -- the ledger: three entries per line (posted, reversed, posted again), one that counts
  if (select count(*) from dorv.ledger_entry where doc_class = 71 and doc_no = oct and edu_org = 'school_001') <> 6
     or (select count(*) from dorv.sys_ae_entry where doc_class = 71 and doc_no = oct and edu_org = 'school_001') <> 2
     or exists (select 1 from dorv.sys_entry where doc_class = 71) then
    raise exception 'the ledger of the October list: %',
      (select json_agg(e) from dorv.ledger_entry e where doc_class = 71 and doc_no = oct);
  end if;
end $$;
\ir books_reconcile.sql

:as_school
do $$
declare
  g0 integer := (select val from fx where name = 'group0');
  d integer;
begin
  -- an empty group dissolved before December: its December list has no lines, can be deleted
  -- (through 0) and restored; an empty list cannot be posted
  perform create_doc_ae_pay(12, 2030);
  select x_doc_no into d from get_list_ae_groups_pay(12, 2030) where x_group_id = g0;
  perform pg_temp.refused(format('update doc_ae_group_pay set status = 4 where doc_no = %s', d), 'Невозможно провести пустой документ');
  perform ae_group_destroy('2030-11-30', g0);
  update doc_ae_group_pay set status = 3 where doc_no = d;
  perform pg_temp.refused(format('update doc_ae_group_pay set status = 4 where doc_no = %s', d), 'сначала восстановите');
  if (select x_status_name from get_list_ae_groups_pay(12, 2030) where x_doc_no = d) <> 'Удален' then
    raise exception 'the deleted list is not shown as deleted';
  end if;
  update doc_ae_group_pay set status = 0 where doc_no = d;
  perform create_doc_ae_pay(12, 2030);
  if (select status from doc_ae_group_pay where doc_no = d) <> 0 then
    raise exception 'the restored list is not unposted';
  end if;
  -- a group dissolved in November gets no February list
  perform create_doc_ae_pay(2, 2031);
  if exists (select 1 from get_list_ae_groups_pay(2, 2031) where x_group_id = g0) then
    raise exception 'a dissolved group got a list';
  end if;
  perform pg_temp.refused(format('select add_people_in_group(%L, %s, 990000003)', '2030-12-01', g0), 'Группа не существует');
  perform pg_temp.refused('delete from doc_ae_group_pay', 'permission denied');
end $$;

-- ---------------------------------------------------------------- payments and refunds
do $$
declare
  p integer;
  r integer;
  before numeric := pg_temp.ae_balance(990000001);
begin
  -- a payment as the client sends it (account and amount as text, a comma made a point)
  p := doc_ae_reg_payment('2030-10-05', 1, '990000001', '1000.50');
  if pg_temp.ae_balance(990000001) <> before + 1000.50 then
    raise exception 'balance after the payment: %', pg_temp.ae_balance(990000001);
  end if;
  -- the correction: status 0, the new values, status 4
  perform set_ae_payment_status(p, 0);
  if pg_temp.ae_balance(990000001) <> before then
    raise exception 'balance with the payment unposted: %', pg_temp.ae_balance(990000001);
  end if;
  perform doc_ae_update_payment_info(p, '2030-10-06', 1, 990000001, '900.00');
  perform set_ae_payment_status(p, 4);
  if pg_temp.ae_balance(990000001) <> before + 900 then
    raise exception 'balance after the correction: %', pg_temp.ae_balance(990000001);
  end if;
  -- a correction of a posted payment in place is a reversal and a new entry too
  perform doc_ae_update_payment_info(p, '2030-10-06', 1, 990000001, '950');
  if pg_temp.ae_balance(990000001) <> before + 950 then
    raise exception 'balance after the correction in place: %', pg_temp.ae_balance(990000001);
  end if;
  -- a refund (terminal 888, negative), then corrected with the amount as typed
  r := add_ae_payment_return('2030-10-25', '990000001', '100', null);
  if (select (pay_terminal, ammount, status) from terminal_extract where seq_no = r) <> (888, -100.00, 4::smallint)
     or pg_temp.ae_balance(990000001) <> before + 850 then
    raise exception 'the refund: %, balance %', (select row_to_json(t) from terminal_extract t where seq_no = r), pg_temp.ae_balance(990000001);
  end if;
  perform set_ae_payment_status(r, 0);
  perform edit_ae_payment_return('2030-10-26', 990000001, '50,5', null, r);
  perform set_ae_payment_status(r, 4);
  if pg_temp.ae_balance(990000001) <> before + 899.50 then
    raise exception 'balance after the refund correction: %', pg_temp.ae_balance(990000001);
  end if;
  -- refusals: more than the account holds, bad amounts and accounts, the refund terminal for a payment
  perform pg_temp.refused('select add_ae_payment_return(''2030-10-27'', ''990000001'', ''100000'', null)', 'вернуть 100000,00 руб. нельзя');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 1, ''990000001'', ''12.345'')', 'Неверная сумма: «12.345». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 1, ''990000001'', ''сто'')', 'Неверная сумма: «сто»');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 1, ''990000001'', ''12345678901'')', 'Неверная сумма: «12345678901»');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 1, ''990000001'', ''-5'')', 'Неверная сумма: «-5»');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 1, ''990000001'', ''0'')', 'больше нуля');
  perform pg_temp.refused('select add_ae_payment_return(''2030-10-27'', ''990000001'', ''-12345678901'', null)',
                          'Неверная сумма: «-12345678901». Сумма — число от -9 999 999 999,99 до');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 1, ''999999999'', ''5'')', 'Указаный номер счета 999999999 не существует');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 1, ''12345678'', ''5'')', 'номер счета - 9 цифр');
  perform pg_temp.refused('select doc_ae_reg_payment(''2030-10-05'', 888, ''990000001'', ''5'')', 'не найден');
  perform pg_temp.refused(format('delete from terminal_extract where seq_no = %s', p), 'permission denied');
  insert into fx values ('payment', p), ('refund', r);
end $$;

-- A refund unposted and posted again is checked again: the whole balance refunded, the
-- refund unposted, the whole balance refunded a second time; posting the first one again
-- would pay the money out twice.  The status is the function's only: a bare update of it
-- is refused.
do $$
declare
  whole numeric;
  r1 integer;
  r2 integer;
  p integer;
  c record;
begin
  p := doc_ae_reg_payment('2030-10-07', 1, '990000002', '444.50');
  whole := pg_temp.ae_balance(990000002);
  r1 := add_ae_payment_return('2030-10-28', '990000002', whole::text, 'весь остаток');
  perform set_ae_payment_status(r1, 0);
  r2 := add_ae_payment_return('2030-10-28', '990000002', whole::text, 'весь остаток');
  for c in select * from (values
      (format('select set_ae_payment_status(%s, 4)', r1), format('вернуть %s руб. нельзя', replace(round(whole, 2)::text, '.', ','))),
      (format('update terminal_extract set status = 4 where seq_no = %s', r1), 'permission denied'),
      (format('update terminal_extract set status = 0 where seq_no = %s', r2), 'permission denied'),
      (format('select set_ae_payment_status(%s, 3)', r2), 'Недопустимый статус платежа: 3'),
      ('select set_ae_payment_status(-1, 0)', 'Платеж № -1 не найден')) v(stmt, part) loop
    perform pg_temp.refused(c.stmt, c.part);
  end loop;
  -- posting a posted row again changes nothing; a payment unposted and posted again counts once
  perform set_ae_payment_status(r2, 4);
  perform set_ae_payment_status(p, 0);
  perform set_ae_payment_status(p, 4);
  if (select array_agg(status order by seq_no) from terminal_extract where seq_no in (p, r1, r2)) <> '{4,0,4}'
     or pg_temp.ae_balance(990000002) <> 0 then
    raise exception 'after the refused second refund: %, balance %',
      (select json_agg(t order by seq_no) from terminal_extract t where seq_no in (p, r1, r2)), pg_temp.ae_balance(990000002);
  end if;
end $$;

:as_owner
do $$
declare
  p integer := (select val from fx where name = 'payment');
begin
  -- the payment's history in the ledger: 1000.50, reversed; 900, reversed; 950 counts
  if (select array_agg(ammount order by entry_id) from dorv.ledger_entry
      where doc_class = 72 and doc_no = p and edu_org = 'school_001') <> '{1000.50,-1000.50,900.00,-900.00,950.00}'
     or (select array_agg(ammount) from dorv.sys_ae_entry where doc_class = 72 and doc_no = p and edu_org = 'school_001') <> '{950.00}' then
    raise exception 'payment entries: %', (select json_agg(e) from dorv.ledger_entry e where doc_class = 72 and doc_no = p);
  end if;
  -- the rebuild of the balances keeps both books apart
  perform public.do_calc_current_debt();
end $$;
\ir books_reconcile.sql

-- the books check sees a balance of the extra-education book that differs from its ledger
do $$
begin
  alter table school_001.ae_balance disable trigger all;
  update school_001.ae_balance set debt = debt + 1 where account_id = 990000001;
  if not exists (select 1 from admin.check_books() where x_problem like 'Баланс счета ДО%' and x_account_id = 990000001) then
    raise exception 'check_books missed a wrong extra-education balance';
  end if;
  update school_001.ae_balance set debt = debt - 1 where account_id = 990000001;
  alter table school_001.ae_balance enable trigger all;
end $$;

-- the books check sees more refunded to an account than was paid into it (a refund posted
-- past the function that checks it, as the owner)
do $$
declare
  paid numeric := (select coalesce(sum(ammount), 0) from dorv.ledger_entry
                   where doc_class = 72 and edu_org = 'school_001' and account_id = 990000001);
begin
  insert into school_001.terminal_extract (entry_date, pay_terminal, account_id, ammount, status)
  values ('2030-12-20', 888, 990000001, -(paid + 10), 4);
  if not exists (select 1 from admin.check_books() where x_problem = 'Возвраты ДО превышают платежи счета'
                  and x_account_id = 990000001 and x_actual = -10) then
    raise exception 'check_books missed a refund beyond the payments: %', (select json_agg(b) from admin.check_books() b);
  end if;
  raise exception using errcode = 'P0099';   -- undo
exception when sqlstate 'P0099' then
  null;
end $$;

-- ---------------------------------------------------------------- reports of group 3
:as_school
do $$
declare
  rep record;
  txt text;
  rows json;
  n integer;
begin
  if (select array_agg(report_id order by report_id) from sys_report where report_group = 3) <> '{30,31,32}' then
    raise exception 'the reports of group 3: %', (select array_agg(report_id) from sys_report where report_group = 3);
  end if;
  for rep in select report_id, sql_text from sys_report where report_group = 3 loop
    -- the parameters as the report runner sends them: text
    txt := replace(replace(replace(rep.sql_text, ':year_id', quote_literal('2030')), ':month_id', quote_literal('10')),
                   ':account_id', quote_literal('990000001'));
    execute format('select json_agg(r), count(*) from (%s) r', txt) into rows, n;
    if n = 0 then
      raise exception 'report % has no rows', rep.report_id;
    end if;
    if rep.report_id = 32 then
      -- October of 990000001: opening 0; the payment 950 (06.10), the list -800 (01.10), the refund -50.50 (26.10); closing 99.50
      if (select array_agg(coalesce(r->>'income', '') || '/' || coalesce(r->>'expense', '') || '/' || (r->>'balance'))
          from json_array_elements(rows) r) <> '{//0,/800.00/-800.00,950.00//150.00,/50.50/99.50,//99.50}' then
        raise exception 'report 32: %', rows;
      end if;
    end if;
  end loop;
  perform pg_temp.refused('select * from get_ae_account_detail(100000009)', 'не числится в вашей организации');
end $$;

-- ---------------------------------------------------------------- another school
:as_owner
do $$ begin perform pg_temp.expect_refused('school_002', array[
    'select * from school_001.ref_ae_group',
    'select * from school_001.ae_balance',
    'select * from school_001.terminal_extract',
    'select * from school_001.doc_ae_group_pay_sp',
    'select * from school_001.get_list_ae_groups_pay(10, 2030)',
    'select * from school_001.get_ae_account_detail(990000001)',
    'select school_001.create_doc_ae_pay(10, 2030)',
    'select school_001.doc_ae_reg_payment(''2030-10-05'', 1, ''990000001'', ''5'')',
    'update school_001.doc_ae_group_pay set status = 0',
    'select * from dorv.ledger_entry']);
end $$;

\ir books_reconcile.sql
rollback;
