-- The pupils' card file of a school: the search in the general card file (public.human)
-- by full name and birth date or by account, the work table human_tmp with its flags,
-- the additions to the general card file and to the school's card file (human_available),
-- the import journal and the requests to change a pupil's personal data.
--
-- A school's row security shows it only its own pupils of public.human; the general card
-- file is searched through the definer functions below, which give the exact matches of a
-- full name (or of an account) and nothing else.

-- ---------------------------------------------------------------- general card file
-- Pupils of the general card file bearing exactly this full name (case ignored), locked
-- ones included (the callers filter them).
create function public.card_file_namesakes(p_last_name text, p_first_name text, p_middle_name text)
  returns table (account_id integer, last_name text, first_name text, middle_name text,
                 birth_day date, is_locked smallint)
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  return query                  -- (plpgsql: its plan is kept for the session's next searches)
  select h.account_id, h.last_name, h.first_name, h.middle_name, h.birth_day, h.is_locked
  from public.human h
  where lower(h.last_name) = lower(p_last_name) and lower(h.first_name) = lower(p_first_name)
    and lower(h.middle_name) = lower(p_middle_name);
end
$$;

-- The pupil of that account (none when the account does not exist).
create function public.card_file_account(p_account_id integer)
  returns table (account_id integer, last_name text, first_name text, middle_name text,
                 birth_day date, is_locked smallint)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  select h.account_id, h.last_name, h.first_name, h.middle_name, h.birth_day, h.is_locked
  from public.human h where h.account_id = p_account_id
$$;

-- The open accounts of a full name and birth date (the names come lower-cased).
create function public.get_people_id_by_descr(p_last_name text, p_first_name text, p_middle_name text,
                                              p_birth_day date)
  returns table (x_account_id integer)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  select h.account_id from public.human h
  where lower(h.last_name) = lower(p_last_name) and lower(h.first_name) = lower(p_first_name)
    and lower(h.middle_name) = lower(p_middle_name) and h.birth_day = p_birth_day and h.is_locked = 0
  order by h.account_id
$$;

-- the exact full-name look-ups of the general card file and of the work tables
create index human_full_name_idx on public.human (lower(last_name), lower(first_name), lower(middle_name), birth_day);

-- ---------------------------------------------------------------- personal-data requests
-- A school's request to correct the names or the birth date of one of its pupils, kept in
-- public.human_change_request for the staff; the requester is the session's login.
create function public.add_ch_human_attr(p_account_id integer, p_lastname text, p_firstname text,
                                         p_middlename text, p_birthdate date, p_username text)
  returns void language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if not public.caller_may_touch_account(p_account_id)
     or not exists (select 1 from public.human h where h.account_id = p_account_id) then
    raise exception 'Учащийся % не числится в картотеке учреждения', p_account_id;
  end if;
  if coalesce(btrim(p_lastname), '') = '' or coalesce(btrim(p_firstname), '') = '' then
    raise exception 'Не заполнена фамилия или имя учащегося';
  end if;
  if p_birthdate is null or p_birthdate > current_date then
    raise exception 'Неверная дата рождения';
  end if;
  insert into public.human_change_request (account_id, last_name, first_name, middle_name, birth_day, username)
  values (p_account_id, btrim(p_lastname), btrim(p_firstname), btrim(coalesce(p_middlename, '')), p_birthdate,
          session_user);
end
$$;

-- ---------------------------------------------------------------- the school's part
select loader.add_school_template_part(65, 'pupil card file', $ddl$
-- The work table belongs to the session that wrote its rows: two operators of one school
-- search and import at once without seeing or clearing each other's rows.
alter table @schema@.human_tmp add column session_pid integer not null default pg_backend_pid();
alter table @schema@.human_tmp drop constraint human_tmp_pkey;
alter table @schema@.human_tmp add primary key (session_pid, id);
alter table @schema@.human_tmp enable row level security;

-- Flags the rows of the card-file search that have none yet: a namesake found in the
-- general card file (a row with an account; the full match enters flagged) is a partial
-- match (2); a row typed by the operator (no account) is 0 when an open pupil of the
-- general card file has its full name and birth date (and takes that pupil's account when
-- there is one such pupil), 2 when only its full name, 1 (new) otherwise.  One statement
-- over the session's rows.
create function @schema@.set_flag() returns void
  language sql security definer set search_path = pg_catalog, public, pg_temp
  set enable_hashjoin = off set enable_mergejoin = off as
$fn$
  update @schema@.human_tmp t
     set attr = case
       when t.account_id is not null then 2
       when exists (select 1 from public.human h
                     where lower(h.last_name) = lower(t.last_name) and lower(h.first_name) = lower(t.first_name)
                       and lower(h.middle_name) = lower(t.middle_name) and h.birth_day = t.birth_day
                       and h.is_locked = 0) then 0
       when exists (select 1 from public.human h
                     where lower(h.last_name) = lower(t.last_name) and lower(h.first_name) = lower(t.first_name)
                       and lower(h.middle_name) = lower(t.middle_name) and h.is_locked = 0) then 2
       else 1 end,
         account_id = coalesce(t.account_id,
           (select case when count(*) = 1 then min(h.account_id) end from public.human h
             where lower(h.last_name) = lower(t.last_name) and lower(h.first_name) = lower(t.first_name)
               and lower(h.middle_name) = lower(t.middle_name) and h.birth_day = t.birth_day and h.is_locked = 0))
   where t.session_pid = pg_backend_pid() and t.attr is null
$fn$;

-- The work table is small and fresh (no statistics yet), the general card file large: the
-- flag and match functions look every row up in the general card file's name index
-- (no hash or merge join, which would read the whole file).
--
-- Flags every row of an import (one statement over the file's rows): 0 an open pupil of
-- the general card file has the row's full name and birth date, 2 only its full name,
-- 1 new.
create function @schema@.set_flag_v2() returns void
  language sql security definer set search_path = pg_catalog, public, pg_temp
  set enable_hashjoin = off set enable_mergejoin = off as
$fn$
  update @schema@.human_tmp t
     set attr = case when m.exact then 0 when m.namesake then 2 else 1 end
    from (select s.id,
                 bool_or(h.birth_day = s.birth_day) as exact,
                 bool_or(h.account_id is not null) as namesake
            from @schema@.human_tmp s
            left join public.human h
              on lower(h.last_name) = lower(s.last_name) and lower(h.first_name) = lower(s.first_name)
             and lower(h.middle_name) = lower(s.middle_name) and h.is_locked = 0
           where s.session_pid = pg_backend_pid()
           group by s.id) m
   where t.session_pid = pg_backend_pid() and t.id = m.id
$fn$;

-- The import's match, one statement over the file's rows: every row gets the account of
-- its one open pupil of the general card file with its full name and birth date, or 0
-- when there is none; rows of a person the general card file holds twice or more keep no
-- account and are returned (the operator adds them one by one).
create function @schema@.match_human_tmp()
  returns table (id integer, last_name text, first_name text, middle_name text, birth_day date)
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp
  set enable_hashjoin = off set enable_mergejoin = off as
$fn$
begin
  return query
  with m as (
    select s.id, count(h.account_id) as n, min(h.account_id) as account_id
      from @schema@.human_tmp s
      left join public.human h
        on lower(h.last_name) = lower(btrim(s.last_name)) and lower(h.first_name) = lower(btrim(s.first_name))
       and lower(h.middle_name) = lower(btrim(s.middle_name)) and h.birth_day = s.birth_day and h.is_locked = 0
     where s.session_pid = pg_backend_pid() and s.attr in (0, 1)
     group by s.id
  ), stored as (
    update @schema@.human_tmp t set account_id = coalesce(m.account_id, 0)
      from m where t.session_pid = pg_backend_pid() and t.id = m.id and m.n < 2
  )
  select t.id, t.last_name, t.first_name, t.middle_name, t.birth_day
    from m join @schema@.human_tmp t on t.session_pid = pg_backend_pid() and t.id = m.id
   where m.n >= 2
   order by t.id;
end
$fn$;

-- Refuses rows that must not reach the general card file: empty names, no birth date or
-- one in the future.
create function @schema@.check_new_people(p_attr integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  bad record;
begin
  select t.id, t.last_name, t.first_name, t.middle_name, t.birth_day into bad
    from @schema@.human_tmp t
   where t.session_pid = pg_backend_pid() and t.attr = p_attr
     and (coalesce(btrim(t.last_name), '') = '' or coalesce(btrim(t.first_name), '') = ''
          or t.birth_day is null or t.birth_day > current_date)
   order by t.id limit 1;
  if found then
    raise exception 'Учащийся "% % %" (строка %): не заполнена фамилия, имя или дата рождения, либо дата рождения позже текущей. Записи не добавлены.',
      coalesce(bad.last_name, ''), coalesce(bad.first_name, ''), coalesce(bad.middle_name, ''), bad.id;
  end if;
end
$fn$;

-- Adds every new (green) pupil of the session's work table to the general card file and
-- to the school's card file, all of them or none (one statement); a person written twice
-- gets one account.  The rows then carry their new accounts and become full matches.
create function @schema@.insert_new_people() returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  perform @schema@.check_new_people(1);
  with g as (
    select min(btrim(t.last_name)) as last_name, min(btrim(t.first_name)) as first_name,
           min(btrim(coalesce(t.middle_name, ''))) as middle_name, t.birth_day,
           array_agg(t.id) as ids, nextval('public.seq_human')::integer as account_id
      from @schema@.human_tmp t
     where t.session_pid = pg_backend_pid() and t.attr = 1
     group by lower(btrim(t.last_name)), lower(btrim(t.first_name)), lower(btrim(coalesce(t.middle_name, ''))), t.birth_day
  ), h as (
    insert into public.human (account_id, last_name, first_name, middle_name, birth_day)
    select g.account_id, g.last_name, g.first_name, g.middle_name, g.birth_day from g
    returning account_id
  ), a as (
    insert into @schema@.human_available (account_id, attr)
    select h.account_id, 0 from h
  )
  update @schema@.human_tmp t set account_id = g.account_id, attr = 0
    from g where t.session_pid = pg_backend_pid() and t.id = any (g.ids);
end
$fn$;

-- Adds a pupil of the general card file to the school's card file (tracked again when the
-- school had stopped tracking); p_tmp_id is the work-table row it came from.
create function @schema@.move_people_from_another_school(p_account_id integer, p_tmp_id integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  locked smallint;
begin
  select h.is_locked into locked from public.human h where h.account_id = p_account_id;
  if not found then
    raise exception 'Лицевой счет % не найден в общей картотеке', p_account_id;
  end if;
  if locked <> 0 then
    raise exception 'Лицевой счет % заблокирован, учащийся не может быть добавлен в картотеку', p_account_id;
  end if;
  insert into @schema@.human_available (account_id, attr) values (p_account_id, 0)
  on conflict (account_id) do update set attr = 0;
  update @schema@.human_tmp t set account_id = p_account_id, attr = 0
   where t.session_pid = pg_backend_pid() and t.id = p_tmp_id;
end
$fn$;

-- The import's red flags: every row of the session matched to one open pupil of the
-- general card file is added to the school's card file, all or none (one statement).
create function @schema@.move_red_flag_people() returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if exists (select 1 from @schema@.human_tmp t join public.human h on h.account_id = t.account_id
              where t.session_pid = pg_backend_pid() and t.attr = 0 and h.is_locked <> 0) then
    raise exception 'Среди совпадающих учащихся есть заблокированные лицевые счета. Записи не добавлены.';
  end if;
  insert into @schema@.human_available (account_id, attr)
  select distinct t.account_id, 0 from @schema@.human_tmp t
   where t.session_pid = pg_backend_pid() and t.attr = 0 and t.account_id > 0
  on conflict (account_id) do update set attr = 0;
end
$fn$;
$ddl$,
$grants$
drop policy if exists session_rows on @schema@.human_tmp;
create policy session_rows on @schema@.human_tmp for all to @schema@
  using (session_pid = pg_backend_pid()) with check (session_pid = pg_backend_pid());
grant execute on function @schema@.set_flag(), @schema@.set_flag_v2(), @schema@.match_human_tmp(),
  @schema@.insert_new_people(), @schema@.move_people_from_another_school(integer, integer),
  @schema@.move_red_flag_people() to @schema@;
$grants$);
