-- Refund requests through their life, as the staff calls the server: each status change and
-- what it does to the request, the account's balance and the ledger (only "Выплачено" pays
-- out, through a posted cash return order, once); a paid request refuses every edit (its
-- status, amount, bank details) and its cash return order stays posted, unreversed; amounts above the balance, malformed
-- amounts, a rejected request, a closed period; the list and its "all statuses" key; the
-- stored export.  The books reconcile at the end.  Run as the cluster owner; rolled back.
\ir logins.sql
begin;
\ir paylist_fixture.sql
\ir staff_step.sql
-- 990000001 has 500.00 (paid on 01.03.2024), 990000002 has 30.00, 990000003 nothing
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status) values
  ('2024-03-01', 1, 'REFUND-1', 990000001, 500.00, 4),
  ('2024-03-01', 1, 'REFUND-2', 990000002, 30.00, 4);

-- A request of an account for an amount, as the new-request dialog sends it.
create function pg_temp.add_sql(account integer, amount text, reason integer default 1) returns text language sql as $$
  select format($f$select dorv.add_refund_request('Тестова', 'Анна', 'Ильинична', '+79120000000', '4501', '123456',
    'ОВД района Северный', '2015-01-01', %s, 'Тестов', 'Антон', 'Петрович', 'СОШ № 1', '2', 'Т', %L, %s, '2024-03-04',
    '044525225', '40817810099910004312', 'Тестова', 'Анна', 'Ильинична')$f$, account, amount, reason)
$$;
-- The edit dialog's save of request {key} with an amount and a status.
create function pg_temp.save_sql(key text, amount text, status integer) returns text language sql as $$
  select format($f$select dorv.update_refund_request('Тестова', 'Анна', 'Ильинична', '4501', '123456', 'ОВД района Северный',
    '2015-01-01', %L, '2024-03-04', 3, '044525225', '40817810099910004312', 'Тестова', 'Анна', 'Ильинична',
    '+79120000000', {%s}, %s)$f$, amount, key, status)
$$;

-- The steps in order: stmt as the staff ({A} = the number of the request made by the step of
-- key A); then request {key}'s status, its cash return order ('-' none, 'posted'), the
-- account's balance and the count of its class-63 entries that count; or the refusal's start.
create temporary table step (ord serial, what text, key text, stmt text, status integer, rco text,
                             account integer, balance numeric, paid_entries integer, refusal text);
