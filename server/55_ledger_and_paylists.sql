-- The money ledger and what hangs on it: balances of personal accounts, payments as
-- ledger entries, the posting of schools' pay lists into the ledger, the staff's month
-- matrix of pay lists, a pupil's account detail, rations set for a week or for a class,
-- kindergarten orders.
--
-- Every movement of money on a personal account is a row of dorv.ledger_entry (positive =
-- money in, negative = money out).  public.calc_current_debt.debt is the sum of an
-- account's ledger rows, kept up to date by the statement triggers on dorv.ledger_entry, so
-- reading a balance is one index look-up; public.do_calc_current_debt() rebuilds it from
-- the ledger.

-- ---------------------------------------------------------------- ledger
create table dorv.ref_entry_class (
  doc_class integer primary key,
  name      text not null
);
insert into dorv.ref_entry_class values
  (0, 'Входящий остаток'),
  (1, 'Питание по ведомости (родительская часть)'),
  (7, 'Платеж через терминал или платежного агента');

alter table dorv.ledger_entry
  add column edu_org text references public.ref_edu_org,   -- school of a pay-list entry
  add foreign key (doc_class) references dorv.ref_entry_class;
comment on column dorv.ledger_entry.doc_no is
  'doc_class 1: pay_list.doc_no of the school edu_org; doc_class 7: dorv.terminal_extract.seq_no';
create index ledger_entry_pay_list_idx on dorv.ledger_entry (edu_org, doc_no) where doc_class = 1;

-- the balance row of an account appears with its first ledger entry or pay list
alter table public.calc_current_debt alter column edu_org drop not null;
create index calc_current_debt_debt_idx on public.calc_current_debt (edu_org, debt);

-- The ledger keeps two books: the meal accounts (every class but 71-79) and the schools'
-- extra education (71-79, 67_school_extraedu.sql), with balances of their own.
create function dorv.meal_book(p_doc_class integer) returns boolean
  language sql immutable parallel safe as $$ select p_doc_class not between 71 and 79 $$;

-- The ledger as statements and reports read it: the meal book's entries that count,
-- neither reversed nor reversals themselves (a rolled-back pay list or a cancelled payment
-- is in no sum).  The table dorv.ledger_entry keeps every entry with its reversals.  (The
-- book's classes are written out: a view's readers would need the right to call meal_book.)
create view dorv.sys_entry as
  select e.* from dorv.ledger_entry e
  where e.doc_class not between 71 and 79 and e.reversal_of is null
    and not exists (select 1 from dorv.ledger_entry r where r.reversal_of = e.entry_id);

-- A closed accounting period refuses every posting, rollback and correction dated inside it.
create function dorv.refuse_closed_period(p_dates date[]) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  p record;
begin
  select r.name, r.begin_date, r.end_date into p
    from dorv.ref_period r
   where r.attr = 1 and exists (select 1 from unnest(p_dates) d where d between r.begin_date and r.end_date)
   order by r.begin_date
   limit 1;
  if found then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Учетный период «%s» (с %s по %s) закрыт: проведение, откат и исправление документов с датой внутри закрытого периода невозможны',
                       p.name, to_char(p.begin_date, 'dd.mm.yyyy'), to_char(p.end_date, 'dd.mm.yyyy'));
  end if;
end
$$;

-- School whose card file tracks the account (null when none does).
create function dorv.account_school(p_account_id integer) returns text
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  o record;
  found_it boolean;
begin
  for o in select org_id from public.ref_edu_org order by org_id loop
    execute format('select exists (select 1 from %I.human_available where account_id = $1 and attr = 0)', o.org_id)
      into found_it using p_account_id;
    if found_it then
      return o.org_id;
    end if;
  end loop;
  return null;
end
$$;

-- Refuses the statement with the message given as the trigger's argument (what is never
-- changed or removed: the ledger, the payments).
create function dorv.refuse_change() returns trigger
  language plpgsql set search_path = pg_catalog, public, pg_temp as
$$
begin
  raise exception using errcode = 'insufficient_privilege', message = tg_argv[0];
end
$$;

-- Nothing in the ledger is ever changed or removed.
create trigger ledger_entry_append_only before update or delete or truncate on dorv.ledger_entry
  for each statement execute function dorv.refuse_change(
    'Проводки не изменяются и не удаляются: исправление выполняется сторнирующей проводкой');

