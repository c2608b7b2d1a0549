-- The school's day: the daily pay list of a building (insert_pay_list), the rations of its
-- lines, posting and rollback as the client's plain status update (triggers move the
-- ledger and so the balances, atomically and only once), the refusals on refused dates
-- and locked buildings, kindergarten orders and the stored reports over the pay lists.
select loader.add_school_template_part(63, 'paylist', $ddl$
-- rations set for a span of days (a week) for one pupil; they win over the weekday rations
create table @schema@.human_ration_plan (
  account_id   integer not null references public.human,
  date_beg     date    not null,
  date_end     date    not null,
  daily_ration integer not null references public.ref_daily_ration,
  primary key (account_id, date_beg),
  check (date_end >= date_beg),
  -- at most one plan covers a pupil's day: the pay list finds it with one join
  exclude using gist (account_id with =, daterange(date_beg, date_end, '[]') with &&)
);

-- The ration a pupil gets on a date: the plan covering the date, else the weekday
-- ration, else none (0).
create function @schema@.planned_ration(p_account_id integer, p_on_date date) returns integer
  language sql stable as
$fn$
  select coalesce(
    (select p.daily_ration from @schema@.human_ration_plan p
      where p.account_id = p_account_id and p_on_date between p.date_beg and p.date_end
      order by p.date_beg desc limit 1),
    (select case extract(isodow from p_on_date)::integer
              when 1 then f.monday_ration when 2 then f.tuesday_ration when 3 then f.wednesday_ration
              when 4 then f.thursday_ration when 5 then f.friday_ration when 6 then f.saturday_ration
              else f.sunday_ration end
       from @schema@.human_food_type f where f.account_id = p_account_id),
    0)
$fn$;

-- The pupils on the roll of a building on a date with their parallel and class (a pupil
-- on two nodes of the building that day: the later node).
create function @schema@.building_roll(p_corpus_id integer, p_on_date date)
  returns table (account_id integer, paralel integer, class integer)
  language sql stable as
$fn$
  select distinct on (m.account_id) m.account_id, m.paralel, m.class
  from @schema@.sys_matrix_presence pr
  join @schema@.sys_matrix m on m.node_id = pr.node_id and m.view = 1
  join @schema@.ref_class c on c.class_id = m.class and c.corpus = p_corpus_id
  where pr.days @> p_on_date
  order by m.account_id, m.node_id desc
$fn$;

-- The roll of the building on the date with each pupil's planned ration (the plan
-- covering the date, else the weekday ration, else none): planned_ration as one join.
create function @schema@.building_roll_rations(p_corpus_id integer, p_on_date date)
  returns table (account_id integer, paralel integer, class integer, ration integer)
  language sql stable as
$fn$
  select r.account_id, r.paralel, r.class,
         coalesce(pl.daily_ration,
                  case extract(isodow from p_on_date)::integer
                    when 1 then f.monday_ration when 2 then f.tuesday_ration when 3 then f.wednesday_ration
                    when 4 then f.thursday_ration when 5 then f.friday_ration when 6 then f.saturday_ration
                    else f.sunday_ration end,
                  0)
  from @schema@.building_roll(p_corpus_id, p_on_date) r
  left join @schema@.human_ration_plan pl
         on pl.account_id = r.account_id and p_on_date between pl.date_beg and pl.date_end
  left join @schema@.human_food_type f on f.account_id = r.account_id
$fn$;

