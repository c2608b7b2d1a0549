-- Accounting periods are opened and closed only through dorv.set_period_status, with a
-- reason, and every change (and every period added) is kept in the append-only journal
-- dorv.period_journal with the login and the time; no login writes the periods or the
-- journal itself.  The books check lists the entries posted into a closed period while it
-- stood reopened.  Run as the cluster owner; rolled back at the end.
\ir logins.sql
begin;
\ir paylist_fixture.sql
\ir expect_refused.sql
insert into dorv.ref_pay_terminal values (9977, 'Тестовый агент');

-- the journal of one period, oldest first: "old>new reason login"
create function pg_temp.journal(p_begin date) returns text language sql as $$
  select string_agg(format('%s>%s %s %s', coalesce(j.old_attr::text, '-'), j.new_attr, j.reason, j.changed_by), ' / '
                    order by j.journal_id)
  from dorv.period_journal j join dorv.ref_period p on p.period_id = j.period_id
  where p.begin_date = p_begin
$$;
-- a payment of the staff's import into the ledger (the file's rows as JSON)
create function pg_temp.pay(p_date text, p_account integer, p_amount text) returns integer language sql as $$
  select dorv.doc_reg_payment('period.xlsx', json_build_array(json_build_object(
    'n', 1, 'd', p_date, 't', '9977', 'a', p_account::text, 's', p_amount))::text)
$$;
-- what the books check says about entries posted into reopened periods
create function pg_temp.reopened_entries() returns text language sql as $$
  select string_agg(format('%s %s %s', b.x_doc_class, b.x_account_id, b.x_actual), ', ' order by b.x_actual)
  from admin.check_books() b where b.x_problem like 'Проводка в закрытом периоде%'
$$;
create function pg_temp.period(p_begin date) returns integer language sql as $$
  select period_id from dorv.ref_period where begin_date = p_begin
$$;
grant execute on function pg_temp.journal(date), pg_temp.pay(text, integer, text), pg_temp.period(date) to dorv;

-- ---------------------------------------------------------------- the staff add, close, reopen
:as_staff
select dorv.insert_manual_period('Май 2001', '01.05.2001', '31.05.2001');
select dorv.insert_manual_period('Июнь 2001', '01.06.2001', '30.06.2001');
select pg_temp.pay('2001-05-10', 990000001, '100');     -- before May is closed: stays out of the check
select dorv.set_period_status(1, pg_temp.period('2001-05-01'), '  Отчет за май сдан  ');
select pg_temp.pay('2001-06-10', 990000001, '7');       -- June stays open
:as_owner
select pg_sleep(0.005);   -- the close and what follows lie in different milliseconds
do $$
begin
  if pg_temp.journal('2001-05-01') is distinct from '->0 Период добавлен dorv / 0>1 Отчет за май сдан dorv' then
    raise exception 'journal of May: %', pg_temp.journal('2001-05-01');
  end if;
  if (select changed_at from dorv.period_journal j where j.period_id = pg_temp.period('2001-05-01') and j.new_attr = 1)
     < (select max(posted_at) from dorv.ledger_entry where entry_date = '2001-05-10') then
    raise exception 'the close is not journalled after the payment posted before it';
  end if;
end $$;

-- refusals: nothing changes and nothing is journalled
create temporary table refusal (why text, stmt text, message text);
insert into refusal values
  ('no reason',       $q$select dorv.set_period_status(0, pg_temp.period('2001-05-01'), '')$q$,
   'Укажите причину, по которой период открывается или закрывается'),
  ('blank reason',    $q$select dorv.set_period_status(0, pg_temp.period('2001-05-01'), E'  \t ')$q$,
   'Укажите причину, по которой период открывается или закрывается'),
  ('null reason',     $q$select dorv.set_period_status(0, pg_temp.period('2001-05-01'), null)$q$,
   'Укажите причину, по которой период открывается или закрывается'),
  ('closed again',    $q$select dorv.set_period_status(1, pg_temp.period('2001-05-01'), 'еще раз')$q$,
   'Период «Май 2001» уже закрыт'),
  ('opened again',    $q$select dorv.set_period_status(0, pg_temp.period('2001-06-01'), 'еще раз')$q$,
   'Период «Июнь 2001» уже открыт'),
  ('unknown state',   $q$select dorv.set_period_status(2, pg_temp.period('2001-05-01'), 'причина')$q$,
   'Состояние периода 2 неизвестно: 0 открыт, 1 закрыт'),
  ('unknown period',  $q$select dorv.set_period_status(0, -1, 'причина')$q$, 'Период -1 не найден'),
  ('same dates',      $q$select dorv.insert_manual_period('Май', '01.05.2001', '31.05.2001')$q$, 'Указанный период уже существует'),
  ('no name',         $q$select dorv.insert_manual_period(' ', '01.07.2001', '31.07.2001')$q$, 'Не указано название периода'),
  ('end before start', $q$select dorv.insert_manual_period('Июль', '31.07.2001', '01.07.2001')$q$,
   'Конечная дата периода должна быть не раньше начальной');