-- Nor in the journal of the periods' openings and closings (20_dorv.sql).
create trigger period_journal_append_only before update or delete or truncate on dorv.period_journal
  for each statement execute function dorv.refuse_change(
    'Журнал открытия и закрытия периодов не изменяется и не удаляется');

-- Added entries: refused inside a closed period; a reversal must cancel a live entry of
-- the same document and account with the opposite amount; balances add the entries up.
-- Only the balance rows of the accounts written are touched, so writers of different
-- accounts never wait for one another.
create function dorv.ledger_entry_posted() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, dorv, pg_temp as
$$
declare
  fresh integer[];
  sch text;
begin
  perform dorv.refuse_closed_period(array(select distinct a.entry_date from added a));
  if exists (select 1 from added a join dorv.ledger_entry o on o.entry_id = a.reversal_of
             where o.reversal_of is not null or a.ammount <> -o.ammount or a.doc_class <> o.doc_class
                or a.doc_no <> o.doc_no or a.account_id is distinct from o.account_id
                or a.edu_org is distinct from o.edu_org or a.entry_date <> o.entry_date) then
    raise exception 'Сторнирующая проводка должна отменять проводку того же документа и счета на ту же сумму';
  end if;

  -- the extra-education book: the balances of each school's pupils there
  for sch in select distinct n.edu_org from added n where not dorv.meal_book(n.doc_class) loop
    execute format('insert into %I.ae_balance as b (account_id, debt)
                    select n.account_id, sum(n.ammount) from added n
                    where not dorv.meal_book(n.doc_class) and n.edu_org = $1 and n.account_id is not null
                    group by n.account_id
                    on conflict (account_id) do update set debt = b.debt + excluded.debt', sch) using sch;
  end loop;

  with a as (
    select n.account_id, sum(n.ammount) as total, max(n.edu_org) as edu_org,
           max(n.entry_date) filter (where n.doc_class = 1 and n.reversal_of is null) as last_meal
    from added n where n.account_id is not null and dorv.meal_book(n.doc_class) group by n.account_id
  ), up as (
    insert into public.calc_current_debt as c (account_id, edu_org, last_name, first_name, middle_name, last_date, debt)
    select a.account_id, a.edu_org, h.last_name, h.first_name, h.middle_name, a.last_meal, a.total
    from a join public.human h on h.account_id = a.account_id
    on conflict (account_id) do update
      set debt = c.debt + excluded.debt,
          last_date = greatest(c.last_date, excluded.last_date),
          edu_org = coalesce(c.edu_org, excluded.edu_org)
    returning c.account_id, c.edu_org, (c.xmax = 0) as inserted
  )
  select array_agg(up.account_id) filter (where up.inserted and up.edu_org is null) into fresh from up;

  -- a new balance row of a payment: the school whose card file tracks the pupil
  if fresh is not null then
    update public.calc_current_debt c set edu_org = dorv.account_school(c.account_id)
     where c.account_id = any (fresh);
  end if;
  -- a meal taken back: the date of the last meal is the last one that still counts
  update public.calc_current_debt c
     set last_date = (select e.entry_date from dorv.sys_entry e
                      where e.account_id = c.account_id and e.doc_class = 1
                      order by e.entry_date desc limit 1)
   where c.account_id in (select a.account_id from added a where a.reversal_of is not null and a.doc_class = 1);
  return null;
end
$$;
create trigger ledger_entry_posted after insert on dorv.ledger_entry
  referencing new table as added for each statement execute function dorv.ledger_entry_posted();

-- Reversal entries for what counts now (neither reversed nor a reversal) of documents of one
-- class, all of each, in either book of the ledger (the meals' and extra education's).
create function dorv.reverse_documents(p_doc_class integer, p_doc_nos integer[], p_edu_org text default null)
  returns void language sql security definer set search_path = pg_catalog, public, pg_temp as
$$
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, edu_org, reversal_of)
  select e.doc_class, e.doc_no, e.entry_date, e.account_id, -e.ammount, e.edu_org, e.entry_id
  from dorv.ledger_entry e
  where e.doc_class = p_doc_class and e.doc_no = any (p_doc_nos) and coalesce(e.edu_org, '') = coalesce(p_edu_org, '')
    and e.reversal_of is null and not exists (select 1 from dorv.ledger_entry r where r.reversal_of = e.entry_id)
  order by e.entry_id
