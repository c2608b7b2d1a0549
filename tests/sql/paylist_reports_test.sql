-- Every stored report of school_001 (sys_report) run the way the client runs it: its
-- named parameters filled with text values, as the school.  Over the building of
-- paylist_fixture.sql with posted pay lists of March 2030, an unposted one of March and a
-- posted one of April: each report must run and return rows; the month report "Все" must
-- give one row per pupil who ate, with the days and sums of the pay lists; the quarantine
-- reports count the posted lists of the report's month only; the pay-list prints count a
-- line's parts only for a meal eaten.  Run as the cluster owner; rolled back at the end.
\ir logins.sql
begin;
\ir paylist_fixture.sql

-- a payment, so that balances of both signs exist
insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount, status)
values ('2030-03-01', 1, 'TEST-990000002-1', 990000002, 1000.00, 4);

:as_school
do $$
declare
  d date;
begin
  -- three posted days of March 2030: everyone with a ration ate, except 990000007 on 06.03
  foreach d in array array[date '2030-03-04', date '2030-03-05', date '2030-03-06'] loop
    perform insert_pay_list(d, 9);
    update pay_list_sp set attr = 1 where entry_date = d and daily_ration <> 0
       and doc_no in (select doc_no from pay_list where corpus = 9)
       and not (account_id = 990000007 and d = date '2030-03-06');
    update pay_list set status = 4 where entry_date = d and corpus = 9;
  end loop;
  -- 07.03 not posted, nobody marked; 01.04 posted, 990000001 did not eat
  perform insert_pay_list('2030-03-07', 9);
  perform insert_pay_list('2030-04-01', 9);
  update pay_list_sp set attr = 1 where entry_date = '2030-04-01' and daily_ration <> 0 and account_id <> 990000001
     and doc_no in (select doc_no from pay_list where corpus = 9);
  update pay_list set status = 4 where entry_date = '2030-04-01' and corpus = 9;
  -- a movement document of March (class 2Т opened on its roll): the movement report 60
  perform add_new_class(9, '2', '2Т', '01.03.2030');
  -- an extra-education group's pay list of March with 990000001 (reports of group 3)
  perform add_people_in_group('2030-03-01', add_new_ae_group_v2('2030-03-01', 'Тестовая группа ДО', null), 990000001);
  perform create_doc_ae_pay(3, 2030);
  update doc_ae_group_pay_sp set hours = 4 where account_id = 990000001
     and doc_no in (select doc_no from doc_ae_group_pay where year_id = 2030 and month_id = 3);
end $$;

create temporary table report_run (report_id integer, name text, filled_sql text, nrows bigint, error text);
do $$
declare
  r record;
  sql_text text;
  n bigint;
  args jsonb := jsonb_build_object(
    'year_id', '2030', 'month_id', '3', 'corpus_id', '9', 'invalid', '3', 'corpus_note', '001-Т',
    'account_id', '990000001', 'beg_date', '2030-03-01', 'end_date', '2030-03-31',
    'doc_no', (select doc_no::text from pay_list where corpus = 9 and entry_date = '2030-03-04'));
  k text;
begin
  for r in select * from sys_report order by report_id loop
    sql_text := r.sql_text;
    for k in select jsonb_object_keys(args) loop
      sql_text := regexp_replace(sql_text, '(?<!:):' || k || '\M', quote_literal(args->>k), 'gi');
    end loop;
    begin
      execute 'select count(*) from (' || sql_text || ') x' into n;
      insert into report_run values (r.report_id, r.name, sql_text, n, null);
    exception when others then
      insert into report_run values (r.report_id, r.name, sql_text, null, sqlerrm);
    end;
  end loop;
end $$;

do $$
declare
  failed text := (select string_agg(format('%s "%s": %s', report_id, name, coalesce(error, 'no rows')), E'\n' order by report_id)
                  from report_run where error is not null or nrows = 0);
