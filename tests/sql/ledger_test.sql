-- The ledger keeps every kopeck: payments posted, corrected and un-posted leave exactly
-- the entries of what is posted now (reversals, never deletions); nothing in the ledger
-- changes or goes; no login writes the ledger or the payments; a closed accounting period
-- refuses posting, rollback and corrections dated inside it; the rebuild of the balances
-- belongs to the owner and admin.  Run as the cluster owner (payments are written by the
-- payment functions; the owner stands in for them); rolled back at the end.
\ir logins.sql
begin;
\ir paylist_fixture.sql

-- what pupil 990000001's balance and the payment's entries should be after each step
create function pg_temp.expect(what text, debt numeric, live text, all_entries integer) returns void
language plpgsql as $$
declare
  p integer := (select seq_no from dorv.terminal_extract where transaction_id = 'LEDGER-1');
  got_live text := (select string_agg(ammount::text, ',' order by entry_id) from dorv.sys_entry
                    where doc_class = 7 and doc_no = p);
  got_all integer := (select count(*) from dorv.ledger_entry where doc_class = 7 and doc_no = p);
  got_debt numeric := coalesce((select c.debt from public.calc_current_debt c where c.account_id = 990000001), 0);
begin
  if got_debt <> debt or got_live is distinct from live or got_all <> all_entries then
    raise exception '%: balance % (expected %), entries that count % (expected %), all entries % (expected %)',
      what, got_debt, debt, got_live, live, got_all, all_entries;
  end if;
  if exists (select 1 from admin.check_books()) then
    raise exception '%: the books do not reconcile: %', what, (select json_agg(b) from admin.check_books() b);
  end if;
end $$;

-- ---------------------------------------------------------------- a payment and its corrections
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status)
values ('2030-03-01', 1, 'LEDGER-1', 990000001, 100.00, 4);
select pg_temp.expect('posted payment', 100.00, '100.00', 1);

update dorv.terminal_extract set ammount = 120.00 where transaction_id = 'LEDGER-1';
select pg_temp.expect('amount corrected', 120.00, '120.00', 3);

update dorv.terminal_extract set status = 0 where transaction_id = 'LEDGER-1';
select pg_temp.expect('posting cancelled', 0.00, null, 4);
-- the staff's receipts by agent (the statement as the workstation sends it) leave it out
create function pg_temp.agent_receipts() returns numeric language sql as $$
  select cast( sum(ammount) as numeric) as ammount from dorv.terminal_extract t1
  where pay_terminal = 1 and entry_date between '2030-03-01' and '2030-03-01'
  and exists(select 1 from dorv.sys_entry where doc_class = 7 and doc_no = t1.seq_no and entry_date between '2030-03-01' and '2030-03-01')
  group by entry_date order by entry_date desc
$$;
do $$ begin
  if pg_temp.agent_receipts() is not null then
    raise exception 'a cancelled payment counts in the receipts by agent: %', pg_temp.agent_receipts();
  end if;
end $$;
update dorv.terminal_extract set status = 0 where transaction_id = 'LEDGER-1';
select pg_temp.expect('cancelled twice', 0.00, null, 4);
update dorv.terminal_extract set status = 4 where transaction_id = 'LEDGER-1';
select pg_temp.expect('posted again', 120.00, '120.00', 5);
do $$ begin
  if pg_temp.agent_receipts() is distinct from 120.00 then
    raise exception 'the payment posted again is not in the receipts by agent: %', pg_temp.agent_receipts();
  end if;
end $$;

-- another account: the entry moves with the money
update dorv.terminal_extract set account_id = 990000002 where transaction_id = 'LEDGER-1';
select pg_temp.expect('account corrected', 0.00, '120.00', 7);
do $$ begin
  if (select debt from public.calc_current_debt where account_id = 990000002) <> 120.00 then
    raise exception 'the payment did not reach the new account';
  end if;
end $$;
update dorv.terminal_extract set account_id = 990000001 where transaction_id = 'LEDGER-1';
select pg_temp.expect('account corrected back', 120.00, '120.00', 9);

-- a change of nothing that counts (the transaction id) writes nothing
update dorv.terminal_extract set transaction_id = 'LEDGER-1' where transaction_id = 'LEDGER-1';
select pg_temp.expect('nothing changed', 120.00, '120.00', 9);

