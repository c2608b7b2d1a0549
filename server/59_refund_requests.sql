-- Refund requests (lk.refund_request): a parent asks for the money left on a pupil's
-- personal account to be paid back to a bank card.  The staff lists, enters and edits the
-- requests and moves them through their statuses (lk.refund_request_status_ref):
--   1 Новое, 2 На рассмотрении, 3 Отклонено, 4 Одобрено   no money moves;
--   5 Выплачено   the request is paid out: in the same transaction a cash return order
--                 (dorv.doc_account_return, ledger class 63) for the request's amount and
--                 account is written and posted through the cash return's own functions, and
--                 the request keeps its number and date (rco_doc, rco_date).
-- A request is paid once: the row is locked first, so of two operators saving "Выплачено"
-- at once the second finds it paid and is refused.  A paid request is frozen: every edit
-- of it is refused (its bank details and amount are what was paid), and its cash return
-- order can be neither rolled back, deleted nor reversed on its own.  A rejected request
-- is not paid.
-- The amount is checked as the money documents check theirs (dorv.money_doc_amount) and
-- may not exceed what the account holds, at entry and at payment; a closed period refuses
-- the payment through the ledger.

-- ---------------------------------------------------------------- lists
-- The requests entered in a period (x_status for the client's filter), newest first.
create function dorv.get_refund_request(beg_date date, end_date date)
  returns table (x_request_id integer, x_status_name text, x_request_date date, x_rco_doc integer, x_rco_data date,
                 x_account_id integer, x_full_name_parrent text, x_pasport_data text, x_amount numeric,
                 x_passport_giveout_org text, x_passport_giveout_date date, x_last_date date, x_reason_name text,
                 x_bank_bik text, x_bank_account text, x_bank_fio text, x_parent_phone text, x_note text,
                 x_status integer)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  select r.request_id, s.name, r.request_date::date, r.rco_doc, r.rco_date, r.account_id,
         concat_ws(' ', nullif(r.parent_last_name, ''), nullif(r.parent_first_name, ''), nullif(r.parent_middle_name, '')),
         concat_ws(' ', nullif(r.passport_ser, ''), nullif(r.passport_num, '')), r.amount,
         r.passport_giveout_org, r.passport_giveout_date, r.last_date, rr.name, r.bank_bik, r.bank_account,
         concat_ws(' ', nullif(r.bank_card_last_name, ''), nullif(r.bank_card_first_name, ''),
                   nullif(r.bank_card_middle_name, '')),
         r.parent_phone, r.note, r.status_id
  from lk.refund_request r
  join lk.refund_request_status_ref s on s.status_id = r.status_id
  join lk.refund_request_reason_ref rr on rr.reason_id = r.reason_id
  where r.request_date >= get_refund_request.beg_date
    and r.request_date < get_refund_request.end_date + 1
  order by r.request_id desc
$$;

-- One request as the edit dialog loads it.
create function dorv.get_refund_request_v2(request_id integer)
  returns table (x_parent_last_name text, x_parent_first_name text, x_parent_middle_name text, x_pasport_ser text,
                 x_pasport_num text, x_passport_giveout_org text, x_passport_giveout_date date, x_last_date date,
                 x_reason_id integer, x_reason_name text, x_amount numeric, x_status integer, x_bank_bik text,
                 x_bank_account text, x_bank_card_last_name text, x_bank_card_first_name text,
                 x_bank_card_middle_name text, x_parent_phone text)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  select r.parent_last_name, r.parent_first_name, r.parent_middle_name, r.passport_ser, r.passport_num,
         r.passport_giveout_org, r.passport_giveout_date, r.last_date, r.reason_id, rr.name, r.amount, r.status_id,
         r.bank_bik, r.bank_account, r.bank_card_last_name, r.bank_card_first_name, r.bank_card_middle_name,
         r.parent_phone
  from lk.refund_request r
  join lk.refund_request_reason_ref rr on rr.reason_id = r.reason_id
  where r.request_id = get_refund_request_v2.request_id
$$;

-- The statuses with the entry for all of them first.  Its key, -999, is the one key of "all
-- statuses" of the sheet: its list statement and its export take it for every status.
create function dorv.get_refund_request_status()
  returns table (x_status_id integer, x_status_name text)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  select a.id, a.name from (
    select -999 as id, 'Все статусы'::text as name, 0 as ord
    union all
    select s.status_id, s.name, 1 from lk.refund_request_status_ref s) a
  order by a.ord, a.id
$$;

create function dorv.get_refund_request_reason()
  returns table (x_reason_id integer, x_reason_name text)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$ select r.reason_id, r.name::text from lk.refund_request_reason_ref r order by r.reason_id $$;

-- ---------------------------------------------------------------- checks
-- What the account holds now (the sum of its ledger entries).
create function dorv.refund_balance(p_account_id integer) returns numeric
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$ select coalesce(sum(e.ammount), 0)::numeric(12,2) from dorv.ledger_entry e
   where e.account_id = p_account_id and dorv.meal_book(e.doc_class) $$;

create function dorv.refund_enough(p_request_id integer, p_account_id integer, p_amount numeric) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  balance numeric := dorv.refund_balance(p_account_id);
begin
  if p_amount > balance then
    raise exception using errcode = 'check_violation',
      message = format('Сумма заявления%s %s руб. больше остатка на лицевом счете %s: %s руб. Возврат невозможен',
                       coalesce(' № ' || p_request_id, ''), public.amount_shown(p_amount), p_account_id, public.amount_shown(balance));
  end if;
end
$$;

create function dorv.refund_reason(p_reason_id integer) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if not exists (select 1 from lk.refund_request_reason_ref r where r.reason_id = p_reason_id) then
    raise exception using errcode = 'invalid_parameter_value', message = 'Не указана причина для возврата средств';
  end if;
end
$$;

create function dorv.refund_applicant(p_last_name text, p_first_name text) returns void
  language plpgsql immutable set search_path = pg_catalog, pg_temp as
$$
begin
  if coalesce(trim(p_last_name), '') = '' or coalesce(trim(p_first_name), '') = '' then
    raise exception using errcode = 'invalid_parameter_value', message = 'Не указаны фамилия и имя заявителя';
  end if;
end
$$;

-- ---------------------------------------------------------------- entry and edit
create function dorv.add_refund_request(p_parent_last_name text, p_parent_first_name text, p_parent_middle_name text,
    p_parent_phone text, p_passport_ser text, p_passport_num text, p_passport_giveout_org text,
    p_passport_giveout_date date, p_account_id integer, p_pupil_last_name text, p_pupil_first_name text,
    p_pupil_middle_name text, p_org_name text, p_parallel text, p_class text, p_amount text, p_reason_id integer,
    p_last_date date, p_bank_bik text, p_bank_account text, p_bank_card_last_name text, p_bank_card_first_name text,
    p_bank_card_middle_name text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric := dorv.money_doc_amount(p_amount);
  n integer;
begin
  perform dorv.refund_applicant(p_parent_last_name, p_parent_first_name);
  perform dorv.money_doc_account(p_account_id, 'лицевой счет');
  perform dorv.refund_reason(p_reason_id);
  perform dorv.refund_enough(null, p_account_id, amount);
  insert into lk.refund_request (parent_last_name, parent_first_name, parent_middle_name, parent_phone, passport_ser,
                                 passport_num, passport_giveout_org, passport_giveout_date, account_id, pupil_last_name,
                                 pupil_first_name, pupil_middle_name, org_name, parallel, class, amount, reason_id,
                                 last_date, bank_bik, bank_account, bank_card_last_name, bank_card_first_name,
                                 bank_card_middle_name)
  values (trim(p_parent_last_name), trim(p_parent_first_name), coalesce(trim(p_parent_middle_name), ''),
          trim(p_parent_phone), trim(p_passport_ser), trim(p_passport_num), trim(p_passport_giveout_org),
          p_passport_giveout_date, p_account_id, trim(p_pupil_last_name), trim(p_pupil_first_name),
          trim(p_pupil_middle_name), trim(p_org_name), trim(p_parallel), trim(p_class), amount, p_reason_id,
          p_last_date, trim(p_bank_bik), p_bank_account, trim(p_bank_card_last_name), trim(p_bank_card_first_name),
          trim(p_bank_card_middle_name))
  returning request_id into n;
  return n;
end
$$;

-- Pays a locked request out: a cash return order of its amount from its account, dated today,
-- written and posted; the request keeps the order's number and date.
create function dorv.refund_pay(r lk.refund_request) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  doc integer;
begin
  perform dorv.money_doc_lock_accounts(array[r.account_id]);
  perform dorv.refund_enough(r.request_id, r.account_id, r.amount);
  doc := dorv.doc_insert_account_return(current_date::timestamp, r.account_id,
           concat_ws(' ', nullif(r.parent_last_name, ''), nullif(r.parent_first_name, ''), nullif(r.parent_middle_name, '')),
           2, r.passport_ser, r.passport_num, r.passport_giveout_date::timestamp, r.passport_giveout_org,
           r.amount::text, format('Возврат по заявлению № %s', r.request_id));
  perform dorv.doc_send_account_return(doc);
  update lk.refund_request q set rco_doc = doc, rco_date = current_date where q.request_id = r.request_id;
  return doc;
end
$$;

create function dorv.update_refund_request(p_parent_last_name text, p_parent_first_name text,
    p_parent_middle_name text, p_pasport_ser text, p_pasport_num text, p_passport_giveout_org text,
    p_passport_giveout_date date, p_amount text, p_last_date date, p_reason_id integer, p_bank_bik text,
    p_bank_account text, p_bank_card_last_name text, p_bank_card_first_name text, p_bank_card_middle_name text,
    p_parent_phone text, p_request_id integer, p_status_request integer)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  new_amount numeric := dorv.money_doc_amount(p_amount);
  r lk.refund_request;
begin
  select * into r from lk.refund_request q where q.request_id = p_request_id for update;
  if r.request_id is null then
    raise exception using errcode = 'no_data_found',
      message = format('Заявление на возврат средств № %s не найдено', coalesce(p_request_id::text, '(не указан)'));
  end if;
  if not exists (select 1 from lk.refund_request_status_ref s where s.status_id = p_status_request) then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('Неизвестный статус заявления: %s', coalesce(p_status_request::text, '(не указан)'));
  end if;
  perform dorv.refund_applicant(p_parent_last_name, p_parent_first_name);
  perform dorv.refund_reason(p_reason_id);
  if r.status_id = 5 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Заявление № %s выплачено (РКО № %s от %s): выплаченное заявление не изменяется',
                       r.request_id, r.rco_doc, to_char(r.rco_date, 'dd.mm.yyyy'));
  elsif p_status_request = 5 and r.status_id = 3 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Заявление № %s отклонено: выплатить его нельзя', r.request_id);
  end if;
  update lk.refund_request q
     set parent_last_name = trim(p_parent_last_name), parent_first_name = trim(p_parent_first_name),
         parent_middle_name = coalesce(trim(p_parent_middle_name), ''), passport_ser = trim(p_pasport_ser),
         passport_num = trim(p_pasport_num), passport_giveout_org = trim(p_passport_giveout_org),
         passport_giveout_date = p_passport_giveout_date, amount = new_amount,
         last_date = p_last_date, reason_id = p_reason_id, bank_bik = trim(p_bank_bik), bank_account = p_bank_account,
         bank_card_last_name = trim(p_bank_card_last_name), bank_card_first_name = trim(p_bank_card_first_name),
         bank_card_middle_name = trim(p_bank_card_middle_name), parent_phone = trim(p_parent_phone),
         status_id = p_status_request
   where q.request_id = p_request_id
  returning * into r;
  if p_status_request = 5 and r.rco_doc is null then
    perform dorv.refund_pay(r);
  end if;
  return p_request_id;
end
$$;

-- The cash return order that paid a request stays posted: rolling it back or deleting it
-- on the cash returns' sheet would leave a paid request whose money is back on the account.
create function dorv.refund_return_kept() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  request integer;
begin
  select q.request_id into request from lk.refund_request q where q.rco_doc = old.doc_no;
  if request is not null then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Расходный кассовый ордер № %s выплатил заявление на возврат средств № %s: откатить или удалить его нельзя',
                       old.doc_no, request);
  end if;
  return new;
