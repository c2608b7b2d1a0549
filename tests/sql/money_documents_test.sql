-- The staff's money documents through their whole life, as the staff calls them: after
-- every step the document's status, the balances of the pupils it touches (the kept
-- balance and the balance on a date agree) and the documents' entries; the whole books at
-- the end.  A posted cash return stays posted and is corrected by a storno.  A transfer to a pupil of
-- another school, a reference rolled back gives the payment back to its first account, a
-- payment re-assigned twice, posting twice, a closed period, more than the account holds,
-- bad amounts and accounts.  Run as the cluster owner; rolled back at the end.
\ir logins.sql
begin;
\ir paylist_fixture.sql
\ir expect_refused.sql
\ir staff_step.sql
-- a pupil of the gymnasium (school_002)
insert into public.human (account_id, last_name, first_name, middle_name) values (990000009, 'Гимназистов', 'Петр', 'Ильич');
insert into school_002.human_available (account_id, attr) values (990000009, 0);
-- payments: 100.00 to 990000001 on 01.03.2030, 1000.00 to 990000003 on 02.03.2030
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status) values
  ('2030-03-01', 1, 'MONEY-1', 990000001, 100.00, 4),
  ('2030-03-02', 1, 'MONEY-2', 990000003, 1000.00, 4),
  ('2030-03-02', 1, 'MONEY-3', 990000003, 5.00, 0);
insert into dorv.ref_period (name, begin_date, end_date, attr) values ('Апрель 2030 (тест)', '2030-04-01', '2030-04-30', 1);

-- The steps, in order.  stmt runs as the staff; {X} is the number of the document made by
-- the step whose key is X (R… references, T… transfers, C… cash returns).  After it: the
-- document's status, the balances "account=balance ..." (unchanged accounts may be left
-- out) and, for a refused step, the start of the message.
create temporary table step (
  ord serial, what text, key text, stmt text, status integer, balances text, refusal text);