begin
  if failed is not null then
    raise exception E'reports that failed or returned nothing:\n%', failed;
  end if;
  if (select count(*) from report_run) < 29 then
    raise exception 'only % reports ran', (select count(*) from report_run);
  end if;
end $$;

-- the month report "Все" (10) in numbers: one row per pupil who ate, days and sums of the pay lists
do $$
declare
  sql_text text := (select filled_sql from report_run where report_id = 10);
  got text;
  expected text;
begin
  execute 'select string_agg(concat_ws('' '', account_id, days_count, d4 + d5 + d6, price_sum), '', '' order by account_id) from ('
          || sql_text || ') x' into got;
  select string_agg(concat_ws(' ', account_id, days, days, total), ', ' order by account_id) into expected
  from (select s.account_id, count(*) as days,
               sum(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam) as total
        from pay_list_sp s join pay_list p on p.doc_no = s.doc_no
        where p.corpus = 9 and p.status = 4 and s.attr = 1 and s.entry_date between '2030-03-01' and '2030-03-31'
        group by s.account_id) e;
  if got is distinct from expected then
    raise exception E'report 10 (account, days, marked days, sum):\n  got      %\n  expected %', got, expected;
  end if;
end $$;

-- The quarantine reports in numbers: pupils whose ration carries the part and who did not
-- eat on a posted pay list of March 2030 (990000007 on 06.03; not the unposted 07.03, not
-- April), with their days and the sum of the part.
do $$
declare
  c record;
  got text;
begin
  for c in select * from (values
      (21, '990000007 1 30.00'),   -- subsidy part of ration 9901 (class of parallel 32)
      (22, '990000007 1 40.00'))   -- special-needs part
    v(report_id, expected)
  loop
    execute 'select string_agg(concat_ws('' '', account_id, days_count, price_sum), '', '' order by account_id) from ('
            || (select filled_sql from report_run where report_id = c.report_id) || ') x' into got;
    if got is distinct from c.expected then
      raise exception 'quarantine report % (account, days, sum): got %, expected %', c.report_id, got, c.expected;
    end if;
  end loop;
end $$;

-- The pay-list prints: only meals eaten count, so the payers' columns add up to "Итого"
-- and to the pay list's meals; a line not eaten shows no money; "Питался" counts those who
-- ate; the class subtotal rows (no number) add up to the same sums.
do $$
declare
  c record;
  got text;
  expected text;
  d integer := (select doc_no from pay_list where corpus = 9 and entry_date = '2030-03-06');
begin
  for c in select * from (values (8, 'and s.staff = 0'), (9, 'and s.staff = 0'), (12, 'and s.staff > 0')) v(report_id, cond) loop
    execute format('select concat_ws('' '', sum(parent + dorv + privilege + subsidy + ovz + staff + junior + mob + fam) filter (where npp is not null), '
                   || 'sum(total) filter (where npp is not null), '
                   || 'count(*) filter (where npp is not null and ate = 0 and parent + dorv + privilege + subsidy + ovz + staff + junior + mob + fam + total <> 0), '
                   || 'sum(ate) filter (where npp is not null), sum(total) filter (where npp is null), sum(ate) filter (where npp is null)) '
                   || 'from (%s) x', replace((select sql_text from sys_report where report_id = c.report_id), ':doc_no', quote_literal(d)))
      into got;
    execute format('select concat_ws('' '', coalesce(sum(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam), 0), '
                   || 'coalesce(sum(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam), 0), 0, count(*), '
                   || 'coalesce(sum(s.parent + s.dorv + s.privilege + s.subsidy + s.ovz + s.staff + s.junior + s.mob + s.fam), 0), count(*)) '
                   || 'from pay_list_sp s where s.doc_no = %s and s.attr = 1 %s', d, c.cond)
      into expected;
    if got is distinct from expected then
      raise exception 'print % (payers'' columns, "Итого", money on lines not eaten, who ate, subtotals): got %, expected %',
      c.report_id, got, expected;
    end if;
  end loop;
end $$;

rollback;
