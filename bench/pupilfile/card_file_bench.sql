-- The card file against the city's general card file (200,000 pupils of the demo), in the
-- cluster owner's session, each run rolled back.  Run by scripts/bench through
-- "pgcluster sql"; prints its lines as notices:
--   the search of the single-pupil analysis (full name and birth date, through
--   card_file_namesakes) next to a plain indexed select of the same rows;
--   an import of 2,000 rows (load, flags, match, additions of the new ones) and its match
--   step (match_human_tmp: accounts stored, copies returned) next to one set-based join of
--   the same rows on the same key.
do $$
declare
  t timestamptz;
  found_rows bigint;
  search double precision[] := '{}';
  plain double precision[] := '{}';
  total double precision[] := '{}';
  match double precision[] := '{}';
  joined double precision[] := '{}';
  keys record;
  load_values text;
begin
  -- the people searched: 50 names of the file with one of their birth dates
  create temporary table bench_keys on commit drop as
    select h.last_name, h.first_name, h.middle_name, h.birth_day
      from public.human h where h.account_id % 4000 = 7 order by h.account_id limit 50;
  for i in 1 .. 5 loop
    for keys in select * from bench_keys loop
      -- each statement parsed and planned as the client's are (one unnamed statement each)
      t := clock_timestamp();
      execute 'select count(*) from public.card_file_namesakes($1, $2, $3, $4) x
       where lower(x.last_name) = lower($1) and lower(x.first_name) = lower($2)
         and lower(x.middle_name) = lower($3) and x.birth_day = $4 and x.is_locked = 0'
        into found_rows using keys.last_name, keys.first_name, keys.middle_name, keys.birth_day;
      search := search || extract(epoch from clock_timestamp() - t) * 1000;
      t := clock_timestamp();
      execute 'select count(*) from public.human x
       where lower(x.last_name) = lower($1) and lower(x.first_name) = lower($2)
         and lower(x.middle_name) = lower($3) and x.birth_day = $4 and x.is_locked = 0'
        into found_rows using keys.last_name, keys.first_name, keys.middle_name, keys.birth_day;
      plain := plain || extract(epoch from clock_timestamp() - t) * 1000;
    end loop;
  end loop;

  -- a file of 2,000 rows: 1,200 pupils of the general card file, 800 new ones
  select string_agg(format('(%L, %L,%L, %L,%L)', r.last_name, r.first_name, r.middle_name, to_char(r.birth_day, 'YYYY-MM-DD'), r.n), E',\n' order by r.n)
    into load_values
    from (select h.last_name, h.first_name, h.middle_name, h.birth_day, row_number() over (order by h.account_id) as n
            from public.human h where h.account_id % 150 = 3 limit 1200) r;
  select load_values || E',\n' || string_agg(format('(%L, %L,%L, %L,%L)', 'Новиков', 'Имярек', 'Тестович',
                                                     to_char(date '2010-01-01' + g, 'YYYY-MM-DD'), 1200 + g), E',\n' order by g)
    into load_values from generate_series(1, 800) g;
  for i in 1 .. 6 loop
    begin
      delete from school_001.human_tmp where session_pid = pg_backend_pid();
      t := clock_timestamp();
      execute 'insert into school_001.human_tmp (last_name,first_name,middle_name,birth_day,id) values ' || load_values;
      perform school_001.set_flag_v2();
      declare
        m timestamptz := clock_timestamp();
      begin
        perform * from school_001.match_human_tmp();
        match := match || extract(epoch from clock_timestamp() - m) * 1000;
      end;
      perform school_001.insert_new_people();
      total := total || extract(epoch from clock_timestamp() - t) * 1000;
      t := clock_timestamp();
      perform s.id, count(h.account_id), min(h.account_id)
        from school_001.human_tmp s
        left join public.human h on lower(h.last_name) = lower(s.last_name) and lower(h.first_name) = lower(s.first_name)
         and lower(h.middle_name) = lower(s.middle_name) and h.birth_day = s.birth_day and h.is_locked = 0
       where s.session_pid = pg_backend_pid()
       group by s.id;
      joined := joined || extract(epoch from clock_timestamp() - t) * 1000;
      raise exception using errcode = 'ZB001', message = 'roll back';
    exception when sqlstate 'ZB001' then
      null;
    end;
  end loop;
  -- the searches count every run; the first of the six imports warms the caches
  raise notice 'card_file_search_name_and_birth_day: % ms', pg_temp.median_ms(search);
  raise notice 'card_file_search_plain_indexed_select: % ms', pg_temp.median_ms(plain);
  raise notice 'pupil_import_2000_rows_server: % ms', pg_temp.median_ms(total[2:]);
  raise notice 'pupil_import_match_step: % ms', pg_temp.median_ms(match[2:]);
  raise notice 'pupil_import_one_join: % ms', pg_temp.median_ms(joined[2:]);
  raise notice 'card_file_search_ratio: %', pg_temp.median_ratio(search, plain, 2);
  raise notice 'pupil_import_match_ratio: %', pg_temp.median_ratio(match[2:], joined[2:], 2);
end
$$;
