-- Pupil movement: a school's classes are formed and dissolved, its pupils enrolled, moved
-- and taken out of classes on a date.  Every change is a dated movement document
-- (doc_move) written by one function, write_move_docs, together with the roll entries
-- (sys_matrix_entry of the class and pupil nodes) it makes, in one statement each; the
-- presence spans and so the pay lists of later dates follow the roll.  A document is
-- cancelled (status 3) with its entries removed, so the roll is again as it was; the
-- roll-back to a document number cancels every later document of the school.
--
-- Refused with a Russian message: a document dated before a pupil's or a class's latest
-- document (the roll is kept in date order), a pupil not in the school's card file, a
-- pupil on the roll of another school from that date, a pupil not in the class he is moved
-- out of, a class that does not exist on the date, a class dissolved with pupils on its
-- roll, and any change of the roll on or before a posted pay list of the building.  A
-- pupil is never on two class rolls of one school on one date (exclusion constraint on
-- the presence spans).  Across schools the rolls are kept apart by the pupil's row of
-- public.human: every writer that puts a pupil on a roll (an enrolment, a cancelled
-- taking-out) locks it before it reads the other schools' rolls, so of two schools
-- enrolling one pupil at once the second waits, then sees the first one's roll and is
-- refused.

-- The schools other than p_except on whose class roll the pupil is on p_on_date or
-- later: the school, its name and the first day of the span.  Invoker's rights: it works
-- inside the owner's movement functions; a login calling it has no access to the other
-- schools' schemas.
create function public.pupil_rolls_elsewhere(p_account_id integer, p_on_date date, p_except text)
  returns table (x_edu_org text, x_name text, x_date_beg date)
  language plpgsql stable as
$$
declare
  q text;
begin
  select string_agg(format(
           'select %L::text, %L::text, lower(pr.days) from %I.sys_matrix m '
           'join %I.sys_matrix_presence pr on pr.node_id = m.node_id '
           'where m.view = 1 and m.account_id = $1 and (upper_inf(pr.days) or upper(pr.days) > $2)',
           o.org_id, o.name, o.org_id, o.org_id), ' union all ')
    into q
    from public.ref_edu_org o
   where o.org_id is distinct from p_except
     and exists (select 1 from pg_namespace n where n.nspname = o.org_id);
  if q is not null then
    return query execute q using p_account_id, p_on_date;
  end if;
end
$$;

-- The statement listing a pupil's movement documents (active ones) in every school (school_001
-- always exists); p_columns are the selected expressions over d (doc_move), dc
-- (ref_move_doc_class), c (the class), k (its building), o (the school), p_order its order
-- by; the pupil is its parameter $1.
create function public.pupil_documents_sql(p_columns text, p_order text) returns text
  language sql stable as
$$
  select format('select * from (%s) h order by %s', string_agg(format(
           'select %s from %I.doc_move d '
           'join public.ref_move_doc_class dc on dc.doc_class_id = d.doc_class '
           'left join %I.ref_class c on c.class_id = coalesce(d.class_to, d.class_from) '
           'left join %I.ref_corpus k on k.corpus_id = c.corpus '
           'cross join (select %L::text as org_id, %L::text as name) o '
           'where d.account_id = $1 and d.status = 4',
           p_columns, o.org_id, o.org_id, o.org_id, o.org_id, o.name), ' union all '), p_order)
    from public.ref_edu_org o
    where exists (select 1 from pg_namespace n where n.nspname = o.org_id)
$$;

-- A pupil's movement documents in every school, for the history from which the signed-in
-- school cancels its own documents; a school sees those of its card file's pupils only
-- (no rows for another pupil), the staff everyone's.
create function public.get_history_move_pupil(p_account_id integer)
  returns table (x_entry_date date, x_edu_org text, x_name_doc_class text, x_parallel text, x_class_name text,
                 x_doc_class integer, x_doc_no integer)
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if public.caller_may_touch_account(p_account_id) then
    return query execute public.pupil_documents_sql(
      'd.entry_date, o.name, dc.name, c.paralel::text, c.name, d.doc_class, d.doc_no', '1, 7') using p_account_id;
  end if;
