-- Demo data: the kindergarten chgard_003 («Ёлочка», one building) over the current school
-- year up to yesterday: nursery groups (parallel 31 "Ясли") and kindergarten groups by age
-- (parallel 32 "Сад", among them a group for children with tuberculous intoxication), about
-- 130 children with their weekday rations (the five meals of the day paid by the parents,
-- free meals for some, special-needs meals for children with a disability), the posted pay
-- list of every working day (the kindergarten works in the summer too), the daily orders of
-- portions, and the parents' monthly payments.  Money moves only as in the program: the pay
-- lists are made by insert_pay_list and posted by their status, the payments are posted
-- payments of the agents (the triggers write the ledger and the balances).  Deterministic
-- for a given load date (pg_temp.pick and demo_years of 93_demo_school.sql).

-- ---------------------------------------------------------------- groups
create temporary table demo3_group (class_id integer, paralel integer, name text, born_years_ago integer, size integer)
  on commit drop;
insert into demo3_group values
  (1, 31, 'Ясельная группа «Колокольчик»', 2, 14),
  (2, 31, 'Ясельная группа «Гномики»', 2, 15),
  (3, 32, 'Младшая группа «Теремок»', 3, 20),
  (4, 32, 'Средняя группа «Светлячки»', 4, 21),
  (5, 32, 'Старшая группа «Улыбка»', 5, 22),
  (6, 32, 'Подготовительная группа «Почемучки»', 6, 22),
  (7, 32, 'Группа с туб. интоксикацией «Берёзка»', 5, 12);
insert into chgard_003.ref_class (class_id, corpus, paralel, name) select class_id, 1, paralel, name from demo3_group;
select setval(pg_get_serial_sequence('chgard_003.ref_class', 'class_id'), (select max(class_id) from demo3_group));
insert into chgard_003.doc_class_in (class_id, entry_date, status)
select class_id, (select beg_date from demo_years where y = 2), 4 from demo3_group;