do $$
declare
  c record;
  before_journal bigint := (select count(*) from dorv.period_journal);
  before_periods text := (select string_agg(period_id || ':' || attr, ',' order by period_id) from dorv.ref_period);
begin
  for c in select * from refusal loop
    begin
      set local session authorization dorv;
      execute c.stmt;
      raise exception '%: allowed', c.why;
    exception when others then
      if sqlerrm <> c.message then
        raise exception '%: refused with «%», expected «%»', c.why, sqlerrm, c.message;
      end if;
    end;
    reset session authorization;
  end loop;
  if (select count(*) from dorv.period_journal) <> before_journal
     or (select string_agg(period_id || ':' || attr, ',' order by period_id) from dorv.ref_period) <> before_periods then
    raise exception 'a refused change changed the periods or the journal';
  end if;
end $$;

-- no login writes the periods or the journal; only the staff open and close them; not even
-- the owner changes or removes the journal
select pg_temp.expect_refused('dorv', array[
  $q$update dorv.ref_period set attr = 0 where begin_date = '2001-05-01'$q$,
  $q$insert into dorv.ref_period (name, begin_date, end_date, attr) values ('x', '2001-08-01', '2001-08-31', 0)$q$,
  $q$delete from dorv.ref_period where begin_date = '2001-06-01'$q$,
  $q$insert into dorv.period_journal (period_id, new_attr, reason) values (1, 0, 'x')$q$,
  $q$update dorv.period_journal set reason = 'x'$q$,
  $q$delete from dorv.period_journal$q$]);
select pg_temp.expect_refused(login, array[
  $q$select dorv.set_period_status(0, 1, 'причина')$q$,
  $q$select dorv.insert_manual_period('x', '01.08.2001', '31.08.2001')$q$,
  $q$update dorv.ref_period set attr = 0$q$])
from unnest(array['school_001', 'admin', 'dorv_technolog']) login;
select pg_temp.expect_refused(null, array[
  $q$update dorv.period_journal set reason = 'x'$q$,
  $q$delete from dorv.period_journal$q$,
  $q$truncate dorv.period_journal$q$]);

-- ---------------------------------------------------------------- reopened and posted into
:as_staff
select dorv.set_period_status(0, pg_temp.period('2001-05-01'), 'Исправление платежа');
select pg_temp.pay('2001-05-11', 990000002, '55.50');
select pg_temp.pay('2001-06-11', 990000002, '3');
:as_owner
do $$
begin
  -- while the period stands open nothing is listed
  if pg_temp.reopened_entries() is not null then
    raise exception 'listed while May is open: %', pg_temp.reopened_entries();
  end if;
end $$;
:as_staff
select dorv.set_period_status(1, pg_temp.period('2001-05-01'), 'Исправление внесено');
select dorv.set_period_status(1, pg_temp.period('2001-06-01'), 'Отчет за июнь сдан');
:as_owner
do $$
begin
  -- closed again: the entry posted while it stood reopened is listed, the one posted before
  -- the first close and June's (posted before June's only close) are not
  if pg_temp.reopened_entries() is distinct from '7 990000002 55.50' then
    raise exception 'entries posted into reopened periods: %', pg_temp.reopened_entries();
  end if;
  if pg_temp.journal('2001-05-01') is distinct from
     '->0 Период добавлен dorv / 0>1 Отчет за май сдан dorv / 1>0 Исправление платежа dorv / 0>1 Исправление внесено dorv' then
    raise exception 'journal of May: %', pg_temp.journal('2001-05-01');
  end if;
  -- the message names the period and the times
  if not exists (select 1 from admin.check_books() b
                 where b.x_problem like 'Проводка в закрытом периоде «Май 2001» сделана % когда период был открыт повторно (впервые закрыт %)') then
    raise exception 'the message: %', (select json_agg(b) from admin.check_books() b);
  end if;
end $$;

-- a period added closed (by the loader) counts as closed from its adding
insert into dorv.ref_period (name, begin_date, end_date, attr) values ('Апрель 2001', '2001-04-01', '2001-04-30', 1);
select pg_sleep(0.005);
:as_staff
select dorv.set_period_status(0, pg_temp.period('2001-04-01'), 'Поздний платеж');
select pg_temp.pay('2001-04-30', 990000003, '12');
select dorv.set_period_status(1, pg_temp.period('2001-04-01'), 'Платеж внесен');
:as_owner
do $$
begin
  if pg_temp.journal('2001-04-01') is distinct from
     format('->1 Период добавлен %s / 1>0 Поздний платеж dorv / 0>1 Платеж внесен dorv', session_user) then
    raise exception 'journal of April: %', pg_temp.journal('2001-04-01');
  end if;
  if pg_temp.reopened_entries() is distinct from '7 990000003 12.00, 7 990000002 55.50' then
    raise exception 'entries posted into reopened periods: %', pg_temp.reopened_entries();
  end if;
end $$;

-- reopened for good, the periods' entries are no longer listed and the books reconcile
:as_staff
select dorv.set_period_status(0, pg_temp.period('2001-04-01'), 'Проверка');
select dorv.set_period_status(0, pg_temp.period('2001-05-01'), 'Проверка');
:as_owner
\ir books_reconcile.sql
rollback;
