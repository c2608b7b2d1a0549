-- The payment import as the staff sends it (login dorv): every faulty row of a file named
-- with its message, a faulty file writes nothing, a good file is posted whole with its
-- ledger entries, the same rows imported again are refused, and the books reconcile.  Run
-- as the cluster owner (the fixture pupils and a closed period are written first);
-- rolled back at the end.
\ir logins.sql
begin;
\ir paylist_fixture.sql
insert into dorv.ref_pay_terminal values (9977, 'Тестовый агент');
insert into dorv.ref_period (name, begin_date, end_date, attr) values ('Закрытый тестовый', '2001-03-01', '2001-03-31', 1);
update public.human set is_locked = 1 where account_id = 990000008;

-- the rows of a file as the client sends them: n, date, agent, account, amount
create function pg_temp.file(variadic p_rows text[]) returns text language sql as $$
  select json_agg(json_build_object('n', r.n, 'd', split_part(r.v, ';', 1), 't', split_part(r.v, ';', 2),
                                    'a', split_part(r.v, ';', 3), 's', split_part(r.v, ';', 4)) order by r.n)::text
  from unnest(p_rows) with ordinality as r(v, n)
$$;
create function pg_temp.written() returns bigint language sql as $$
  select count(*) from dorv.terminal_extract where account_id between 990000001 and 990000008
$$;
grant execute on function pg_temp.file(text[]), pg_temp.written() to dorv;

set session authorization dorv;