end
$$;
create trigger doc_account_return_refund_kept before update of status on dorv.doc_account_return
  for each row when (old.status = 4 and new.status <> 4) execute function dorv.refund_return_kept();

-- ---------------------------------------------------------------- reconciliation
-- Paid requests without exactly their posted cash return order (amount, account), and
-- unpaid requests holding one.
-- (part of admin.check_books)
create function dorv.check_refund_requests()
  returns table (x_problem text, x_edu_org text, x_doc_class integer, x_doc_no integer, x_account_id integer,
                 x_expected numeric, x_actual numeric)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  select format('Заявление на возврат средств № %s не соответствует своему РКО', q.request_id), null::text, 63,
         q.rco_doc, q.account_id, case when q.status_id = 5 then q.amount end, d.ammount
  from lk.refund_request q
  left join dorv.doc_account_return d on d.doc_no = q.rco_doc
  where (q.status_id = 5 and (d.doc_no is null or d.status <> 4 or d.ammount <> q.amount or d.account_id <> q.account_id))
     or (q.status_id <> 5 and q.rco_doc is not null)
$$;

-- ---------------------------------------------------------------- stored report
-- The export of the sheet "Заявления на возврат средств" ("Экспорт в Excel"): the requests
-- entered in the sheet's period of the chosen status (status_all = 0: every status); paid
-- amounts add up in their own column.  The parameters come as text.
insert into dorv.sys_report (report_id, name, template, report_group, sql_text, params, column_list) values
  (1336, 'Заявления на возврат средств за период', 'refund_requests.xlt', null,
   $q$select r.request_id, r.request_date::date as request_date, s.name as status_name, r.account_id,
       concat_ws(' ', r.pupil_last_name, r.pupil_first_name, r.pupil_middle_name) as pupil, r.org_name,
       concat_ws(' ', r.parent_last_name, r.parent_first_name, r.parent_middle_name) as applicant, r.parent_phone,
       concat_ws(' ', r.passport_ser, r.passport_num) as passport, rr.name as reason, r.bank_bik, r.bank_account,
       concat_ws(' ', r.bank_card_last_name, r.bank_card_first_name, r.bank_card_middle_name) as card_holder,
       r.amount, case when r.status_id = 5 then r.amount end as paid, r.rco_doc, r.rco_date
from lk.refund_request r
join lk.refund_request_status_ref s on s.status_id = r.status_id
join lk.refund_request_reason_ref rr on rr.reason_id = r.reason_id
where r.request_date::date between cast(cast(:beg_date as timestamp) as date) and cast(cast(:end_date as timestamp) as date)
  and (r.status_id = cast(:status_id as integer) or cast(:status_all as integer) = 0)
order by r.request_date, r.request_id$q$,
   E'beg_date=Начало периода\nend_date=Конец периода\nstatus_id=Статус\nstatus_all=Все статусы (0)',
   E'request_id=№ заявления\nrequest_date=Дата\nstatus_name=Статус\naccount_id=Лицевой счет\npupil=Учащийся'
     || E'\norg_name=ОУ\napplicant=Заявитель\nparent_phone=Телефон\npassport=Паспорт\nreason=Причина'
     || E'\nbank_bik=БИК банка\nbank_account=Номер счета\ncard_holder=Держатель карты\namount=Сумма, руб.'
     || E'\npaid=Выплачено, руб.\nrco_doc=№ РКО\nrco_date=Дата РКО');
