-- Helpers of the server-side benchmarks (bench/*/*.sql): scripts/bench runs this in the
-- same session before each file.  The median of a measure's timings and the ratio of two
-- medians, rounded as the "name: value unit" lines print them.
create function pg_temp.median_ms(timings double precision[]) returns numeric
  language sql immutable as
$$ select round((select percentile_cont(0.5) within group (order by v) from unnest(timings) v)::numeric, 3) $$;

create function pg_temp.median_ratio(timings double precision[], reference double precision[], digits integer default 3)
  returns numeric language sql immutable as
$$
  select round(((select percentile_cont(0.5) within group (order by v) from unnest(timings) v)
              / nullif((select percentile_cont(0.5) within group (order by v) from unnest(reference) v), 0))::numeric, digits)
$$;