-- The price parts stored on the lines of a pay list set to the prices in force on its
-- date (public.get_price of each line's ration and parallel); only lines whose parts
-- differ are written.  Called for unposted pay lists whenever they are shown or posted:
-- the grid, the posting and the prints read these stored parts, so they agree, and a
-- posted pay list keeps the parts it was posted with.
create function @schema@.refresh_pay_list_prices(p_doc_no integer) returns void
  language sql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
  with k as (
    select distinct s.daily_ration, s.entry_date, s.paralel
    from @schema@.pay_list_sp s where s.doc_no = p_doc_no
  ), g as materialized (              -- priced once per ration, date and parallel
    select k.daily_ration, k.entry_date, k.paralel,
           coalesce(p.x_parent, 0) as parent, coalesce(p.x_dorv, 0) as dorv,
           coalesce(p.x_privilege, 0) as privilege, coalesce(p.x_subsidy, 0) as subsidy,
           coalesce(p.x_ovz, 0) as ovz, coalesce(p.x_staff, 0) as staff,
           coalesce(p.x_found_junior, 0) as junior, coalesce(p.x_found_mob, 0) as mob,
           coalesce(p.x_found_fam, 0) as fam
    from k left join lateral public.get_price(k.daily_ration, k.entry_date, k.paralel) p on true
  )
  update @schema@.pay_list_sp s
     set parent = g.parent, dorv = g.dorv, privilege = g.privilege, subsidy = g.subsidy, ovz = g.ovz,
         staff = g.staff, junior = g.junior, mob = g.mob, fam = g.fam
    from g
   where s.doc_no = p_doc_no and s.daily_ration = g.daily_ration and s.entry_date = g.entry_date
     and coalesce(s.paralel, -1) = coalesce(g.paralel, -1)   -- (hashable, unlike "is not distinct from")
     and (s.parent, s.dorv, s.privilege, s.subsidy, s.ovz, s.staff, s.junior, s.mob, s.fam)
         is distinct from (g.parent, g.dorv, g.privilege, g.subsidy, g.ovz, g.staff, g.junior, g.mob, g.fam)
$fn$;

-- Creates the building's pay list for the date from the roll, or brings an unposted one
-- up to date: lines of pupils who left go, pupils who came get a line with their planned
-- ration, moved pupils get their new class, every line gets the prices in force on the
-- date; marks and rations already set stay.  A posted pay list is left as it is.  Returns
-- the document number.
create function @schema@.insert_pay_list(p_on_date date, p_corpus_id integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  d  integer;
  st smallint;
begin
  if p_on_date is null then
    raise exception 'Не указана дата ведомости';
  end if;
  if not exists (select 1 from @schema@.ref_corpus where corpus_id = p_corpus_id) then
    raise exception 'Корпус % не найден', p_corpus_id;
  end if;
  insert into @schema@.pay_list (entry_date, corpus, status) values (p_on_date, p_corpus_id, 0)
  on conflict (corpus, entry_date) do nothing;
  select p.doc_no, p.status into d, st from @schema@.pay_list p
   where p.corpus = p_corpus_id and p.entry_date = p_on_date for update;
  if st = 4 then
    return d;
  end if;
  perform @schema@.refresh_pay_list_prices(d);

  -- one statement over one reading of the roll: the parts see the lines as they were
  with roll as materialized (
    select * from @schema@.building_roll_rations(p_corpus_id, p_on_date)
  ), gone as (
    delete from @schema@.pay_list_sp s
     where s.doc_no = d and not exists (select 1 from roll r where r.account_id = s.account_id)
  ), moved as (
    update @schema@.pay_list_sp s set paralel = r.paralel, class = r.class
      from roll r
     where s.doc_no = d and s.account_id = r.account_id
       and (s.paralel is distinct from r.paralel or s.class is distinct from r.class)
  ), fresh as (
    select r.* from roll r
    where not exists (select 1 from @schema@.pay_list_sp s where s.doc_no = d and s.account_id = r.account_id)
  ), prices as (
    select k.ration, k.paralel, g.*
    from (select distinct f.ration, f.paralel from fresh f) k
    cross join lateral public.get_price(k.ration, p_on_date, k.paralel) g
  )
  insert into @schema@.pay_list_sp (doc_no, entry_date, account_id, daily_ration, attr, paralel, class,
                                    parent, dorv, privilege, subsidy, ovz, staff, junior, mob, fam)
  select d, p_on_date, f.account_id, f.ration, 0, f.paralel, f.class,
         g.x_parent, g.x_dorv, g.x_privilege, g.x_subsidy, g.x_ovz, g.x_staff, g.x_found_junior,
         g.x_found_mob, g.x_found_fam
  from fresh f join prices g on g.ration = f.ration and g.paralel = f.paralel;
  return d;
end
$fn$;

-- ---------------------------------------------------------------- rations of lines
create function @schema@.plan_week_ration(p_account_id integer, p_on_date date, p_daily_ration integer)
  returns void language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  mon date := p_on_date - (extract(isodow from p_on_date)::integer - 1);
  sun date := p_on_date - (extract(isodow from p_on_date)::integer - 1) + 6;
begin
  delete from @schema@.human_ration_plan
   where account_id = p_account_id and date_beg >= mon and date_end <= sun;
  update @schema@.human_ration_plan set date_end = mon - 1
   where account_id = p_account_id and date_beg < mon and date_end >= mon;
  insert into @schema@.human_ration_plan (account_id, date_beg, date_end, daily_ration)
  values (p_account_id, mon, sun, p_daily_ration)
  on conflict (account_id, date_beg) do update set date_end = excluded.date_end, daily_ration = excluded.daily_ration;
  update @schema@.pay_list_sp s set daily_ration = p_daily_ration
    from @schema@.pay_list p
   where p.doc_no = s.doc_no and p.status = 0
     and s.account_id = p_account_id and s.entry_date between mon and sun and s.daily_ration <> p_daily_ration;
end
$fn$;

-- one pupil's ration on a date, derived again from the plan and the weekday rations
create function @schema@.update_ration(p_account_id integer, p_on_date date) returns void
  language sql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
  update @schema@.pay_list_sp s set daily_ration = @schema@.planned_ration(s.account_id, s.entry_date)
   where s.account_id = p_account_id and s.entry_date = p_on_date
     and s.daily_ration <> @schema@.planned_ration(s.account_id, s.entry_date)
$fn$;

-- the same for every pupil of a class
create function @schema@.update_ration_for_class(p_on_date timestamp, p_paralel integer, p_class integer)
  returns void language sql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
  update @schema@.pay_list_sp s set daily_ration = @schema@.planned_ration(s.account_id, s.entry_date)
   where s.entry_date = p_on_date::date and s.paralel = p_paralel and s.class = p_class
     and s.daily_ration <> @schema@.planned_ration(s.account_id, s.entry_date)
$fn$;

-- ---------------------------------------------------------------- guards of the lines
-- Lines of a posted pay list do not change.  The pay list's row is share-locked, so a
-- posting running at the same moment waits for the change (or the change for it).
create function @schema@.pay_list_sp_guard_row() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  st smallint;
begin
  select p.status into st from @schema@.pay_list p where p.doc_no = new.doc_no for share;
  if st = 4 then
    raise exception 'Вы пытаетесь изменить спецификацию в проведенной ведомости. Отмените проводку и попробуйте снова';
  end if;
  if new.daily_ration = 0 and new.attr = 1 then
    if old.daily_ration <> 0 and old.attr = 1 then
      new.attr := 0;                      -- the ration was taken away: no meal without a ration
    else
      raise exception 'Не выбран рацион питания. Для установки отметке о получении питания необходимо выбрать рацион питания учащегося';
    end if;
  end if;
  if new.daily_ration <> old.daily_ration or new.paralel <> old.paralel or new.entry_date <> old.entry_date then
    select g.x_parent, g.x_dorv, g.x_privilege, g.x_subsidy, g.x_ovz, g.x_staff, g.x_found_junior, g.x_found_mob, g.x_found_fam
      into new.parent, new.dorv, new.privilege, new.subsidy, new.ovz, new.staff, new.junior, new.mob, new.fam
      from public.get_price(new.daily_ration, new.entry_date, new.paralel) g;
    new.parent := coalesce(new.parent, 0); new.dorv := coalesce(new.dorv, 0);
    new.privilege := coalesce(new.privilege, 0); new.subsidy := coalesce(new.subsidy, 0);
    new.ovz := coalesce(new.ovz, 0); new.staff := coalesce(new.staff, 0); new.junior := coalesce(new.junior, 0);
    new.mob := coalesce(new.mob, 0); new.fam := coalesce(new.fam, 0);
  end if;
  return new;
end
$fn$;
create trigger pay_list_sp_guard_row before update on @schema@.pay_list_sp
  for each row execute function @schema@.pay_list_sp_guard_row();

-- (the cluster owner loading data is not refused: demo and migration loads write
-- posted history directly)
create function @schema@.pay_list_sp_guard_added() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if (select r.rolsuper from pg_roles r where r.rolname = session_user) then
    return null;
  end if;
  if exists (select 1 from @schema@.pay_list p
             where p.doc_no in (select distinct a.doc_no from changed a) and p.status = 4) then
    raise exception 'Вы пытаетесь изменить спецификацию в проведенной ведомости. Отмените проводку и попробуйте снова';
  end if;
  return null;
end
$fn$;
create trigger pay_list_sp_guard_ins after insert on @schema@.pay_list_sp
  referencing new table as changed for each statement execute function @schema@.pay_list_sp_guard_added();
create trigger pay_list_sp_guard_del after delete on @schema@.pay_list_sp
  referencing old table as changed for each statement execute function @schema@.pay_list_sp_guard_added();

-- ---------------------------------------------------------------- posting and rollback
-- Posting (0 -> 4) and rollback (4 -> 0) are refused inside a closed accounting period,
-- on a refused date and in a locked building.
create function @schema@.pay_list_status_guard() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  who text;
begin
  perform dorv.refuse_closed_period(array[new.entry_date]);
  if exists (select 1 from dorv.refused_paylist_date r where r.entry_date = new.entry_date) then
    raise exception 'Уважаемый пользователь, для выбранной даты установлен запрет на проведение и откат ведомостей, обратитесь в администрацию комбината для выяснения причины блокировки. ';
  end if;
  select c.who_blocked into who from @schema@.ref_corpus c
   where c.corpus_id = new.corpus and c.is_pay_list_blocked = 1;
  if found then
    raise exception 'Уважаемый пользователь, для выбранного вами корпуса установлен запрет на проведение и откат ведомостей, обратитесь в администрацию комбината для выяснения причины блокировки. %Администратор %',
      E'\r', coalesce(who, '');
  end if;
  if new.status = 4 then
    -- posted with the prices in force on its date, kept from then on
    perform @schema@.refresh_pay_list_prices(new.doc_no);
  end if;
  return new;
end
$fn$;
create trigger pay_list_status_guard before update of status on @schema@.pay_list
  for each row when (old.status is distinct from new.status) execute function @schema@.pay_list_status_guard();

-- Posting writes the parents' part of every meal eaten into the ledger (one entry per
-- pupil and pay list, a free meal as an entry of 0, so the balance row knows the pupil's
-- last meal whoever paid for it); rollback writes the reversals of those entries.  The
-- status change holds the document's row, so a second posting waits and then finds it
-- posted.  The balances follow the ledger.
create function @schema@.pay_list_post() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if new.status = 4 then
    if exists (select 1 from dorv.sys_entry e
               where e.doc_class = 1 and e.edu_org = '@schema@' and e.doc_no = new.doc_no) then
      raise exception 'Ведомость № % уже проведена', new.doc_no;
    end if;
    insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, edu_org)
    select 1, new.doc_no, new.entry_date, s.account_id, -s.parent, '@schema@'
    from @schema@.pay_list_sp s
    where s.doc_no = new.doc_no and s.attr = 1
    order by s.account_id;
    perform @schema@.refresh_balance_roll(new.doc_no);
  elsif old.status = 4 then
    perform dorv.reverse_documents(1, array[old.doc_no], '@schema@');
  end if;
  return null;
