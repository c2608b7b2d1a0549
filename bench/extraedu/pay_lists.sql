-- Creating the month's extra-education pay lists of 50 groups of 20 pupils each
-- (create_doc_ae_pay: the documents and their lines from the groups' members in the
-- month, priced) next to a bare INSERT ... SELECT of the same documents and lines into the
-- same tables (their indexes, constraints and line trigger), and bringing the made month up
-- to date again.  The groups and members are made in January 2000, before any demo group,
-- inside each rolled-back run.  Run by scripts/bench through "pgcluster sql"; prints notices.
do $$
declare
  t timestamptz;
  creating double precision[] := '{}';
  again double precision[] := '{}';
  bare double precision[] := '{}';
  groups integer[];
  lines integer;
  g integer;
begin
  for i in 1 .. 6 loop
    for pass in 1 .. 2 loop
      begin
        groups := '{}';
        for k in 1 .. 50 loop
          g := school_001.add_new_ae_group_v2('2000-01-01', 'Группа замера ' || k, null);
          perform school_001.update_ae_group_price(g, '2000-01-01', 100 + k);
          groups := groups || g;
        end loop;
        perform school_001.add_people_in_group('2000-01-01', groups[(p.n - 1) / 20 + 1], p.account_id)
        from (select a.account_id, row_number() over (order by a.account_id)::integer as n
              from school_001.human_available a where a.attr = 0 order by a.account_id limit 1000) p;
        t := clock_timestamp();
        if pass = 1 then
          perform school_001.create_doc_ae_pay(1, 2000);
          creating := creating || extract(epoch from clock_timestamp() - t) * 1000;
          t := clock_timestamp();
          perform school_001.create_doc_ae_pay(1, 2000);
          again := again || extract(epoch from clock_timestamp() - t) * 1000;
          select count(*) into lines from school_001.doc_ae_group_pay_sp s
            join school_001.doc_ae_group_pay d on d.doc_no = s.doc_no where d.year_id = 2000 and d.month_id = 1;
        else
          insert into school_001.doc_ae_group_pay (group_id, year_id, month_id, entry_date, status)
          select u.g, 2000, 1, date '2000-01-01', 0 from unnest(groups) u(g) order by u.g;
          insert into school_001.doc_ae_group_pay_sp (doc_no, account_id, hours, percent)
          select d.doc_no, m.account_id, 0, 100
          from school_001.doc_ae_group_pay d
          join school_001.sys_matrix m on m.view = 8 and m.group_id = d.group_id
          where d.year_id = 2000 and d.month_id = 1;
          bare := bare || extract(epoch from clock_timestamp() - t) * 1000;
        end if;
        raise exception using errcode = 'ZB001', message = 'roll back';
      exception when sqlstate 'ZB001' then
        null;
      end;
    end loop;
  end loop;
  creating := creating[2:];
  again := again[2:];
  bare := bare[2:];
  raise notice 'ae_pay_lists_month_lines: % lines', lines;
  raise notice 'ae_pay_lists_month_create: % ms', pg_temp.median_ms(creating);
  raise notice 'ae_pay_lists_month_bring_up_to_date: % ms', pg_temp.median_ms(again);
  raise notice 'ae_pay_lists_month_bare_insert: % ms', pg_temp.median_ms(bare);
  raise notice 'ae_pay_lists_month_create_ratio_vs_bare_insert: % x (reference 3)', pg_temp.median_ratio(creating, bare);
end
$$;