$$;

-- Time of the last ledger write: what the balances are as of.
create function dorv.ledger_last_write() returns timestamp
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$ select e.posted_at::timestamp(0) from dorv.ledger_entry e order by e.entry_id desc limit 1 $$;

-- "as of" text of a calculated relation, shown after "Состояние счетов на ": the time of
-- its last recalculation; the balances are as of the last ledger write.
create function public.get_descr_for_tbl(tbl_name text) returns text
  language sql stable as
$$
  select coalesce(to_char(case when get_descr_for_tbl.tbl_name = 'calc_current_debt'
                               then greatest(d.calc_date, dorv.ledger_last_write())
                               else d.calc_date end, 'dd.mm.yyyy HH24:MI'),
                  'нет данных')
  from (select (select c.calc_date from public.calc_descr c where c.tbl_name = get_descr_for_tbl.tbl_name) as calc_date) d
$$;

-- Rebuilds every balance from the ledger and the roll attributes from the schools' last
-- posted pay lists (after roll movements, or to repair the maintained balances).  The
-- share lock waits for the transactions writing the ledger and keeps new ones out until
-- the rebuild commits, so no payment committed meanwhile is lost from its balance.
create function public.do_calc_current_debt() returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  o record;
begin
  lock table dorv.ledger_entry in share mode;
  with l as (
    select e.account_id, sum(e.ammount) as total,
           max(e.entry_date) filter (where e.doc_class = 1 and e.reversal_of is null
                                       and not exists (select 1 from dorv.ledger_entry r where r.reversal_of = e.entry_id)) as last_meal
    from dorv.ledger_entry e where e.account_id is not null and dorv.meal_book(e.doc_class) group by e.account_id
  )
  update public.calc_current_debt c set debt = coalesce(l.total, 0), last_date = l.last_meal
    from public.calc_current_debt c2 left join l on l.account_id = c2.account_id
   where c.account_id = c2.account_id
     and (c.debt <> coalesce(l.total, 0) or c.last_date is distinct from l.last_meal);
  insert into public.calc_current_debt (account_id, edu_org, last_name, first_name, middle_name, last_date, debt)
  select e.account_id, null, h.last_name, h.first_name, h.middle_name,
         max(e.entry_date) filter (where e.doc_class = 1 and e.reversal_of is null
                                     and not exists (select 1 from dorv.ledger_entry r where r.reversal_of = e.entry_id)),
         sum(e.ammount)
  from dorv.ledger_entry e join public.human h on h.account_id = e.account_id
  where dorv.meal_book(e.doc_class)
    and not exists (select 1 from public.calc_current_debt c where c.account_id = e.account_id)
  group by e.account_id, h.last_name, h.first_name, h.middle_name;
  update public.calc_current_debt c set last_name = h.last_name, first_name = h.first_name, middle_name = h.middle_name
    from public.human h
   where h.account_id = c.account_id
     and (c.last_name, c.first_name, c.middle_name) is distinct from (h.last_name, h.first_name, h.middle_name);
  for o in select org_id from public.ref_edu_org order by org_id loop
    execute format('select %I.refresh_balance_roll(null)', o.org_id);
    -- the extra-education balances of the school
    if to_regclass(format('%I.ae_balance', o.org_id)) is not null then
      execute format('delete from %1$I.ae_balance;
                      insert into %1$I.ae_balance (account_id, debt)
                      select e.account_id, sum(e.ammount) from dorv.ledger_entry e
                      where not dorv.meal_book(e.doc_class) and e.edu_org = %1$L and e.account_id is not null
                      group by e.account_id', o.org_id);
    end if;
  end loop;
  update public.calc_current_debt c set edu_org = dorv.account_school(c.account_id) where c.edu_org is null;
  insert into public.calc_descr values ('calc_current_debt', localtimestamp(0))
  on conflict (tbl_name) do update set calc_date = excluded.calc_date;
end
$$;

-- ---------------------------------------------------------------- payments
-- A payment row counts in the ledger while its status is 4 (posted).  Payments are never
-- removed; a correction (another amount, account or date, or status 4 -> 0 -> 4) reverses
-- the entry that counted and posts the row as it is now.
create function dorv.terminal_extract_posted() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, dorv, pg_temp as
$$
begin
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount)
  select 7, n.seq_no, n.entry_date, n.account_id, n.ammount from added n where n.status = 4 order by n.seq_no;
  return null;
