-- Demo extra education of school_001: ten groups with their teachers and hourly prices
-- (raised in January for every other group and for all from the next September), pupils
-- joining in September, a few more in January, some leaving in February, a few payment
-- percentages of 50 and 0; the monthly pay lists from September of the last full school
-- year up to the current month (summer months have none), all posted but the current
-- month's, with hours; the parents' payments through two school terminals after each
-- posted month (most round the amount up, some skip a month), one payment corrected and a
-- few refunds to pupils who left.  Everything through the school's functions and the plain
-- status updates the client sends, so the triggers write the ledger and the books
-- reconcile.  Deterministic for a given load date (hashes of the keys, no random numbers).

insert into school_001.ref_pay_terminal (pay_terminal_id, name) values
  (1, 'Сбербанк Онлайн'), (2, 'Касса школы')
on conflict (pay_terminal_id) do nothing;

create function pg_temp.ae_pick(k bigint, n integer) returns integer
  language sql immutable as $$ select (abs(hashint8(k)) % n)::integer $$;

do $$
declare
  y integer := extract(year from current_date)::integer - case when extract(month from current_date) >= 6 then 1 else 2 end;
  sep1 date := make_date(y, 9, 1);
  cur date := date_trunc('month', current_date)::date;
  names text[] := array['Рисование', 'Шахматы', 'Робототехника', 'Английский язык для малышей', 'Хореография',
                        'Хоровое пение', 'Юный программист', 'Театральная студия', 'Подготовка к олимпиадам по математике',
                        'Лепка из глины'];
  teachers text[] := array['Соколова Марина Викторовна', 'Лебедев Игорь Петрович', 'Киселев Артем Андреевич',
                           'Морозова Ирина Олеговна', 'Павлова Светлана Юрьевна', 'Орлова Галина Ивановна',
                           'Зуев Денис Сергеевич', 'Белова Ольга Николаевна', 'Фролов Виктор Алексеевич',
                           'Гусева Анна Михайловна'];
  prices numeric[] := array[250, 300, 450, 380.50, 275, 200, 420, 310, 350, 260.40];
  g integer[] := '{}';
  i integer;
  r record;
  m date;
begin
  for i in 1 .. 10 loop
    g := g || school_001.add_new_ae_group_v2(sep1, names[i], school_001.add_teacher(teachers[i]));
    perform school_001.update_ae_group_price(g[i], sep1, prices[i]);
    if i % 2 = 0 then
      perform school_001.update_ae_group_price(g[i], make_date(y + 1, 1, 1), round(prices[i] * 1.1, 2));
    end if;
    if make_date(y + 1, 9, 1) <= current_date then
      perform school_001.update_ae_group_price(g[i], make_date(y + 1, 9, 1), round(prices[i] * 1.15, 2));
    end if;
  end loop;

  -- the members: for group i the pupils numbered 20(i-1)+1 .. +16 from September, +17 .. +19
  -- from January; every seventh of the September pupils leaves on 1 February
  for r in
    with p as (select a.account_id, row_number() over (order by a.account_id)::integer as rn
               from school_001.human_available a
               where a.attr = 0 and a.account_id > 100001000
               order by a.account_id limit 200)
    select * from (
      select p.account_id, g[(p.rn - 1) / 20 + 1] as group_id, sep1 + p.rn % 10 as day, 1 as step
      from p where (p.rn - 1) % 20 < 16
      union all
      select p.account_id, g[(p.rn - 1) / 20 + 1], make_date(y + 1, 1, 10) + p.rn % 5, 1
      from p where (p.rn - 1) % 20 between 16 and 18
      union all
      select p.account_id, g[(p.rn - 1) / 20 + 1], make_date(y + 1, 2, 1), -1
      from p where (p.rn - 1) % 20 < 16 and p.rn % 7 = 0) x
    order by x.day, x.step desc, x.account_id
  loop
    if r.step = 1 then
      perform school_001.add_people_in_group(r.day, r.group_id, r.account_id);
    else
      perform school_001.remove_people_from_group(r.day, r.group_id, r.account_id);
    end if;
  end loop;
  perform school_001.update_ae_precent_pay(a.account_id, case when a.account_id % 3 = 0 then 0 else 50 end)
  from (select distinct m2.account_id from school_001.sys_matrix m2
        where m2.view = 8 and m2.group_id = any (g) and pg_temp.ae_pick(m2.account_id, 11) = 0) a;

  -- the months: lists made and given hours; all but the current month's posted, then paid
  for m in select d::date from generate_series(sep1, cur, interval '1 month') d
            where extract(month from d) not in (6, 7, 8) order by d loop
    perform school_001.create_doc_ae_pay(extract(month from m)::integer, extract(year from m)::integer);
    update school_001.doc_ae_group_pay_sp s
       set hours = case when pg_temp.ae_pick(s.account_id::bigint * 13 + s.doc_no, 13) = 0 then 0
                        else 4 + pg_temp.ae_pick(s.account_id::bigint * 17 + s.doc_no, 9) end
      from school_001.doc_ae_group_pay d
     where d.doc_no = s.doc_no and d.entry_date = m and d.group_id = any (g);
    continue when m = cur;
    update school_001.doc_ae_group_pay set status = 4 where entry_date = m and group_id = any (g);
    -- payments of the month's charges, on one of days 5-12 of the next month (yesterday at the latest)
    perform school_001.doc_ae_reg_payment(
              least((m + interval '1 month')::date + 4 + pg_temp.ae_pick(s.seq_no, 8), current_date - 1),
              1 + pg_temp.ae_pick(s.account_id, 2), s.account_id::text,
              (case when pg_temp.ae_pick(s.account_id::bigint * 7 + s.doc_no, 3) = 0 then s.ammount
                    else ceil(s.ammount / 100) * 100 end)::text)
    from school_001.doc_ae_group_pay_sp s join school_001.doc_ae_group_pay d on d.doc_no = s.doc_no
    where d.entry_date = m and d.group_id = any (g) and s.ammount > 0
      and pg_temp.ae_pick(s.account_id::bigint * 5 + s.doc_no, 9) <> 0
    order by s.seq_no;
  end loop;

  -- one payment corrected as the client does it: unposted, changed, posted again
  select t.seq_no, t.entry_date, t.pay_terminal, t.account_id, t.ammount into r
    from school_001.terminal_extract t where t.status = 4 and t.ammount > 0 order by t.seq_no limit 1;
  if found then
    update school_001.terminal_extract set status = 0 where seq_no = r.seq_no;
    perform school_001.doc_ae_update_payment_info(r.seq_no, r.entry_date, r.pay_terminal, r.account_id, (r.ammount + 50)::text);
    update school_001.terminal_extract set status = 4 where seq_no = r.seq_no;
  end if;

  -- refunds of what is left to five pupils who left in February
  for r in
    select b.account_id, b.debt from school_001.ae_balance b
    where b.debt > 0
      and exists (select 1 from school_001.sys_matrix m2 join school_001.sys_matrix_entry e on e.node_id = m2.node_id
                  where m2.view = 8 and m2.account_id = b.account_id and e.qty = -1)
    order by b.account_id limit 5
  loop
    perform school_001.add_ae_payment_return(least(make_date(y + 1, 2, 20), current_date - 1), r.account_id::text, r.debt::text, null);
  end loop;
end $$;

analyze school_001.doc_ae_group_pay, school_001.doc_ae_group_pay_sp, school_001.terminal_extract, school_001.ae_balance;
