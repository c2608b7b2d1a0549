-- Run as school_001 and as school_002: in the shared tables a school reads and changes
-- only the rows of its own pupils and orders, and the shared price list is only read.
-- The pupils of the other school are the demo's (school_001: 100000001..8, school_002:
-- 100000009..10).  Rolled back at the end.
begin;
\ir expect_refused.sql

create temporary table t_ctx as
  select current_user::text as me,
         case current_user when 'school_001' then 'school_002' else 'school_001' end as other,
         case current_user when 'school_001' then 100000009 else 100000004 end as other_pupil,
         (select min(a.account_id) from human_available a where a.attr = 0) as own_pupil;

-- refused outright: writes the school holds no privilege for
do $$
declare
  c t_ctx;
begin
  select * into c from t_ctx;
  perform pg_temp.expect_refused(null, array[
    'update public.mealref_price set parent = 0',
    'delete from public.mealref_price',
    'insert into public.mealref_price (actual_date, food_type, paralel_min, paralel_max) values (''2030-01-01'', 1, 1, 11)',
    'update public.ref_daily_ration set disabled = 1',
    'insert into public.ref_daily_ration (daily_ration_id, name) values (9901, ''x'')',
    'delete from public.ref_daily_ration_sp',
    format('insert into public.chgard_orders (schema_name, corpus_id, junior_4) values (%L, 1, 99)', c.other),
    format('insert into public.chgard_orders (schema_name, corpus_id, junior_4) values (%L, 1, 99)', c.me),
    format('update public.human set last_name = ''X'' where account_id = %s', c.own_pupil),
    format('select public.save_chgard_order(%L, 1, 1, 1, 1, 1, 1, 1, 1, 1)', c.other),
    'select public.do_calc_all_accounts()',
    'select public.do_calc_current_debt()'
  ]);
end $$;

-- rows of other schools' pupils: neither seen (or not readable at all) nor changed
do $$
declare
  c t_ctx;
  t record;
  n bigint;
begin
  select * into c from t_ctx;
  for t in select * from (values
      (format('update public.human set is_invalid = 1 where account_id = %s', c.other_pupil), 'the disability flag of another school''s pupil'),
      (format('update public.chgard_orders set corpus_note = ''x'' where schema_name = %L', c.other), 'another school''s kindergarten orders')
    ) v(stmt, what)
  loop
    execute t.stmt;
    get diagnostics n = row_count;
    if n <> 0 then
      raise exception '% changed % rows of %', c.me, n, t.what;
    end if;
  end loop;
  for t in select * from (values
      ('select 1 from public.human h where not exists (select 1 from human_available a where a.account_id = h.account_id)', 'persons outside the card file'),
      (format('select 1 from public.calc_current_debt d where d.edu_org is distinct from %L', c.me), 'balances of other schools'),
      (format('select 1 from public.calc_all_accounts d where d.schema_name is distinct from %L', c.me), 'accounts of other schools'),
      ('select 1 from public.human_privilege_period p where not exists (select 1 from human_available a where a.account_id = p.account_id)', 'allowance periods of other pupils'),
      (format('select 1 from public.chgard_orders o where o.schema_name <> %L', c.me), 'orders of other schools'),
      (format('select 1 where public.get_people_fullname_by_id(%s) is not null', c.other_pupil), 'the name of another school''s pupil')
    ) v(q, what)
  loop
    begin
      execute 'select count(*) from (' || t.q || ') x' into n;
    exception when insufficient_privilege then
      n := 0;                      -- not readable at all
    end;
    if n <> 0 then
      raise exception '% sees % rows of %', c.me, n, t.what;
    end if;
  end loop;
end $$;

-- the school's own work goes on
do $$
declare
  c t_ctx;
  n bigint;
begin
  select * into c from t_ctx;
  update public.human set is_invalid = 1 where account_id = c.own_pupil;
  get diagnostics n = row_count;
  if n <> 1 or (select is_invalid from public.human where account_id = c.own_pupil) <> 1 then
    raise exception 'the disability flag of the school''s own pupil was not set';
  end if;
  if (select count(*) from public.human h join human_available a on a.account_id = h.account_id)
     <> (select count(*) from human_available) then
    raise exception 'the card file does not show every own pupil';
  end if;
  perform public.save_chgard_order(c.me, 1, 2, 3, 4, 5, 6, 7, 8, 1);
  update public.chgard_orders set corpus_note = 'note', corpus_1c_code = '1c' where schema_name = c.me and corpus_id = 1;
  get diagnostics n = row_count;
  if n <> 1 then
    raise exception 'the school could not label its own order (% rows)', n;
  end if;
  perform dorv.set_priv_period(c.own_pupil, '2031-03-02', '2031-03-02', 1, '2031-03-02');
  if not exists (select 1 from public.human_privilege_period where account_id = c.own_pupil and date_beg = '2031-03-02') then
    raise exception 'the school does not see the allowance period of its own pupil';
  end if;
  if not exists (select 1 from public.mealref_price) or not exists (select 1 from public.ref_daily_ration_sp) then
    raise exception 'the price list is not readable';
  end if;
  if c.me = 'school_001' and not exists (select 1 from public.calc_current_debt where edu_org = c.me) then
    raise exception 'the school does not see the balances of its pupils';
  end if;
end $$;

rollback;
