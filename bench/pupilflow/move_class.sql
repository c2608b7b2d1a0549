-- Moving a class of 35 pupils to another class on a date: the 35 movement documents as the
-- window sends them (one insert_doc_move each), the same move as one set-based call of the
-- documents' writer, and the bare inserts of what they write (the new class's pupil nodes,
-- the 35 documents, their 70 roll entries, into the same tables with their constraints and
-- presence trigger), in the cluster owner's session, each run rolled back.  Building 1 of
-- the demo school, two classes of its own, 35 pupils of its own; run by scripts/bench
-- through "pgcluster sql"; prints notices.
do $$
declare
  d date := current_date + 40;   -- after every posted pay list
  src integer;
  dst integer;
  accounts integer[] := array(select 980000000 + g from generate_series(1, 35) g);
  a integer;
  t timestamptz;
  single double precision[] := '{}';
  one_call double precision[] := '{}';
  bare double precision[] := '{}';
  kind integer;
begin
  for i in 1 .. 7 loop
    for kind in 1 .. 3 loop
      begin
        insert into public.human (account_id, last_name, first_name, middle_name)
        select x, 'Переводов', 'Пётр', 'Ильич' from unnest(accounts) x;
        insert into school_001.human_available (account_id, attr) select x, 0 from unnest(accounts) x;
        src := school_001.add_new_class(1, '5', 'Замер-А', d - 1);
        dst := school_001.add_new_class(1, '5', 'Замер-Б', d - 1);
        perform school_001.write_move_docs(1, d - 1, null, src, accounts);
        t := clock_timestamp();
        if kind = 1 then
          foreach a in array accounts loop
            perform school_001.insert_doc_move(dst, src, a, d);
          end loop;
          single := single || extract(epoch from clock_timestamp() - t) * 1000;
        elsif kind = 2 then
          perform school_001.write_move_docs(3, d, src, dst, accounts);
          one_call := one_call || extract(epoch from clock_timestamp() - t) * 1000;
        else
          insert into school_001.sys_matrix (view, account_id, paralel, class) select 1, x, 5, dst from unnest(accounts) x;
          with docs as (
            insert into school_001.doc_move (doc_class, entry_date, account_id, class_from, class_to)
            select 3, d, x, src, dst from unnest(accounts) x
            returning doc_no, account_id
          )
          insert into school_001.sys_matrix_entry (node_id, entry_date, qty, doc_no)
          select m.node_id, d, case when m.class = dst then 1 else -1 end, docs.doc_no
          from docs join school_001.sys_matrix m on m.view = 1 and m.account_id = docs.account_id;
          bare := bare || extract(epoch from clock_timestamp() - t) * 1000;
        end if;
        if (select count(*) from school_001.sys_matrix_presence pr join school_001.sys_matrix m using (node_id)
             where m.view = 1 and m.class = dst and pr.days @> d) <> 35 then
          raise exception 'the class was not moved (%)', kind;
        end if;
        raise exception using errcode = 'ZB001', message = 'roll back';
      exception when sqlstate 'ZB001' then
        null;
      end;
    end loop;
  end loop;
  -- the first run of each kind warms the caches
  raise notice 'move_class_35_documents: % ms', pg_temp.median_ms(single[2:]);
  raise notice 'move_class_35_one_call: % ms', pg_temp.median_ms(one_call[2:]);
  raise notice 'move_class_35_bare_inserts: % ms', pg_temp.median_ms(bare[2:]);
  raise notice 'move_class_35_documents_ratio_vs_bare_inserts: % x', pg_temp.median_ratio(single[2:], bare[2:]);
  raise notice 'move_class_35_one_call_ratio_vs_bare_inserts: % x', pg_temp.median_ratio(one_call[2:], bare[2:]);
end
$$;
