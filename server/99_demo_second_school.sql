-- Demo history of the second large school, school_004 (the lyceum of 90_demo.sql): about
-- 1,500 pupils, parallels 5-11 in the main building (004-1) and 1-4 in the primary building
-- (004-2), on the roll from the start of the current school year, and the pay lists of
-- that year up to yesterday with the gaps of a real year: the last working days not posted
-- yet, some days without a pay list at all, and in the primary building (locked by the
-- staff, 98_demo_staffdesk.sql) the days since the lock unposted.  The posted lists are in
-- the ledger, with one payment a pupil at the start of the year.  Part of the long demo
-- history: loaded for demo and bench clusters, left out with pgcluster --demo-small.
-- Deterministic for a given load date (pg_temp.pick and demo_years of 93, demo_day and the
-- pay-list lines' writer of 94).

set local session_replication_role = replica;   -- bulk history: the ledger is written set-based below

-- ---------------------------------------------------------------- classes
create temporary table demo4_class on commit drop as
select 4000 + p * 10 + li as class_id, case when p <= 4 then 2 else 1 end as corpus, p as paralel, p::text || l as name
from generate_series(1, 11) p, unnest(array['А', 'Б', 'В', 'Г']) with ordinality as t(l, li);
insert into school_004.ref_class (class_id, corpus, paralel, name) select class_id, corpus, paralel, name from demo4_class;
select setval(pg_get_serial_sequence('school_004.ref_class', 'class_id'), (select max(class_id) from demo4_class));
insert into school_004.sys_matrix (view, paralel, class) select 3, paralel, class_id from demo4_class;
insert into school_004.sys_matrix_entry (node_id, entry_date, qty)
select m.node_id, (select beg_date from demo_years where y = 2), 1 from school_004.sys_matrix m where m.view = 3;
insert into school_004.doc_class_in (class_id, entry_date, status)
select class_id, (select beg_date from demo_years where y = 2), 4 from demo4_class;

-- ---------------------------------------------------------------- pupils
-- 30 to 37 pupils a class, new accounts after the city's card file
create temporary table demo4_pupil on commit drop as
select (select max(account_id) from public.human) + row_number() over (order by c.class_id, n)::integer as account_id,
       c.class_id, c.paralel
from demo4_class c, generate_series(1, 30 + pg_temp.pick(c.class_id * 7, 8)) n;

insert into public.human (account_id, last_name, first_name, middle_name, birth_day, is_invalid, is_locked)
select d.account_id,
       n.last[1 + pg_temp.pick(d.account_id::bigint * 61, array_length(n.last, 1))] || case when f then 'а' else '' end,
       case when f then n.girl[1 + pg_temp.pick(d.account_id::bigint * 67, array_length(n.girl, 1))]
            else n.boy[1 + pg_temp.pick(d.account_id::bigint * 67, array_length(n.boy, 1))] end,
       n.father[1 + pg_temp.pick(d.account_id::bigint * 71, array_length(n.father, 1))] || case when f then 'на' else 'ич' end,
       make_date(extract(year from (select beg_date from demo_years where y = 2))::integer - 6 - d.paralel,
                 1 + pg_temp.pick(d.account_id::bigint * 73, 12), 1 + pg_temp.pick(d.account_id::bigint * 79, 28)),
       case when pg_temp.pick(d.account_id::bigint * 83, 60) = 0 then 1 end,
       0
from demo4_pupil d
cross join lateral (select pg_temp.pick(d.account_id::bigint * 59, 2) = 1 as f) g,
     (select array['Голованов', 'Дроздов', 'Ершов', 'Журавлёв', 'Зуев', 'Карасёв', 'Лапин', 'Мишин', 'Носов', 'Панов',
                   'Рыбаков', 'Савин', 'Третьяков', 'Уваров', 'Шилов', 'Щукин', 'Юрасов', 'Яшин', 'Гордеев', 'Вишняков'] as last,
             array['Артём', 'Лев', 'Марк', 'Савва', 'Мирон', 'Елисей', 'Захар', 'Демид', 'Тихон', 'Прохор'] as boy,
             array['Мирослава', 'Есения', 'Агата', 'Стефания', 'Аглая', 'Лея', 'Пелагея', 'Серафима', 'Майя', 'Дарина'] as girl,
             array['Алексеев', 'Борисов', 'Вадимов', 'Глебов', 'Денисов', 'Егоров', 'Захаров', 'Ильин'] as father) n;
select setval('public.seq_human', (select max(account_id) from public.human));

insert into school_004.human_available (account_id, attr) select account_id, 0 from demo4_pupil;
insert into school_004.sys_matrix (view, account_id, paralel, class) select 1, account_id, paralel, class_id from demo4_pupil;
insert into school_004.sys_matrix_entry (node_id, entry_date, qty)
select m.node_id, (select beg_date from demo_years where y = 2), 1 from school_004.sys_matrix m where m.view = 1;
select school_004.refresh_presence(null);

-- weekday rations: the free hot breakfast in the primary building, breakfast and/or lunch
-- paid by the parents in the main one, special-needs and privileged meals for some
insert into school_004.human_food_type (account_id, monday_ration, tuesday_ration, wednesday_ration,
                                        thursday_ration, friday_ration)
select d.account_id, r, r, r, r, r
from demo4_pupil d join public.human h using (account_id)
cross join lateral (select case
    when h.is_invalid = 1 then 8
    when pg_temp.pick(d.account_id::bigint * 89, 100) < 5 then null
    when pg_temp.pick(d.account_id::bigint * 89, 100) < 12 then 7
    when pg_temp.pick(d.account_id::bigint * 89, 100) < 15 then 11
    when d.paralel <= 4 then 9
    else (array[1, 2, 3, 3])[1 + pg_temp.pick(d.account_id::bigint * 97, 4)] end as r) x
where r is not null;

-- ---------------------------------------------------------------- pay lists
-- the working days of the current school year up to yesterday; one day in twenty of a
-- building has no pay list; the last three days of the main building are not posted, nor
-- the days of the primary building since its lock ten days ago
create temporary table demo4_list on commit drop as
select d.day, c.corpus,
       case when d.day >= current_date - case c.corpus when 1 then 4 else 10 end then 0 else 4 end as status
from demo_day d, (values (1), (2)) c(corpus)
where d.day >= (select beg_date from demo_years where y = 2) and d.day < current_date
  and pg_temp.pick((d.day - date '2000-01-01') * 10 + c.corpus, 20) <> 0;
insert into school_004.pay_list (entry_date, corpus, status, note)
select day, corpus, status, case when status = 0 then 'Ожидает сверки с табелем' end from demo4_list order by day, corpus;

select pg_temp.demo_write_pay_list_lines('school_004', 0, 100019, 94);

-- the posted pay lists in the ledger, and each family's payment for the year on its first day
insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, edu_org)
select 1, s.doc_no, s.entry_date, s.account_id, -s.parent, 'school_004'
from school_004.pay_list_sp s join school_004.pay_list p using (doc_no)
where s.attr = 1 and p.status = 4;
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status)
select (select beg_date from demo_years where y = 2), 3, 'DEMO4-' || y.account_id, y.account_id,
       greatest(500, ceil(y.year_cost / 500) * 500), 4
from (select s.account_id, sum(s.parent) * 1.6 as year_cost
        from school_004.pay_list_sp s where s.parent > 0 group by s.account_id) y
order by y.account_id;
insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount)
select 7, t.seq_no, t.entry_date, t.account_id, t.ammount from dorv.terminal_extract t where t.transaction_id like 'DEMO4-%';

reset session_replication_role;
select public.do_calc_current_debt();
select public.do_calc_all_accounts();   -- "Все счета" lists the lyceum's pupils too
analyze;