insert into step (what, key, stmt, status, balances, refusal) values
  -- ---------------------------------------------------------------- transfer to another school
  ('transfer entered', 'T1', $$select dorv.doc_insert_account_transfer('2030-03-05', 990000001, 990000009, 'Тестова Анна', 2, '4501', '123456', '2015-01-01', 'ОВД', '60.50', 'тест')$$,
   0, '990000001=100.00 990000009=0', null),
  ('transfer edited', 'T1', $$select dorv.doc_update_account_transfer('2030-03-05', {T1}, 990000001, 990000009, 'Тестова Анна', 2, '4501', '123456', '2015-01-01', 'ОВД', '60.00', 'тест')$$,
   0, '990000001=100.00 990000009=0', null),
  ('transfer posted', 'T1', $$select dorv.doc_send_account_transfer({T1})$$, 4, '990000001=40.00 990000009=60.00', null),
  ('transfer posted twice', 'T1', $$select dorv.doc_send_account_transfer({T1})$$, 4, '990000001=40.00 990000009=60.00',
   'Счет-перевод № {T1} уже проведен'),
  ('posted transfer edited', 'T1', $$select dorv.doc_update_account_transfer('2030-03-05', {T1}, 990000001, 990000009, 'Иной', 2, '', '', null, '', '1.00', '')$$,
   4, '990000001=40.00 990000009=60.00', 'Счет-перевод № {T1} проведен: изменить можно только непроведенный документ'),
  ('transfer rolled back', 'T1', $$select dorv.doc_undo_account_transfer({T1})$$, 0, '990000001=100.00 990000009=0.00', null),
  ('new transfer rolled back', 'T1', $$select dorv.doc_undo_account_transfer({T1})$$, 0, '990000001=100.00 990000009=0.00', null),
  ('transfer deleted', 'T1', $$select dorv.doc_del_account_transfer({T1})$$, 3, '990000001=100.00 990000009=0.00', null),
  ('deleted transfer posted', 'T1', $$select dorv.doc_send_account_transfer({T1})$$, 3, '990000001=100.00 990000009=0.00',
   'Счет-перевод № {T1} удален: проведение невозможно'),
  ('deleted transfer edited', 'T1', $$select dorv.doc_update_account_transfer('2030-03-05', {T1}, 990000001, 990000009, 'Иной', 2, '', '', null, '', '1.00', '')$$,
   3, '990000001=100.00', 'Счет-перевод № {T1} удален: изменить можно только непроведенный документ'),
  ('transfer restored', 'T1', $$select dorv.doc_undo_account_transfer({T1})$$, 0, '990000001=100.00 990000009=0.00', null),
  ('restored transfer posted', 'T1', $$select dorv.doc_send_account_transfer({T1})$$, 4, '990000001=40.00 990000009=60.00', null),
  ('posted transfer deleted', 'T1', $$select dorv.doc_del_account_transfer({T1})$$, 3, '990000001=100.00 990000009=0.00', null),
  ('deleted twice', 'T1', $$select dorv.doc_del_account_transfer({T1})$$, 3, '990000001=100.00', 'Счет-перевод № {T1} уже удален'),
  -- ---------------------------------------------------------------- what the account holds
  ('more than the balance', 'T2', $$select dorv.doc_insert_account_transfer('2030-03-05', 990000001, 990000002, 'Тестова Анна', 2, '', '', null, '', '100.01', '')$$,
   0, '990000001=100.00', null),
  ('more than the balance posted', 'T2', $$select dorv.doc_send_account_transfer({T2})$$, 0, '990000001=100.00 990000002=0',
   'На лицевом счете 990000001 на 05.03.2030 недостаточно средств: остаток 100,00 руб., сумма документа 100,01 руб.'),
  ('the whole balance', 'T2', $$select dorv.doc_update_account_transfer('2030-03-05', {T2}, 990000001, 990000002, 'Тестова Анна', 2, '', '', null, '', '100', '')$$,
   0, '990000001=100.00', null),
  ('before the payment came', 'T2', $$select dorv.doc_update_account_transfer('2030-02-28', {T2}, 990000001, 990000002, 'Тестова Анна', 2, '', '', null, '', '100', '')$$,
   0, '990000001=100.00', null),
  ('posted before the payment came', 'T2', $$select dorv.doc_send_account_transfer({T2})$$, 0, '990000001=100.00 990000002=0',
   'На лицевом счете 990000001 на 28.02.2030 недостаточно средств: остаток 0,00 руб.'),
  ('cash return', 'C1', $$select dorv.doc_insert_account_return('2030-03-06', 990000001, 'Тестова Анна', 2, '4501', '123456', '2015-01-01', 'ОВД', '30', 'в кассе')$$,
   0, '990000001=100.00', null),
  ('cash return posted', 'C1', $$select dorv.doc_send_account_return({C1})$$, 4, '990000001=70.00', null),
  ('cash return posted twice', 'C1', $$select dorv.doc_send_account_return({C1})$$, 4, '990000001=70.00',
   'Расходный кассовый ордер № {C1} уже проведен'),
  ('an earlier transfer of what was paid out later', 'T2', $$select dorv.doc_update_account_transfer('2030-03-05', {T2}, 990000001, 990000002, 'Тестова Анна', 2, '', '', null, '', '100', '')$$,
   0, '990000001=70.00', null),
  ('posted over the later cash return', 'T2', $$select dorv.doc_send_account_transfer({T2})$$, 0, '990000001=70.00 990000002=0',
   'На лицевом счете 990000001 недостаточно средств: текущий остаток 70,00 руб.'),
  -- a posted cash return paid money out of the till: it stays posted, a storno credits it back
  ('paid-out cash return rolled back', 'C1', $$select dorv.doc_undo_account_return({C1})$$, 4, '990000001=70.00',
   'Расходный кассовый ордер № {C1} проведен: деньги выданы из кассы, откатить или удалить его нельзя'),
  ('paid-out cash return deleted', 'C1', $$select dorv.doc_del_account_return({C1})$$, 4, '990000001=70.00',
   'Расходный кассовый ордер № {C1} проведен: деньги выданы из кассы, откатить или удалить его нельзя'),
  ('storno without a reason', 'C1', $$select dorv.doc_storno_account_return({C1}, '2030-03-07', '  ')$$, 4, '990000001=70.00',
   'Не указана причина сторно РКО'),
  ('storno dated before its order', 'C1', $$select dorv.doc_storno_account_return({C1}, '2030-03-05', 'ошибка')$$, 4,
   '990000001=70.00', 'Дата сторно 05.03.2030 раньше даты расходного кассового ордера № {C1} (06.03.2030)'),
  ('cash return reversed', 'S1', $$select dorv.doc_storno_account_return({C1}, '2030-03-07', ' заявитель не пришел за деньгами ')$$,
   null, '990000001=100.00', null),
  ('its order stays posted', 'C1', $$select 0$$, 4, '990000001=100.00', null),
  ('reversed twice', 'C1', $$select dorv.doc_storno_account_return({C1}, '2030-03-08', 'еще раз')$$, 4, '990000001=100.00',
   'Расходный кассовый ордер № {C1} уже сторнирован: сторно № {S1} от 07.03.2030 (заявитель не пришел за деньгами)'),
  ('now the transfer goes', 'T2', $$select dorv.doc_send_account_transfer({T2})$$, 4, '990000001=0.00 990000002=100.00', null),
  ('second cash return', 'C2', $$select dorv.doc_insert_account_return('2030-03-08', 990000001, 'Тестова Анна', 2, '', '', null, '', '100', '')$$,
   0, '990000001=0.00', null),
  ('a new cash return reversed', 'C2', $$select dorv.doc_storno_account_return({C2}, '2030-03-08', 'ошибка')$$, 0, '990000001=0.00',
   'Расходный кассовый ордер № {C2} не проведен: сторнировать можно только проведенный документ'),
  ('nothing left to pay out', 'C2', $$select dorv.doc_send_account_return({C2})$$, 0, '990000001=0.00',
   'На лицевом счете 990000001 на 08.03.2030 недостаточно средств: остаток 0,00 руб.'),
  ('cash return deleted', 'C2', $$select dorv.doc_del_account_return({C2})$$, 3, '990000001=0.00', null),
  ('cash return restored', 'C2', $$select dorv.doc_undo_account_return({C2})$$, 0, '990000001=0.00', null),
  ('transfer back', 'T2', $$select dorv.doc_undo_account_transfer({T2})$$, 0, '990000001=100.00 990000002=0.00', null),
  ('the whole balance paid out', 'C2', $$select dorv.doc_send_account_return({C2})$$, 4, '990000001=0.00', null),
  ('paid out deleted', 'C2', $$select dorv.doc_del_account_return({C2})$$, 4, '990000001=0.00',
   'Расходный кассовый ордер № {C2} проведен: деньги выданы из кассы'),
  ('the whole balance reversed', 'S2', $$select dorv.doc_storno_account_return({C2}, '2030-03-09', 'ошибка кассира')$$,
   null, '990000001=100.00', null),
  -- ---------------------------------------------------------------- account reference
  ('reference entered', 'R1', $$select dorv.doc_insert_account_reference('2030-03-07', 1, 'MONEY-2', 990000005, 'Ромашкина Ольга', 2, '4502', '654321', '1000.00', 'не тот счет')$$,
   0, '990000003=1000.00 990000005=0', null),
  ('reference posted', 'R1', $$select dorv.doc_send_account_reference({R1})$$, 4, '990000003=0.00 990000005=1000.00', null),
  ('reference posted twice', 'R1', $$select dorv.doc_send_account_reference({R1})$$, 4, '990000003=0.00 990000005=1000.00',
   'Счет-справка № {R1} уже проведен'),
  ('second reference of the payment', 'R2', $$select dorv.doc_insert_account_reference('2030-03-08', 1, 'MONEY-2', 990000006, 'Ромашкина Ольга', 2, '', '', '1000.00', '')$$,
   0, '990000005=1000.00 990000006=0', null),
  ('payment re-assigned twice', 'R2', $$select dorv.doc_send_account_reference({R2})$$, 0, '990000003=0.00 990000005=1000.00 990000006=0',
   'Платеж с номером транзакции MONEY-2 уже перенесен на другой счет счетом-справкой № {R1}'),
  ('reference rolled back: the payment is back on its first account', 'R1', $$select dorv.doc_undo_account_reference({R1})$$,
   0, '990000003=1000.00 990000005=0.00', null),
  ('the second reference now', 'R2', $$select dorv.doc_send_account_reference({R2})$$, 4, '990000003=0.00 990000005=0.00 990000006=1000.00', null),
  ('second reference deleted', 'R2', $$select dorv.doc_del_account_reference({R2})$$, 3, '990000003=1000.00 990000006=0.00', null),
  ('reference deleted', 'R1', $$select dorv.doc_del_account_reference({R1})$$, 3, '990000003=1000.00', null),
  ('reference restored', 'R1', $$select dorv.doc_undo_account_reference({R1})$$, 0, '990000003=1000.00', null),
  ('reference edited to another recipient', 'R1', $$select dorv.doc_update_account_reference('2030-03-09', {R1}, 990000007, 'Ромашкина Ольга', 2, '', '', '1000.00', '')$$,
   0, '990000003=1000.00', null),
  ('edited reference posted', 'R1', $$select dorv.doc_send_account_reference({R1})$$, 4, '990000003=0.00 990000005=0.00 990000007=1000.00', null),
  -- a reference moves the whole payment even when its wrong account has spent it
  ('spent before it was moved', 'T3', $$select dorv.doc_insert_account_transfer('2030-03-03', 990000003, 990000008, 'Тестова', 1, '', '', null, '', '1000', '')$$,
   0, null, null),
  ('reference undone', 'R1', $$select dorv.doc_undo_account_reference({R1})$$, 0, '990000003=1000.00 990000007=0.00', null),
  ('spent', 'T3', $$select dorv.doc_send_account_transfer({T3})$$, 4, '990000003=0.00 990000008=1000.00', null),
  ('moved anyway: the wrong account owes it', 'R1', $$select dorv.doc_send_account_reference({R1})$$, 4, '990000003=-1000.00 990000007=1000.00', null),
  -- ---------------------------------------------------------------- closed period
  ('dated in a closed period', 'T4', $$select dorv.doc_insert_account_transfer('2030-04-10', 990000007, 990000001, 'Тестова', 1, '', '', null, '', '10', '')$$,
   0, null, null),
  ('posted into a closed period', 'T4', $$select dorv.doc_send_account_transfer({T4})$$, 0, '990000007=1000.00 990000001=100.00',
   'Учетный период «Апрель 2030 (тест)» (с 01.04.2030 по 30.04.2030) закрыт'),
  ('moved out of it', 'T4', $$select dorv.doc_update_account_transfer('2030-03-10', {T4}, 990000007, 990000001, 'Тестова', 1, '', '', null, '', '10', '')$$,
   0, null, null),
  ('posted', 'T4', $$select dorv.doc_send_account_transfer({T4})$$, 4, '990000007=990.00 990000001=110.00', null),
  ('its period closed', null, $$select 1$$, null, null, null),
  ('rolled back in a closed period', 'T4', $$select dorv.doc_undo_account_transfer({T4})$$, 4, '990000007=990.00 990000001=110.00',
   'Учетный период «Март 2030 (тест)» (с 01.03.2030 по 31.03.2030) закрыт'),
  ('deleted in a closed period', 'T4', $$select dorv.doc_del_account_transfer({T4})$$, 4, '990000007=990.00 990000001=110.00',
   'Учетный период «Март 2030 (тест)» (с 01.03.2030 по 31.03.2030) закрыт'),
  -- ---------------------------------------------------------------- bad input
  ('three decimals', null, $$select dorv.doc_insert_account_transfer('2030-03-05', 990000001, 990000002, '', 1, '', '', null, '', '10.005', '')$$,
   null, null, 'Неверная сумма: «10.005». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('eleven digits', null, $$select dorv.doc_insert_account_return('2030-03-05', 990000001, '', 1, '', '', null, '', '12345678901', '')$$,
   null, null, 'Неверная сумма: «12345678901». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('negative', null, $$select dorv.doc_insert_account_return('2030-03-05', 990000001, '', 1, '', '', null, '', '-10', '')$$,
   null, null, 'Неверная сумма: «-10»'),
  ('zero', null, $$select dorv.doc_insert_account_return('2030-03-05', 990000001, '', 1, '', '', null, '', '0.00', '')$$,
   null, null, 'Сумма документа должна быть больше нуля'),
  ('text', null, $$select dorv.doc_insert_account_return('2030-03-05', 990000001, '', 1, '', '', null, '', 'сто', '')$$,
   null, null, 'Неверная сумма: «сто»'),
  ('no amount', null, $$select dorv.doc_insert_account_return('2030-03-05', 990000001, '', 1, '', '', null, '', ' ', '')$$,
   null, null, 'Неверная сумма: « »'),
  ('unknown account', null, $$select dorv.doc_insert_account_transfer('2030-03-05', 990000001, 123456789, '', 1, '', '', null, '', '1', '')$$,
   null, null, 'Счет назначения 123456789 не найден среди лицевых счетов учащихся'),
  ('no account', null, $$select dorv.doc_insert_account_return('2030-03-05', null, '', 1, '', '', null, '', '1', '')$$,
   null, null, 'Не указан лицевой счет'),
  ('the same account', null, $$select dorv.doc_insert_account_transfer('2030-03-05', 990000001, 990000001, '', 1, '', '', null, '', '1', '')$$,
   null, null, 'Счет отправителя и счет назначения совпадают (990000001)'),
  ('no date', null, $$select dorv.doc_insert_account_return(null, 990000001, '', 1, '', '', null, '', '1', '')$$,
   null, null, 'Не указана дата документа'),
  ('unknown identity document', null, $$select dorv.doc_insert_account_return('2030-03-05', 990000001, '', 99, '', '', null, '', '1', '')$$,
   null, null, 'Неизвестный тип документа заявителя: 99'),
  ('unknown document', null, $$select dorv.doc_send_account_return(-1)$$, null, null, 'Расходный кассовый ордер № -1 не найден'),
  ('reference of another amount', null, $$select dorv.doc_insert_account_reference('2030-03-07', 1, 'MONEY-1', 990000002, '', 1, '', '', '99.99', '')$$,
   null, null, 'Сумма счета-справки 99,99 руб. не равна сумме платежа 100,00 руб.'),
  ('reference to the payment''s own account', null, $$select dorv.doc_insert_account_reference('2030-03-07', 1, 'MONEY-1', 990000001, '', 1, '', '', '100.00', '')$$,
   null, null, 'Платеж уже зачислен на лицевой счет 990000001'),
  ('reference of an unknown payment', null, $$select dorv.doc_insert_account_reference('2030-03-07', 3, 'MONEY-1', 990000002, '', 1, '', '', '100.00', '')$$,
   null, null, 'Платеж с номером транзакции MONEY-1 терминала (агента) 3 не найден'),
  ('reference of an unposted payment', null, $$select dorv.doc_insert_account_reference('2030-03-07', 1, 'MONEY-3', 990000002, '', 1, '', '', '5.00', '')$$,
   null, null, 'Платеж с номером транзакции MONEY-3 не проведен');