end
$$;

create function dorv.terminal_extract_corrected() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, dorv, pg_temp as
$$
begin
  if (select count(*) from old_rows) <> (select count(*) from old_rows o join new_rows n on n.seq_no = o.seq_no) then
    raise exception 'Номер платежа не изменяется';
  end if;
  -- one statement: the reversal of what counted and the row as it is now
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, reversal_of)
  with changed as (
    select n.seq_no, n.status = 4 as now_posted
    from old_rows o join new_rows n on n.seq_no = o.seq_no
    where (o.status = 4) <> (n.status = 4)
       or (n.status = 4 and (o.ammount, o.account_id, o.entry_date) is distinct from (n.ammount, n.account_id, n.entry_date))
  )
  select x.doc_class, x.doc_no, x.entry_date, x.account_id, x.ammount, x.reversal_of
  from (select 1 as step, e.entry_id as ord, e.doc_class, e.doc_no, e.entry_date, e.account_id, -e.ammount as ammount,
               e.entry_id as reversal_of
        from dorv.sys_entry e join changed c on e.doc_class = 7 and e.doc_no = c.seq_no
        union all
        select 2, n.seq_no, 7, n.seq_no, n.entry_date, n.account_id, n.ammount, null::bigint
        from new_rows n join changed c on c.seq_no = n.seq_no and c.now_posted) x
  order by x.step, x.ord;
  return null;
end
$$;

create trigger terminal_extract_ledger_ins after insert on dorv.terminal_extract
  referencing new table as added for each statement execute function dorv.terminal_extract_posted();
create trigger terminal_extract_ledger_upd after update on dorv.terminal_extract
  referencing old table as old_rows new table as new_rows
  for each statement execute function dorv.terminal_extract_corrected();
create trigger terminal_extract_kept before delete or truncate on dorv.terminal_extract
  for each statement execute function dorv.refuse_change(
    'Платежи не удаляются: чтобы платеж не учитывался, отмените его проведение');

