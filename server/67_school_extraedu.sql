-- Paid extra education of a school: groups with their teachers and dated hourly prices,
-- pupils joining and leaving groups on a date (nodes of sys_matrix, views 5 and 8), the
-- pupils' payment percentages, the monthly pay list of each group, and the payments and
-- refunds on the pupils' extra-education accounts.
--
-- Money of extra education goes through the one ledger dorv.ledger_entry as its own book:
-- doc_class 71 (a posted pay list: minus each line's amount, doc_no = doc_ae_group_pay.doc_no)
-- and 72 (a payment or refund of the school's terminal_extract, doc_no = seq_no), both with
-- edu_org = the school.  The entries of the book are in no meal balance (dorv.meal_book,
-- dorv.sys_entry): the ledger trigger adds them to the school's own ae_balance instead,
-- and admin.check_books reconciles both books.

insert into dorv.ref_entry_class values
  (71, 'Дополнительное образование: начисление по ведомости оплаты'),
  (72, 'Дополнительное образование: платеж или возврат');

-- The entries of the extra-education book that count (neither reversed nor reversals).
create view dorv.sys_ae_entry as
  select e.* from dorv.ledger_entry e
  where e.doc_class between 71 and 79 and e.reversal_of is null
    and not exists (select 1 from dorv.ledger_entry r where r.reversal_of = e.entry_id);
create index ledger_entry_ae_idx on dorv.ledger_entry (edu_org, doc_class, doc_no) where doc_class in (71, 72);

-- Everything of the extra-education book that does not add up, per school: a balance that
-- differs from its entries, a posted pay-list line or a payment whose entries differ from it.
create function dorv.check_ae_books()
  returns table (x_problem text, x_edu_org text, x_doc_class integer, x_doc_no integer, x_account_id integer,
                 x_expected numeric, x_actual numeric)
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  o record;
begin
  for o in select org_id from public.ref_edu_org
            where to_regclass(format('%I.ae_balance', org_id)) is not null order by org_id loop
    return query execute format($q$
      select 'Баланс счета ДО не равен сумме его проводок', %1$L::text, null::integer, null::integer,
             coalesce(b.account_id, l.account_id), coalesce(l.total, 0), coalesce(b.debt, 0)
      from %1$I.ae_balance b
      full join (select e.account_id, sum(e.ammount) as total from dorv.ledger_entry e
                 where e.doc_class in (71, 72) and e.edu_org = %1$L group by e.account_id) l
             on l.account_id = b.account_id
      where coalesce(b.debt, 0) <> coalesce(l.total, 0)
      union all
      select 'Проводки ведомости ДО не соответствуют ее состоянию', %1$L::text, 71,
             coalesce(t.doc_no, e.doc_no), coalesce(t.account_id, e.account_id), t.ammount, e.ammount
      from (select s.doc_no, s.account_id, d.entry_date, -s.ammount as ammount
            from %1$I.doc_ae_group_pay d join %1$I.doc_ae_group_pay_sp s on s.doc_no = d.doc_no
            where d.status = 4 and s.ammount <> 0) t
      full join (select l.doc_no, l.account_id, l.entry_date, sum(l.ammount) as ammount, count(*) as n
                 from dorv.sys_ae_entry l where l.doc_class = 71 and l.edu_org = %1$L
                 group by l.doc_no, l.account_id, l.entry_date) e
             on e.doc_no = t.doc_no and e.account_id = t.account_id and e.entry_date = t.entry_date
      where t.doc_no is null or e.doc_no is null or e.n <> 1 or e.ammount <> t.ammount
      union all
      select 'Проводки платежа ДО не соответствуют его состоянию', %1$L::text, 72,
             coalesce(t.seq_no, e.doc_no), coalesce(t.account_id, e.account_id), t.ammount, e.ammount
      from (select x.seq_no, x.account_id, x.ammount, x.entry_date from %1$I.terminal_extract x where x.status = 4) t
      full join (select l.doc_no, l.account_id, l.entry_date, sum(l.ammount) as ammount, count(*) as n
                 from dorv.sys_ae_entry l where l.doc_class = 72 and l.edu_org = %1$L
                 group by l.doc_no, l.account_id, l.entry_date) e
             on e.doc_no = t.seq_no and e.account_id = t.account_id and e.entry_date = t.entry_date
      where t.seq_no is null or e.doc_no is null or e.n <> 1 or e.ammount <> t.ammount
      union all
      -- more refunded to an account than was ever paid into it: a refund paid out money that
      -- was not there (a refund is checked against the balance when it is posted)
      select 'Возвраты ДО превышают платежи счета', %1$L::text, 72, null::integer, l.account_id, 0::numeric, l.total
      from (select e.account_id, sum(e.ammount) as total from dorv.ledger_entry e
            where e.doc_class = 72 and e.edu_org = %1$L group by e.account_id) l
      where l.total < 0$q$, o.org_id);
  end loop;
  return query
    select 'Проводка ДО неизвестного ОУ', l.edu_org, l.doc_class, l.doc_no, l.account_id, null::numeric, l.ammount
    from dorv.ledger_entry l
    where not dorv.meal_book(l.doc_class)
      and not exists (select 1 from public.ref_edu_org g where g.org_id = l.edu_org
                        and to_regclass(format('%I.ae_balance', g.org_id)) is not null);
end
$$;

select loader.add_school_template_part(67, 'extraedu', $ddl$
-- The extra-education balance of each pupil of the school (payments minus charges), kept by
-- the ledger trigger from the entries of doc_class 71 and 72 of this school.
create table @schema@.ae_balance (
  account_id integer primary key references public.human,
  debt       numeric(12,2) not null default 0
);

-- ---------------------------------------------------------------- common checks
create function @schema@.ae_refuse(p_message text, p_code text default 'check_violation') returns void
  language plpgsql as
$fn$
begin
  raise exception using errcode = p_code, message = p_message;
end
$fn$;

-- The node of a group (view 5), locked for the caller's change.
create function @schema@.ae_group_node(p_group_id integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  n integer;
begin
  select m.node_id into n from @schema@.sys_matrix m where m.view = 5 and m.group_id = p_group_id for update;
  if n is null then
    perform @schema@.ae_refuse(format('Группа № %s не найдена', coalesce(p_group_id::text, '(не указана)')), 'foreign_key_violation');
  end if;
  return n;
end
$fn$;

-- Latest roll entry date of a node (null: none).
create function @schema@.ae_last_entry(p_node_id integer) returns date
  language sql stable as
$fn$ select max(e.entry_date) from @schema@.sys_matrix_entry e where e.node_id = p_node_id $fn$;

-- A group with its teacher and price is open on a date when its node is present that day.
create function @schema@.ae_group_open(p_group_id integer, p_on_date date) returns boolean
  language sql stable as
$fn$
  select exists (select 1 from @schema@.sys_matrix m join @schema@.sys_matrix_presence p on p.node_id = m.node_id
                 where m.view = 5 and m.group_id = p_group_id and p.days @> p_on_date)
$fn$;

-- ---------------------------------------------------------------- teachers
create function @schema@.get_ae_teachers_list() returns table (x_id_teacher integer, x_full_name text)
  language sql stable as
$fn$ select t.id_teacher, t.full_name from @schema@.ref_ae_teacher t order by t.full_name, t.id_teacher $fn$;

create function @schema@.add_teacher(p_full_name text) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  id integer;
begin
  if nullif(trim(p_full_name), '') is null then
    perform @schema@.ae_refuse('Не указаны Ф.И.О. преподавателя', 'not_null_violation');
  end if;
  insert into @schema@.ref_ae_teacher (full_name) values (trim(p_full_name)) returning id_teacher into id;
  return id;
end
$fn$;

create function @schema@.update_ae_techer(p_fio_techer text, p_id_teacher integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if nullif(trim(p_fio_techer), '') is null then
    perform @schema@.ae_refuse('Не указаны Ф.И.О. преподавателя', 'not_null_violation');
  end if;
  update @schema@.ref_ae_teacher set full_name = trim(p_fio_techer) where id_teacher = p_id_teacher;
  if not found then
    perform @schema@.ae_refuse(format('Преподаватель № %s не найден', coalesce(p_id_teacher::text, '(не указан)')), 'foreign_key_violation');
  end if;
  return p_id_teacher;
end
$fn$;

-- A teacher id sent by the client: null or 0 ("Не задан") = no teacher; another must exist.
create function @schema@.ae_teacher_or_none(p_id_teacher integer) returns integer
  language plpgsql stable as
$fn$
begin
  if coalesce(p_id_teacher, 0) = 0 then
    return null;
  end if;
  if not exists (select 1 from @schema@.ref_ae_teacher t where t.id_teacher = p_id_teacher) then
    perform @schema@.ae_refuse(format('Преподаватель № %s не найден', p_id_teacher), 'foreign_key_violation');
  end if;
  return p_id_teacher;
end
$fn$;

-- ---------------------------------------------------------------- groups
-- A new group open from the date (its node of view 5); returns its number.
create function @schema@.add_new_ae_group_v2(x_entry_date date, x_group_name text, x_id_teacher integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  g integer;
  n integer;
begin
  if x_entry_date is null then
    perform @schema@.ae_refuse('Не указана дата открытия группы', 'not_null_violation');
  end if;
  if nullif(trim(x_group_name), '') is null then
    perform @schema@.ae_refuse('Не указано название группы', 'not_null_violation');
  end if;
  insert into @schema@.ref_ae_group (name, id_teacher)
  values (trim(x_group_name), @schema@.ae_teacher_or_none(x_id_teacher)) returning group_id into g;
  insert into @schema@.sys_matrix (view, group_id) values (5, g) returning node_id into n;
  insert into @schema@.sys_matrix_entry (node_id, entry_date, qty) values (n, x_entry_date, 1);
  return g;
end
$fn$;

create function @schema@.edit_ae_group(x_id_teacher integer, x_group_name text, x_group_id integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if nullif(trim(x_group_name), '') is null then
    perform @schema@.ae_refuse('Не указано название группы', 'not_null_violation');
  end if;
  update @schema@.ref_ae_group set name = trim(x_group_name), id_teacher = @schema@.ae_teacher_or_none(x_id_teacher)
   where group_id = x_group_id;
  if not found then
    perform @schema@.ae_refuse(format('Группа № %s не найдена', coalesce(x_group_id::text, '(не указана)')), 'foreign_key_violation');
  end if;
  return x_group_id;
end
$fn$;

-- Dissolves a group on the date (absent from that day): refused while a pupil is in the
-- group on the date or later.
create function @schema@.ae_group_destroy(x_entry_date date, x_group_id integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  n integer := @schema@.ae_group_node(x_group_id);
  members integer;
begin
  if x_entry_date is null then
    perform @schema@.ae_refuse('Не указана дата расформирования группы', 'not_null_violation');
  end if;
  if not @schema@.ae_group_open(x_group_id, x_entry_date) or @schema@.ae_last_entry(n) > x_entry_date then
    perform @schema@.ae_refuse(format('Группа не существует на %s или расформирована позже', to_char(x_entry_date, 'DD.MM.YYYY')), 'object_not_in_prerequisite_state');
  end if;
  select count(distinct m.account_id) into members
    from @schema@.sys_matrix m join @schema@.sys_matrix_presence p on p.node_id = m.node_id
   where m.view = 8 and m.group_id = x_group_id and p.days && daterange(x_entry_date, null);
  if members > 0 then
    perform @schema@.ae_refuse(format('В группе на %s и позже числятся учащиеся (%s): сначала отчислите их',
                                      to_char(x_entry_date, 'DD.MM.YYYY'), members), 'object_not_in_prerequisite_state');
  end if;
  insert into @schema@.sys_matrix_entry (node_id, entry_date, qty) values (n, x_entry_date, -1);
  return x_group_id;
end
$fn$;

-- A pupil of the school's card file joins a group on the date (present from that day).
create function @schema@.add_people_in_group(x_entry_date timestamp, x_group_id integer, p_account_id integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  d date := x_entry_date::date;
  n integer;
begin
  perform @schema@.ae_group_node(x_group_id);
  if d is null then
    perform @schema@.ae_refuse('Не указана дата зачисления в группу', 'not_null_violation');
  end if;
  if not exists (select 1 from @schema@.human_available a where a.account_id = p_account_id) then
    perform @schema@.ae_refuse(format('Учащийся с номером счета %s не числится в вашей организации', p_account_id), 'insufficient_privilege');
  end if;
  if not exists (select 1 from @schema@.sys_matrix m join @schema@.sys_matrix_presence p on p.node_id = m.node_id
                 where m.view = 5 and m.group_id = x_group_id and p.days @> daterange(d, null)) then
    perform @schema@.ae_refuse(format('Группа не существует на %s или расформирована позже', to_char(d, 'DD.MM.YYYY')), 'object_not_in_prerequisite_state');
  end if;
  insert into @schema@.sys_matrix (view, account_id, group_id) values (8, p_account_id, x_group_id)
  on conflict do nothing;
  select m.node_id into n from @schema@.sys_matrix m
   where m.view = 8 and m.account_id = p_account_id and m.group_id = x_group_id for update;
  if @schema@.get_node_saldo(n, d, 0) <> 0 then
    perform @schema@.ae_refuse(format('Учащийся %s уже в группе на %s', p_account_id, to_char(d, 'DD.MM.YYYY')), 'unique_violation');
  end if;
  if @schema@.ae_last_entry(n) > d then
    perform @schema@.ae_refuse(format('У учащегося %s есть более поздняя запись о группе (%s): зачисление на %s невозможно',
                                      p_account_id, to_char(@schema@.ae_last_entry(n), 'DD.MM.YYYY'), to_char(d, 'DD.MM.YYYY')),
                               'object_not_in_prerequisite_state');
  end if;
  insert into @schema@.sys_matrix_entry (node_id, entry_date, qty) values (n, d, 1);
  return n;
end
$fn$;

-- A pupil leaves a group on the date (absent from that day).
create function @schema@.remove_people_from_group(x_entry_date date, x_group_id integer, p_account_id integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  n integer;
  last_d date;
begin
  if x_entry_date is null then
    perform @schema@.ae_refuse('Не указана дата отчисления из группы', 'not_null_violation');
  end if;
  select m.node_id into n from @schema@.sys_matrix m
   where m.view = 8 and m.account_id = p_account_id and m.group_id = x_group_id for update;
  last_d := @schema@.ae_last_entry(n);
  if n is null or last_d is null then
    perform @schema@.ae_refuse(format('Учащийся %s не состоит в группе', p_account_id), 'object_not_in_prerequisite_state');
  end if;
  if last_d > x_entry_date then
    perform @schema@.ae_refuse(format('Учащийся %s зачислен в группу %s: отчислить его раньше зачисления (%s) нельзя',
                                      p_account_id, to_char(last_d, 'DD.MM.YYYY'), to_char(x_entry_date, 'DD.MM.YYYY')),
                               'object_not_in_prerequisite_state');
  end if;
  if @schema@.get_node_saldo(n, x_entry_date, 0) = 0 then
    perform @schema@.ae_refuse(format('Учащийся %s не состоит в группе на %s', p_account_id, to_char(x_entry_date, 'DD.MM.YYYY')),
                               'object_not_in_prerequisite_state');
  end if;
  insert into @schema@.sys_matrix_entry (node_id, entry_date, qty) values (n, x_entry_date, -1);
  return n;
end
$fn$;

-- ---------------------------------------------------------------- percentages and prices
create function @schema@.update_ae_precent_pay(x_account_id integer, x_pay_precent integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if x_pay_precent is null or x_pay_precent not between 0 and 100 then
    perform @schema@.ae_refuse(format('Процент оплаты должен быть от 0 до 100, указано %s', coalesce(x_pay_precent::text, 'пусто')));
  end if;
  if not exists (select 1 from @schema@.human_available a where a.account_id = x_account_id) then
    perform @schema@.ae_refuse(format('Учащийся с номером счета %s не числится в вашей организации', x_account_id), 'insufficient_privilege');
  end if;
  insert into @schema@.ref_ae_human_percent (account_id, percent) values (x_account_id, x_pay_precent)
  on conflict (account_id) do update set percent = excluded.percent;
  return x_pay_precent;
end
$fn$;

-- The hourly price of a group in force on a date (null: none set yet).
create function @schema@.get_ae_group_price(p_group_id integer, p_on_date date, out x_price_ae_group numeric)
  language sql stable as
$fn$
  select (select p.price from @schema@.ref_ae_group_price p
          where p.group_id = p_group_id and p.actual_date <= p_on_date
          order by p.actual_date desc limit 1)
$fn$;

-- The hourly price of a group from a date on: rubles and kopecks, not negative.
create function @schema@.update_ae_group_price(x_group_id integer, x_actual_date date, x_price numeric)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if x_actual_date is null then
    perform @schema@.ae_refuse('Не указана дата, с которой действует цена', 'not_null_violation');
  end if;
  if x_price is null or x_price < 0 then
    perform @schema@.ae_refuse(format('Стоимость часа не может быть отрицательной или пустой: %s', coalesce(x_price::text, 'пусто')));
  end if;
  if x_price <> round(x_price, 2) then
    perform @schema@.ae_refuse(format('Стоимость часа указывается в рублях и копейках (не более двух знаков после запятой): %s', x_price));
  end if;
  if not exists (select 1 from @schema@.ref_ae_group g where g.group_id = x_group_id) then
    perform @schema@.ae_refuse(format('Группа № %s не найдена', coalesce(x_group_id::text, '(не указана)')), 'foreign_key_violation');
  end if;
  insert into @schema@.ref_ae_group_price (group_id, actual_date, price) values (x_group_id, x_actual_date, x_price)
  on conflict (group_id, actual_date) do update set price = excluded.price;
  return x_group_id;
end
$fn$;

-- ---------------------------------------------------------------- pay lists
-- A line's amount: hours x the group's price on the document's date x percent / 100,
-- rounded to kopecks half away from zero.  Lines change only in an unposted document.
-- (Invoker's rights: the school reads the documents and prices itself; no definer's
-- settings to switch for every line.)
create function @schema@.ae_pay_line_guard() returns trigger
  language plpgsql as
$fn$
declare
  d record;
begin
  -- the document's row shared until the commit: a posting waits for the line's change
  -- (and a change waits for a posting, then finds the document posted)
  select p.status, p.group_id, p.entry_date into d from @schema@.doc_ae_group_pay p
   where p.doc_no = case when tg_op = 'DELETE' then old.doc_no else new.doc_no end
   for share;
  if d.status is distinct from 0 and not (tg_op = 'DELETE' and d.status is null) then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = 'Для редактирования документа его статус должен быть не проведенным. Документы со статусом "проведен" или "удален" нельзя редактировать';
  end if;
  if tg_op = 'DELETE' then
    return old;
  end if;
  if new.hours is null or new.hours < 0 then
    raise exception using errcode = 'check_violation',
      message = format('Количество часов должно быть целым неотрицательным числом, указано %s', coalesce(new.hours::text, 'пусто'));
  end if;
  if new.percent is null or new.percent not between 0 and 100 then
    raise exception using errcode = 'check_violation',
      message = format('Процент оплаты должен быть от 0 до 100, указано %s', coalesce(new.percent::text, 'пусто'));
  end if;
  if tg_op = 'UPDATE' and (new.doc_no, new.account_id) is distinct from (old.doc_no, old.account_id) then
    raise exception using errcode = 'check_violation', message = 'Строка ведомости не переносится в другой документ или на другой счет';
  end if;
  new.price := coalesce(@schema@.get_ae_group_price(d.group_id, d.entry_date), 0);
  new.ammount := round(new.hours * new.price * new.percent / 100, 2);
  return new;
end
$fn$;
create trigger ae_pay_line_guard before insert or update or delete on @schema@.doc_ae_group_pay_sp
  for each row execute function @schema@.ae_pay_line_guard();

-- Brings unposted documents up to date: a line for every pupil in the group on any day of
-- the document's month (percent from the reference, 100 without one), the lines of pupils
-- in the group on no day of the month and without hours removed, every line priced again.
create function @schema@.ae_refresh_docs(p_doc_nos integer[]) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  delete from @schema@.doc_ae_group_pay_sp s
   using @schema@.doc_ae_group_pay d
   where d.doc_no = s.doc_no and d.doc_no = any (p_doc_nos) and d.status = 0 and s.hours = 0
     and not exists (select 1 from @schema@.sys_matrix m join @schema@.sys_matrix_presence p on p.node_id = m.node_id
                     where m.view = 8 and m.group_id = d.group_id and m.account_id = s.account_id
                       and p.days && daterange(d.entry_date, (d.entry_date + interval '1 month')::date));
  update @schema@.doc_ae_group_pay_sp s set hours = s.hours
    from (select d.doc_no, coalesce(@schema@.get_ae_group_price(d.group_id, d.entry_date), 0) as price
          from @schema@.doc_ae_group_pay d where d.doc_no = any (p_doc_nos) and d.status = 0) d
   where d.doc_no = s.doc_no and s.price <> d.price;
  insert into @schema@.doc_ae_group_pay_sp (doc_no, account_id, hours, percent)
  select distinct d.doc_no, m.account_id, 0, coalesce(r.percent, 100)
  from @schema@.doc_ae_group_pay d
  join @schema@.sys_matrix m on m.view = 8 and m.group_id = d.group_id
  join @schema@.sys_matrix_presence p on p.node_id = m.node_id
   and p.days && daterange(d.entry_date, (d.entry_date + interval '1 month')::date)
  left join @schema@.ref_ae_human_percent r on r.account_id = m.account_id
  where d.doc_no = any (p_doc_nos) and d.status = 0
    and not exists (select 1 from @schema@.doc_ae_group_pay_sp x where x.doc_no = d.doc_no and x.account_id = m.account_id)
  on conflict (doc_no, account_id) do nothing;
end
$fn$;

-- The month's documents: one per group open on any day of the month (dated the first day of
-- the month), the unposted ones brought up to date.  Returns the number of the month's
-- documents.
create function @schema@.create_doc_ae_pay(x_month integer, x_year integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  beg_d date;
  docs integer[];
begin
  if x_month is null or x_month not between 1 and 12 or x_year is null or x_year not between 1900 and 9999 then
    perform @schema@.ae_refuse(format('Неверно указан период: месяц %s, год %s', coalesce(x_month::text, 'пусто'), coalesce(x_year::text, 'пусто')), 'invalid_parameter_value');
  end if;
  beg_d := make_date(x_year, x_month, 1);
  insert into @schema@.doc_ae_group_pay (group_id, year_id, month_id, entry_date, status)
  select distinct m.group_id, x_year, x_month, beg_d, 0
  from @schema@.sys_matrix m join @schema@.sys_matrix_presence p on p.node_id = m.node_id
  where m.view = 5 and p.days && daterange(beg_d, (beg_d + interval '1 month')::date)
  order by m.group_id
  on conflict (group_id, year_id, month_id) do nothing;
  select array_agg(d.doc_no) into docs from @schema@.doc_ae_group_pay d
   where d.year_id = x_year and d.month_id = x_month;
  if docs is not null then
    perform @schema@.ae_refresh_docs(docs);
  end if;
  return coalesce(cardinality(docs), 0);
end
$fn$;

create function @schema@.ae_doc(p_doc_no integer) returns @schema@.doc_ae_group_pay
  language plpgsql stable as
$fn$
declare
  d @schema@.doc_ae_group_pay;
begin
  select * into d from @schema@.doc_ae_group_pay where doc_no = p_doc_no;
  if not found then
    perform @schema@.ae_refuse(format('Ведомость оплаты № %s не найдена', coalesce(p_doc_no::text, '(не указана)')), 'foreign_key_violation');
  end if;
  return d;
end
$fn$;

-- Brings one document up to date before it is shown (nothing changes in a posted or deleted
-- one).  Returns the document's number.
create function @schema@.refresh_ae_doc_pay_sp(x_month_id integer, x_year_id integer, x_doc_no integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  d @schema@.doc_ae_group_pay := @schema@.ae_doc(x_doc_no);
begin
  if d.status = 0 then
    perform @schema@.ae_refresh_docs(array[d.doc_no]);
  end if;
  return d.doc_no;
end
$fn$;

create function @schema@.get_list_ae_groups_pay(p_month integer, p_year integer)
  returns table (x_doc_no integer, x_entry_date date, x_group_id integer, x_ae_group_name text, x_status integer,
                 x_teacher_name text, x_status_name text, x_note text)
  language sql stable as
$fn$
  select d.doc_no, d.entry_date, d.group_id, g.name, d.status::integer, t.full_name, s.name, d.note
  from @schema@.doc_ae_group_pay d
  join @schema@.ref_ae_group g on g.group_id = d.group_id
  left join @schema@.ref_ae_teacher t on t.id_teacher = g.id_teacher
  left join public.ref_status s on s.status_id = d.status
  where d.month_id = p_month and d.year_id = p_year
  order by g.name, d.doc_no
$fn$;

create function @schema@.get_ae_pay_sp(p_month integer, p_year integer, p_doc_no integer)
  returns table (x_seq_no integer, x_account_id integer, x_full_name text, x_hours integer, x_percent integer,
                 x_price_ae_group numeric, x_ammount numeric)
  language sql stable as
$fn$
  select s.seq_no, s.account_id,
         trim(h.last_name) || coalesce(' ' || nullif(trim(h.first_name), ''), '') || coalesce(' ' || nullif(trim(h.middle_name), ''), ''),
         s.hours, s.percent, s.price, s.ammount
  from @schema@.doc_ae_group_pay_sp s
  join public.human h on h.account_id = s.account_id
  where s.doc_no = p_doc_no
  order by 3, s.seq_no
$fn$;

-- Stores a line's hours and percent (after the client's direct update): the line must be
-- the account's line of the group's document; the amount is computed by the line trigger.
create function @schema@.update_doc_ae_pay_sp_attr(p_seq_no integer, p_account_id integer, x_month_id integer,
                                                   x_year_id integer, x_hours integer, x_precent integer, x_group_id integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  s record;
begin
  select l.seq_no, d.group_id, d.month_id, d.year_id into s
    from @schema@.doc_ae_group_pay_sp l join @schema@.doc_ae_group_pay d on d.doc_no = l.doc_no
   where l.seq_no = p_seq_no and l.account_id = p_account_id;
  if not found or s.group_id is distinct from x_group_id then
    perform @schema@.ae_refuse(format('Строка ведомости № %s счета %s группы № %s не найдена', p_seq_no, p_account_id, x_group_id), 'foreign_key_violation');
  end if;
  update @schema@.doc_ae_group_pay_sp set hours = x_hours, percent = x_precent where seq_no = p_seq_no;
  return p_seq_no;
end
$fn$;

-- Reads a line's percent again from the pupil's reference (100 without one).
create function @schema@.refresh_ae_precent_pay(x_seq_no integer, x_account_id integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  update @schema@.doc_ae_group_pay_sp s
     set percent = coalesce((select r.percent from @schema@.ref_ae_human_percent r where r.account_id = s.account_id), 100)
   where s.seq_no = x_seq_no and s.account_id = x_account_id;
  if not found then
    perform @schema@.ae_refuse(format('Строка ведомости № %s счета %s не найдена', x_seq_no, x_account_id), 'foreign_key_violation');
  end if;
  return x_seq_no;
end
$fn$;

-- Status changes of a document (the client's plain update): 0 -> 4 posting (not empty,
-- priced as of its date), 4 -> 0 undoing, 0 -> 3 deleting (only without lines), 3 -> 0
-- restoring; nothing else.  Dates inside a closed accounting period are refused.
create function @schema@.ae_pay_status_guard() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if (old.status, new.status) not in ((0, 4), (4, 0), (0, 3), (3, 0)) then
    perform @schema@.ae_refuse(case when old.status = 4 and new.status = 3
                                    then 'Удалить можно только непроведенный документ: сначала отмените проведение'
                                    when old.status = 3 then 'Удаленный документ нельзя провести: сначала восстановите его'
                                    else format('Недопустимая смена статуса документа: %s -> %s', old.status, new.status) end,
                               'object_not_in_prerequisite_state');
  end if;
  if new.status in (4, 0) and old.status in (0, 4) then
    perform dorv.refuse_closed_period(array[new.entry_date]);
  end if;
  if new.status = 4 then
    if not exists (select 1 from @schema@.doc_ae_group_pay_sp s where s.doc_no = new.doc_no) then
      perform @schema@.ae_refuse('Невозможно провести пустой документ', 'object_not_in_prerequisite_state');
    end if;
    perform @schema@.ae_refresh_docs(array[new.doc_no]);
  elsif new.status = 3 then
    if exists (select 1 from @schema@.doc_ae_group_pay_sp s where s.doc_no = new.doc_no) then
      perform @schema@.ae_refuse('Невозможно удалить документ для не расформированной группы. Расформируйте группу и повторите попытку',
                                 'object_not_in_prerequisite_state');
    end if;
  end if;
  return new;
end
$fn$;
create trigger ae_pay_status_guard before update of status on @schema@.doc_ae_group_pay
  for each row when (old.status is distinct from new.status) execute function @schema@.ae_pay_status_guard();

-- Posting writes minus each line's amount into the ledger (one entry per pupil with an
-- amount, dated as the document); undoing writes the reversals.  The status update holds
-- the document's row, so a second posting waits and then finds it posted.
create function @schema@.ae_pay_post() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if new.status = 4 then
    if exists (select 1 from dorv.sys_ae_entry e where e.doc_class = 71 and e.edu_org = '@schema@' and e.doc_no = new.doc_no) then
      perform @schema@.ae_refuse(format('Ведомость оплаты № %s уже проведена', new.doc_no), 'object_not_in_prerequisite_state');
    end if;
    insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, edu_org)
    select 71, new.doc_no, new.entry_date, s.account_id, -s.ammount, '@schema@'
    from @schema@.doc_ae_group_pay_sp s
    where s.doc_no = new.doc_no and s.ammount <> 0
    order by s.account_id;
  elsif old.status = 4 then
    perform dorv.reverse_documents(71, array[old.doc_no], '@schema@');
  end if;
  return null;
end
$fn$;
create trigger ae_pay_post after update of status on @schema@.doc_ae_group_pay
  for each row when (old.status is distinct from new.status) execute function @schema@.ae_pay_post();

create trigger ae_pay_doc_kept before delete or truncate on @schema@.doc_ae_group_pay
  for each statement execute function dorv.refuse_change(
    'Ведомости оплаты не удаляются: удаление - это статус "Удален"');

-- ---------------------------------------------------------------- payments and refunds
-- A row of terminal_extract counts in the ledger while its status is 4.  New posted rows
-- are posted; an update that changes what counts (status in or out of 4, amount, account,
-- date) reverses the entry that counted and posts the row as it is now, in one statement.
create function @schema@.ae_payment_posted() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, edu_org)
  select 72, n.seq_no, n.entry_date, n.account_id, n.ammount, '@schema@' from added n where n.status = 4 order by n.seq_no;
  return null;
end
$fn$;
create trigger ae_payment_ledger_ins after insert on @schema@.terminal_extract
  referencing new table as added for each statement execute function @schema@.ae_payment_posted();

create function @schema@.ae_payment_corrected() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  changed integer[];
  posted integer[];
begin
  if (select count(*) from old_rows) <> (select count(*) from old_rows o join new_rows n on n.seq_no = o.seq_no) then
    perform @schema@.ae_refuse('Номер платежа не изменяется');
  end if;
  select array_agg(n.seq_no order by n.seq_no), array_agg(n.seq_no order by n.seq_no) filter (where n.status = 4)
    into changed, posted
    from old_rows o join new_rows n on n.seq_no = o.seq_no
   where (o.status = 4) <> (n.status = 4)
      or (n.status = 4 and (o.ammount, o.account_id, o.entry_date) is distinct from (n.ammount, n.account_id, n.entry_date));
  if changed is null then
    return null;
  end if;
  perform dorv.reverse_documents(72, changed, '@schema@');
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount, edu_org)
  select 72, n.seq_no, n.entry_date, n.account_id, n.ammount, '@schema@'
  from new_rows n where n.seq_no = any (posted) order by n.seq_no;
  return null;
end
$fn$;
create trigger ae_payment_ledger_upd after update on @schema@.terminal_extract
  referencing old table as old_rows new table as new_rows
  for each statement execute function @schema@.ae_payment_corrected();
create trigger ae_payment_kept before delete or truncate on @schema@.terminal_extract
  for each statement execute function dorv.refuse_change(
    'Платежи не удаляются: чтобы платеж не учитывался, отмените его проведение');

-- An account number sent as text: 9 digits of a pupil of the school's card file.
create function @schema@.ae_account(p_account text) returns integer
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  a integer;
begin
  if coalesce(trim(p_account), '') !~ '^[0-9]{9}$' then
    perform @schema@.ae_refuse(format('Неверно указан номер счета «%s»: номер счета - 9 цифр', coalesce(p_account, '')), 'invalid_parameter_value');
  end if;
  a := trim(p_account)::integer;
  if not exists (select 1 from public.human h where h.account_id = a) then
    perform @schema@.ae_refuse(format('Указаный номер счета %s не существует', a), 'foreign_key_violation');
  end if;
  if not exists (select 1 from @schema@.human_available x where x.account_id = a) then
    perform @schema@.ae_refuse(format('Учащийся с номером счета %s не числится в вашей организации', a), 'insufficient_privilege');
  end if;
  return a;
end
$fn$;

-- A payment comes through a terminal of the school (not the refunds' 888) and is above zero.
create function @schema@.ae_check_payment(p_pay_terminal integer, p_amount numeric) returns void
  language plpgsql stable as
$fn$
begin
  if p_pay_terminal is null or p_pay_terminal = 888
     or not exists (select 1 from @schema@.ref_pay_terminal t where t.pay_terminal_id = p_pay_terminal) then
    perform @schema@.ae_refuse(format('Платежный терминал или агент %s не найден', coalesce(p_pay_terminal::text, '(не указан)')), 'foreign_key_violation');
  end if;
  if p_amount <= 0 then
    perform @schema@.ae_refuse('Сумма платежа должна быть больше нуля');
  end if;
end
$fn$;

-- A refund may take back at most what the account holds (its other counting movements).
create function @schema@.ae_refund_enough(p_account_id integer, p_refund numeric, p_seq_no integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  held numeric;
begin
  perform 1 from @schema@.ae_balance b where b.account_id = p_account_id for update;
  select coalesce(sum(e.ammount), 0) into held from dorv.sys_ae_entry e
   where e.edu_org = '@schema@' and e.account_id = p_account_id
     and not (e.doc_class = 72 and e.doc_no = coalesce(p_seq_no, 0));
  if held < p_refund then
    perform @schema@.ae_refuse(format('На счете ДО %s %s руб.: вернуть %s руб. нельзя', p_account_id, public.amount_shown(held), public.amount_shown(p_refund)));
  end if;
end
$fn$;

-- Registers a payment received by hand, posted at once.  Returns its number.
create function @schema@.doc_ae_reg_payment(x_entry_date date, x_pay_terminal integer, x_account_id text, x_ammount text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  a integer := @schema@.ae_account(x_account_id);
  amount numeric := public.parse_amount(x_ammount);
  seq integer;
begin
  if x_entry_date is null then
    perform @schema@.ae_refuse('Не указана дата платежа', 'not_null_violation');
  end if;
  perform @schema@.ae_check_payment(x_pay_terminal, amount);
  insert into @schema@.terminal_extract (entry_date, pay_terminal, account_id, ammount, status)
  values (x_entry_date, x_pay_terminal, a, amount, 4) returning seq_no into seq;
  return seq;
end
$fn$;

-- Registers a refund (terminal 888, a negative amount whatever the sign typed), posted at once.
-- Amounts are typed text read by public.parse_amount; a refund's may be typed with its minus.
create function @schema@.add_ae_payment_return(p_entry_date date, p_account_id text, p_ammount text, p_note text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  a integer := @schema@.ae_account(p_account_id);
  amount numeric := abs(public.parse_amount(p_ammount, true));
  seq integer;
begin
  if p_entry_date is null then
    perform @schema@.ae_refuse('Не указана дата возврата', 'not_null_violation');
  end if;
  if amount = 0 then
    perform @schema@.ae_refuse('Сумма возврата должна быть больше нуля');
  end if;
  perform @schema@.ae_refund_enough(a, amount, null);
  insert into @schema@.terminal_extract (entry_date, pay_terminal, account_id, ammount, status, note)
  values (p_entry_date, 888, a, -amount, 4, nullif(trim(p_note), '')) returning seq_no into seq;
  return seq;
end
$fn$;

-- Corrects a payment (date, terminal, account, amount); a refund row stays a refund of
-- terminal 888.  A posted row's change is a reversal plus a new entry (trigger above).
create function @schema@.doc_ae_update_payment_info(x_id_doc_no integer, x_entry_date date, x_pay_terminal integer,
                                                    x_account_id integer, x_ammount text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  r @schema@.terminal_extract;
  a integer := @schema@.ae_account(x_account_id::text);
  amount numeric := public.parse_amount(x_ammount, true);  -- a refund row's amount is shown negative
begin
  select * into r from @schema@.terminal_extract t where t.seq_no = x_id_doc_no for update;
  if not found then
    perform @schema@.ae_refuse(format('Платеж № %s не найден', coalesce(x_id_doc_no::text, '(не указан)')), 'foreign_key_violation');
  end if;
  if x_entry_date is null then
    perform @schema@.ae_refuse('Не указана дата платежа', 'not_null_violation');
  end if;
  if r.pay_terminal = 888 then
    return @schema@.edit_ae_payment_return(x_entry_date, a, x_ammount, r.note, x_id_doc_no);
  end if;
  perform @schema@.ae_check_payment(x_pay_terminal, amount);
  update @schema@.terminal_extract set entry_date = x_entry_date, pay_terminal = x_pay_terminal, account_id = a, ammount = amount
   where seq_no = x_id_doc_no;
  return x_id_doc_no;
end
$fn$;

-- Corrects a refund (date, account, amount as typed, with or without its minus).
create function @schema@.edit_ae_payment_return(p_entry_date date, p_account_id integer, p_ammount text, p_note text,
                                                p_seq_no integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  r @schema@.terminal_extract;
  a integer := @schema@.ae_account(p_account_id::text);
  amount numeric := abs(public.parse_amount(p_ammount, true));
begin
  select * into r from @schema@.terminal_extract t where t.seq_no = p_seq_no for update;
  if not found or r.pay_terminal <> 888 then
    perform @schema@.ae_refuse(format('Документ возврата № %s не найден', coalesce(p_seq_no::text, '(не указан)')), 'foreign_key_violation');
  end if;
  if p_entry_date is null then
    perform @schema@.ae_refuse('Не указана дата возврата', 'not_null_violation');
  end if;
  if amount = 0 then
    perform @schema@.ae_refuse('Сумма возврата должна быть больше нуля');
  end if;
  perform @schema@.ae_refund_enough(a, amount, p_seq_no);
  update @schema@.terminal_extract set entry_date = p_entry_date, account_id = a, ammount = -amount,
                                       note = coalesce(nullif(trim(p_note), ''), note)
   where seq_no = p_seq_no;
  return p_seq_no;
end
$fn$;

-- Posts (4) or unposts (0) a payment or refund row: the client's only way to change a
-- row's status.  Posting re-checks what entering the row checked, as the row is now: a
-- refund may take back at most what the account holds without it, a payment needs a
-- terminal of the school that takes payments; both need a pupil of the school's card
-- file.  The row is locked first, so two sessions posting one row take turns and the
-- second finds it posted (nothing more happens); refunds of one account are checked one
-- after the other (ae_refund_enough locks the account's balance row).
create function @schema@.set_ae_payment_status(p_seq_no integer, p_status integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$fn$
declare
  r @schema@.terminal_extract;
begin
  if p_status is null or p_status not in (0, 4) then
    perform @schema@.ae_refuse(format('Недопустимый статус платежа: %s', coalesce(p_status::text, '(не указан)')),
                               'invalid_parameter_value');
  end if;
  select * into r from @schema@.terminal_extract t where t.seq_no = p_seq_no for update;
  if not found then
    perform @schema@.ae_refuse(format('Платеж № %s не найден', coalesce(p_seq_no::text, '(не указан)')), 'foreign_key_violation');
  end if;
  if r.status = p_status then
    return p_seq_no;
  end if;
  if p_status = 4 then
    perform @schema@.ae_account(r.account_id::text);
    if r.pay_terminal = 888 then
      perform @schema@.ae_refund_enough(r.account_id, -r.ammount, r.seq_no);
    else
      perform @schema@.ae_check_payment(r.pay_terminal, r.ammount);
    end if;
  end if;
  update @schema@.terminal_extract set status = p_status where seq_no = p_seq_no;
  return p_seq_no;
end
$fn$;

-- ---------------------------------------------------------------- reports (group 3)
-- The school's entries of one pupil's extra-education account with the running balance.
create function @schema@.get_ae_account_detail(p_account_id integer)
  returns table (x_entry_date date, x_operation text, x_doc_no integer, x_income numeric, x_expense numeric,
                 x_balance numeric)
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$fn$
begin
  if not exists (select 1 from @schema@.human_available a where a.account_id = p_account_id) then
    raise exception using errcode = 'insufficient_privilege',
      message = format('Учащийся с номером счета %s не числится в вашей организации', p_account_id);
  end if;
  return query
    select e.entry_date,
           case when e.doc_class = 71 then 'Оплата занятий: ' || coalesce(g.name, 'ведомость № ' || e.doc_no)
                when e.ammount < 0 then 'Возврат средств'
                else 'Платеж: ' || coalesce(t.name, 'терминал ' || x.pay_terminal) end,
           e.doc_no,
           case when e.ammount > 0 then e.ammount end, case when e.ammount < 0 then -e.ammount end,
           sum(e.ammount) over (order by e.entry_date, e.entry_id)
    from dorv.sys_ae_entry e
    left join @schema@.doc_ae_group_pay d on e.doc_class = 71 and d.doc_no = e.doc_no
    left join @schema@.ref_ae_group g on g.group_id = d.group_id
    left join @schema@.terminal_extract x on e.doc_class = 72 and x.seq_no = e.doc_no
    left join @schema@.ref_pay_terminal t on t.pay_terminal_id = x.pay_terminal
    where e.edu_org = '@schema@' and e.account_id = p_account_id
    order by e.entry_date, e.entry_id;
end
$fn$;

-- 32 the account detail of a month (opening balance, the month's movements, closing
-- balance), 30 the month's pay lists of every group, 31 the balances of the pupils' accounts.
-- Parameters arrive as text.
insert into @schema@.sys_report (report_id, name, template, report_group, sql_text, params, column_list) values
(32, 'Детализация счета ДО', 'ae_account_detail.xlt', 3,
$q$with e as (
  select * from @schema@.get_ae_account_detail(cast(:account_id as integer)) with ordinality as d(
    x_entry_date, x_operation, x_doc_no, x_income, x_expense, x_balance, n)
), period as (
  select make_date(cast(:year_id as integer), cast(:month_id as integer), 1) as beg_date,
         public.get_last_date(make_date(cast(:year_id as integer), cast(:month_id as integer), 1)) as end_date
), rows as (
  select 0 as part, 0::bigint as n, null::date as entry_date, 'Входящий остаток' as operation, null::integer as doc_no,
         null::numeric as income, null::numeric as expense,
         coalesce((select sum(coalesce(x_income, 0) - coalesce(x_expense, 0)) from e, period p where e.x_entry_date < p.beg_date), 0) as balance
  union all
  select 1, e.n, x_entry_date, x_operation, x_doc_no, x_income, x_expense, x_balance
  from e, period p where e.x_entry_date between p.beg_date and p.end_date
  union all
  select 2, 0, null, 'Исходящий остаток', null, null, null,
         coalesce((select sum(coalesce(x_income, 0) - coalesce(x_expense, 0)) from e, period p where e.x_entry_date <= p.end_date), 0)
)
select r.entry_date, r.operation, r.doc_no, r.income, r.expense, r.balance,
       cast(h.last_name || ' ' || h.first_name || coalesce(' ' || h.middle_name, '') as varchar(300)) as pupil,
       (select o.name from public.ref_edu_org o where o.org_id = '@schema@') as school
from rows r
left join public.human h on h.account_id = cast(:account_id as integer)
order by r.part, r.n$q$,
 E'account_id=Номер лицевого счета
year_id=Год
month_id=Месяц',
 E'entry_date=Дата
operation=Операция
doc_no=№ документа
income=Поступило, руб.
expense=Списано, руб.
balance=Остаток, руб.
pupil=Учащийся
school=Учреждение'),
(30, 'Ведомости оплаты ДО за месяц', 'ae_paylists.xlt', 3,
$q$select g.name as group_name, t.full_name as teacher, d.doc_no, s.status_name, l.account_id,
       cast(h.last_name || ' ' || h.first_name || coalesce(' ' || h.middle_name, '') as varchar(300)) as fio,
       l.hours, l.percent, l.price, l.ammount,
       (select o.name from public.ref_edu_org o where o.org_id = '@schema@') as school
from @schema@.doc_ae_group_pay d
join @schema@.ref_ae_group g on g.group_id = d.group_id
left join @schema@.ref_ae_teacher t on t.id_teacher = g.id_teacher
join (select r.status_id, r.name as status_name from public.ref_status r) s on s.status_id = d.status
join @schema@.doc_ae_group_pay_sp l on l.doc_no = d.doc_no
join public.human h on h.account_id = l.account_id
where d.year_id = cast(:year_id as integer) and d.month_id = cast(:month_id as integer)
order by g.name, h.last_name, h.first_name$q$,
 E'year_id=Год
month_id=Месяц',
 E'group_name=Группа
teacher=Преподаватель
doc_no=№ документа
status_name=Статус
account_id=№ счета
fio=Ф.И.О.
hours=Часов
percent=% оплаты
price=Стоимость часа
ammount=К оплате
school=Учреждение'),
(31, 'Состояние счетов ДО', 'ae_balances.xlt', 3,
$q$select b.account_id,
       cast(h.last_name || ' ' || h.first_name || coalesce(' ' || h.middle_name, '') as varchar(300)) as fio,
       b.debt,
       (select o.name from public.ref_edu_org o where o.org_id = '@schema@') as school
from @schema@.ae_balance b
join public.human h on h.account_id = b.account_id
order by h.last_name, h.first_name, b.account_id$q$,
 '',
 E'account_id=№ счета
fio=Ф.И.О.
debt=Остаток, руб.
school=Учреждение');
$ddl$,
$grants$
grant execute on function @schema@.get_ae_account_detail(integer) to @schema@;
grant execute on function @schema@.add_new_ae_group_v2(date, text, integer), @schema@.edit_ae_group(integer, text, integer),
  @schema@.ae_group_destroy(date, integer), @schema@.add_people_in_group(timestamp, integer, integer),
  @schema@.remove_people_from_group(date, integer, integer), @schema@.get_ae_teachers_list(),
  @schema@.add_teacher(text), @schema@.update_ae_techer(text, integer), @schema@.update_ae_precent_pay(integer, integer),
  @schema@.get_ae_group_price(integer, date), @schema@.update_ae_group_price(integer, date, numeric),
  @schema@.get_list_ae_groups_pay(integer, integer), @schema@.create_doc_ae_pay(integer, integer),
  @schema@.refresh_ae_doc_pay_sp(integer, integer, integer), @schema@.get_ae_pay_sp(integer, integer, integer),
  @schema@.update_doc_ae_pay_sp_attr(integer, integer, integer, integer, integer, integer, integer),
  @schema@.refresh_ae_precent_pay(integer, integer), @schema@.doc_ae_reg_payment(date, integer, text, text),
  @schema@.add_ae_payment_return(date, text, text, text),
  @schema@.doc_ae_update_payment_info(integer, date, integer, integer, text),
  @schema@.edit_ae_payment_return(date, integer, text, text, integer),
  @schema@.set_ae_payment_status(integer, integer) to @schema@;
$grants$);