create temporary table made (key text primary key, doc_no integer);
create function pg_temp.fill(t text) returns text language plpgsql as $$
declare
  m record;
begin
  for m in select * from made loop
    t := replace(t, '{' || m.key || '}', m.doc_no::text);
  end loop;
  return t;
end $$;

create function pg_temp.run_steps() returns void language plpgsql as $$
declare
  s record;
  stmt text;
  res integer;
  msg text;
  got_status integer;
  b text;
  acc integer;
  want numeric;
  kept numeric;
  on_date numeric;
begin
  for s in select * from step order by ord loop
    if s.what = 'its period closed' then
      insert into dorv.ref_period (name, begin_date, end_date, attr) values ('Март 2030 (тест)', '2030-03-01', '2030-03-31', 1);
      continue;
    end if;
    stmt := pg_temp.fill(s.stmt);
    res := pg_temp.staff_step(s.what, stmt, pg_temp.fill(s.refusal));
    msg := s.refusal;   -- set when the step was refused
    if s.key is not null and msg is null and not exists (select 1 from made where key = s.key) then
      insert into made values (s.key, res);
    end if;
    if s.status is not null then
      got_status := case left(s.key, 1)
        when 'R' then (select status from dorv.doc_account_reference where doc_no = (select doc_no from made where key = s.key))
        when 'T' then (select status from dorv.doc_account_transfer where doc_no = (select doc_no from made where key = s.key))
        else (select status from dorv.doc_account_return where doc_no = (select doc_no from made where key = s.key)) end;
      if got_status is distinct from s.status then
        raise exception 'step "%": status %, expected %', s.what, got_status, s.status;
      end if;
    end if;
    foreach b in array coalesce(string_to_array(s.balances, ' '), '{}') loop
      acc := split_part(b, '=', 1)::integer;
      want := split_part(b, '=', 2)::numeric;
      kept := coalesce((select c.debt from public.calc_current_debt c where c.account_id = acc), 0);
      on_date := dorv.get_account_debt_on_date(acc, '2031-01-01');
      if kept <> want or on_date <> want then
        raise exception 'step "%": balance of % is % (on a date %), expected %', s.what, acc, kept, on_date, want;
      end if;
    end loop;
    -- the documents' part of the books after every step; the whole books once at the end
    if exists (select 1 from dorv.check_money_documents()) then
      raise exception 'step "%": the documents do not reconcile: %', s.what,
        (select json_agg(c) from dorv.check_money_documents() c);
    end if;
  end loop;