-- Registers one payment received by hand (the staff's "Зарегистрировать платеж"): checks
-- the amount (text read by public.parse_amount; more than zero), then the payment as the
-- import checks each row of a file (dorv.payment_problem, 58_payments.sql: the agent, not
-- the service operations' 0; a date not after today and outside closed periods; an account
-- that exists and is not locked) and the transaction number, and posts it (status 4): the
-- trigger above writes its ledger entry.  Returns the payment's number.
create function dorv.doc_reg_payment_new(x_entry_date timestamp, x_pay_terminal integer, x_account_id integer,
                                         x_transaction_id text, x_ammount text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric;
  problem text;
  seq integer;
begin
  if x_entry_date is null then
    raise exception 'Не указана дата платежа';
  end if;
  amount := public.parse_amount(x_ammount);
  if amount <= 0 then
    raise exception 'Сумма платежа должна быть больше нуля';
  end if;
  problem := dorv.payment_problem(x_entry_date::date, x_pay_terminal, x_account_id, amount);
  if problem is not null then
    raise exception using errcode = 'check_violation', message = problem;
  end if;
  if nullif(trim(x_transaction_id), '') is not null
     and exists (select 1 from dorv.terminal_extract t where t.transaction_id = trim(x_transaction_id)) then
    raise exception using errcode = 'unique_violation',
      message = format('Платеж с номером транзакции %s уже зарегистрирован', trim(x_transaction_id));
  end if;
  insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status)
  values (x_entry_date::date, x_pay_terminal, nullif(trim(x_transaction_id), ''), x_account_id, amount, 4)
  returning seq_no into seq;
  return seq;
end
$$;

-- ---------------------------------------------------------------- reconciliation
-- Everything that does not add up, one row each; nothing when the books reconcile:
--   a balance that differs from the sum of its account's entries,
--   a payment whose posted state (status 4: one entry of its amount, account and date;
--   otherwise none) differs from the entries that count,
--   a pay-list line whose posted state (status 4 and eaten: one entry of minus the
--   parents' part on the document's date; otherwise none) differs likewise,
--   a reversal that does not cancel its entry,
--   an entry posted into a closed period while it stood reopened.
create function admin.check_books()
  returns table (x_problem text, x_edu_org text, x_doc_class integer, x_doc_no integer, x_account_id integer,
                 x_expected numeric, x_actual numeric)
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  o record;
begin
  return query
    select 'Баланс счета не равен сумме его проводок', c.edu_org, null::integer, null::integer,
           coalesce(c.account_id, l.account_id), coalesce(l.total, 0), coalesce(c.debt, 0)
    from public.calc_current_debt c
    full join (select e.account_id, sum(e.ammount) as total from dorv.ledger_entry e
               where e.account_id is not null and dorv.meal_book(e.doc_class) group by e.account_id) l
           on l.account_id = c.account_id
    where coalesce(c.debt, 0) <> coalesce(l.total, 0);

  return query
    select 'Проводки платежа не соответствуют его состоянию', null::text, 7,
           coalesce(t.seq_no, e.doc_no), coalesce(t.account_id, e.account_id), t.ammount, e.ammount
    from (select x.seq_no, x.account_id, x.ammount, x.entry_date from dorv.terminal_extract x where x.status = 4) t
    full join (select l.doc_no, l.account_id, l.entry_date, sum(l.ammount) as ammount, count(*) as n
               from dorv.sys_entry l where l.doc_class = 7
               group by l.doc_no, l.account_id, l.entry_date) e
           on e.doc_no = t.seq_no and e.account_id = t.account_id and e.entry_date = t.entry_date
    where t.seq_no is null or e.doc_no is null or e.n <> 1 or e.ammount <> t.ammount;

  for o in select org_id from public.ref_edu_org order by org_id loop
    return query execute format($q$
      select 'Проводки ведомости не соответствуют ее состоянию', %1$L::text, 1,
             coalesce(t.doc_no, e.doc_no), coalesce(t.account_id, e.account_id), t.ammount, e.ammount
      from (select s.doc_no, s.account_id, p.entry_date, -sum(s.parent) as ammount
            from %1$I.pay_list p join %1$I.pay_list_sp s on s.doc_no = p.doc_no
            where p.status = 4 and s.attr = 1
            group by s.doc_no, s.account_id, p.entry_date) t
      full join (select l.doc_no, l.account_id, l.entry_date, sum(l.ammount) as ammount, count(*) as n
                 from dorv.sys_entry l where l.doc_class = 1 and l.edu_org = %1$L
                 group by l.doc_no, l.account_id, l.entry_date) e
             on e.doc_no = t.doc_no and e.account_id = t.account_id and e.entry_date = t.entry_date
      where t.doc_no is null or e.doc_no is null or e.n <> 1 or e.ammount <> t.ammount$q$, o.org_id);
  end loop;

  return query
    select 'Проводка ведомости неизвестного ОУ', l.edu_org, 1, l.doc_no, l.account_id, null::numeric, l.ammount
    from dorv.sys_entry l
    where l.doc_class = 1 and not exists (select 1 from public.ref_edu_org g where g.org_id = l.edu_org);

  -- Entries posted into a period behind its close: an entry dated inside a period that is
  -- closed now and posted (posted_at) after the period was first closed (the earliest
  -- journal row that closed it, its adding as closed included).  A closed period refuses
  -- every entry, so such an entry was posted while the period stood reopened: the figures
  -- reported for the period changed after they were reported.  Listed as long as the
  -- period stays closed.  Both times to the millisecond (clock_timestamp() rounded the
  -- same way), so an entry posted before the close is never taken for a later one.
  -- (the closed periods laid out by day, so the ledger is read once, joined on its date)
  return query
    with closed as materialized (
      select p.period_id, p.name, p.begin_date, p.end_date, min(j.changed_at) as first_closed
      from dorv.ref_period p join dorv.period_journal j on j.period_id = p.period_id and j.new_attr = 1
      where p.attr = 1
      group by p.period_id
    ), closed_days as materialized (
      select c.name, c.first_closed, d::date as day
      from closed c cross join generate_series(c.begin_date, c.end_date, interval '1 day') d
    )
    select format('Проводка в закрытом периоде «%s» сделана %s, когда период был открыт повторно (впервые закрыт %s)',
                  c.name, to_char(e.posted_at, 'dd.mm.yyyy hh24:mi:ss'), to_char(c.first_closed, 'dd.mm.yyyy hh24:mi:ss')),
           e.edu_org, e.doc_class, e.doc_no, e.account_id, null::numeric, e.ammount
    from closed_days c join dorv.ledger_entry e on e.entry_date = c.day and e.posted_at > c.first_closed;

  return query
    select 'Сторно не отменяет свою проводку', r.edu_org, r.doc_class, r.doc_no, r.account_id, -x.ammount, r.ammount
    from dorv.ledger_entry r join dorv.ledger_entry x on x.entry_id = r.reversal_of
    where x.reversal_of is not null or r.ammount <> -x.ammount or r.doc_class <> x.doc_class or r.doc_no <> x.doc_no
       or r.account_id is distinct from x.account_id or r.edu_org is distinct from x.edu_org;

  -- an agent's payment imported twice (two files holding the same payment: agent, date,
  -- account, amount), which the import's unique key refuses; each later copy is listed
  return query
    select 'Платеж агента импортирован повторно', null::text, 7, t.seq_no, t.account_id, null::numeric, t.ammount
    from dorv.terminal_extract t
    where t.import_id is not null and t.status = 4
      and exists (select 1 from dorv.terminal_extract u
                  where u.import_id is not null and u.import_id < t.import_id and u.status = 4
                    and u.pay_terminal = t.pay_terminal and u.entry_date = t.entry_date
                    and u.account_id = t.account_id and u.ammount = t.ammount);

  -- the staff's money documents (56_money_documents.sql)
  return query select * from dorv.check_money_documents();
  -- paid refund requests and their cash return orders (59_refund_requests.sql)
  return query select * from dorv.check_refund_requests();
  -- the schools' extra education (67_school_extraedu.sql)
  return query select * from dorv.check_ae_books();