insert into step (what, key, stmt, status, rco, account, balance, paid_entries, refusal) values
  ('entered', 'A', pg_temp.add_sql(990000001, '200.50'), 1, '-', 990000001, 500.00, 0, null),
  ('under review', 'A', pg_temp.save_sql('A', '200.50', 2), 2, '-', 990000001, 500.00, 0, null),
  ('approved', 'A', pg_temp.save_sql('A', '200.50', 4), 4, '-', 990000001, 500.00, 0, null),
  ('back to new', 'A', pg_temp.save_sql('A', '200.50', 1), 1, '-', 990000001, 500.00, 0, null),
  ('approved for more than the account holds', 'A', pg_temp.save_sql('A', '500.01', 4), 4, '-', 990000001, 500.00, 0, null),
  ('paid out above the balance', 'A', pg_temp.save_sql('A', '500.01', 5), 4, '-', 990000001, 500.00, 0,
   'Сумма заявления № {A} 500,01 руб. больше остатка на лицевом счете 990000001: 500,00 руб.'),
  ('paid out', 'A', pg_temp.save_sql('A', '200.50', 5), 5, 'posted', 990000001, 299.50, 1, null),
  ('saved again as paid', 'A', pg_temp.save_sql('A', '200.50', 5), 5, 'posted', 990000001, 299.50, 1,
   'Заявление № {A} выплачено (РКО № '),
  ('paid request with other bank details', 'A',
   replace(pg_temp.save_sql('A', '200.50', 5), '40817810099910004312', '40817810000000000001'), 5, 'posted', 990000001, 299.50, 1,
   'Заявление № {A} выплачено (РКО № '),
  ('paid request back to approved', 'A', pg_temp.save_sql('A', '200.50', 4), 5, 'posted', 990000001, 299.50, 1,
   'Заявление № {A} выплачено (РКО № '),
  ('paid request of another amount', 'A', pg_temp.save_sql('A', '100', 5), 5, 'posted', 990000001, 299.50, 1,
   'Заявление № {A} выплачено (РКО № '),
  ('its cash return rolled back', 'A', 'select dorv.doc_undo_account_return({A:rco})', 5, 'posted', 990000001, 299.50, 1,
   'Расходный кассовый ордер № {A:rco} выплатил заявление на возврат средств № {A}: откатить или удалить его нельзя'),
  ('its cash return deleted', 'A', 'select dorv.doc_del_account_return({A:rco})', 5, 'posted', 990000001, 299.50, 1,
   'Расходный кассовый ордер № {A:rco} выплатил заявление на возврат средств № {A}'),
  ('its cash return reversed', 'A', 'select dorv.doc_storno_account_return({A:rco}, (select entry_date from dorv.doc_account_return where doc_no = {A:rco}), ''ошибка'')', 5, 'posted',
   990000001, 299.50, 1, 'Расходный кассовый ордер № {A:rco} выплатил заявление на возврат средств № {A}: сторнировать его нельзя'),
  ('rejected', 'B', pg_temp.add_sql(990000001, '299.50'), 1, '-', 990000001, 299.50, 1, null),
  ('', 'B', pg_temp.save_sql('B', '299.50', 3), 3, '-', 990000001, 299.50, 1, null),
  ('a rejected request paid out', 'B', pg_temp.save_sql('B', '299.50', 5), 3, '-', 990000001, 299.50, 1,
   'Заявление № {B} отклонено: выплатить его нельзя'),
  ('the whole balance paid straight from new', 'C', pg_temp.add_sql(990000002, '30'), 1, '-', 990000002, 30.00, 0, null),
  ('', 'C', pg_temp.save_sql('C', '30', 5), 5, 'posted', 990000002, 0.00, 1, null),
  ('the period of the fixture''s day closed', null, null, null, null, null, null, null, null),
  ('paid out in a closed period', 'B', pg_temp.save_sql('B', '100', 4), 4, '-', 990000001, 299.50, 1, null),
  ('', 'B', pg_temp.save_sql('B', '100', 5), 4, '-', 990000001, 299.50, 1, 'Учетный период «Тест рефанд» '),
  -- ---------------------------------------------------------------- bad input at entry
  ('more than the balance', null, pg_temp.add_sql(990000001, '299.51'), null, null, null, null, null,
   'Сумма заявления 299,51 руб. больше остатка на лицевом счете 990000001: 299,50 руб. Возврат невозможен'),
  ('an account with nothing on it', null, pg_temp.add_sql(990000003, '0.01'), null, null, null, null, null,
   'Сумма заявления 0,01 руб. больше остатка на лицевом счете 990000003: 0,00 руб.'),
  ('three decimals', null, pg_temp.add_sql(990000001, '10.005'), null, null, null, null, null, 'Неверная сумма: «10.005». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('eleven digits', null, pg_temp.add_sql(990000001, '12345678901'), null, null, null, null, null, 'Неверная сумма: «12345678901»'),
  ('negative', null, pg_temp.add_sql(990000001, '-10'), null, null, null, null, null, 'Неверная сумма: «-10»'),
  ('zero', null, pg_temp.add_sql(990000001, '0.00'), null, null, null, null, null, 'Сумма документа должна быть больше нуля'),
  ('text', null, pg_temp.add_sql(990000001, 'сто'), null, null, null, null, null, 'Неверная сумма: «сто»'),
  ('three decimals at edit', 'B', pg_temp.save_sql('B', '1.999', 4), 4, '-', 990000001, 299.50, 1, 'Неверная сумма: «1.999»'),
  ('no reason', null, pg_temp.add_sql(990000001, '1', 0), null, null, null, null, null, 'Не указана причина для возврата средств'),
  ('unknown account', null, pg_temp.add_sql(123456789, '1'), null, null, null, null, null, 'Лицевой счет 123456789 не найден'),
  ('unknown request', null, replace(pg_temp.save_sql('A', '1', 4), '{A}', '-1'), null, null, null, null, null,
   'Заявление на возврат средств № -1 не найдено'),
  ('unknown status', 'B', pg_temp.save_sql('B', '100', 7), 4, '-', 990000001, 299.50, 1, 'Неизвестный статус заявления: 7'),
  ('the list''s "all statuses" key', 'B', pg_temp.save_sql('B', '100', -999), 4, '-', 990000001, 299.50, 1,
   'Неизвестный статус заявления: -999');

create temporary table made (key text primary key, request_id integer);
create function pg_temp.fill(t text) returns text language plpgsql as $$
declare
  m record;
begin
  for m in select made.key, made.request_id, q.rco_doc from made join lk.refund_request q on q.request_id = made.request_id loop
    t := replace(replace(t, '{' || m.key || '}', m.request_id::text), '{' || m.key || ':rco}', coalesce(m.rco_doc::text, '?'));
  end loop;
  return t;
end $$;
-- The day the server stamped on the fixture's requests (the first one made): requests, their
-- cash return orders and the closed period of the test are of that day, whatever day it is.
create function pg_temp.fixture_day() returns date language sql as $$
  select min(q.request_date)::date from lk.refund_request q join made m on m.request_id = q.request_id
$$;

do $$
declare
  s record;
  res integer;
  stmt text;
  msg text;
  q lk.refund_request;
  d dorv.doc_account_return;
  bal numeric;
  n integer;
begin
  for s in select * from step order by ord loop
    if s.stmt is null then
      insert into dorv.ref_period (name, begin_date, end_date, attr) values ('Тест рефанд', pg_temp.fixture_day(), pg_temp.fixture_day(), 1);
      continue;
    end if;
    stmt := pg_temp.fill(s.stmt);
    res := pg_temp.staff_step(s.what, stmt, pg_temp.fill(s.refusal));
    msg := s.refusal;   -- set when the step was refused
    if s.key is null then
      continue;
    end if;
    if msg is null and not exists (select 1 from made where key = s.key) then
      insert into made values (s.key, res);
    end if;
    select r.* into q from lk.refund_request r join made m on m.request_id = r.request_id where m.key = s.key;
    select r.* into d from dorv.doc_account_return r where r.doc_no = q.rco_doc;
    if q.status_id <> s.status then
      raise exception 'step "%": status %, expected %', s.what, q.status_id, s.status;
    end if;
    if s.rco = '-' and q.rco_doc is not null then
      raise exception 'step "%": a cash return order % without a payment', s.what, q.rco_doc;
    elsif s.rco = 'posted' and (d.status is distinct from 4 or d.ammount <> q.amount or d.account_id <> q.account_id
                                or d.entry_date <> pg_temp.fixture_day() or q.rco_date <> pg_temp.fixture_day()
                                or d.note <> format('Возврат по заявлению № %s', q.request_id)
                                or d.full_name <> 'Тестова Анна Ильинична' or d.ser_doc <> '4501') then
      raise exception 'step "%": the cash return order %', s.what, row_to_json(d);
    end if;
    select c.debt into bal from public.calc_current_debt c where c.account_id = s.account;
    if bal is distinct from s.balance or dorv.get_account_debt_on_date(s.account, pg_temp.fixture_day()) <> s.balance then
      raise exception 'step "%": balance of % is % (on date %), expected %', s.what, s.account, bal,
        dorv.get_account_debt_on_date(s.account, pg_temp.fixture_day()), s.balance;
    end if;
    select count(*) into n from dorv.sys_entry e where e.account_id = s.account and e.doc_class = 63;
    if n <> s.paid_entries then
      raise exception 'step "%": % cash return entries on %, expected %', s.what, n, s.account, s.paid_entries;
    end if;
  end loop;
end $$;

-- the fixture's day for the staff's part below (the temporary tables are the owner's)
select set_config('refund_test.day', pg_temp.fixture_day()::text, true);

-- The rows of the stored export 1336 of the fixture's day for status_id and status_all, as the template
-- report protocol runs it (every parameter as text): "count paid-sum" of the fixture's accounts.
create function pg_temp.export_of(status_id text, status_all text) returns text language plpgsql as $$
declare
  got text;
  day text := quote_literal(to_char(current_setting('refund_test.day')::date, 'dd.mm.yyyy') || ' 00:00:00');
begin
  execute format('select count(*) || '' '' || coalesce(sum(x.paid), 0) from (%s) x where x.account_id in (990000001, 990000002)',
                 replace(replace(replace(replace((select sql_text from sys_report where report_id = 1336),
                   ':beg_date', day), ':end_date', day), ':status_id', quote_literal(status_id)),
                   ':status_all', quote_literal(status_all))) into got;
  return got;
end $$;
grant execute on function pg_temp.export_of(text, text) to dorv;

-- The list of a period with the client's filter: one status, every status (-999, the first
-- entry of the status list).
set local session authorization dorv;
set local datestyle = 'ISO, DMY';   -- as the staff's login has it
do $$
declare
  got text;
  day date := current_setting('refund_test.day')::date;
begin
  select string_agg(t.x_status::text || ':' || t.x_amount, ' ' order by t.x_request_id) into got
    from dorv.get_refund_request(day, day) t
   where t.x_account_id in (990000001, 990000002);
  if got <> '5:200.50 4:100.00 5:30.00' then
    raise exception 'the list of the fixture''s day: %', got;
  end if;
  if (select string_agg(x_status_id || ' ' || x_status_name, ', ' order by 1) from dorv.get_refund_request_status())
     <> '-999 Все статусы, 1 Новое, 2 На рассмотрении, 3 Отклонено, 4 Одобрено, 5 Выплачено'
     or (select x_status_id from dorv.get_refund_request_status() limit 1) <> -999 then
    raise exception 'the status list: %', (select json_agg(s) from dorv.get_refund_request_status() s);
  end if;
  if exists (select 1 from dorv.get_refund_request(day + 1, day + 30)) then
    raise exception 'requests of the fixture''s day in a later period';
  end if;
  -- the stored export as the protocol runs it (parameters as text), one status and every one
  if pg_temp.export_of('5', '1') <> '2 230.50' then
    raise exception 'the export of paid requests: %', pg_temp.export_of('5', '1');
  end if;
  if pg_temp.export_of('-999', '0') <> '3 230.50' then
    raise exception 'the export of every status: %', pg_temp.export_of('-999', '0');
  end if;
end $$;
reset session authorization;

-- the staff reaches the requests only through the functions
\ir expect_refused.sql
select pg_temp.expect_refused('dorv', array[
  'update lk.refund_request set status_id = 5',
  'insert into lk.refund_request (parent_last_name, parent_first_name, account_id, amount, reason_id) values (''a'', ''b'', 990000001, 1, 1)',
  'select dorv.refund_pay(r) from lk.refund_request r']);
select pg_temp.expect_refused('school_001', array['select * from dorv.get_refund_request(''2024-03-04'', ''2024-03-04'')',
                                                  'select * from lk.refund_request']);

\ir books_reconcile.sql
rollback;