end $$;
select pg_temp.run_steps();

-- a rollback writes reversals: every entry of the first transfer is still in the ledger
do $$
declare
  t1 integer := (select doc_no from made where key = 'T1');
begin
  if (select count(*) from dorv.ledger_entry where doc_class = 62 and doc_no = t1) <> 8
     or exists (select 1 from dorv.sys_entry where doc_class = 62 and doc_no = t1) then
    raise exception 'the transfer posted twice and taken back twice: %',
      (select json_agg(e order by entry_id) from dorv.ledger_entry e where doc_class = 62 and doc_no = t1);
  end if;
  if (select string_agg(entry_date::text || ' ' || ammount, ', ' order by entry_date) from dorv.sys_entry
      where account_id = 990000001)
     <> '2030-03-01 100.00, 2030-03-06 -30.00, 2030-03-07 30.00, 2030-03-08 -100.00, 2030-03-09 100.00, 2030-03-10 10.00' then
    raise exception 'entries that count for 990000001: %',
      (select string_agg(entry_date::text || ' ' || ammount, ', ' order by entry_date) from dorv.sys_entry where account_id = 990000001);
  end if;
  -- the balance on a date: before and after the posted transfer of 10.03
  if dorv.get_account_debt_on_date(990000001, '2030-03-09') <> 100.00
     or dorv.get_account_debt_on_date(990000001, '2030-03-10 00:00') <> 110.00
     or dorv.get_account_debt_on_date(990000001, '2030-02-01') <> 0
     or dorv.get_account_debt_on_date(123456789, '2030-03-10') is not null then
    raise exception 'balances on a date of 990000001 are wrong';
  end if;
