-- Posting the pay list of the demo school's first building (every pupil with a ration ate)
-- next to a bare INSERT ... SELECT of the same entries into the same ledger table (its
-- indexes, constraints and balance trigger), both in the cluster owner's session, each
-- run rolled back.  Run by scripts/bench through "pgcluster sql"; prints notices.
do $$
declare
  d date;
  doc integer;
  t timestamptz;
  posting double precision[] := '{}';
  bare double precision[] := '{}';
  entries integer;
begin
  select min(x)::date into d
    from generate_series(current_date + 1, current_date + 366, interval '1 day') x
   where extract(isodow from x) = 1
     and not exists (select 1 from school_001.pay_list where corpus = 1 and entry_date = x);
  for i in 1 .. 6 loop
    begin
      doc := school_001.insert_pay_list(d, 1);
      update school_001.pay_list_sp set attr = 1 where doc_no = doc and daily_ration <> 0;
      select count(*) into entries from school_001.pay_list_sp where doc_no = doc and attr = 1;
      t := clock_timestamp();
      update school_001.pay_list set status = 4 where doc_no = doc;
      posting := posting || extract(epoch from clock_timestamp() - t) * 1000;
      raise exception using errcode = 'ZB001', message = 'roll back';
    exception when sqlstate 'ZB001' then
      null;
    end;
    begin
      doc := school_001.insert_pay_list(d, 1);
      update school_001.pay_list_sp set attr = 1 where doc_no = doc and daily_ration <> 0;
      t := clock_timestamp();
      insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, edu_org)
      select 1, doc, d, s.account_id, -s.parent, 'school_001'
      from school_001.pay_list_sp s where s.doc_no = doc and s.attr = 1 order by s.account_id;
      bare := bare || extract(epoch from clock_timestamp() - t) * 1000;
      raise exception using errcode = 'ZB001', message = 'roll back';
    exception when sqlstate 'ZB001' then
      null;
    end;
  end loop;
  posting := posting[2:];
  bare := bare[2:];
  raise notice 'post_pay_list_entries: % entries', entries;
  raise notice 'post_pay_list: % ms', pg_temp.median_ms(posting);
  raise notice 'post_pay_list_bare_ledger_insert: % ms', pg_temp.median_ms(bare);
  raise notice 'post_pay_list_ratio_vs_bare_ledger_insert: % x (reference 2)', pg_temp.median_ratio(posting, bare);
end
$$;
