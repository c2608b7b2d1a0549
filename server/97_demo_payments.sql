-- Demo payments: the catering organisation's payment terminals and agents, and a year of
-- parents' payments for every pupil of school_001 (the 1,500-pupil school of
-- 93_demo_school.sql) that the long history (94_demo_history.sql, "demo big") did not pay
-- already: one payment in each school month (September to May) of the last twelve months,
-- through an agent chosen per family, on one of the first ten days, of an amount the family
-- keeps; one family in twelve skips a month now and then.  Written as posted payments in
-- one statement: the trigger on dorv.terminal_extract writes their ledger entries and the
-- balances, so the books reconcile.  Deterministic for a given load date (hashes of the
-- keys, not random numbers).

insert into dorv.ref_pay_terminal (pay_terminal_id, name) values
  (2, 'Почта России'),
  (4, 'Банк ВТБ'),
  (5, 'Платежный агент «Школьная карта»'),
  (6, 'Касса комбината питания')
on conflict (pay_terminal_id) do nothing;

create function pg_temp.pay_pick(k bigint, n integer) returns integer
  language sql immutable as $$ select (abs(hashint8(k)) % n)::integer $$;

insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status)
select least(m.month_beg + pg_temp.pay_pick(p.account_id::bigint * 31 + m.k, 10), current_date - 1),
       (array[1, 1, 3, 3, 2, 4, 5, 6])[1 + pg_temp.pay_pick(p.account_id::bigint * 37, 8)],
       'DEMO-PAY-' || p.account_id || '-' || to_char(m.month_beg, 'yyyymm'),
       p.account_id,
       (array[800, 1000, 1200, 1500, 1800, 2000, 2500])[1 + pg_temp.pay_pick(p.account_id::bigint * 41, 7)]
         + (array[0, 0, 0, 0.50, 50])[1 + pg_temp.pay_pick(p.account_id::bigint * 43 + m.k, 5)],
       4
from (select a.account_id from school_001.human_available a
      where a.attr = 0 and a.account_id between 100001001 and 100008999
        and not exists (select 1 from dorv.terminal_extract t
                        where t.account_id = a.account_id and t.entry_date >= current_date - 365)) p
cross join lateral (select g::date as month_beg, extract(month from g)::integer as k
                    from generate_series(date_trunc('month', current_date - 334), date_trunc('month', current_date - 1),
                                         interval '1 month') g
                    where extract(month from g) not in (6, 7, 8)) m
where not (pg_temp.pay_pick(p.account_id::bigint * 47, 12) = 0 and pg_temp.pay_pick(p.account_id::bigint * 53 + m.k, 3) = 0)
order by 1, 4;

analyze dorv.terminal_extract, dorv.ledger_entry;