end $$;

-- a storno keeps its order, date, trimmed reason and login, and its entry credits the order's account
do $$ begin
  if (select string_agg(concat_ws(' ', r.doc_no = (select doc_no from made where key = 'C' || right(m.key, 1)),
                                  s.entry_date, s.reason, s.posted_by, e.ammount, e.account_id), '; ' order by s.doc_no)
      from dorv.doc_account_return_storno s
      join made m on m.doc_no = s.doc_no and m.key like 'S%'
      join dorv.doc_account_return r on r.doc_no = s.return_doc_no
      join dorv.sys_entry e on e.doc_class = 64 and e.doc_no = s.doc_no)
     <> 't 2030-03-07 заявитель не пришел за деньгами dorv 30.00 990000001; t 2030-03-09 ошибка кассира dorv 100.00 990000001' then
    raise exception 'the stornos: %', (select json_agg(s) from dorv.doc_account_return_storno s);
  end if;
end $$;

-- the kept balances and the balances on a date agree for every account of the demo
-- (meals, payments and money documents alike)
do $$ begin
  if exists (select 1 from public.calc_current_debt c
             where c.debt <> dorv.get_account_debt_on_date(c.account_id, '9999-12-31')) then
    raise exception 'balances on a date differ from the kept ones: %',
      (select json_agg(c) from public.calc_current_debt c where c.debt <> dorv.get_account_debt_on_date(c.account_id, '9999-12-31'));
  end if;