end
$$;

-- ---------------------------------------------------------------- account detail
-- Ledger of one account with the running balance (report 11 "Детализация счета").
create function public.get_account_detail(p_account_id integer)
  returns table (x_entry_date date, x_operation text, x_edu_org text, x_doc_no integer,
                 x_income numeric, x_expense numeric, x_balance numeric)
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if not public.caller_may_touch_account(p_account_id) then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Учащийся с номером счета %s не числится в вашей организации', p_account_id);
  end if;
  return query
    select e.entry_date, c.name, e.edu_org, e.doc_no,
           case when e.ammount > 0 then e.ammount end, case when e.ammount < 0 then -e.ammount end,
           sum(e.ammount) over (order by e.entry_date, e.entry_id)
    from dorv.sys_entry e join dorv.ref_entry_class c on c.doc_class = e.doc_class
    where e.account_id = p_account_id
    order by e.entry_date, e.entry_id;
end
$$;

-- ---------------------------------------------------------------- staff matrix
-- Pay lists of every building of every school in month m of year y: x_row is the
-- building's row in the matrix (the labels of dorv.get_statistic_rows() in ascending
-- order, from 1), x_col the day.  One statement over the schools' buildings and the month's
-- pay lists (no work table: the function is stable and a caller could make a temporary
-- table of that name first); the rows are numbered over every building, those without a
-- pay list that month included, so they match the matrix rows.  A school whose schema is
-- gone is left out, as in get_statistic_rows.
create function dorv.get_statistic_matrix(m integer, y integer)
  returns table (x_status integer, x_row integer, x_col integer, x_is_blocked integer, x_corpus_id integer)
  language plpgsql stable security definer set search_path = pg_catalog, public, dorv, pg_temp as
$$
declare
  beg_d date := make_date(y, m, 1);
  cells text;