end
$$;

-- The same with the building and the document's name.
create function public.get_global_history_move_pupil(p_account_id integer)
  returns table (x_entry_date date, x_doc_no integer, x_corpus text, x_paralel text, x_class text, x_doc_name text)
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if public.caller_may_touch_account(p_account_id) then
    return query execute public.pupil_documents_sql(
      'd.entry_date, d.doc_no, k.name, c.paralel::text, c.name, dc.name', '1, 2') using p_account_id;
  end if;
end
$$;

select loader.add_school_template_part(66, 'pupilflow', $ddl$
-- The pupil on a class node, kept with each presence span (filled from the node), so that
-- one pupil's spans in classes cannot overlap: never two class rolls on one date.
alter table @schema@.sys_matrix_presence add column account_id integer;
alter table @schema@.sys_matrix_presence
  add constraint sys_matrix_presence_one_class exclude using gist (account_id with =, days with &&);

create function @schema@.sys_matrix_presence_pupil() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  select m.account_id into new.account_id from @schema@.sys_matrix m where m.node_id = new.node_id and m.view = 1;
  return new;
end
$fn$;
create trigger sys_matrix_presence_pupil before insert on @schema@.sys_matrix_presence
  for each row execute function @schema@.sys_matrix_presence_pupil();
-- also while bulk loads run with session_replication_role = replica
alter table @schema@.sys_matrix_presence enable always trigger sys_matrix_presence_pupil;

-- The stored report of the movement window's reports page (group 2): the school's movement
-- documents of a month, without a template.
insert into @schema@.sys_report (report_id, name, template, report_group, sql_text, params, column_list) values
(60, 'Движение учащихся за месяц', null, 2,
$q$select d.doc_no, d.entry_date, dc.name as doc_name, d.account_id,
       cast(h.last_name || ' ' || h.first_name || coalesce(' ' || h.middle_name, '') as varchar(300)) as fio,
       cf.paralel || ' ' || cf.name as class_from, ct.paralel || ' ' || ct.name as class_to
from @schema@.doc_move d
join public.ref_move_doc_class dc on dc.doc_class_id = d.doc_class
left join public.human h on h.account_id = d.account_id
left join @schema@.ref_class cf on cf.class_id = d.class_from
left join @schema@.ref_class ct on ct.class_id = d.class_to
where d.status = 4 and d.doc_class between 1 and 5
  and d.entry_date between make_date(cast(:year_id as integer), cast(:month_id as integer), 1)
                       and public.get_last_date(make_date(cast(:year_id as integer), cast(:month_id as integer), 1))
order by d.entry_date, d.doc_no$q$,
 E'year_id=Год\nmonth_id=Месяц',
 E'doc_no=№ документа\nentry_date=Дата\ndoc_name=Документ\naccount_id=№ счета\nfio=Ф.И.О.\nclass_from=Из класса\nclass_to=В класс');

-- the class-roll document a formed class gets, tied to its movement document
alter table @schema@.doc_class_in add column move_doc integer references @schema@.doc_move;

-- Refuses a change of a pupil's roll on p_on_date of the buildings of the given classes when a
-- posted pay list of one of them is dated on or after it: a posted pay list keeps its lines.
create function @schema@.refuse_posted_roll(p_classes integer[], p_on_date date) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  r record;
begin
  select p.entry_date, k.name into r
    from @schema@.pay_list p join @schema@.ref_corpus k on k.corpus_id = p.corpus
   where p.status = 4 and p.entry_date >= p_on_date
     and p.corpus in (select c.corpus from @schema@.ref_class c where c.class_id = any (p_classes))
   order by p.entry_date desc limit 1;
  if found then
    raise exception 'Ведомость корпуса «%» на % проведена: изменить состав классов на % нельзя. Сначала отмените проведение ведомости',
      r.name, to_char(r.entry_date, 'DD.MM.YYYY'), to_char(p_on_date, 'DD.MM.YYYY') using errcode = '55000';
  end if;
end
$fn$;

-- Locks the pupils' rows of public.human in account order (two writers of crossing sets
-- never wait for each other in a circle) until the end of the transaction: the one
-- serialisation point of the pupils' rolls in every school.  No key is changed, so rows
-- referring to the pupils are written meanwhile.
create function @schema@.lock_pupils(p_accounts integer[]) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  perform 1 from public.human h where h.account_id = any (p_accounts) order by h.account_id for no key update;
end
$fn$;

