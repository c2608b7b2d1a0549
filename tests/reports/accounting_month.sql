-- March 2021 of school_001, small and fixed, for the meal accounting's reports: posted pay
-- lists of both buildings on 1-3 March and an unposted one on 4 March that no report counts.
-- Each line's parts are given here (a pay list keeps the parts it was posted at). In the
-- school building: a pupil whose price changed within the month, free and special-needs
-- meals (one of them not eaten on one day), mobilised and large families, a staff meal, a
-- pupil with a disability. In the kindergarten: every kind of group, parents' payment, free
-- and special-needs meals, a staff meal. Marked with the note 'accounting-month'; removed
-- by accounting_month_drop.sql. Loaded without the posting triggers: no money moves.
begin;
set local session_replication_role = replica;

insert into school_001.pay_list (entry_date, corpus, status, note) values
  ('2021-03-01', 1, 4, 'accounting-month'), ('2021-03-02', 1, 4, 'accounting-month'),
  ('2021-03-03', 1, 4, 'accounting-month'), ('2021-03-04', 1, 0, 'accounting-month'),
  ('2021-03-01', 2, 4, 'accounting-month'), ('2021-03-02', 2, 4, 'accounting-month'),
  ('2021-03-03', 2, 4, 'accounting-month');

-- (class, n-th pupil of the class by account, days eaten, a day not eaten or 0, ration, parts)
create temporary table accounting_month_line on commit drop as
select * from (values
  ('1А',  1, array[1, 2, 3], 0, 9,  0,   12, 0,  0,   0,   0,   102, 0,   0),
  ('1А',  2, array[1, 2],    3, 7,  0,   0,  55, 60,  0,   0,   0,   0,   0),
  ('1А',  3, array[1, 2, 3], 0, 7,  0,   0,  55, 60,  0,   0,   0,   0,   0),
  ('1Б',  1, array[1, 2, 3], 0, 8,  0,   0,  0,  0,   112, 0,   0,   0,   0),
  ('1Б',  2, array[1],       0, 10, 0,   0,  0,  0,   0,   0,   0,   112, 0),
  ('5А',  1, array[1],       0, 1,  112, 0,  0,  0,   0,   0,   0,   0,   0),
  ('5А',  1, array[2, 3],    0, 3,  272, 0,  0,  0,   0,   0,   0,   0,   0),
  ('5А',  2, array[1, 2, 3], 0, 10, 0,   0,  0,  0,   0,   0,   0,   112, 0),
  ('5А',  3, array[1],       0, 11, 0,   0,  0,  0,   0,   0,   0,   0,   112),
  ('5А',  4, array[1, 3],    2, 8,  0,   0,  0,  0,   160, 0,   0,   0,   0),
  ('11Г', 1, array[1, 2, 3], 0, 6,  0,   0,  0,  0,   0,   190, 0,   0,   0),
  ('11Г', 2, array[1, 2, 3], 0, 3,  1234.5, 0, 0, 0,  0,   0,   0,   0,   0),
  ('Ясельная группа «Зайчата»',                      1, array[1, 2, 3], 0, 5, 375, 0, 0, 0,   0,   0,   0, 0, 0),
  ('Ясельная группа «Зайчата»',                      2, array[1, 2],    3, 5, 0,   0, 0, 375, 0,   0,   0, 0, 0),
  ('Младшая группа «Солнышко»',                      1, array[1, 2, 3], 0, 5, 0,   0, 0, 0,   375, 0,   0, 0, 0),
  ('Младшая группа «Солнышко»',                      2, array[1, 2, 3], 0, 6, 0,   0, 0, 0,   0,   190, 0, 0, 0),
  ('Группа с туб. интоксикацией «Ромашка»',          1, array[1, 2, 3], 0, 5, 375, 0, 0, 0,   0,   0,   0, 0, 0),
  ('Группа для детей с сахарным диабетом «Василёк»', 1, array[1, 2, 3], 0, 5, 375, 0, 0, 0,   0,   0,   0, 0, 0),
  ('Группа для детей с сахарным диабетом «Василёк»', 2, array[2, 3],    0, 5, 0,   0, 0, 375, 0,   0,   0, 0, 0)
) v(class_name, nth, days, missed, ration, parent, dorv, privilege, subsidy, ovz, staff, junior, mob, fam);

create temporary table accounting_month_pupil on commit drop as
select c.name as class_name, c.class_id, c.corpus, c.paralel, s.account_id,
       row_number() over (partition by c.class_id order by s.account_id) as nth
from school_001.ref_class c
join school_001.sys_matrix s on s.view = 1 and s.class = c.class_id;

-- the eaten days, then the day entitled but not eaten (the quarantine reports' days)
insert into school_001.pay_list_sp (doc_no, entry_date, account_id, daily_ration, attr, paralel, class,
                                    parent, dorv, privilege, subsidy, ovz, staff, junior, mob, fam)
select p.doc_no, p.entry_date, u.account_id, l.ration, e.attr, u.paralel, u.class_id,
       l.parent, l.dorv, l.privilege, l.subsidy, l.ovz, l.staff, l.junior, l.mob, l.fam
from accounting_month_line l
join accounting_month_pupil u on u.class_name = l.class_name and u.nth = l.nth
cross join lateral (select d, 1 as attr from unnest(l.days) d
                    union all select l.missed, 0 where l.missed > 0) e
join school_001.pay_list p on p.corpus = u.corpus and p.entry_date = make_date(2021, 3, e.d)
                          and p.note = 'accounting-month';

-- a line of the unposted list: in no report of the month
insert into school_001.pay_list_sp (doc_no, entry_date, account_id, daily_ration, attr, paralel, class, parent)
select p.doc_no, p.entry_date, u.account_id, 3, 1, u.paralel, u.class_id, 999
from school_001.pay_list p
join accounting_month_pupil u on u.class_name = '5А' and u.nth = 1
where p.note = 'accounting-month' and p.entry_date = '2021-03-04';
commit;
