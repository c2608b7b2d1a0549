-- The staff workstation's lists over every school: the pupils on the roll on a date, the
-- buildings of every school as the balances page offers them, and the list of all accounts
-- kept in step with the card file.

-- The pupils on the roll of every school on a date with their school, building label,
-- parallel and class (a pupil on two class nodes of a school that day: the later node).
-- One statement over the schools' presence spans; the schools are those of ref_edu_org,
-- each spliced as an identifier.
create function dorv.get_pupil_list_on_date(p_on_date date)
  returns table (x_edu_org text, x_corpus text, x_paralel integer, x_class text, x_account_id integer,
                 x_last_name text, x_first_name text, x_middle_name text, x_birth_day date)
  language plpgsql stable set search_path = pg_catalog, public, pg_temp as
$$
declare
  rolls text;
begin
  select string_agg(format(
           '(select distinct on (m.account_id) %1$L::text as edu_org, k.note::text as corpus, m.paralel, c.name as class,
                    m.account_id
             from %1$I.sys_matrix_presence pr
             join %1$I.sys_matrix m on m.node_id = pr.node_id and m.view = 1
             join %1$I.ref_class c on c.class_id = m.class
             join %1$I.ref_corpus k on k.corpus_id = c.corpus
             where pr.days @> $1
             order by m.account_id, m.node_id desc)', o.org_id), ' union all ' order by o.org_id)
    into rolls
    from public.ref_edu_org o;
  if rolls is null then
    return;
  end if;
  return query execute format(
    'select r.edu_org, r.corpus, r.paralel, r.class, h.account_id, h.last_name, h.first_name, h.middle_name, h.birth_day
     from (%s) r join public.human h on h.account_id = r.account_id', rolls)
    using p_on_date;
end
$$;

-- The building choice of the balances: "Все" (note '0') and every building of every school
-- as "note-name", ordered by note.  The schools are spliced as identifiers here, so the
-- client sends one fixed statement whatever schools exist.
create function dorv.get_debt_corpus_choice() returns table (note varchar(90), name varchar(90))
  language plpgsql stable set search_path = pg_catalog, public, pg_temp as
$$
declare
  buildings text;
begin
  select string_agg(format('select cast(c.note as varchar(90)), cast(c.note || ''-'' || c.name as varchar(90)) from %I.ref_corpus c',
                           o.org_id), ' union all ' order by o.org_id)
    into buildings
    from public.ref_edu_org o;
  return query execute
    'select cast(''0'' as varchar(90)), cast(''Все'' as varchar(90))' || coalesce(' union all ' || buildings, '')
    || ' order by 1';
end
$$;

-- public.calc_all_accounts follows the card file: a new account appears at once (no school
-- until the next rebuild finds one), and a changed name, birth date or lock shows in the
-- list without a rebuild.  public.do_calc_all_accounts() still rebuilds the whole list with
-- the schools.
create function dorv.calc_all_accounts_added() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  insert into public.calc_all_accounts (account_id, full_name, birth_day, schema_name, is_blocked)
  select n.account_id, trim(trim(n.last_name) || ' ' || trim(n.first_name) || ' ' || trim(coalesce(n.middle_name, ''))),
         n.birth_day, null, n.is_locked
  from added n
  on conflict (account_id) do nothing;
  return null;
end
$$;

create function dorv.calc_all_accounts_changed() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  update public.calc_all_accounts c
     set full_name = trim(trim(n.last_name) || ' ' || trim(n.first_name) || ' ' || trim(coalesce(n.middle_name, ''))),
         birth_day = n.birth_day, is_blocked = n.is_locked
    from changed n
   where c.account_id = n.account_id
     and (c.full_name, c.birth_day, c.is_blocked) is distinct from
         (trim(trim(n.last_name) || ' ' || trim(n.first_name) || ' ' || trim(coalesce(n.middle_name, ''))),
          n.birth_day, n.is_locked);
  return null;
end
$$;

create trigger calc_all_accounts_added after insert on public.human
  referencing new table as added for each statement execute function dorv.calc_all_accounts_added();
create trigger calc_all_accounts_changed after update on public.human
  referencing new table as changed for each statement execute function dorv.calc_all_accounts_changed();
