-- The price parts stored on the pay-list lines: an unposted pay list takes the prices in
-- force on its date whenever it is shown (insert_pay_list) and when it is posted; a posted
-- one keeps what it posted, whatever the price list says later; the ledger moves by the
-- stored parents' part.  The catering staff change the price list between the steps.
-- Run as the cluster owner over building 9 of paylist_fixture.sql, Monday 11.03.2030;
-- rolled back at the end.
\ir logins.sql
begin;
\ir paylist_fixture.sql

create temporary table step (n integer, doc_no integer);
grant all on step to public;

-- the parents' part stored on 990000001's line, and the live ledger of the pay list for him
create function pg_temp.check_line(what text, parent numeric, posted numeric) returns void language plpgsql as $$
declare
  d integer := (select doc_no from step);
  got numeric := (select s.parent from school_001.pay_list_sp s where s.doc_no = d and s.account_id = 990000001);
  entry numeric := (select coalesce(sum(e.ammount), 0) from dorv.sys_entry e
                    where e.doc_class = 1 and e.edu_org = 'school_001' and e.doc_no = d and e.account_id = 990000001);
begin
  if got is distinct from parent or entry <> -posted then
    raise exception '%: stored parents'' part % (expected %), ledger % (expected %)', what, got, parent, entry, -posted;
  end if;
end $$;

-- from p_date on, meal type 9901 costs the parents p_parent (the other parts as before)
create function pg_temp.new_price(p_date date, p_parent numeric) returns void language sql as $$
  insert into public.mealref_price (actual_date, food_type, paralel_min, paralel_max, parent, dorv, privilege, subsidy, ovz, staff, junior)
  values (p_date, 9901, 1, 32, p_parent, 10, 20, 30, 40, 0, 50)
$$;
grant execute on function pg_temp.new_price(date, numeric) to dorv;

:as_school
insert into step select 1, insert_pay_list('11.03.2030', 9);
update pay_list_sp set attr = 1 where account_id = 990000001 and doc_no = (select doc_no from step);

:as_staff
select pg_temp.new_price('2030-03-01', 150);
:as_owner
select pg_temp.check_line('a new price, the list not shown since', 100, 0);

-- shown again: the prices in force on its date
:as_school
select insert_pay_list('11.03.2030', 9);
:as_owner
select pg_temp.check_line('shown again', 150, 0);

-- a price changed after the last showing: posting takes the price in force
:as_staff
select pg_temp.new_price('2030-03-05', 170);
:as_school
update pay_list set status = 4 where corpus = 9 and entry_date = '11.03.2030';
:as_owner
select pg_temp.check_line('posted', 170, 170);

-- the posted list keeps its prices, shown or not
:as_staff
select pg_temp.new_price('2030-03-08', 200);
:as_school
select insert_pay_list('11.03.2030', 9);
:as_owner
select pg_temp.check_line('posted, then a new price', 170, 170);

-- rolled back it is an unposted list again: reposted at the price in force
:as_school
update pay_list set status = 0 where corpus = 9 and entry_date = '11.03.2030';
:as_owner
select pg_temp.check_line('rolled back', 170, 0);
:as_school
update pay_list set status = 4 where corpus = 9 and entry_date = '11.03.2030';
:as_owner
select pg_temp.check_line('posted again', 200, 200);

-- every line of the posted list carries the parts of the prices in force on its date
do $$
declare
  wrong json := (
    select json_agg(s) from school_001.pay_list_sp s
    cross join lateral public.get_price(s.daily_ration, s.entry_date, s.paralel) g
    where s.doc_no = (select doc_no from step)
      and (s.parent, s.dorv, s.privilege, s.subsidy, s.ovz, s.staff, s.junior, s.mob, s.fam)
          is distinct from (g.x_parent, g.x_dorv, g.x_privilege, g.x_subsidy, g.x_ovz, g.x_staff, g.x_found_junior,
                            g.x_found_mob, g.x_found_fam));
begin
  if wrong is not null then
    raise exception 'lines with other prices than those in force: %', wrong;
  end if;
end $$;

\ir books_reconcile.sql
rollback;