begin
  select string_agg(format('select c.note::text as note, c.corpus_id,
                                   coalesce(c.is_pay_list_blocked, 0)::integer as blocked,
                                   p.status::integer as status,
                                   extract(day from p.entry_date)::integer as day
                            from %1$I.ref_corpus c left join %1$I.pay_list p
                              on p.corpus = c.corpus_id and p.entry_date between $1 and $2', o.org_id),
                    ' union all ' order by o.org_id)
    into cells
    from public.ref_edu_org o
   where to_regclass(format('%I.ref_corpus', o.org_id)) is not null
     and to_regclass(format('%I.pay_list', o.org_id)) is not null;
  if cells is null then
    return;
  end if;
  return query execute format('
    select t.status, t.row_no::integer, t.day, t.blocked, t.corpus_id
    from (select u.*, dense_rank() over (order by u.note) as row_no from (%s) u) t
    where t.day is not null
    order by 2, 3', cells)
    using beg_d, public.get_last_date(beg_d);
end
$$;

-- ---------------------------------------------------------------- rations
-- The ration of a pupil for the whole week (Monday to Sunday) of the date, in the
-- signed-in school: kept as a plan that new pay lists follow, and written into the
-- pupil's lines of that week's unposted pay lists.
create function public.set_multiply_daly_ration(p_account_id integer, p_on_date timestamp, p_daily_ration integer)
  returns void language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  sch text := public.caller_school();
begin
  if sch is null then
    raise exception 'Рацион на неделю задается только из учетной записи образовательного учреждения';
  end if;
  if not public.caller_may_touch_account(p_account_id) then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Учащийся с номером счета %s не числится в вашей организации', p_account_id);
  end if;
  execute format('select %I.plan_week_ration($1, $2, $3)', sch) using p_account_id, p_on_date::date, p_daily_ration;
end
$$;

-- The ration of every pupil of a class in one pay list of the school p_edu_org.
create function service_docs.set_daily_ration_for_class(p_edu_org text, p_doc_no integer, p_class integer,
                                                         p_daily_ration integer)
  returns void language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if public.caller_school() is distinct from p_edu_org and public.caller_school() is not null then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Нет доступа к ведомостям ОУ %s', p_edu_org);
  end if;
  if not exists (select 1 from public.ref_edu_org where org_id = p_edu_org) then
    raise exception 'Образовательное учреждение % не найдено', p_edu_org;
  end if;
  execute format('update %I.pay_list_sp set daily_ration = $1 where doc_no = $2 and class = $3', p_edu_org)
    using p_daily_ration, p_doc_no, p_class;
end
$$;

-- ---------------------------------------------------------------- kindergarten orders
-- The day's order of portions of a kindergarten building; the counts arrive by position
-- in the order of the order dialog: 4-meal nursery and kindergarten, 5-meal nursery and
-- kindergarten, TB nursery and kindergarten, diabetes nursery and kindergarten.
create function public.save_chgard_order(p_schema_name text, c1 integer, c2 integer, c3 integer, c4 integer,
                                         c5 integer, c6 integer, c7 integer, c8 integer, p_corpus_id integer)
  returns void language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if public.caller_school() is distinct from p_schema_name and public.caller_school() is not null then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Нет доступа к заявкам ОУ %s', p_schema_name);
  end if;
  if least(c1, c2, c3, c4, c5, c6, c7, c8) < 0 then
    raise exception 'Количество порций в заявке не может быть отрицательным';
  end if;
  insert into public.chgard_orders (schema_name, corpus_id, order_date, junior_4, chgard_4, junior_5, chgard_5,
                                    tub_junior_5, tub_chgard_5, diabetes_junior_5, diabetes_chgard_5)
  values (p_schema_name, p_corpus_id, current_date, coalesce(c1, 0), coalesce(c2, 0), coalesce(c3, 0),
          coalesce(c4, 0), coalesce(c5, 0), coalesce(c6, 0), coalesce(c7, 0), coalesce(c8, 0))
  on conflict (schema_name, corpus_id, order_date) do update
    set junior_4 = excluded.junior_4, chgard_4 = excluded.chgard_4, junior_5 = excluded.junior_5,
        chgard_5 = excluded.chgard_5, tub_junior_5 = excluded.tub_junior_5, tub_chgard_5 = excluded.tub_chgard_5,
        diabetes_junior_5 = excluded.diabetes_junior_5, diabetes_chgard_5 = excluded.diabetes_chgard_5;
end
$$;

-- ---------------------------------------------------------------- privileges
grant select on dorv.ref_entry_class to grp_users;
grant execute on function dorv.ledger_last_write() to grp_users;
-- the rebuild of the balances and the reconciliation: the administrator (and the owner);
-- the staff checks the books too.  (70_grants.sql takes the rebuild back from grp_users.)
grant execute on function public.do_calc_current_debt() to admin;
grant execute on function admin.check_books() to admin, dorv;
grant execute on function dorv.doc_reg_payment_new(timestamp, integer, integer, text, text) to dorv;
grant execute on function dorv.get_statistic_matrix(integer, integer) to dorv;
grant execute on function service_docs.set_daily_ration_for_class(text, integer, integer, integer) to grp_schools;