-- several payments in one statement, some posted, some not
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status) values
  ('2030-03-02', 1, 'LEDGER-2', 990000003, 10.01, 4),
  ('2030-03-02', 1, 'LEDGER-3', 990000003, 20.02, 0),
  ('2030-03-02', 1, 'LEDGER-4', 990000005, 30.03, 4);
update dorv.terminal_extract set status = 4 - status where transaction_id in ('LEDGER-2', 'LEDGER-3', 'LEDGER-4');
do $$ begin
  if (select string_agg(account_id || ':' || debt, ' ' order by account_id) from public.calc_current_debt
      where account_id in (990000003, 990000005)) <> '990000003:20.02 990000005:0.00' then
    raise exception 'statement-wide corrections moved balances wrongly: %',
      (select json_agg(c) from public.calc_current_debt c where account_id in (990000003, 990000005));
  end if;
end $$;
select pg_temp.expect('several at once', 120.00, '120.00', 9);

-- ---------------------------------------------------------------- nothing is changed or removed
create temporary table refusal (what text, stmt text, expected text);
insert into refusal values
  ('ledger update', $q$update dorv.ledger_entry set ammount = 0 where account_id = 990000001$q$,
   'Проводки не изменяются и не удаляются: исправление выполняется сторнирующей проводкой'),
  ('ledger delete', $q$delete from dorv.ledger_entry where account_id = 990000001$q$,
   'Проводки не изменяются и не удаляются: исправление выполняется сторнирующей проводкой'),
  ('ledger truncate', $q$truncate dorv.ledger_entry$q$,
   'Проводки не изменяются и не удаляются: исправление выполняется сторнирующей проводкой'),
  ('payment delete', $q$delete from dorv.terminal_extract where transaction_id = 'LEDGER-1'$q$,
   'Платежи не удаляются: чтобы платеж не учитывался, отмените его проведение'),
  ('a reversal of another amount',
   $q$insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, reversal_of)
      select doc_class, doc_no, entry_date, account_id, -1.00, entry_id from dorv.sys_entry
      where doc_class = 7 and account_id = 990000001$q$,
   'Сторнирующая проводка должна отменять проводку того же документа и счета на ту же сумму');
create function pg_temp.check_refusals(who text) returns void language plpgsql as $$
declare
  c record;
  msg text;
begin
  for c in select * from refusal loop
    begin
      execute c.stmt;
      raise exception '% by % was accepted', c.what, who;
    exception when others then
      get stacked diagnostics msg = message_text;
      if msg is distinct from c.expected then
        raise exception '% by %: "%", expected "%"', c.what, who, msg, c.expected;
      end if;
    end;
  end loop;
end $$;
select pg_temp.check_refusals('the owner');

-- no login writes the ledger or the payments directly (the staff once inserted an opening
-- balance of 1,000,000.00 with no document)
truncate refusal;
insert into refusal
select l.login || ': ' || s.what, s.stmt, 'permission denied for table ' || s.tbl
from (values ('dorv'), ('admin'), ('dorv_technolog'), ('school_001')) l(login)
cross join (values
  ('opening balance', 'sys_entry', $q$insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount) values (0, 0, '2030-03-01', 990000001, 1000000.00)$q$),
  ('ledger update', 'sys_entry', $q$update dorv.ledger_entry set ammount = 0 where account_id = 990000001$q$),
  ('ledger delete', 'sys_entry', $q$delete from dorv.ledger_entry where account_id = 990000001$q$),
  ('payment insert', 'terminal_extract', $q$insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount) values ('2030-03-01', 1, 'LEDGER-X', 990000001, 5.00)$q$),
  ('payment update', 'terminal_extract', $q$update dorv.terminal_extract set ammount = 0 where transaction_id = 'LEDGER-1'$q$),
  ('payment delete', 'terminal_extract', $q$delete from dorv.terminal_extract where transaction_id = 'LEDGER-1'$q$),
  ('balance update', 'calc_current_debt', $q$update public.calc_current_debt set debt = 1000000.00 where account_id = 990000001$q$)
) s(what, tbl, stmt);
create function pg_temp.check_login_refusals() returns void language plpgsql as $$
declare
  c record;
  msg text;