-- ---------------------------------------------------------------- children
-- accounts 100008001.. (below the staff of 93, above the first school's pupils); the
-- kindergarten's child of 90_demo.sql (100000011) goes to the senior group
create temporary table demo3_child on commit drop as
select 100008000 + row_number() over (order by g.class_id, n)::integer as account_id, g.class_id, g.paralel,
       g.born_years_ago
from demo3_group g, generate_series(1, g.size) n;

insert into public.human (account_id, last_name, first_name, middle_name, birth_day, is_invalid, is_locked)
select d.account_id,
       n.last[1 + pg_temp.pick(d.account_id::bigint * 61, array_length(n.last, 1))] || case when f then 'а' else '' end,
       case when f then n.girl[1 + pg_temp.pick(d.account_id::bigint * 67, array_length(n.girl, 1))]
            else n.boy[1 + pg_temp.pick(d.account_id::bigint * 67, array_length(n.boy, 1))] end,
       n.father[1 + pg_temp.pick(d.account_id::bigint * 71, array_length(n.father, 1))] || case when f then 'на' else 'ич' end,
       make_date(extract(year from (select beg_date from demo_years where y = 2))::integer - d.born_years_ago,
                 1 + pg_temp.pick(d.account_id::bigint * 73, 12), 1 + pg_temp.pick(d.account_id::bigint * 79, 28)),
       case when pg_temp.pick(d.account_id::bigint * 83, 40) = 0 then 1 end,
       0
from demo3_child d
cross join lateral (select pg_temp.pick(d.account_id::bigint * 59, 2) = 1 as f) g,
     (select array['Белов', 'Гришин', 'Данилов', 'Зимин', 'Калинин', 'Ларионов', 'Медведев', 'Никонов', 'Осипов',
                   'Прохоров', 'Рогов', 'Сафонов', 'Титов', 'Фомин', 'Чернов', 'Шубин', 'Ёжиков', 'Щеглов'] as last,
             array['Тимур', 'Ярослав', 'Богдан', 'Платон', 'Назар', 'Семён', 'Данила', 'Макар', 'Фёдор', 'Гордей'] as boy,
             array['Василиса', 'Алёна', 'Ева', 'Мия', 'Таисия', 'Ульяна', 'Злата', 'Мила', 'Ника', 'Софья'] as girl,
             array['Антонов', 'Валерьев', 'Геннадьев', 'Кириллов', 'Максимов', 'Русланов', 'Станиславов', 'Юрьев'] as father) n;

insert into chgard_003.human_available (account_id, attr) select account_id, 0 from demo3_child;
insert into demo3_child values (100000011, 5, 32, 5);

-- the admissions and the roll from the first day of the year
insert into chgard_003.doc_move (doc_class, entry_date, account_id, class_from, class_to, created)
select 1, (select beg_date from demo_years where y = 2), account_id, null, class_id,
       (select beg_date from demo_years where y = 2)
from demo3_child order by account_id;
insert into chgard_003.sys_matrix (view, paralel, class) select 3, paralel, class_id from demo3_group;
insert into chgard_003.sys_matrix (view, account_id, paralel, class) select 1, account_id, paralel, class_id from demo3_child;
insert into chgard_003.sys_matrix_entry (node_id, entry_date, qty, doc_no)
select m.node_id, (select beg_date from demo_years where y = 2), 1, dm.doc_no
from chgard_003.sys_matrix m left join chgard_003.doc_move dm on dm.account_id = m.account_id and dm.doc_class = 1;

-- weekday rations: the five meals of the day; free meals for one child in ten, the
-- special-needs meals for a child with a disability
insert into chgard_003.daily_ration_available (daily_ration_id, corpus_id, attr) values (7, 1, 1), (8, 1, 1)
on conflict do nothing;
insert into chgard_003.human_food_type (account_id, monday_ration, tuesday_ration, wednesday_ration,
                                        thursday_ration, friday_ration)
select d.account_id, r, r, r, r, r
from demo3_child d join public.human h using (account_id)
cross join lateral (select case when h.is_invalid = 1 then 8
                                when pg_temp.pick(d.account_id::bigint * 89, 10) = 0 then 7
                                else 5 end as r) x
on conflict (account_id) do update set monday_ration = excluded.monday_ration, tuesday_ration = excluded.tuesday_ration,
  wednesday_ration = excluded.wednesday_ration, thursday_ration = excluded.thursday_ration,
  friday_ration = excluded.friday_ration;

-- ---------------------------------------------------------------- pay lists
-- every working day of the school year up to yesterday but the public holidays; a child
-- is away one day in eight; each list is made and posted as the kindergarten does it
create temporary table demo3_day on commit drop as
select d::date as day
from generate_series((select beg_date from demo_years where y = 2), current_date - 1, interval '1 day') d
where extract(isodow from d) < 6
  and not (extract(month from d) = 1 and extract(day from d) <= 8)
  and (extract(month from d), extract(day from d)) not in ((12, 31), (2, 23), (3, 8), (5, 1), (5, 9), (6, 12), (11, 4));

do $$
declare
  d date;
  n integer;
begin
  for d in select day from demo3_day order by day loop
    n := chgard_003.insert_pay_list(d, 1);
    update chgard_003.pay_list_sp s set attr = 1
     where s.doc_no = n and s.daily_ration <> 0
       and pg_temp.pick(s.account_id::bigint * 100043 + (d - date '2000-01-01'), 8) <> 0;
  end loop;
end
$$;
update chgard_003.pay_list set status = 4,
       note = case when extract(day from entry_date) = 1 then 'Сверено с табелем посещаемости' end
where status = 0;

-- the orders of portions of each day: the children on the roll by nursery and kindergarten
insert into public.chgard_orders (schema_name, corpus_id, order_date, junior_4, chgard_4, junior_5, chgard_5,
                                  tub_junior_5, tub_chgard_5, corpus_note, corpus_1c_code)
select 'chgard_003', 1, s.entry_date,
       count(*) filter (where s.paralel = 31 and s.daily_ration = 4),
       count(*) filter (where s.paralel = 32 and s.daily_ration = 4),
       count(*) filter (where s.paralel = 31 and s.daily_ration <> 0 and s.daily_ration <> 4),
       count(*) filter (where s.paralel = 32 and s.daily_ration <> 0 and s.daily_ration <> 4 and s.class <> 7),
       0,
       count(*) filter (where s.class = 7 and s.daily_ration <> 0),
       'С003-1', '1C-0031'
from chgard_003.pay_list_sp s
group by s.entry_date
order by s.entry_date;

-- ---------------------------------------------------------------- payments
-- parents pay about the month's cost on one of the first days of each month (for the first
-- month, its first day); one family in ten pays two thirds and runs into debt
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status)
select least(m.month_beg + pg_temp.pick(m.account_id::bigint * 43 + m.k, 6), current_date - 1),
       (array[1, 3])[1 + pg_temp.pick(m.account_id::bigint * 47, 2)],
       'DEMO3-' || m.account_id || '-' || to_char(m.month_beg, 'yyyymm'),
       m.account_id,
       greatest(100, round(m.spent * case when pg_temp.pick(m.account_id::bigint * 53, 10) = 0 then 0.66 else 1.05 end / 100) * 100),
       4
from (select s.account_id, date_trunc('month', s.entry_date)::date as month_beg,
             extract(month from s.entry_date)::integer as k, sum(s.parent) as spent
      from chgard_003.pay_list_sp s
      where s.attr = 1 and s.parent > 0
      group by 1, 2, 3) m
order by 1, 4;
