-- Demo data of the staff workstation's account lists: the history of every locked account
-- (the reason a duty administrator gave), a few accounts locked once and opened again, and
-- the list of all accounts built, so that "Все счета" shows open and locked accounts with
-- the reasons the personal card reads.  The duty administrators are those of 90_demo.sql.

-- Accounts opened again after a lock: the first pupil of the demo school and every 997th
-- pupil of the city's card file get a lock and an unlock a month later.
with reopened as (
  select h.account_id, row_number() over (order by h.account_id) as n
  from public.human h
  where h.is_locked = 0 and (h.account_id = 100000001 or (h.account_id > 100000011 and h.account_id % 997 = 0))
)
insert into dorv.history_block (account_id, entry_date, status, username, note, login)
select r.account_id, timestamp '2024-10-01 10:00' + (r.n % 200) * interval '1 day' + s.shift, s.status,
       case when r.n % 2 = 0 then 'Смирнова Ольга Петровна' else 'Андреев Игорь Викторович' end,
       s.note, 'dorv'
from reopened r,
     (values (1, interval '0', 'Заявление родителя: утеря карты'),
             (0, interval '30 days', 'Карта восстановлена, счет открыт')) as s(status, shift, note);

-- Every locked account: the reason it was locked, by one of the duty administrators.
insert into dorv.history_block (account_id, entry_date, status, username, note, login)
select h.account_id, timestamp '2025-02-03 09:30' + (h.account_id % 300) * interval '1 day', 1,
       case when h.account_id % 2 = 0 then 'Смирнова Ольга Петровна' else 'Андреев Игорь Викторович' end,
       (array['Заявление родителя: утеря карты', 'Выбыл из города', 'Заявление родителя: закрыть счет',
              'Двойной лицевой счет'])[1 + (h.account_id % 4)::integer],
       'dorv'
from public.human h
where h.is_locked = 1;

select public.do_calc_all_accounts();

-- The day journal: the lyceum's primary building locked by a duty administrator (its days
-- since then stay unposted, 99_demo_second_school.sql), the public holidays that fall in
-- the school weeks refused for every school, and the accounting periods: the autumn of 2022
-- closed (before every dated document of the demo), the months of the current school year
-- open.
update school_004.ref_corpus set is_pay_list_blocked = 1, who_blocked = 'Андреев Игорь Викторович' where note = '004-2';
insert into dorv.refused_paylist_date (entry_date, note)
select make_date(y, h.m, h.d), h.note
from generate_series(extract(year from (select beg_date from demo_years where y = 0))::integer,
                     extract(year from current_date)::integer) y,
     (values (11, 4, 'День народного единства'), (2, 23, 'День защитника Отечества')) h(m, d, note)
where make_date(y, h.m, h.d) < current_date - 14   -- never the first working day after a break (the tests post on it)
on conflict (entry_date) do nothing;
insert into dorv.ref_period (name, begin_date, end_date, attr)
select public.get_period_name(extract(month from b)::integer) || ' ' || extract(year from b), b, public.get_last_date(b), 1
from generate_series(date '2022-09-01', date '2022-12-01', interval '1 month') g, lateral (select g::date as b) x
union all
select public.get_period_name(extract(month from b)::integer) || ' ' || extract(year from b), b, public.get_last_date(b), 0
from generate_series((select beg_date from demo_years where y = 2), date_trunc('month', current_date), interval '1 month') g,
     lateral (select g::date as b) x
order by 3;

-- Contracts: most pupils of the demo school have one signed by a parent on the first school
-- days of a year, some with a note; every 7th has none (an empty contract), every 11th a row
-- with the parent's name but no date yet.
insert into dorv.contract (account_id, parent_fio, contract_date, note)
select h.account_id,
       concat_ws(' ',
                 -- the parent's surname in the parent's gender: Андреев / Андреева, Ершова / Ершов
                 case when p.female and h.last_name ~ '(ов|ев|ёв|ин|ын)$' then h.last_name || 'а'
                      when p.female and h.last_name ~ 'ский$' then left(h.last_name, -2) || 'ая'
                      when not p.female and h.last_name ~ '(ова|ева|ёва|ина|ына)$' then left(h.last_name, -1)
                      when not p.female and h.last_name ~ 'ская$' then left(h.last_name, -2) || 'ий'
                      else h.last_name end,
                 (array['Анна', 'Ольга', 'Сергей', 'Елена', 'Дмитрий', 'Наталья'])[1 + (h.account_id % 6)::integer],
                 (array['Ивановна', 'Петровна', 'Николаевич', 'Сергеевна', 'Александрович', 'Викторовна'])[1 + (h.account_id % 6)::integer]),
       case when h.account_id % 11 = 0 then null else date '2024-09-02' + (h.account_id % 20)::integer end,
       case when h.account_id % 13 = 0 then 'Договор переоформлен на второго родителя' end
from public.human h
cross join lateral (select h.account_id % 6 not in (2, 4) as female) p
where h.account_id % 7 <> 0 and h.account_id between 100000001 and 100099999;