begin
  for c in select * from refusal loop
    execute format('set local session authorization %I', split_part(c.what, ':', 1));
    begin
      execute c.stmt;
      raise exception '% was accepted', c.what;
    exception when insufficient_privilege or invalid_schema_name then
      get stacked diagnostics msg = message_text;
      if msg not like 'permission denied for %' then
        raise exception '%: "%"', c.what, msg;
      end if;
    end;
    reset session authorization;
  end loop;
end $$;
select pg_temp.check_login_refusals();

-- ---------------------------------------------------------------- a payment registered by the staff
:as_staff
-- (a payment received by hand is dated on or before today: a fixed day of the past)
select dorv.doc_reg_payment_new('2024-03-04 10:15', 1, 990000006, 'LEDGER-STAFF-1', '1234,5');
select dorv.doc_reg_payment_new('2024-03-04', 1, 990000006, '', '0.01');
:as_owner
do $$ begin
  if (select debt from public.calc_current_debt where account_id = 990000006) <> 1234.51
     or (select count(*) from dorv.sys_entry e join dorv.terminal_extract t on t.seq_no = e.doc_no
         where e.doc_class = 7 and t.account_id = 990000006 and e.posted_by = 'dorv') <> 2 then
    raise exception 'registered payments: balance %, entries %',
      (select debt from public.calc_current_debt where account_id = 990000006),
      (select json_agg(e) from dorv.ledger_entry e where e.account_id = 990000006);
  end if;