-- The one writer of movement documents.  p_doc_class: 1 enrolment into p_class_to, 2 taking
-- out of p_class_from, 3 a move from p_class_from into p_class_to (the pupils in
-- p_accounts), 4 a class formed (p_class_to), 5 a class dissolved (p_class_from).  Checks
-- every pupil, writes one document per pupil (or per class) and the roll entries, and
-- returns the document numbers; on any refusal nothing is written.
create function @schema@.write_move_docs(p_doc_class integer, p_on_date date, p_class_from integer,
                                          p_class_to integer, p_accounts integer[] default null)
  returns integer[]
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  r record;
  o record;
  docs integer[];
  cls integer := coalesce(p_class_to, p_class_from);
  class_node integer;
begin
  if p_on_date is null then
    raise exception 'Не указана дата документа' using errcode = '22004';
  end if;
  if p_doc_class not in (1, 2, 3, 4, 5) then
    raise exception 'Неизвестный вид документа движения: %', p_doc_class;
  end if;
  if p_doc_class in (1, 3, 4) and coalesce(p_class_to, 0) = 0 then
    raise exception 'Не выбран класс, в который зачисляется учащийся' using errcode = '22004';
  end if;
  if p_doc_class in (2, 3, 5) and coalesce(p_class_from, 0) = 0 then
    raise exception 'Не выбран класс, из которого выбывает учащийся' using errcode = '22004';
  end if;
  if p_doc_class = 3 and p_class_from = p_class_to then
    raise exception 'Учащийся уже в этом классе: выберите другой класс для перевода' using errcode = '22023';
  end if;
  for r in select x.id from unnest(array[p_class_from, p_class_to]) x(id)
            where x.id is not null and not exists (select 1 from @schema@.ref_class c where c.class_id = x.id) loop
    raise exception 'Класс % не найден в образовательном учреждении', r.id using errcode = '23503';
  end loop;

  -- classes (an empty class changes no pay list)
  if p_doc_class in (4, 5) then
    select m.node_id into class_node from @schema@.sys_matrix m where m.view = 3 and m.class = cls;
    if p_doc_class = 4 then
      if class_node is not null and exists (select 1 from @schema@.sys_matrix_presence pr where pr.node_id = class_node
                                              and (upper_inf(pr.days) or upper(pr.days) > p_on_date)) then
        raise exception 'Класс уже сформирован на % или позже', to_char(p_on_date, 'DD.MM.YYYY') using errcode = '23505';
      end if;
      insert into @schema@.sys_matrix (view, paralel, class)
      select 3, c.paralel, c.class_id from @schema@.ref_class c where c.class_id = cls
      on conflict do nothing;
      select m.node_id into class_node from @schema@.sys_matrix m where m.view = 3 and m.class = cls;
    else
      if class_node is null or @schema@.get_node_saldo(class_node, p_on_date, 0) = 0 then
        raise exception 'Класса нет на %: расформировывать нечего', to_char(p_on_date, 'DD.MM.YYYY') using errcode = '22023';
      end if;
      if exists (select 1 from @schema@.sys_matrix_entry e where e.node_id = class_node and e.entry_date > p_on_date) then
        raise exception 'У класса есть документы позже %: расформировать его на эту дату нельзя', to_char(p_on_date, 'DD.MM.YYYY')
          using errcode = '22023';
      end if;
      select h.last_name, h.first_name, lower(pr.days) as d into r
        from @schema@.sys_matrix m join @schema@.sys_matrix_presence pr on pr.node_id = m.node_id
        join public.human h on h.account_id = m.account_id
       where m.view = 1 and m.class = cls and (upper_inf(pr.days) or upper(pr.days) > p_on_date)
       order by h.last_name limit 1;
      if found then
        raise exception 'В классе на % или позже числятся учащиеся (%): сначала выведите всех учеников из класса',
          to_char(p_on_date, 'DD.MM.YYYY'), r.last_name || ' ' || r.first_name using errcode = '23503';
      end if;
    end if;
    insert into @schema@.doc_move (doc_class, entry_date, class_from, class_to)
    values (p_doc_class, p_on_date, case when p_doc_class = 5 then cls end, case when p_doc_class = 4 then cls end)
    returning array[doc_no] into docs;
    insert into @schema@.sys_matrix_entry (node_id, entry_date, qty, doc_no)
    values (class_node, p_on_date, case when p_doc_class = 4 then 1 else -1 end, docs[1]);
    if p_doc_class = 4 then
      insert into @schema@.doc_class_in (class_id, entry_date, status, move_doc) values (cls, p_on_date, 4, docs[1]);
    end if;
    return docs;
  end if;

  -- pupils
  perform @schema@.refuse_posted_roll(array[p_class_from, p_class_to], p_on_date);
  if p_accounts is null or cardinality(p_accounts) = 0 then
    raise exception 'Не выбран учащийся' using errcode = '22004';
  end if;
  if cardinality(p_accounts) <> (select count(distinct a) from unnest(p_accounts) a) then
    raise exception 'Учащийся указан в документе дважды' using errcode = '22023';
  end if;
  if p_class_to is not null then
    select m.node_id into class_node from @schema@.sys_matrix m where m.view = 3 and m.class = p_class_to;
    if class_node is null or @schema@.get_node_saldo(class_node, p_on_date, 0) = 0 then
      raise exception 'Класса «%» нет на %', (select c.paralel || ' ' || c.name from @schema@.ref_class c where c.class_id = p_class_to),
        to_char(p_on_date, 'DD.MM.YYYY') using errcode = '22023';
    end if;
    if exists (select 1 from @schema@.sys_matrix_entry e where e.node_id = class_node and e.entry_date > p_on_date) then
      raise exception 'Класс «%» расформирован позже %: зачислить в него на эту дату нельзя',
        (select c.paralel || ' ' || c.name from @schema@.ref_class c where c.class_id = p_class_to),
        to_char(p_on_date, 'DD.MM.YYYY') using errcode = '22023';
    end if;
  end if;

  -- the pupils with their card-file state, current node on the date and latest entry, read
  -- once their rows are held (another school's enrolment of them committed meanwhile is seen)
  perform @schema@.lock_pupils(p_accounts);
  for r in
    select a.account_id, h.account_id is not null as known, ha.attr, h.last_name, h.first_name,
           (select m.node_id from @schema@.sys_matrix m join @schema@.sys_matrix_presence pr on pr.node_id = m.node_id
             where m.view = 1 and m.account_id = a.account_id and pr.days @> p_on_date) as node_now,
           (select max(e.entry_date) from @schema@.sys_matrix m join @schema@.sys_matrix_entry e on e.node_id = m.node_id
             where m.view = 1 and m.account_id = a.account_id) as last_date
      from unnest(p_accounts) a(account_id)
      left join @schema@.human_available ha on ha.account_id = a.account_id
      left join public.human h on h.account_id = a.account_id
  loop
    if r.attr is null or not r.known then
      raise exception 'Учащийся % не состоит в картотеке образовательного учреждения', r.account_id using errcode = '42501';
    end if;
    if r.last_date > p_on_date then
      raise exception 'У учащегося % % есть документ движения от %: документ на % не может ему предшествовать',
        r.last_name, r.first_name, to_char(r.last_date, 'DD.MM.YYYY'), to_char(p_on_date, 'DD.MM.YYYY') using errcode = '22023';
    end if;
    if p_doc_class = 1 and r.node_now is not null then
      raise exception 'Учащийся % % на % уже числится в классе «%»', r.last_name, r.first_name, to_char(p_on_date, 'DD.MM.YYYY'),
        (select c.paralel || ' ' || c.name from @schema@.sys_matrix m join @schema@.ref_class c on c.class_id = m.class
          where m.node_id = r.node_now) using errcode = '23505';
    end if;
    if p_doc_class = 1 and r.attr <> 0 then
      raise exception 'Учащийся % % не отслеживается образовательным учреждением', r.last_name, r.first_name using errcode = '22023';
    end if;
    if p_doc_class in (2, 3) and (r.node_now is null or
         r.node_now is distinct from (select m.node_id from @schema@.sys_matrix m where m.view = 1 and m.account_id = r.account_id
                          and m.class = p_class_from)) then
      raise exception 'Учащийся % % на % не числится в классе «%»', r.last_name, r.first_name, to_char(p_on_date, 'DD.MM.YYYY'),
        (select c.paralel || ' ' || c.name from @schema@.ref_class c where c.class_id = p_class_from) using errcode = '22023';
    end if;
    if p_doc_class = 1 then
      for o in select * from public.pupil_rolls_elsewhere(r.account_id, p_on_date, '@schema@') limit 1 loop
        raise exception 'Учащийся % % числится в классе другого образовательного учреждения (%) с %: сначала его должны отчислить там',
          r.last_name, r.first_name, o.x_name, to_char(o.x_date_beg, 'DD.MM.YYYY') using errcode = '23505';
      end loop;
    end if;
  end loop;

  -- nodes of the target class, one document per pupil, the entries out and in
  if p_class_to is not null then
    insert into @schema@.sys_matrix (view, account_id, paralel, class)
    select 1, a, c.paralel, c.class_id from unnest(p_accounts) a, @schema@.ref_class c where c.class_id = p_class_to
    on conflict do nothing;
  end if;
  with d as (
    insert into @schema@.doc_move (doc_class, entry_date, account_id, class_from, class_to)
    select p_doc_class, p_on_date, a, p_class_from, p_class_to from unnest(p_accounts) with ordinality u(a, n) order by n
    returning doc_no, account_id
  ), e as (
    insert into @schema@.sys_matrix_entry (node_id, entry_date, qty, doc_no)
    select m.node_id, p_on_date, case when m.class = p_class_to then 1 else -1 end, d.doc_no
    from d join @schema@.sys_matrix m on m.view = 1 and m.account_id = d.account_id
     and m.class in (p_class_from, p_class_to)
  )
  select array_agg(d.doc_no order by d.doc_no) into docs from d;
  return docs;
end
$fn$;

-- The client's calls: one document each.
create function @schema@.insert_doc_in(p_class_id integer, p_account_id integer, p_on_date date) returns integer
  language sql security definer set search_path = pg_catalog, public, pg_temp as
$fn$ select (@schema@.write_move_docs(1, p_on_date, null, p_class_id, array[p_account_id]))[1] $fn$;

create function @schema@.insert_doc_out(p_class_id integer, p_account_id integer, p_on_date date) returns integer
  language sql security definer set search_path = pg_catalog, public, pg_temp as
$fn$ select (@schema@.write_move_docs(2, p_on_date, p_class_id, null, array[p_account_id]))[1] $fn$;

create function @schema@.insert_doc_move(p_class_in integer, p_class_out integer, p_account_id integer, p_on_date date)
  returns integer
  language sql security definer set search_path = pg_catalog, public, pg_temp as
$fn$ select (@schema@.write_move_docs(3, p_on_date, p_class_out, p_class_in, array[p_account_id]))[1] $fn$;

-- A new class of the building in the parallel typed (text, as the operator typed it), or
-- a dissolved one of the same name opened again.
create function @schema@.add_new_class(p_corpus_id integer, p_paralel text, p_class_name text, p_on_date date)
  returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  par integer;
  nm text := btrim(p_class_name);
  cls integer;
begin
  if not exists (select 1 from @schema@.ref_corpus k where k.corpus_id = p_corpus_id) then
    raise exception 'Корпус % не найден', p_corpus_id using errcode = '23503';
  end if;
  if btrim(coalesce(p_paralel, '')) !~ '^[0-9]{1,3}$'
     or not exists (select 1 from public.ref_paralel p where p.paralel_id = btrim(p_paralel)::integer) then
    raise exception 'Параллель «%» не найдена', coalesce(p_paralel, '') using errcode = '23503';
  end if;
  par := btrim(p_paralel)::integer;
  if coalesce(nm, '') = '' then
    raise exception 'Не указано название класса' using errcode = '22004';
  end if;
  select c.class_id into cls from @schema@.ref_class c
   where c.corpus = p_corpus_id and c.paralel = par and c.name = nm order by c.class_id limit 1;
  if cls is null then
    insert into @schema@.ref_class (corpus, paralel, name) values (p_corpus_id, par, nm) returning class_id into cls;
  end if;
  perform @schema@.write_move_docs(4, p_on_date, null, cls);
  return cls;
end
$fn$;

create function @schema@.restructure_class(p_class_id integer, p_on_date date) returns integer
  language sql security definer set search_path = pg_catalog, public, pg_temp as
$fn$ select (@schema@.write_move_docs(5, p_on_date, p_class_id, null))[1] $fn$;

-- Cancels the given active documents (newest first is the caller's order of checks): status
-- 3, their roll entries and class-roll documents gone.
create function @schema@.cancel_move_docs(p_docs integer[]) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  t record;
  later record;
begin
  -- a taking-out cancelled puts its pupil back on the roll from its date: refused when
  -- another school has him on its roll since (read with the pupil's row held)
  perform @schema@.lock_pupils(array(select m.account_id from @schema@.doc_move m
                                      where m.doc_no = any (p_docs) and m.doc_class = 2));
  for t in select m.account_id, m.entry_date from @schema@.doc_move m
            where m.doc_no = any (p_docs) and m.doc_class = 2 order by m.doc_no desc loop
    for later in select * from public.pupil_rolls_elsewhere(t.account_id, t.entry_date, '@schema@') limit 1 loop
      raise exception 'Учащийся числится в классе другого образовательного учреждения (%) с %: вернуть его в класс нельзя',
        later.x_name, to_char(later.x_date_beg, 'DD.MM.YYYY') using errcode = '23505';
    end loop;
  end loop;
  perform @schema@.refuse_posted_roll(array(select unnest(array[d.class_from, d.class_to]) from @schema@.doc_move d
                                             where d.doc_no = any (p_docs) and d.account_id is not null),
                                      (select min(d.entry_date) from @schema@.doc_move d
                                        where d.doc_no = any (p_docs) and d.account_id is not null));
  delete from @schema@.sys_matrix_entry e where e.doc_no = any (p_docs);
  update @schema@.doc_class_in set status = 3 where move_doc = any (p_docs);
  update @schema@.doc_move set status = 3 where doc_no = any (p_docs);
end
$fn$;

-- Cancels one document of the school: only the latest active document of its pupil (or of
-- its class) may go, so the roll stays in date order; a taking-out cancelled brings the
-- pupil back only when no other school has him on its roll since.
create function @schema@.do_doc_cаncel_on_school(p_doc_number integer, p_doc_class integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  d record;
  later record;
  cls integer;
begin
  select * into d from @schema@.doc_move m where m.doc_no = p_doc_number and m.doc_class = p_doc_class;
  if not found then
    raise exception 'Документ № % не найден в образовательном учреждении', p_doc_number using errcode = '23503';
  end if;
  if d.status <> 4 then
    raise exception 'Документ № % уже отменен', p_doc_number using errcode = '22023';
  end if;
  cls := coalesce(d.class_to, d.class_from);
  if d.account_id is not null then
    select m.doc_no, m.entry_date into later from @schema@.doc_move m
     where m.account_id = d.account_id and m.status = 4 and m.doc_no <> d.doc_no
       and (m.entry_date, m.doc_no) > (d.entry_date, d.doc_no)
     order by m.entry_date desc, m.doc_no desc limit 1;
  else
    select m.doc_no, m.entry_date into later from @schema@.doc_move m
     where m.status = 4 and m.doc_no <> d.doc_no and (m.entry_date, m.doc_no) > (d.entry_date, d.doc_no)
       and (m.class_to = cls or m.class_from = cls)
     order by m.entry_date desc, m.doc_no desc limit 1;
  end if;
  if later.doc_no is not null then
    raise exception 'Отменить можно только последний документ: сначала отмените документ № % от %',
      later.doc_no, to_char(later.entry_date, 'DD.MM.YYYY') using errcode = '22023';
  end if;
  perform @schema@.cancel_move_docs(array[d.doc_no]);
  return d.doc_no;
end
$fn$;

-- The school's movement documents of a period (the hidden documents page), newest first.
create function @schema@.get_move_pupil(p_date_beg date, p_date_end date)
  returns table (x_doc_no integer, x_entry_date date, x_doc_name text, x_account_id integer, x_fio text,
                 x_class_from text, x_class_to text, x_status text, x_created timestamp(0))
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$fn$
  select d.doc_no, d.entry_date, dc.name, d.account_id,
         h.last_name || ' ' || h.first_name || coalesce(' ' || h.middle_name, ''),
         cf.paralel || ' ' || cf.name, ct.paralel || ' ' || ct.name,
         case d.status when 4 then 'Проведен' when 3 then 'Отменен' else 'Не проведен' end, d.created
  from @schema@.doc_move d
  join public.ref_move_doc_class dc on dc.doc_class_id = d.doc_class
  left join public.human h on h.account_id = d.account_id
  left join @schema@.ref_class cf on cf.class_id = d.class_from
  left join @schema@.ref_class ct on ct.class_id = d.class_to
  where d.entry_date between p_date_beg and p_date_end and d.doc_class between 1 and 5
  order by d.doc_no desc
$fn$;

-- Cancels every active class movement document numbered after p_doc_no (a stack: the
-- latest first, so the roll stays in order); returns how many.
create function @schema@.entry_return_to_docnum(p_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  docs integer[];
begin
  if p_doc_no is null then
    raise exception 'Не указан номер документа' using errcode = '22004';
  end if;
  select array_agg(d.doc_no) into docs from @schema@.doc_move d
   where d.doc_no > p_doc_no and d.status = 4 and d.doc_class between 1 and 5;
  if docs is null then
    return 0;
  end if;
  perform @schema@.cancel_move_docs(docs);
  return cardinality(docs);
end
$fn$;
$ddl$,
$grants$
grant execute on function @schema@.insert_doc_in(integer, integer, date), @schema@.insert_doc_out(integer, integer, date),
  @schema@.insert_doc_move(integer, integer, integer, date), @schema@.add_new_class(integer, text, text, date),
  @schema@.restructure_class(integer, date), @schema@.do_doc_cаncel_on_school(integer, integer),
  @schema@.get_move_pupil(date, date), @schema@.entry_return_to_docnum(integer) to @schema@;
$grants$);
