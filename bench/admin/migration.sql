-- The migration comparison of two school schemas holding every table of the template
-- (school_001 and school_002): the object list, the column and key section and the
-- sequences, as the administration window asks for them, next to the catalogue queries
-- alone (the same columns, defaults, constraints, indexes, triggers, policies, privileges
-- and function texts of both schemas read with their pg_get_* texts, nothing compared).
-- Run by scripts/bench through "pgcluster sql" as the cluster owner; prints notices.
do $$
declare
  t timestamptz;
  n integer;
  comparison double precision[] := '{}';
  catalogue double precision[] := '{}';
  objects integer;
begin
  for i in 1 .. 7 loop
    t := clock_timestamp();
    select (select count(*) from admin.get_diff_table_schemas('school_001', 'school_002'))
         + (select count(*) from admin.get_diff_function_schemas('school_001', 'school_002'))
         + (select count(*) from admin.get_ddl_table_columns('school_001', 'school_002'))
         + (select count(*) from admin.get_seq_list('school_001', 'school_002'))
      into n;
    comparison := comparison || extract(epoch from clock_timestamp() - t) * 1000;

    t := clock_timestamp();
    with s as (select n.oid from pg_namespace n where n.nspname in ('school_001', 'school_002'))
    select (select count(format_type(a.atttypid, a.atttypmod) || coalesce(pg_get_expr(d.adbin, d.adrelid), ''))
            from s join pg_class c on c.relnamespace = s.oid
                 join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                 left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum)
         + (select count(pg_get_constraintdef(k.oid)) from s join pg_constraint k on k.connamespace = s.oid)
         + (select count(pg_get_indexdef(x.indexrelid)) from s join pg_class c on c.relnamespace = s.oid
                 join pg_index x on x.indrelid = c.oid)
         + (select count(pg_get_triggerdef(g.oid)) from s join pg_class c on c.relnamespace = s.oid
                 join pg_trigger g on g.tgrelid = c.oid and not g.tgisinternal)
         + (select count(pg_get_expr(p.polqual, p.polrelid)) from s join pg_class c on c.relnamespace = s.oid
                 join pg_policy p on p.polrelid = c.oid)
         + (select count(x.privilege_type) from s join pg_class c on c.relnamespace = s.oid
                 cross join lateral aclexplode(c.relacl) x)
         + (select count(x.privilege_type) from s join pg_class c on c.relnamespace = s.oid
                 join pg_attribute a on a.attrelid = c.oid and a.attacl is not null cross join lateral aclexplode(a.attacl) x)
         + (select count(pg_get_functiondef(p.oid)) + count(x.privilege_type) from s join pg_proc p on p.pronamespace = s.oid
                 left join lateral aclexplode(p.proacl) x on true where p.prokind in ('f', 'p'))
         + (select count(*) from s join pg_class c on c.relnamespace = s.oid join pg_sequence q on q.seqrelid = c.oid)
      into objects;
    catalogue := catalogue || extract(epoch from clock_timestamp() - t) * 1000;
  end loop;
  comparison := comparison[2:];
  catalogue := catalogue[2:];
  raise notice 'migration_compare_catalogue_items: % items', objects;
  raise notice 'migration_compare_school_schemas: % ms', pg_temp.median_ms(comparison);
  raise notice 'migration_compare_catalogue_queries: % ms', pg_temp.median_ms(catalogue);
  raise notice 'migration_compare_ratio_vs_catalogue_queries: % x', pg_temp.median_ratio(comparison, catalogue);
end
$$;