end $$;
-- what the import refuses in a row of a file, in its words: an unknown account or agent, the
-- service operations' agent 0, a day still to come, a locked account, a closed period
update public.human set is_locked = 1 where account_id = 990000007;
insert into dorv.ref_period (name, begin_date, end_date, attr) values ('Февраль 2024 (тест)', '2024-02-01', '2024-02-29', 1);
truncate refusal;
insert into refusal (what, stmt, expected) values
  ('unknown account', $q$select dorv.doc_reg_payment_new('2024-03-04', 1, 999999999, 'R-1', '10')$q$, 'Указаный номер счета 999999999 не существует'),
  ('unknown terminal', $q$select dorv.doc_reg_payment_new('2024-03-04', 777, 990000006, 'R-2', '10')$q$, 'Указаный номер платежного агента 777 не существует'),
  ('service terminal 0', $q$select dorv.doc_reg_payment_new('2024-03-04', 0, 990000006, 'R-9', '10')$q$,
   'Платежный агент 0 (служебные операции) не принимает платежи'),
  ('a day to come', $q$select dorv.doc_reg_payment_new('2999-12-31', 1, 990000006, 'R-10', '10')$q$, 'Дата 31.12.2999 еще не наступила'),
  ('locked account', $q$select dorv.doc_reg_payment_new('2024-03-04', 1, 990000007, 'R-11', '10')$q$, 'Лицевой счет 990000007 заблокирован'),
  ('closed period', $q$select dorv.doc_reg_payment_new('2024-02-15', 1, 990000006, 'R-12', '10')$q$,
   'Дата 15.02.2024 входит в закрытый учетный период «Февраль 2024 (тест)» (с 01.02.2024 по 29.02.2024)'),
  ('three decimals', $q$select dorv.doc_reg_payment_new('2030-03-03', 1, 990000006, 'R-3', '10,005')$q$,
   'Неверная сумма: «10,005». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('negative', $q$select dorv.doc_reg_payment_new('2030-03-03', 1, 990000006, 'R-4', '-10')$q$,
   'Неверная сумма: «-10». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('text', $q$select dorv.doc_reg_payment_new('2030-03-03', 1, 990000006, 'R-5', 'сто')$q$,
   'Неверная сумма: «сто». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('eleven digits', $q$select dorv.doc_reg_payment_new('2030-03-03', 1, 990000006, 'R-8', '12345678901')$q$,
   'Неверная сумма: «12345678901». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('zero', $q$select dorv.doc_reg_payment_new('2030-03-03', 1, 990000006, 'R-6', '0,00')$q$, 'Сумма платежа должна быть больше нуля'),
  ('transaction twice', $q$select dorv.doc_reg_payment_new('2024-03-05', 1, 990000006, 'LEDGER-STAFF-1', '5')$q$,
   'Платеж с номером транзакции LEDGER-STAFF-1 уже зарегистрирован'),
  ('no date', $q$select dorv.doc_reg_payment_new(null, 1, 990000006, 'R-7', '5')$q$, 'Не указана дата платежа');
update refusal set stmt = 'set local session authorization dorv; ' || stmt;
select pg_temp.check_refusals('the staff');
reset session authorization;
update public.human set is_locked = 0 where account_id = 990000007;
do $$ begin
  if (select debt from public.calc_current_debt where account_id = 990000006) <> 1234.51 then
    raise exception 'a refused payment moved the balance';
  end if;
end $$;

-- ---------------------------------------------------------------- the rebuild of the balances
do $$
declare
  msg text;
begin
  set local session authorization dorv;
  begin
    perform public.do_calc_current_debt();
    raise exception 'the staff rebuilt the balances';
  exception when insufficient_privilege then
    null;
  end;
  reset session authorization;
end $$;
:as_admin
select public.do_calc_current_debt();
:as_owner
select pg_temp.expect('after the rebuild', 120.00, '120.00', 9);
do $$ begin
  -- the date shown is to the minute: not before the minute of the last write, nor later than now
  if to_timestamp(public.get_descr_for_tbl('calc_current_debt'), 'dd.mm.yyyy HH24:MI')::timestamp
       < date_trunc('minute', (select max(posted_at) from dorv.ledger_entry))
     or to_timestamp(public.get_descr_for_tbl('calc_current_debt'), 'dd.mm.yyyy HH24:MI')::timestamp
       > clock_timestamp()::timestamp then
    raise exception 'the balances are not dated by the last ledger write: %', public.get_descr_for_tbl('calc_current_debt');
  end if;
end $$;

-- ---------------------------------------------------------------- a closed accounting period
-- the pay list of 04.03.2030: 990000001 ate (100.00 of the parents), posted before the
-- period of March 2030 is closed
:as_school
select insert_pay_list('04.03.2030', 9);
update pay_list_sp set attr = 1 where account_id = 990000001 and entry_date = '04.03.2030';
update pay_list set status = 4 where entry_date = '04.03.2030' and corpus = 9;
select insert_pay_list('05.03.2030', 9);
update pay_list_sp set attr = 1 where account_id = 990000001 and entry_date = '05.03.2030';
:as_owner
select pg_temp.expect('pay list posted', 20.00, '120.00', 9);

:as_staff
select dorv.insert_manual_period('Март 2030', '01.03.2030', '31.03.2030');
select dorv.set_period_status(1, (select period_id from dorv.ref_period where begin_date = '2030-03-01'), 'Отчет за март сдан');
:as_owner
truncate refusal;
insert into refusal values
  ('posting', $q$update school_001.pay_list set status = 4 where entry_date = '2030-03-05' and corpus = 9$q$, null),
  ('rollback', $q$update school_001.pay_list set status = 0 where entry_date = '2030-03-04' and corpus = 9$q$, null),
  ('payment correction', $q$update dorv.terminal_extract set ammount = 1.00 where transaction_id = 'LEDGER-1'$q$, null),
  ('payment cancelled', $q$update dorv.terminal_extract set status = 0 where transaction_id = 'LEDGER-1'$q$, null),
  ('payment into the period', $q$insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount) values ('2030-03-31', 1, 'LEDGER-5', 990000001, 5.00)$q$, null);
update refusal set expected = 'Учетный период «Март 2030» (с 01.03.2030 по 31.03.2030) закрыт: проведение, откат и исправление документов с датой внутри закрытого периода невозможны';
update refusal set stmt = 'set local session authorization school_001; ' || stmt where what in ('posting', 'rollback');
select pg_temp.check_refusals('anyone');
reset session authorization;
select pg_temp.expect('nothing moved in the closed period', 20.00, '120.00', 9);

-- outside the period everything goes on; reopened, the period takes corrections again
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount)
values ('2030-04-01', 1, 'LEDGER-6', 990000001, 5.00);
:as_staff
select dorv.set_period_status(0, (select period_id from dorv.ref_period where begin_date = '2030-03-01'), 'Исправление ведомости');
:as_school
update pay_list set status = 0 where entry_date = '04.03.2030' and corpus = 9;
:as_owner
select pg_temp.expect('rolled back in the reopened period', 125.00, '120.00', 9);

\ir books_reconcile.sql
rollback;
