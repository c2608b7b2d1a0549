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
  ('text amount',        '2001-02-01;9977;990000001;сто',      'Строка 2 Сумма «сто» не является числом'),
  ('negative amount',    '2001-02-01;9977;990000001;-10',      'Строка 2 Сумма -10 должна быть больше нуля'),
  ('zero amount',        '2001-02-01;9977;990000001;0,00',     'Строка 2 Сумма 0.00 должна быть больше нуля'),
  ('three decimals',     '2001-02-01;9977;990000001;10,005',   'Строка 2 Сумма 10.005 указана точнее, чем до копейки'),
  ('too large',          '2001-02-01;9977;990000001;99999999999', 'Строка 2 Сумма 99999999999 слишком велика');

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
  if got <> '2:Строка 2 Указаный номер платежного агента 77 не существует / 4:Строка 4 Сумма 10.005 указана точнее, чем до копейки' then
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

-- ---------------------------------------------------------------- the same rows again
do $$
declare
  -- the same payments saved again under another name, cells typed differently
  rows text := pg_temp.file('01.02.2001;9977;990000001;1500.00', '2001-02-01;9977;990000002;700.5', '',
                            '03.02.2001;1;990000001;0,01');
  expected text := format('Платежи этого файла уже импортированы %s из файла «платежи.xlsx» (пользователь dorv, строк: 3, на сумму 2200.51). Повторный импорт отклонен, ни один платеж не записан',
                          -- the time the first import was journalled (not the clock now: the
                          -- minute may have turned since)
                          (select to_char(j.imported_at, 'dd.mm.yyyy hh24:mi') from dorv.payment_import j
                           where j.file_name = 'платежи.xlsx' order by j.import_id desc limit 1));
begin
  if (select string_agg(x_row || ':' || x_message, '') from dorv.check_payment_import(rows)) <> '0:' || expected then
    raise exception 'the check of a second import gave «%»', (select string_agg(x_message, '') from dorv.check_payment_import(rows));
  end if;
  begin
    perform dorv.doc_reg_payment('копия.xlsx', rows);
    raise exception 'the same file was imported twice';
  exception when unique_violation then
    if sqlerrm <> expected then
      raise exception 'second import refused with «%»', sqlerrm;
    end if;
  end;
  if pg_temp.written() <> 3 then
    raise exception 'the second import wrote payments: % in all', pg_temp.written();
  end if;
  -- another row order, or one row changed, is another file
  if exists (select 1 from dorv.check_payment_import(pg_temp.file('2001-02-01;9977;990000001;1500', '01.02.2001;9977;990000002;700,51', '',
                                                                  '2001-02-03;1;990000001;0.01'))) then
    raise exception 'a changed file was taken for the imported one';
  end if;
end $$;

-- ---------------------------------------------------------------- rights
reset session authorization;
\ir expect_refused.sql
select pg_temp.expect_refused('school_001', array[
  $q$select * from dorv.check_payment_import('[]')$q$,
  $q$select dorv.doc_reg_payment('x', '[]')$q$,
  $q$select * from dorv.payment_import_rows('[]')$q$]);
select pg_temp.expect_refused('dorv', array[
  $q$insert into dorv.payment_import (file_name, rows_digest, row_count, total) values ('x', repeat('0', 64), 1, 1)$q$,
  $q$select * from dorv.payment_import_rows('[]')$q$]);

\ir books_reconcile.sql
rollback;
