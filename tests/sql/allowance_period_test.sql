-- Run as a school login: the 700-rouble allowance held on a date and whether it ends in
-- the date's month, over periods made through the server functions the windows call.
-- Pupil 100000001 of school_001, dates in 2030; rolled back at the end.
begin;

-- 01.05-31.05, then 10.03-31.03 moved to end on 30.04: two adjacent periods, one allowance
do $$
begin
  perform dorv.set_priv_period(100000001, '01.05.2030', '01.05.2030', 1, '01.05.2030');
  perform dorv.set_priv_period(100000001, '10.03.2030', '10.03.2030', 1, '10.03.2030');
  perform dorv.set_priv_end_date(4, 2030, 100000001, '10.03.2030', '10.03.2030');
end $$;

do $$
declare
  c record;
begin
  if (select count(*) from public.human_privilege_period where account_id = 100000001 and date_beg >= '2030-01-01') <> 2 then
    raise exception 'expected two periods';
  end if;
  for c in select * from (values
      (date '2030-03-09', 0, 0, 'before the first period'),
      (date '2030-03-10', 1, 0, 'first day; the allowance goes on past March'),
      (date '2030-04-15', 1, 0, 'the period ends in April but the next one begins the day after'),
      (date '2030-04-30', 1, 0, 'last day of the first period'),
      (date '2030-05-01', 1, 1, 'the second period ends in May'),
      (date '2030-05-31', 1, 1, 'last day of the allowance'),
      (date '2030-06-01', 0, 0, 'after the allowance')
    ) v(on_date, held, ends, what)
  loop
    if public.check_privilege(100000001, c.on_date) <> c.held
       or public.check_end_privelege_period(100000001, c.on_date) <> c.ends then
      raise exception '%: check_privilege %, check_end_privelege_period %', c.what,
        public.check_privilege(100000001, c.on_date), public.check_end_privelege_period(100000001, c.on_date);
    end if;
  end loop;
  -- the pay list sends the date as text
  if public.check_privilege(100000001, '15.04.2030') <> 1 or public.check_end_privelege_period(100000001, '15.05.2030') <> 1 then
    raise exception 'text date overloads';
  end if;
end $$;

-- Action 2 is sent after every ration choice of the day and when the withdrawal journal
-- opens: it leaves the periods as they are.  The operator ends the allowance in the
-- journal: the later period deleted, the first one ends with April.
do $$
declare
  before text;
  after  text;
begin
  select string_agg(date_beg || '..' || date_end, ', ' order by date_beg) into before
    from public.human_privilege_period where account_id = 100000001;
  perform dorv.set_priv_period(100000001, '20.04.2030', '20.04.2030', 2, '20.04.2030');
  perform dorv.set_priv_period(100000001, '15.05.2030', '15.05.2030', 2, '15.05.2030');
  select string_agg(date_beg || '..' || date_end, ', ' order by date_beg) into after
    from public.human_privilege_period where account_id = 100000001;
  if before is distinct from after or public.check_privilege(100000001, date '2030-05-20') <> 1 then
    raise exception 'action 2 changed the allowance: % became %', before, after;
  end if;

  perform dorv.del_priv_period_human(100000001, '01.05.2030');
  if public.check_privilege(100000001, date '2030-04-21') <> 1 or public.check_privilege(100000001, date '2030-05-10') <> 0
     or public.check_end_privelege_period(100000001, date '2030-04-10') <> 1 then
    raise exception 'withdrawal in the journal: periods are %',
      (select string_agg(date_beg || '..' || date_end, ', ') from public.human_privilege_period where account_id = 100000001);
  end if;
end $$;

rollback;