end $$;

-- nobody else moves money documents; the staff changes the documents only through the functions
select pg_temp.expect_refused(l, array[
  $$select dorv.doc_send_account_transfer(1)$$, $$select dorv.doc_undo_account_return(1)$$,
  $$select dorv.doc_insert_account_return('2030-03-05', 990000001, '', 1, '', '', null, '', '1', '')$$,
  $$select dorv.get_account_debt_on_date(990000001, '2030-03-05')$$])
from unnest(array['school_001', 'dorv_technolog', 'admin']) l;
select pg_temp.expect_refused('dorv', array[
  $$update dorv.doc_account_transfer set status = 4$$, $$insert into dorv.doc_account_return (entry_date, account_id, ammount) values ('2030-03-05', 990000001, 1)$$,
  $$delete from dorv.doc_account_reference$$, $$select dorv.money_doc_undo(62, 1)$$,
  $$update dorv.doc_account_return set status = 0 where status = 4$$,
  $$update dorv.doc_account_return_storno set reason = 'другая'$$, $$delete from dorv.doc_account_return_storno$$]);
select pg_temp.expect_refused(l, array[$$select dorv.doc_storno_account_return(1, '2030-03-07', 'x')$$])
from unnest(array['school_001', 'dorv_technolog', 'admin']) l;
-- The registers of the three sheets (stored reports 1332-1334): a new document's amount is
-- "Сумма, не проведено", a posted one's the paid sum, a deleted one counts in neither.
do $$
declare
  rep record;
  rows_seen json;
  wrong text;
