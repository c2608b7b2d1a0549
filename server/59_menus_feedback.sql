-- Published menus of every school building by day (the menu matrix of the staff and the
-- technologist), and who read a parent's feedback first.

-- A building's menu of a day, keyed by the building's row label (its note, the label of the
-- staff matrices): status 4 = published, 0 = drafted and not published.
create table dorv.menu_day (
  corpus_note text     not null,
  menu_date   date     not null,
  status      smallint not null default 4 check (status in (0, 4)),
  primary key (corpus_note, menu_date)
);

-- The menu states of every building in month m of year y: x_row is the building's row in the
-- matrix (labels in ascending order, from 1, as get_statistic_rows gives them), x_col the day.
-- A day without a menu has no row.  The year is the text of the year field.
create function dorv.get_statistic_matrix_menu(m integer, y text)
  returns table (x_status integer, x_row integer, x_col integer)
  language sql stable security definer set search_path = pg_catalog, public, dorv, pg_temp as
$$
  select d.status::integer, r.row_no::integer, extract(day from d.menu_date)::integer
  from dorv.menu_day d
  join (select x_corpus_name, row_number() over (order by x_corpus_name) as row_no
        from dorv.get_statistic_rows()) r on r.x_corpus_name = d.corpus_note
  where d.menu_date >= make_date(trim(y)::integer, m, 1)
    and d.menu_date < make_date(trim(y)::integer, m, 1) + interval '1 month'
  order by 2, 3
$$;

grant execute on function dorv.get_statistic_matrix_menu(integer, text) to dorv, dorv_technolog;

-- Read marks: the first time a feedback is marked read, the server notes the login that did
-- it and when; later marks (read or unread) never change them.
alter table lk.feedback
  add column read_by text,
  add column read_at timestamp(0);

create function lk.feedback_read_mark() returns trigger
  language plpgsql as
$$
begin
  if new.status = 4 and old.read_by is null then
    new.read_by := session_user;
    new.read_at := localtimestamp(0);
  else
    new.read_by := old.read_by;
    new.read_at := old.read_at;
  end if;
  return new;
end
$$;

create trigger feedback_read_mark before update on lk.feedback
  for each row execute function lk.feedback_read_mark();

-- Parents' feedback sent between two days (both whole days): the sender, the pupil of the
-- account, the text, the read status and the first attachment's key (null without one).
-- The sender's name, phone and e-mail, the account and the pupil's name are the staff's
-- (who answer the parents); the technologist reads what was said about the meals, where
-- (school and class) and when, and gets those columns empty.
create function dorv.get_feedback_list(beg_date date, end_date date)
  returns table (x_sent_date timestamp, x_feedback_id integer, x_parent_fio text, x_phone text, x_email text,
                 x_account_id integer, x_pupil_fio text, x_edu_org text, x_class text, x_text text,
                 x_status integer, x_attach_id integer)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  with who as (select pg_has_role(session_user, 'dorv', 'member') as staff)
  select f.sent_date::timestamp, f.id,
         case when who.staff then f.parent_fio end, case when who.staff then f.phone end,
         case when who.staff then f.email end, case when who.staff then f.account_id end,
         case when who.staff then nullif(trim(concat_ws(' ', h.last_name, h.first_name, h.middle_name)), '') end,
         f.edu_org, f.class, f.text, f.status::integer,
         (select min(a.id) from lk.feedback_attach a where a.feedback_id = f.id)
  from who, lk.feedback f
  left join public.human h on h.account_id = f.account_id
  where f.sent_date >= beg_date and f.sent_date < end_date + 1
  order by f.sent_date desc, f.id desc
$$;

grant execute on function dorv.get_feedback_list(date, date) to dorv, dorv_technolog;
-- the technologist reads and marks the feedback and opens its attachments, nothing else of lk
grant usage on schema lk to dorv_technolog;
grant select (id, status) on lk.feedback to dorv_technolog;
grant update (status) on lk.feedback to dorv_technolog;
grant select on lk.feedback_attach to dorv_technolog;

-- The SMS messages sent between two moments, with the name and key of their purpose.
create function sms.get_sms_log_v2(p_date_beg timestamp, p_date_end timestamp)
  returns table (x_id bigint, x_entry_date timestamp, x_message text, x_phone text, x_sms_type text, x_sms_type_id integer)
  language sql stable as
$$
  select l.id, l.sent_date::timestamp, l.message, l.phone, t.name, l.sms_type
  from sms.sms_log l join sms.ref_sms_type t on t.id = l.sms_type
  where l.sent_date between p_date_beg and p_date_end
  order by l.sent_date, l.id
$$;