-- ---------------------------------------------------------------- one faulty row each
create temporary table bad_rows (why text, cells text, message text);
insert into bad_rows values
  ('header row',         'Дата;Агент;Счет;Сумма',              'Строка 2 Номер платежного агента «Агент» не является числом'),
  ('unknown agent',      '2001-02-01;77;990000001;10',         'Строка 2 Указаный номер платежного агента 77 не существует'),
  ('service agent 0',    '2001-02-01;0;990000001;10',          'Строка 2 Платежный агент 0 (служебные операции) не принимает платежи'),
  ('agent missing',      '2001-02-01;;990000001;10',           'Строка 2 Не указан номер платежного агента'),
  ('date missing',       ';9977;990000001;10',                 'Строка 2 Не указана дата платежа'),
  ('impossible date',    '31.02.2001;9977;990000001;10',       'Строка 2 Дата 31.02.2001 указана неверно'),
  ('text date',          'вчера;9977;990000001;10',            'Строка 2 Дата вчера указана неверно'),
  ('future date',        '2999-01-01;9977;990000001;10',       'Строка 2 Дата 01.01.2999 еще не наступила'),
  ('closed period',      '15.03.2001;9977;990000001;10',       'Строка 2 Дата 15.03.2001 входит в закрытый учетный период «Закрытый тестовый» (с 01.03.2001 по 31.03.2001)'),
  ('text account',       '2001-02-01;9977;счет 1;10',          'Строка 2 Номер счета «счет 1» не является числом'),
  ('unknown account',    '2001-02-01;9977;999999998;10',       'Строка 2 Указаный номер счета 999999998 не существует'),
  ('locked account',     '2001-02-01;9977;990000008;10',       'Строка 2 Лицевой счет 990000008 заблокирован'),
  ('amount missing',     '2001-02-01;9977;990000001;',         'Строка 2 Не указана сумма платежа'),
  ('text amount',        '2001-02-01;9977;990000001;сто',      'Строка 2 Неверная сумма: «сто». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('negative amount',    '2001-02-01;9977;990000001;-10',      'Строка 2 Неверная сумма: «-10». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('zero amount',        '2001-02-01;9977;990000001;0,00',     'Строка 2 Сумма 0,00 должна быть больше нуля'),
  ('three decimals',     '2001-02-01;9977;990000001;10,005',   'Строка 2 Неверная сумма: «10,005». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой'),
  ('too large',          '2001-02-01;9977;990000001;99999999999', 'Строка 2 Неверная сумма: «99999999999». Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой');

do $$
declare
  c record;
  rows text;
  got text;
begin
  for c in select * from bad_rows loop
    -- a good row first and after: the faulty one is row 2 and stops the whole file
    rows := pg_temp.file('2001-02-01;9977;990000001;10', c.cells, '2001-02-02;9977;990000002;20');
    select string_agg(x_row || ':' || x_message, ' / ') into got from dorv.check_payment_import(rows);
    if got is distinct from '2:' || c.message then
      raise exception '%: the check gave «%», expected «2:%»', c.why, got, c.message;
    end if;
    begin
      perform dorv.doc_reg_payment('bad.xlsx', rows);
      raise exception '%: the import took the file', c.why;
    exception when check_violation then
      if sqlerrm <> c.message then
        raise exception '%: the import refused with «%», expected «%»', c.why, sqlerrm, c.message;
      end if;
    end;
    if pg_temp.written() <> 0 then
      raise exception '%: a refused file wrote % payments', c.why, pg_temp.written();
    end if;
  end loop;
end $$;

-- every faulty row of a file is listed, in order; a blank row is no row
do $$
declare
  got text := (select string_agg(x_row || ':' || x_message, ' / ' order by x_row)
               from dorv.check_payment_import(pg_temp.file('2001-02-01;9977;990000001;10', '2001-02-01;77;990000001;10',
                                                            ';;;', '2001-02-01;9977;990000001;10,005')));
begin
  if got <> '2:Строка 2 Указаный номер платежного агента 77 не существует / 4:Строка 4 Неверная сумма: «10,005». '
            'Сумма — число от 0 до 9 999 999 999,99 с не более чем двумя знаками после запятой' then
    raise exception 'faulty rows listed as «%»', got;
  end if;
  if (select string_agg(x_message, '') from dorv.check_payment_import(pg_temp.file(';;;'))) <> 'В файле нет ни одной строки с платежом'
     or (select string_agg(x_message, '') from dorv.check_payment_import('{"n": 1}')) <> 'В файле нет ни одной строки с платежом' then
    raise exception 'an empty file, or rows that are no list, were not refused';
  end if;
  begin
    perform dorv.doc_reg_payment('пустой.xlsx', '[]');
    raise exception 'an empty file was imported';
  exception when check_violation then
    if sqlerrm <> 'В файле нет ни одной строки с платежом' then
      raise exception 'an empty file refused with «%»', sqlerrm;
    end if;
  end;
end $$;

-- ---------------------------------------------------------------- a good file, whole
do $$
declare
  rows text := pg_temp.file('2001-02-01;9977;990000001;1500', '01.02.2001;9977;990000002;700,50', '',
                            '2001-02-03;1;990000001;0.01');
  n integer;
begin
  if exists (select 1 from dorv.check_payment_import(rows)) then
    raise exception 'a good file was refused: %', (select json_agg(c) from dorv.check_payment_import(rows) c);
  end if;
  n := dorv.doc_reg_payment('платежи.xlsx', rows);
  if n <> 3 then
    raise exception 'the import wrote % payments, expected 3', n;
  end if;
  -- each with its journal number and row in its transaction number
  if (select string_agg(format('%s %s %s %s %s', t.transaction_id = format('IMP-%s-%s', j.import_id, r.n), t.entry_date,
                               t.pay_terminal, t.account_id, t.ammount), ', ' order by t.seq_no)
      from dorv.terminal_extract t
      cross join (select max(import_id) as import_id from dorv.payment_import) j
      join (values (1, 1500.00), (2, 700.50), (4, 0.01)) r(n, amount) on r.amount = t.ammount
      where t.account_id between 990000001 and 990000008)
     <> 't 2001-02-01 9977 990000001 1500.00, t 2001-02-01 9977 990000002 700.50, t 2001-02-03 1 990000001 0.01' then
    raise exception 'the payments written: %', (select json_agg(t) from dorv.terminal_extract t where t.account_id between 990000001 and 990000008);
  end if;
  -- each payment counts once in the ledger and the balances
  if (select count(*) from dorv.sys_entry e join dorv.terminal_extract t on e.doc_class = 7 and e.doc_no = t.seq_no
      where t.transaction_id like 'IMP-%' and t.account_id between 990000001 and 990000008) <> 3 then
    raise exception 'the ledger does not hold the three payments';
  end if;
  if (select debt from public.calc_current_debt where account_id = 990000001) <> 1500.01 then
    raise exception 'balance of 990000001: %', (select debt from public.calc_current_debt where account_id = 990000001);
  end if;
  if (select format('%s %s %s %s', file_name, row_count, total, imported_by) from dorv.payment_import
      where import_id = (select max(import_id) from dorv.payment_import)) <> 'платежи.xlsx 3 2200.51 dorv' then
    raise exception 'the journal row: %', (select json_agg(j) from dorv.payment_import j);
  end if;
end $$;

-- ---------------------------------------------------------------- the same payments again
-- rows with the row numbers the client sends ("n|date;agent;account;amount[;transaction]"):
-- the numbers are the client's and may be anything
create function pg_temp.numbered(variadic p_rows text[]) returns text language sql as $$
  select json_agg(json_build_object('n', split_part(r.v, '|', 1)::integer,
                                    'd', split_part(split_part(r.v, '|', 2), ';', 1), 't', split_part(split_part(r.v, '|', 2), ';', 2),
                                    'a', split_part(split_part(r.v, '|', 2), ';', 3), 's', split_part(split_part(r.v, '|', 2), ';', 4),
                                    'r', split_part(split_part(r.v, '|', 2), ';', 5)) order by o)::text
  from unnest(p_rows) with ordinality as r(v, o)
$$;
grant execute on function pg_temp.numbered(text[]) to dorv;

-- Each file repeats a payment of the good file above (imported as платежи.xlsx, rows 1, 2
-- and 4) and is refused whole: every repeating row listed, the first one raised, nothing
-- written, the balances as they were.
create temporary table again (why text, rows text, listed text);
insert into again values
  ('the same payments, cells typed differently',
   pg_temp.file('01.02.2001;9977;990000001;1500.00', '2001-02-01;9977;990000002;700.5', '', '03.02.2001;1;990000001;0,01'),
   '1 990000001 1500.00 1, 2 990000002 700.50 2, 4 990000001 0.01 4'),
  ('shifted one row down',
   pg_temp.file('', '2001-02-01;9977;990000001;1500', '01.02.2001;9977;990000002;700,50', '', '2001-02-03;1;990000001;0.01'),
   '2 990000001 1500.00 1, 3 990000002 700.50 2, 5 990000001 0.01 4'),
  ('rows swapped',
   pg_temp.file('2001-02-03;1;990000001;0.01', '01.02.2001;9977;990000002;700,50', '2001-02-01;9977;990000001;1500'),
   '1 990000001 0.01 4, 2 990000002 700.50 2, 3 990000001 1500.00 1'),
  ('renumbered by the client',
   pg_temp.numbered('70|2001-02-01;9977;990000002;700.50', '5|2001-02-03;1;990000001;0.01', '900|2001-02-01;9977;990000001;1500'),
   '5 990000001 0.01 4, 70 990000002 700.50 2, 900 990000001 1500.00 1'),
  ('one payment again among new ones',
   pg_temp.file('2001-02-05;9977;990000003;10', '2001-02-01;9977;990000002;700.50', '2001-02-05;9977;990000004;20'),
   '2 990000002 700.50 2'),
  ('one payment again, with a transaction number this time',
   pg_temp.numbered('1|2001-02-05;9977;990000003;10;T-NEW-1', '2|2001-02-01;9977;990000002;700.50;T-NEW-2'),
   '2 990000002 700.50 2');

do $$
declare
  c record;
  first_import dorv.payment_import;
  want text;
  got text;
  balances text := (select string_agg(account_id || '=' || debt, ' ' order by account_id) from public.calc_current_debt
                    where account_id between 990000001 and 990000008);
begin
  select * into first_import from dorv.payment_import j where j.file_name = 'платежи.xlsx' order by j.import_id desc limit 1;
  for c in select * from again loop
    -- "row account amount earlier-row" of each repeating row, as the messages tell them
    want := (select string_agg(format('Строка %s Платеж агента %s от %s на счет %s на сумму %s уже импортирован %s из файла «платежи.xlsx» (строка %s, пользователь dorv). Повторный импорт отклонен',
                                      split_part(x, ' ', 1), t.pay_terminal, to_char(t.entry_date, 'dd.mm.yyyy'), t.account_id,
                                      replace(t.ammount::text, '.', ','), to_char(first_import.imported_at, 'dd.mm.yyyy hh24:mi'), t.import_row),
                               ' / ' order by split_part(x, ' ', 1)::integer)
             from unnest(string_to_array(c.listed, ', ')) x
             join dorv.terminal_extract t on t.import_id = first_import.import_id and t.import_row = split_part(x, ' ', 4)::integer
                                         and t.account_id = split_part(x, ' ', 2)::integer and t.ammount = split_part(x, ' ', 3)::numeric);
    if want is null or array_length(string_to_array(c.listed, ', '), 1) <> array_length(string_to_array(want, ' / '), 1) then
      raise exception '%: the case names rows the first import does not hold: %', c.why, c.listed;
    end if;
    got := (select string_agg(x_message, ' / ' order by x_row) from dorv.check_payment_import(c.rows));
    if got is distinct from want then
      raise exception '%: the check gave «%», expected «%»', c.why, got, want;
    end if;
    begin
      perform dorv.doc_reg_payment('копия.xlsx', c.rows);
      raise exception '%: the payments were imported again', c.why;
    exception when unique_violation then
      if sqlerrm <> split_part(want, ' / ', 1) then
        raise exception '%: the import refused with «%», expected «%»', c.why, sqlerrm, split_part(want, ' / ', 1);
      end if;
    end;
    if pg_temp.written() <> 3 or exists (select 1 from dorv.payment_import where file_name = 'копия.xlsx')
       or (select string_agg(account_id || '=' || debt, ' ' order by account_id) from public.calc_current_debt
           where account_id between 990000001 and 990000008) is distinct from balances then
      raise exception '%: a refused file wrote something: % payments', c.why, pg_temp.written();
    end if;
  end loop;
  -- a payment of another amount, date, account or agent is another payment
  if exists (select 1 from dorv.check_payment_import(pg_temp.file('01.02.2001;9977;990000002;700,51', '02.02.2001;9977;990000001;1500',
                                                                  '2001-02-01;9977;990000003;1500', '2001-02-01;1;990000001;1500'))) then
    raise exception 'a changed payment was taken for the imported one';
  end if;
end $$;

-- The same payment twice in one file is two payments (two parents' receipts alike); each
-- is then imported once: a file holding one of them again, or both, is refused, and a
-- third one in a later file is refused as well (registered by hand instead).
do $$
declare
  got text;
begin
  if dorv.doc_reg_payment('дважды.xlsx', pg_temp.file('2001-02-06;9977;990000005;250', '2001-02-06;9977;990000005;250,00')) <> 2 then
    raise exception 'two equal payments of one file were not both imported';
  end if;
  if (select string_agg(import_copy::text, ',' order by import_copy) from dorv.terminal_extract
      where account_id = 990000005 and entry_date = '2001-02-06') <> '1,2' then
    raise exception 'the two equal payments: %', (select json_agg(t) from dorv.terminal_extract t where t.account_id = 990000005);
  end if;
  got := (select string_agg(x_row::text, ',' order by x_row)
          from dorv.check_payment_import(pg_temp.file('2001-02-06;9977;990000005;250', '2001-02-06;9977;990000005;250',
                                                      '2001-02-06;9977;990000005;250')));
  if got is distinct from '1,2' then
    raise exception 'three equal payments after two imported: rows % refused, expected 1,2', got;
  end if;
  if (select count(*) from dorv.check_payment_import(pg_temp.file('2001-02-06;9977;990000005;250'))) <> 1 then
    raise exception 'one of two equal imported payments was taken again';
  end if;
  if exists (select 1 from dorv.check_payment_import(pg_temp.file('2001-02-06;9977;990000005;251'))) then
    raise exception 'another amount was taken for the equal payments';
  end if;
end $$;

-- The agent's transaction number: the payment's transaction_id, once in a file and once
-- among all payments, whoever registered the other.
select dorv.doc_reg_payment_new('2001-02-07', 9977, 990000006, 'T-HAND-1', '40');
do $$
declare
  c record;
  got text;
begin
  if dorv.doc_reg_payment('агент.xlsx', pg_temp.numbered('1|2001-02-07;9977;990000006;40;T-1', '2|2001-02-07;9977;990000006;40;T-2',
                                                          '3|2001-02-07;9977;990000007;15;')) <> 3 then
    raise exception 'the file with transaction numbers was not imported';
  end if;
  if (select string_agg(coalesce(transaction_id, '-') || ':' || import_copy, ',' order by import_row) from dorv.terminal_extract
      where import_id = (select max(import_id) from dorv.payment_import))
     <> format('T-1:1,T-2:2,IMP-%s-3:1', (select max(import_id) from dorv.payment_import)) then
    raise exception 'transaction numbers written: %', (select json_agg(t) from dorv.terminal_extract t where t.account_id in (990000006, 990000007));
  end if;
  for c in select * from (values
      ('twice in the file', pg_temp.numbered('4|2001-02-08;9977;990000006;1;T-3', '9|2001-02-08;9977;990000006;2;T-3'),
       'Строка 9 Номер транзакции T-3 уже указан в строке 4', '23505'),
      ('imported before, other values', pg_temp.numbered('1|2001-02-08;9977;990000007;99;T-2'),
       'Строка 1 Платеж с номером транзакции T-2 уже зарегистрирован (07.02.2001, агент 9977, счет 990000006, сумма 40,00)', '23505'),
      ('registered by hand', pg_temp.numbered('1|2001-02-08;9977;990000007;99;T-HAND-1'),
       'Строка 1 Платеж с номером транзакции T-HAND-1 уже зарегистрирован (07.02.2001, агент 9977, счет 990000006, сумма 40,00)', '23505'),
      ('too long', pg_temp.numbered('1|2001-02-08;9977;990000007;99;' || repeat('7', 257)),
       'Строка 1 Номер транзакции агента длиннее 256 знаков', '23514')) v(why, rows, message, state) loop
    got := (select string_agg(x_message, ' / ') from dorv.check_payment_import(c.rows));
    if got is distinct from c.message then
      raise exception '%: the check gave «%», expected «%»', c.why, got, c.message;
    end if;
    begin
      perform dorv.doc_reg_payment('агент-2.xlsx', c.rows);
      raise exception '%: the file was imported', c.why;
    exception when unique_violation or check_violation then
      if sqlerrm <> c.message or sqlstate <> c.state then
        raise exception '%: the import refused with «%» (%)', c.why, sqlerrm, sqlstate;
      end if;
    end;
  end loop;
end $$;

-- No login writes the payments' import identity: the unique index holds for every writer.
reset session authorization;
do $$
begin
  insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status, import_id, import_row, import_copy)
  select t.entry_date, t.pay_terminal, 'OWNER-COPY', t.account_id, t.ammount, 4, t.import_id, 77, t.import_copy
  from dorv.terminal_extract t where t.account_id = 990000005 and t.import_copy = 2;
  raise exception 'a second row of an imported payment was written';
exception when unique_violation then
  null;
end $$;
-- Were a payment ever imported by two files (the owner writes a later file's copy past the
-- key, as copy 9), the books check names the later one.
do $$
declare
  later integer;
begin
  insert into dorv.payment_import (file_name, row_count, total) values ('second.xlsx', 1, 1);
  insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status, import_id, import_row, import_copy)
  select t.entry_date, t.pay_terminal, 'OWNER-SECOND', t.account_id, t.ammount, 4,
         (select max(import_id) from dorv.payment_import), 1, 9
  from dorv.terminal_extract t where t.account_id = 990000005 and t.import_copy = 2
  returning seq_no into later;
  if not exists (select 1 from admin.check_books() where x_problem = 'Платеж агента импортирован повторно' and x_doc_no = later) then
    raise exception 'check_books missed a payment imported twice: %', (select json_agg(b) from admin.check_books() b);
  end if;
  raise exception using errcode = 'P0099';   -- undo
exception when sqlstate 'P0099' then
  null;
end $$;
set session authorization dorv;

-- ---------------------------------------------------------------- rights
reset session authorization;
\ir expect_refused.sql
select pg_temp.expect_refused('school_001', array[
  $q$select * from dorv.check_payment_import('[]')$q$,
  $q$select dorv.doc_reg_payment('x', '[]')$q$,
  $q$select * from dorv.payment_import_rows('[]')$q$]);
select pg_temp.expect_refused('dorv', array[
  $q$insert into dorv.payment_import (file_name, row_count, total) values ('x', 1, 1)$q$,
  $q$select * from dorv.payment_import_rows('[]')$q$]);

\ir books_reconcile.sql
rollback;