begin
  for rep in select r.report_id, r.sql_text,
                    (regexp_match(r.sql_text, ':(beg_date_[a-z]+)'))[1] as beg, (regexp_match(r.sql_text, ':(end_date_[a-z]+)'))[1] as fin
             from dorv.sys_report r where r.report_id in (1332, 1333, 1334) loop
    execute format('select json_agg(x) from (%s) x',
                   replace(replace(rep.sql_text, ':' || rep.beg, quote_literal('2000-01-01 00:00:00')),
                           ':' || rep.fin, quote_literal('2100-01-01 00:00:00')))
      into rows_seen;
    select string_agg(format('%s (%s): posted %s, not posted %s', x->>'doc_no', x->>'status_name', x->>'posted', x->>'not_posted'), '; ')
      into wrong
    from json_array_elements(rows_seen) x
    where (x->>'status_name' = 'Удален' and (x->>'posted' is not null or x->>'not_posted' is not null))
       or (x->>'status_name' = 'Не проведен' and x->>'not_posted' is null)
       or (x->>'status_name' = 'Проведен' and (x->>'posted' is null or x->>'not_posted' is not null));
    if wrong is not null then
      raise exception 'register %: %', rep.report_id, wrong;
    end if;
    if not exists (select 1 from json_array_elements(rows_seen) x where x->>'status_name' = 'Удален') then
      raise exception 'register % lists no deleted document to check', rep.report_id;
    end if;
  end loop;
end $$;

\ir books_reconcile.sql
rollback;