end
$fn$;
create trigger pay_list_post after update of status on @schema@.pay_list
  for each row when (old.status is distinct from new.status) execute function @schema@.pay_list_post();

-- School, building, parallel and class of the balance rows of the pupils of a pay list
-- (of every pupil's last posted line in the school when p_doc_no is null).  Planned for
-- the case at hand each time (one document's lines, or the whole school); rows already
-- right are not written again, so posting touches only what moved.
create function @schema@.refresh_balance_roll(p_doc_no integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  execute format($q$
    insert into public.calc_current_debt as c (account_id, edu_org, corpus, paralel, class,
                                               last_name, first_name, middle_name, debt)
    select l.account_id, '@schema@', rc.note, l.paralel, cl.name, h.last_name, h.first_name, h.middle_name, 0
    from (%s) l
    join @schema@.ref_corpus rc on rc.corpus_id = l.corpus
    join @schema@.ref_class cl on cl.class_id = l.class
    join public.human h on h.account_id = l.account_id
    on conflict (account_id) do update
      set edu_org = excluded.edu_org, corpus = excluded.corpus, paralel = excluded.paralel, class = excluded.class,
          last_name = excluded.last_name, first_name = excluded.first_name, middle_name = excluded.middle_name
      where (c.edu_org, c.corpus, c.paralel, c.class, c.last_name, c.first_name, c.middle_name)
            is distinct from (excluded.edu_org, excluded.corpus, excluded.paralel, excluded.class,
                              excluded.last_name, excluded.first_name, excluded.middle_name)$q$,
    case when p_doc_no is null then
      $q$select distinct on (s.account_id) s.account_id, s.paralel, s.class, p.corpus
         from @schema@.pay_list_sp s join @schema@.pay_list p on p.doc_no = s.doc_no
         where p.status = 4
         order by s.account_id, s.entry_date desc$q$
    else
      $q$select s.account_id, s.paralel, s.class, p.corpus
         from @schema@.pay_list_sp s join @schema@.pay_list p on p.doc_no = s.doc_no
         where s.doc_no = $1$q$
    end) using p_doc_no;
end
$fn$;

-- ---------------------------------------------------------------- kindergarten orders
-- Portions of each meal of the building's order of today (after public.save_chgard_order).
create function @schema@.add_chgard_materials(p_corpus_note text)
  returns table (x_meal text, x_group text, x_portions integer)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$fn$
  with o as (
    select r.* from public.chgard_orders r
    join @schema@.ref_corpus c on c.corpus_id = r.corpus_id and c.note = p_corpus_note
    where r.schema_name = '@schema@' and r.order_date = current_date
  ), g (grp, four, five) as (
    select 'Ясли', o.junior_4, o.junior_5 + o.tub_junior_5 + o.diabetes_junior_5 from o
    union all
    select 'Сад', o.chgard_4, o.chgard_5 + o.tub_chgard_5 + o.diabetes_chgard_5 from o
  ), meals (meal, ord, in_four) as (
    values ('Завтрак', 1, true), ('Второй завтрак', 2, true), ('Обед', 3, true), ('Полдник', 4, true), ('Ужин', 5, false)
  )
  select m.meal, g.grp, (case when m.in_four then g.four else 0 end + g.five)::integer
  from meals m cross join g
  order by g.grp desc, m.ord
$fn$;

-- ---------------------------------------------------------------- stored reports
-- Month reports: one row per pupil and price of the report's part in the building in the
-- month (posted pay lists, meals eaten), a column per day (1 = ate at that price), the
-- number of days and the sum, which is days x price; rows of one pupil share the number.
-- Report 36 adds a subtotal row per age group (no number: the template's totals leave it
-- out).  The group reports 33-36 count the children's meals: staff meals (reports 6, 12) are
-- left out.  Report 41 ("1пп") counts the mobilised families' meals of rations with one
-- meal of that fund a day, 49 all of them. The last columns are the title block, hidden in the template: the report's name,
-- the school, the building the report ran for and the filter.
-- Parameters arrive as text and are cast here; tables are named with the schema so the
-- staff workstation runs the same text.
insert into @schema@.sys_report (report_id, name, template, report_group, sql_text, params, column_list)
select r.id, r.name, r.tpl, 1,
       format($q$with m as (
  select min(s.paralel) as paralel, c.name as class_name, h.account_id, h.last_name, h.first_name, h.middle_name,
         case when h.is_invalid = 1 then 'да' else '' end as invalid_mark, %2$s as price,
%1$s,
         count(*) as days_count, sum(%2$s) as price_sum
  from @schema@.pay_list p
  join @schema@.pay_list_sp s on s.doc_no = p.doc_no
  join @schema@.ref_class c on c.class_id = s.class
  join public.human h on h.account_id = s.account_id
  where p.entry_date between make_date(cast(:year_id as integer), cast(:month_id as integer), 1)
                         and public.get_last_date(make_date(cast(:year_id as integer), cast(:month_id as integer), 1))
    and p.corpus = cast(:corpus_id as integer)
    and (cast(:invalid as integer) = 3 or (cast(:invalid as integer) = 1 and h.is_invalid = 1)
         or (cast(:invalid as integer) = 2 and h.is_invalid is distinct from 1))
    and p.status = 4 and s.attr = 1 and %2$s > 0
    and s.paralel between %3$s and %4$s%5$s
  group by c.name, h.account_id, h.last_name, h.first_name, h.middle_name, h.is_invalid, %2$s
), pupil as (
  select m.*, min(paralel) over (partition by class_name, account_id) as pupil_paralel from m
), rows as (
  select 0 as subtotal, paralel, class_name, account_id, price,
         dense_rank() over (order by pupil_paralel, class_name, last_name, first_name, middle_name, account_id) as npp,
         cast(last_name || ' ' || first_name || ' ' || middle_name as varchar(300)) as fio, invalid_mark,
%6$s,
         days_count, price_sum
  from pupil%7$s
)
select npp, class_name, account_id, fio, invalid_mark, price,
%8$s,
       days_count, price_sum,
       cast(%9$L as text) as report_title,
       (select o.name from public.ref_edu_org o where o.org_id = '@schema@') as school,
       (select k.name from @schema@.ref_corpus k where k.corpus_id = cast(:corpus_id as integer)) as building,
       concat_ws('; ', %10$L,
                 case cast(:invalid as integer) when 1 then 'только дети с инвалидностью'
                                                when 2 then 'без детей с инвалидностью' end) as filter
from rows
order by paralel, subtotal, npp, price$q$,
         (select string_agg(format('         count(*) filter (where extract(day from p.entry_date) = %s) as d%s', g, g), E',\n' order by g)
          from generate_series(1, 31) g),
         r.part, r.pmin, r.pmax, r.extra,
         (select string_agg(format('d%s', g), ', ' order by g) from generate_series(1, 31) g),
         case when r.id = 36 then format(E'\n  union all\n  select 1, m.paralel, null, null, null, null, %s || a.name, null,\n%s,\n         sum(days_count), sum(price_sum)\n  from m join public.ref_paralel a on a.paralel_id = m.paralel\n  group by m.paralel, a.name',
                                         quote_literal('Итого: '),
                                         (select string_agg(format('         sum(d%s)', g), E',\n' order by g) from generate_series(1, 31) g))
              else '' end,
         (select string_agg(format('d%s', g), ', ' order by g) from generate_series(1, 31) g),
         r.name,
         case when r.pmin = 31 then 'дошкольные группы'
              when r.pmin = 1 and r.pmax = 32 then 'все классы'
              else format('классы с %s по %s', r.pmin, r.pmax) end),
       E'year_id=Год\nmonth_id=Месяц\ncorpus_id=Корпус\ninvalid=Инвалидность (1 - да, 2 - нет, 3 - все)',
       E'npp=№ п/п\nclass_name=Класс\naccount_id=№ счета\nfio=Ф.И.О.\ninvalid_mark=Инвалидность\nprice=Цена, руб.\n'
         || (select string_agg(format('d%s=%s', g, g), E'\n' order by g) from generate_series(1, 31) g)
         || E'\ndays_count=Дней питания\nprice_sum=Сумма, руб.'
         || E'\nreport_title=Отчет\nschool=Учреждение\nbuilding=Здание\nfilter=Отбор'
from (values
  (1,  'Отчет о питании за месяц (Родительская часть)', 's.parent', 1, 32, '', 'payreport_month.xlt'),
  (2,  'Отчет о питании за месяц (КШП)', 's.dorv', 1, 32, '', 'payreport_month.xlt'),
  (3,  'Отчет о питании за месяц (Льготное питание)', 's.privilege', 1, 32, '', 'payreport_month.xlt'),
  (4,  'Отчет о питании за месяц (Бесплатное питание)', 's.subsidy', 1, 11, '', 'payreport_month.xlt'),
  (5,  'Отчет о питании за месяц (ОВЗ) с 5 по 11 класс', 's.ovz', 5, 11, '', 'payreport_month.xlt'),
  (6,  'Отчет о питании за месяц (Питание для персонала)', 's.staff', 1, 32, '', 'payreport_month.xlt'),
  (10, 'Отчет о питании за месяц (Все)',
       '(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)', 1, 32, '', 'payreport_month.xlt'),
  (18, 'Отчет о питании за месяц (ОВЗ) с 1 по 4 класс', 's.ovz', 1, 4, '', 'payreport_month.xlt'),
  (19, 'Отчет о питании за месяц (бесплатное питание начальная школа)', 's.junior', 1, 4, '', 'payreport_month.xlt'),
  (23, 'Отчет о питании за месяц (Бесплатное питание) Дет сад', 's.subsidy', 31, 32, '', 'payreport_chgard.xlt'),
  (24, 'Отчет о питании за месяц (ОВЗ) Дет сад', 's.ovz', 31, 32, '', 'payreport_chgard.xlt'),
  (25, 'Отчет о питании за месяц (ОВЗ) Все с 1 по 11', 's.ovz', 1, 11, '', 'payreport_month.xlt'),
  (33, 'Отчет о питании за месяц в группах общеразвивающей направленности',
       '(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)', 31, 32,
       E'\n    and s.staff = 0 and c.name !~* ''(туб|сахар|диабет)''', 'payreport_chgard.xlt'),
  (34, 'Отчет о питании за месяц в группах с туб.интоксикацией',
       '(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)', 31, 32,
       E'\n    and s.staff = 0 and c.name ~* ''туб''', 'payreport_chgard.xlt'),
  (35, 'Отчет о питании за месяц в группах с сахарным диабетом',
       '(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)', 31, 32,
       E'\n    and s.staff = 0 and c.name ~* ''(сахар|диабет)''', 'payreport_chgard.xlt'),
  (36, 'Отчет о питании за месяц в разрезе ясли\сад (Все)',
       '(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam)', 31, 32,
       E'\n    and s.staff = 0', 'payreport_chgard.xlt'),
  (41, 'Отчет о питании за месяц (Мобилизация) с 5 по 11 кл 1пп', 's.mob', 5, 11,
       E'\n    and (select count(*) from public.ref_daily_ration_sp rs join public.mealref_type t on t.food_type_id = rs.food_type\n         where rs.daily_ration = s.daily_ration and t.found_mob is not null) = 1', 'payreport_month.xlt'),
  (48, 'Отчет о питании за месяц (Мобилизация) с 1 по 4 кл', 's.mob', 1, 4, '', 'payreport_month.xlt'),
  (49, 'Отчет о питании за месяц (Мобилизация) с 5 по 11 кл', 's.mob', 5, 11, '', 'payreport_month.xlt'),
  (50, 'Отчет о питании за месяц (Многодетные)', 's.fam', 1, 11, '', 'payreport_month.xlt')
) r(id, name, part, pmin, pmax, extra, tpl);

-- Quarantine reports: pupils entitled to the part (a ration with that part) who did not
-- eat on the days of the report's month (posted pay lists), with the days and the sum of
-- the food packages.  The report's name, the school and the building it ran for are hidden
-- columns for the title block (after the parameters' first use: the dialog presets them by
-- their order in the text).
insert into @schema@.sys_report (report_id, name, template, report_group, sql_text, params, column_list)
select r.id, r.name, 'payreport_quarantine.xlt', null,
       format($q$with q as (
  select row_number() over (order by min(s.paralel), c.name, h.last_name, h.first_name) as npp,
         c.name as class_name, h.account_id,
         cast(h.last_name || ' ' || h.first_name || ' ' || h.middle_name as varchar(300)) as fio,
         min(p.entry_date) as first_day, max(p.entry_date) as last_day,
         count(*) as days_count, sum(%1$s) as price_sum
  from @schema@.pay_list p
  join @schema@.pay_list_sp s on s.doc_no = p.doc_no
  join @schema@.ref_class c on c.class_id = s.class
  join public.human h on h.account_id = s.account_id
  where date_trunc('month', p.entry_date) = make_date(cast(:year_id as integer), cast(:month_id as integer), 1)
    and p.corpus = cast(:corpus_id as integer) and p.status = 4 and s.attr = 0 and %1$s > 0
  group by c.name, h.account_id, h.last_name, h.first_name, h.middle_name
)
select q.*, cast(%2$L as text) as report_title,
       (select o.name from public.ref_edu_org o where o.org_id = '@schema@') as school,
       (select k.name from @schema@.ref_corpus k where k.corpus_id = cast(:corpus_id as integer)) as building
from q
order by npp$q$, r.part, r.name),
       E'year_id=Год\nmonth_id=Месяц\ncorpus_id=Корпус',
       E'npp=№ п/п\nclass_name=Класс\naccount_id=№ счета\nfio=Ф.И.О.\nfirst_day=С\nlast_day=По\ndays_count=Дней\nprice_sum=Сумма, руб.'
         || E'\nreport_title=Отчет\nschool=Учреждение\nbuilding=Здание'
from (values (21, 'Отчет о питании за карантин (Бесплатное питание)', 's.subsidy'),
             (22, 'Отчет о питании за карантин (ОВЗ)', 's.ovz')) r(id, name, part);

-- Balances of the school's pupils (building note '0' = all buildings): those on the roll
-- today first, then those who left (no place in a class today; their last class kept),
-- each part with its subtotal row (no number: the template's totals leave it out).  The
-- building by its name; the report's name, the school and the building chosen are hidden
-- columns for the title block.
insert into @schema@.sys_report (report_id, name, template, report_group, sql_text, params, column_list)
select r.id, r.name, 'debtreport.xlt', null,
       format($q$with d as (
  select d.*, k.name as corpus_name,
         case when exists (select 1 from @schema@.sys_matrix sm
                           join @schema@.sys_matrix_presence pr on pr.node_id = sm.node_id
                           where sm.account_id = d.account_id and sm.view = 1 and pr.days @> current_date)
              then 0 else 1 end as left_school
  from public.calc_current_debt d
  left join @schema@.ref_corpus k on k.note = d.corpus
  where d.edu_org = '@schema@' and (d.corpus = :corpus_note or :corpus_note = '0')%s
), rows as (
  select 0 as subtotal, left_school,
         row_number() over (order by left_school, corpus, paralel, class, last_name, first_name, account_id) as npp,
         corpus_name, paralel, class, account_id,
         cast(last_name || ' ' || first_name || ' ' || middle_name as text) as fio,
         case when left_school = 1 then 'выбыл' else '' end as left_mark, last_date, debt
  from d
  union all
  select 1, left_school, null, null, null, null, null,
         case when left_school = 1 then 'Итого по выбывшим' else 'Итого по учащимся на учете' end,
         cast(count(*) as text) || ' сч.', null, sum(debt)
  from d
  group by left_school
)
select npp, corpus_name, paralel, class, account_id, fio, left_mark, last_date, debt,
       cast(%L as text) as report_title,
       (select o.name from public.ref_edu_org o where o.org_id = '@schema@') as school,
       coalesce((select k.name from @schema@.ref_corpus k where k.note = :corpus_note), 'все здания') as building
from rows
order by left_school, subtotal, npp$q$, r.cond, r.name),
       'corpus_note=Корпус',
       E'npp=№ п/п\ncorpus_name=Здание\nparalel=Параллель\nclass=Класс\naccount_id=№ счета\nfio=Ф.И.О.\nleft_mark=Выбыл\nlast_date=Дата последнего питания\ndebt=Баланс, руб.'
         || E'\nreport_title=Отчет\nschool=Учреждение\nbuilding=Здание'
from (values (104, 'Текущая задолженность', E'\n    and d.debt < 0'),
             (105, 'Текущие остатки', E'\n    and d.debt > 0'),
             (106, 'Текущее состояние', '')) r(id, name, cond);

-- A pupil's account detail over a period (report 11): the balance at the start of the
-- period (every entry before it, free meals' zero entries included), the entries of the period
-- that move money (a free meal's entry of 0 only marks the pupil's last meal) with the running
-- balance over every entry, and the closing balance = opening + the period's movements.
-- Opening and closing rows have no date (the template's totals leave them out).  The
-- pupil, the class, the school and the period are hidden columns for the title block.
insert into @schema@.sys_report (report_id, name, template, report_group, sql_text, params, column_list) values
  (11, 'Детализация счета', 'account_detail.xlt', 1,
   $q$with e as (
  select x_entry_date, x_operation, x_edu_org, x_doc_no, coalesce(x_income, 0) - coalesce(x_expense, 0) as amount,
         x_income, x_expense, x_balance, row_number() over () as n
  from public.get_account_detail(cast(:account_id as integer))
), period as (
  select cast(:beg_date as date) as beg_date, cast(:end_date as date) as end_date
), opening as (
  select coalesce(sum(e.amount), 0) as balance from e, period p where e.x_entry_date < p.beg_date
), moves as (
  select e.* from e, period p
  where e.x_entry_date between p.beg_date and p.end_date and (e.x_income is not null or e.x_expense is not null)
), rows as (
  select 0 as part, 0::bigint as n, null::date as entry_date, 'Входящий остаток' as operation, null::text as edu_org,
         null::integer as doc_no, null::numeric as income, null::numeric as expense, o.balance
  from opening o
  union all
  select 1, n, x_entry_date, x_operation, g.name, x_doc_no, x_income, x_expense, x_balance
  from moves m left join public.ref_edu_org g on g.org_id = m.x_edu_org
  union all
  select 2, 0, null, 'Исходящий остаток', null, null, null, null,
         o.balance + coalesce((select sum(amount) from moves), 0)
  from opening o
)
select r.entry_date, r.operation, r.edu_org, r.doc_no, r.income, r.expense, r.balance,
       cast(h.last_name || ' ' || h.first_name || ' ' || h.middle_name as text) as pupil,
       d.class as class_name, o.name as school,
       format('с %s по %s', to_char(p.beg_date, 'DD.MM.YYYY'), to_char(p.end_date, 'DD.MM.YYYY')) as period
from rows r
cross join period p
left join public.human h on h.account_id = cast(:account_id as integer)
left join public.calc_current_debt d on d.account_id = h.account_id
left join public.ref_edu_org o on o.org_id = d.edu_org
order by r.part, r.n$q$,
   E'account_id=Номер лицевого счета\nbeg_date=Начало периода\nend_date=Конец периода',
   E'entry_date=Дата\noperation=Операция\nedu_org=ОУ\ndoc_no=№ документа\nincome=Поступило, руб.\nexpense=Списано, руб.\nbalance=Остаток, руб.'
     || E'\npupil=Учащийся\nclass_name=Класс\nschool=Учреждение\nperiod=Период');

-- Pay-list prints of one document: pupils of a school building (8), of a kindergarten
-- building (9), staff meals (12).  A line's parts count only for a meal eaten, so every
-- payer's column adds up with the others to "Итого"; "Питался" is 1 for a meal eaten, so
-- its total is the number who ate.  Each class ends with a subtotal row (no number: the
-- template's totals leave it out).  The last columns are hidden in the template: the
-- school, the document's building, its number, date and state, and how many of its lines ate.
insert into @schema@.sys_report (report_id, name, template, report_group, sql_text, params, column_list)
select r.id, r.name, r.tpl, null,
       format($q$with l as (
  select s.paralel, c.name as class_name, h.account_id, h.last_name, h.first_name, h.middle_name,
         rd.name as ration, s.attr as ate,
         e.parent, e.dorv, e.privilege, e.subsidy, e.ovz, e.staff, e.junior, e.mob, e.fam,
         e.parent + e.dorv + e.privilege + e.subsidy + e.ovz + e.staff + e.junior + e.mob + e.fam as total,
         format('Питались %%s из %%s', sum(s.attr) over (), count(*) over ()) as summary
  from @schema@.pay_list_sp s
  cross join lateral (select s.attr * s.parent as parent, s.attr * s.dorv as dorv, s.attr * s.privilege as privilege,
                             s.attr * s.subsidy as subsidy, s.attr * s.ovz as ovz, s.attr * s.staff as staff,
                             s.attr * s.junior as junior, s.attr * s.mob as mob, s.attr * s.fam as fam) e
  join @schema@.ref_class c on c.class_id = s.class
  join public.human h on h.account_id = s.account_id
  join public.ref_daily_ration rd on rd.daily_ration_id = s.daily_ration
  where s.doc_no = cast(:doc_no as integer)%s
), rows as (
  select 0 as subtotal, paralel, class_name,
         row_number() over (order by paralel, class_name, last_name, first_name, middle_name, account_id) as npp,
         account_id, cast(last_name || ' ' || first_name || ' ' || middle_name as text) as fio, ration, ate,
         parent, dorv, privilege, subsidy, ovz, staff, junior, mob, fam, total, summary
  from l
  union all
  select 1, min(paralel), class_name, null, null, %2$L, null, sum(ate),
         sum(parent), sum(dorv), sum(privilege), sum(subsidy), sum(ovz), sum(staff), sum(junior), sum(mob), sum(fam),
         sum(total), null
  from l
  group by class_name
)
select w.npp, w.class_name, w.account_id, w.fio, w.ration, w.ate,
       w.parent, w.dorv, w.privilege, w.subsidy, w.ovz, w.staff, w.junior, w.mob, w.fam, w.total,
       (select o.name from public.ref_edu_org o where o.org_id = '@schema@') as school,
       k.name as building, format('Ведомость № %%s от %%s, %%s', p.doc_no, to_char(p.entry_date, 'DD.MM.YYYY'), lower(st.name)) as document,
       max(w.summary) over () as summary
from rows w
join @schema@.pay_list p on p.doc_no = cast(:doc_no as integer)
join @schema@.ref_corpus k on k.corpus_id = p.corpus
join public.ref_status st on st.status_id = p.status
order by w.paralel, w.class_name, w.subtotal, w.npp$q$, r.cond, r.subtotal),
       'doc_no=Номер ведомости',
       E'npp=№ п/п\nclass_name=Класс\naccount_id=№ счета\nfio=Ф.И.О.\nration=Рацион\nate=Питался\nparent=СЗП\ndorv=КШП\nprivilege=Л\nsubsidy=Б\novz=ОВЗ\nstaff=ПС\njunior=ПМК\nmob=Моб\nfam=Мдет\ntotal=Итого'
         || E'\nschool=Учреждение\nbuilding=Здание\ndocument=Ведомость\nsummary=Питались'
from (values (8, 'Ведомость питания учащихся', 'paylist_school.xlt', E'\n    and s.staff = 0', 'Итого по классу'),
             (9, 'Ведомость питания воспитанников', 'paylist_chgard.xlt', E'\n    and s.staff = 0', 'Итого по группе'),
             (12, 'Ведомость питания сотрудников', 'paylist_staff.xlt', E'\n    and s.staff > 0', 'Итого')) r(id, name, tpl, cond, subtotal);
$ddl$,
$grants$
grant select on @schema@.human_ration_plan to @schema@, dorv;
grant execute on function @schema@.insert_pay_list(date, integer), @schema@.update_ration(integer, date),
  @schema@.update_ration_for_class(timestamp, integer, integer), @schema@.add_chgard_materials(text) to @schema@;
$grants$);
