-- Money documents of the staff on pupils' personal accounts: account references (a
-- terminal payment re-assigned to another account), transfers between accounts and cash
-- return orders.  Each step of a document's life is one function that writes the ledger
-- in the same transaction as the document's status:
--   insert / update  a new document (status 0) is written; only a new document is changed;
--   send             status 0 -> 4: the ledger entries of the document are posted;
--   undo             4 -> 0: the reversals of exactly what was posted; 3 -> 0 (restore);
--                    0 stays 0 (the workstation calls it before posting a new document);
--   del              -> 3: a posted document's entries are reversed first, so a deleted
--                    document is in no balance.
-- Every step locks the document's row first: of two sessions acting on one document the
-- second waits, then finds the status the first left and is refused with a message.
--
-- Ledger entries (dorv.ledger_entry, dated as the document):
--   61 account reference  minus the payment's amount on the account the payment was
--                          credited to, plus the same on the recipient account;
--   62 transfer           minus the amount on the source account, plus it on the other;
--   63 cash return        minus the amount on the account;
--   64 storno of a cash return  plus the order's amount on its account.
-- A posted cash return order paid money out of the till: it is neither rolled back nor
-- deleted.  One login is shared by the whole staff, so a second person cannot be told
-- from the first; the correction is a storno instead (dorv.doc_storno_account_return): a
-- document of its own with its date, reason and login that credits the amount back
-- through the ledger, once per order, while the order stays posted as it was.
-- A transfer or a cash return may not take more than the source account holds: after the
-- posting neither its balance on the document's date nor its balance today may be below
-- zero.  A reference corrects a payment credited to the wrong account, so it moves the
-- whole payment whatever the wrong account holds (its debt then shows).

insert into dorv.ref_entry_class values
  (61, 'Счет-справка: перенос платежа на другой счет'),
  (62, 'Счет-перевод между лицевыми счетами'),
  (63, 'Расходный кассовый ордер: возврат наличными'),
  (64, 'Сторно расходного кассового ордера: возврат суммы на лицевой счет');

-- ---------------------------------------------------------------- balances
-- Balance of an account on a date (negative = debt): every ledger entry dated up to that
-- day, reversals included (a reversal is dated as its entry), so it agrees with
-- public.calc_current_debt, which adds up all of them.  Null for an unknown account.
create function dorv.get_account_debt_on_date(account_id integer, entry_date timestamp) returns numeric
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  select case when exists (select 1 from public.human h where h.account_id = get_account_debt_on_date.account_id)
              then coalesce((select sum(e.ammount) from dorv.ledger_entry e
                             where e.account_id = get_account_debt_on_date.account_id and dorv.meal_book(e.doc_class)
                               and e.entry_date <= get_account_debt_on_date.entry_date::date), 0)::numeric(12,2)
         end
$$;

-- ---------------------------------------------------------------- checks of the input
-- The amount as the workstation sends it (public.parse_amount), more than zero.
create function dorv.money_doc_amount(x_ammount text) returns numeric
  language plpgsql immutable set search_path = pg_catalog, pg_temp as
$$
declare
  amount numeric := public.parse_amount(x_ammount);
begin
  if amount <= 0 then
    raise exception using errcode = 'invalid_parameter_value', message = 'Сумма документа должна быть больше нуля';
  end if;
  return amount;
end
$$;

-- A pupil's personal account of the card file (what = how the form names the field).
create function dorv.money_doc_account(p_account_id integer, what text) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if p_account_id is null then
    raise exception using errcode = 'invalid_parameter_value', message = format('Не указан %s', what);
  end if;
  if not exists (select 1 from public.human h where h.account_id = p_account_id) then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('%s %s не найден среди лицевых счетов учащихся', initcap(left(what, 1)) || substr(what, 2), p_account_id);
  end if;
end
$$;

create function dorv.money_doc_fields(x_entry_date timestamp, x_doc_type integer) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  if x_entry_date is null then
    raise exception using errcode = 'invalid_parameter_value', message = 'Не указана дата документа';
  end if;
  if x_doc_type is not null and not exists (select 1 from public.ref_human_doc_type d where d.doc_type_id = x_doc_type) then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('Неизвестный тип документа заявителя: %s', x_doc_type);
  end if;
end
$$;

-- ---------------------------------------------------------------- the documents' rows
-- Locks the document's row and returns its status; refuses an unknown document.
create function dorv.money_doc_lock(p_doc_class integer, p_doc_no integer) returns smallint
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  st smallint;
begin
  case p_doc_class
    when 61 then select d.status into st from dorv.doc_account_reference d where d.doc_no = p_doc_no for update;
    when 62 then select d.status into st from dorv.doc_account_transfer d where d.doc_no = p_doc_no for update;
    when 63 then select d.status into st from dorv.doc_account_return d where d.doc_no = p_doc_no for update;
  end case;
  if st is null then
    raise exception using errcode = 'no_data_found',
      message = format('%s № %s не найден', dorv.money_doc_name(p_doc_class), coalesce(p_doc_no::text, '(не указан)'));
  end if;
  return st;
end
$$;

create function dorv.money_doc_name(p_doc_class integer) returns text
  language sql immutable set search_path = pg_catalog, pg_temp as
$$ select case p_doc_class when 61 then 'Счет-справка' when 62 then 'Счет-перевод' else 'Расходный кассовый ордер' end $$;

create function dorv.money_doc_set_status(p_doc_class integer, p_doc_no integer, p_status integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  case p_doc_class
    when 61 then update dorv.doc_account_reference d set status = p_status where d.doc_no = p_doc_no;
    when 62 then update dorv.doc_account_transfer d set status = p_status where d.doc_no = p_doc_no;
    when 63 then update dorv.doc_account_return d set status = p_status where d.doc_no = p_doc_no;
  end case;
end
$$;

-- A document may be changed only while it is new.
create function dorv.money_doc_editable(p_doc_class integer, p_doc_no integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  st smallint := dorv.money_doc_lock(p_doc_class, p_doc_no);
begin
  if st = 4 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('%s № %s проведен: изменить можно только непроведенный документ, сначала откатите проведение',
                       dorv.money_doc_name(p_doc_class), p_doc_no);
  elsif st <> 0 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('%s № %s удален: изменить можно только непроведенный документ, сначала восстановите его',
                       dorv.money_doc_name(p_doc_class), p_doc_no);
  end if;
end
$$;

-- ---------------------------------------------------------------- life cycle (shared)
-- Locks the balance rows of the accounts a posting writes, in account order, so that two
-- postings from one account see each other's result and two crossing postings never wait
-- for each other in a circle.
create function dorv.money_doc_lock_accounts(p_accounts integer[]) returns void
  language sql security definer set search_path = pg_catalog, public, pg_temp as
$$
  select 1 from public.calc_current_debt c where c.account_id = any (p_accounts) order by c.account_id for update
$$;

-- The source account must hold the amount on the document's date and today.
create function dorv.money_doc_enough(p_account_id integer, p_entry_date date, p_amount numeric) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  on_date numeric := dorv.get_account_debt_on_date(p_account_id, p_entry_date);
  now_bal numeric := coalesce((select sum(e.ammount) from dorv.ledger_entry e
                               where e.account_id = p_account_id and dorv.meal_book(e.doc_class)), 0);
begin
  if on_date < p_amount then
    raise exception using errcode = 'check_violation',
      message = format('На лицевом счете %s на %s недостаточно средств: остаток %s руб., сумма документа %s руб.',
                       p_account_id, to_char(p_entry_date, 'dd.mm.yyyy'), public.amount_shown(on_date), public.amount_shown(p_amount));
  end if;
  if now_bal < p_amount then
    raise exception using errcode = 'check_violation',
      message = format('На лицевом счете %s недостаточно средств: текущий остаток %s руб. (с учетом более поздних операций), сумма документа %s руб.',
                       p_account_id, public.amount_shown(now_bal), public.amount_shown(p_amount));
  end if;
end
$$;

create function dorv.money_doc_refuse_posted(p_doc_class integer, p_doc_no integer, st smallint) returns void
  language plpgsql immutable set search_path = pg_catalog, pg_temp as
$$
begin
  if st = 4 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('%s № %s уже проведен', dorv.money_doc_name(p_doc_class), p_doc_no);
  elsif st = 3 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('%s № %s удален: проведение невозможно, сначала восстановите документ',
                       dorv.money_doc_name(p_doc_class), p_doc_no);
  end if;
end
$$;

-- undo: a posted document's entries reversed, status 0; a deleted one back to 0; a new one unchanged
create function dorv.money_doc_undo(p_doc_class integer, p_doc_no integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  st smallint := dorv.money_doc_lock(p_doc_class, p_doc_no);
begin
  if st = 4 then
    perform dorv.money_doc_lock_accounts(array(select e.account_id from dorv.sys_entry e
                                               where e.doc_class = p_doc_class and e.doc_no = p_doc_no));
    perform dorv.reverse_documents(p_doc_class, array[p_doc_no]);
  end if;
  if st <> 0 then
    perform dorv.money_doc_set_status(p_doc_class, p_doc_no, 0);
  end if;
end
$$;

-- delete: a posted document's entries reversed, status 3
create function dorv.money_doc_del(p_doc_class integer, p_doc_no integer) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  st smallint := dorv.money_doc_lock(p_doc_class, p_doc_no);
begin
  if st = 3 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('%s № %s уже удален', dorv.money_doc_name(p_doc_class), p_doc_no);
  end if;
  if st = 4 then
    perform dorv.money_doc_lock_accounts(array(select e.account_id from dorv.sys_entry e
                                               where e.doc_class = p_doc_class and e.doc_no = p_doc_no));
    perform dorv.reverse_documents(p_doc_class, array[p_doc_no]);
  end if;
  perform dorv.money_doc_set_status(p_doc_class, p_doc_no, 3);
end
$$;

-- ---------------------------------------------------------------- account reference
-- The payment a reference re-assigns: posted, of that terminal and transaction.
create function dorv.money_doc_payment(x_pay_terminal integer, x_transaction_id text, lock_it boolean)
  returns dorv.terminal_extract
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  p dorv.terminal_extract;
begin
  if lock_it then
    select * into p from dorv.terminal_extract t
     where t.transaction_id = x_transaction_id and t.pay_terminal = x_pay_terminal for update;
  else
    select * into p from dorv.terminal_extract t
     where t.transaction_id = x_transaction_id and t.pay_terminal = x_pay_terminal;
  end if;
  if p.seq_no is null then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('Платеж с номером транзакции %s терминала (агента) %s не найден',
                       coalesce(x_transaction_id, '(не указан)'), coalesce(x_pay_terminal::text, '(не указан)'));
  end if;
  if p.status <> 4 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Платеж с номером транзакции %s не проведен: перенести на другой счет можно только проведенный платеж',
                       x_transaction_id);
  end if;
  return p;
end
$$;

create function dorv.money_doc_reference_checks(p dorv.terminal_extract, x_account_id integer, amount numeric) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  perform dorv.money_doc_account(x_account_id, 'счет-получатель');
  if x_account_id = p.account_id then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('Платеж уже зачислен на лицевой счет %s: укажите другой счет-получатель', x_account_id);
  end if;
  if amount <> p.ammount then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('Сумма счета-справки %s руб. не равна сумме платежа %s руб.: переносится весь платеж', public.amount_shown(amount), public.amount_shown(p.ammount));
  end if;
end
$$;

create function dorv.doc_insert_account_reference(x_entry_date timestamp, x_pay_terminal integer, x_transaction_id text,
    x_account_id integer, x_full_name text, x_doc_type integer, x_ser_doc text, x_num_doc text, x_ammount text, x_note text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric := dorv.money_doc_amount(x_ammount);
  p dorv.terminal_extract := dorv.money_doc_payment(x_pay_terminal, x_transaction_id, false);
  n integer;
begin
  perform dorv.money_doc_fields(x_entry_date, x_doc_type);
  perform dorv.money_doc_reference_checks(p, x_account_id, amount);
  insert into dorv.doc_account_reference (entry_date, pay_terminal, transaction_id, account_id, full_name, doc_type,
                                          ser_doc, num_doc, ammount, note, status)
  values (x_entry_date::date, x_pay_terminal, x_transaction_id, x_account_id, x_full_name, coalesce(x_doc_type, 1),
          coalesce(x_ser_doc, ''), coalesce(x_num_doc, ''), amount, x_note, 0)
  returning doc_no into n;
  return n;
end
$$;

create function dorv.doc_update_account_reference(x_entry_date timestamp, x_doc_no integer, x_account_id integer,
    x_full_name text, x_doc_type integer, x_ser_doc text, x_num_doc text, x_ammount text, x_note text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric := dorv.money_doc_amount(x_ammount);
  d dorv.doc_account_reference;
begin
  perform dorv.money_doc_editable(61, x_doc_no);
  perform dorv.money_doc_fields(x_entry_date, x_doc_type);
  select * into d from dorv.doc_account_reference r where r.doc_no = x_doc_no;
  perform dorv.money_doc_reference_checks(dorv.money_doc_payment(d.pay_terminal, d.transaction_id, false), x_account_id, amount);
  update dorv.doc_account_reference r
     set entry_date = x_entry_date::date, account_id = x_account_id, full_name = x_full_name,
         doc_type = coalesce(x_doc_type, 1), ser_doc = coalesce(x_ser_doc, ''), num_doc = coalesce(x_num_doc, ''),
         ammount = amount, note = x_note
   where r.doc_no = x_doc_no;
  return x_doc_no;
end
$$;

create function dorv.doc_send_account_reference(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  d dorv.doc_account_reference;
  p dorv.terminal_extract;
  other integer;
begin
  perform dorv.money_doc_refuse_posted(61, x_doc_no, dorv.money_doc_lock(61, x_doc_no));
  select * into d from dorv.doc_account_reference r where r.doc_no = x_doc_no;
  -- the payment's row is held: two references of one payment are posted one after the other
  p := dorv.money_doc_payment(d.pay_terminal, d.transaction_id, true);
  select r.doc_no into other from dorv.doc_account_reference r
   where r.transaction_id = d.transaction_id and r.status = 4 and r.doc_no <> x_doc_no
   order by r.doc_no limit 1;
  if other is not null then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Платеж с номером транзакции %s уже перенесен на другой счет счетом-справкой № %s', d.transaction_id, other);
  end if;
  perform dorv.money_doc_reference_checks(p, d.account_id, d.ammount);
  perform dorv.money_doc_lock_accounts(array[p.account_id, d.account_id]);
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount)
  values (61, x_doc_no, d.entry_date, p.account_id, -d.ammount),
         (61, x_doc_no, d.entry_date, d.account_id, d.ammount);
  perform dorv.money_doc_set_status(61, x_doc_no, 4);
  return x_doc_no;
end
$$;

create function dorv.doc_undo_account_reference(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$ begin perform dorv.money_doc_undo(61, x_doc_no); return x_doc_no; end $$;

create function dorv.doc_del_account_reference(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$ begin perform dorv.money_doc_del(61, x_doc_no); return x_doc_no; end $$;

-- ---------------------------------------------------------------- transfer
create function dorv.money_doc_transfer_checks(x_account_from integer, x_account_to integer) returns void
  language plpgsql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  perform dorv.money_doc_account(x_account_from, 'счет отправителя');
  perform dorv.money_doc_account(x_account_to, 'счет назначения');
  if x_account_from = x_account_to then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('Счет отправителя и счет назначения совпадают (%s)', x_account_from);
  end if;
end
$$;

create function dorv.doc_insert_account_transfer(x_entry_date timestamp, x_account_from integer, x_account_to integer,
    x_full_name text, x_doc_type integer, x_ser_doc text, x_num_doc text, x_giveout_date timestamp, x_giveout_org text,
    x_ammount text, x_note text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric := dorv.money_doc_amount(x_ammount);
  n integer;
begin
  perform dorv.money_doc_fields(x_entry_date, x_doc_type);
  perform dorv.money_doc_transfer_checks(x_account_from, x_account_to);
  insert into dorv.doc_account_transfer (entry_date, account_id_from, account_id_to, full_name, doc_type, ser_doc, num_doc,
                                         giveout_date, giveout_org, ammount, note, status)
  values (x_entry_date::date, x_account_from, x_account_to, x_full_name, coalesce(x_doc_type, 1), coalesce(x_ser_doc, ''),
          coalesce(x_num_doc, ''), x_giveout_date::date, x_giveout_org, amount, x_note, 0)
  returning doc_no into n;
  return n;
end
$$;

create function dorv.doc_update_account_transfer(x_entry_date timestamp, x_doc_no integer, x_account_from integer,
    x_account_to integer, x_full_name text, x_doc_type integer, x_ser_doc text, x_num_doc text, x_giveout_date timestamp,
    x_giveout_org text, x_ammount text, x_note text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric := dorv.money_doc_amount(x_ammount);
begin
  perform dorv.money_doc_editable(62, x_doc_no);
  perform dorv.money_doc_fields(x_entry_date, x_doc_type);
  perform dorv.money_doc_transfer_checks(x_account_from, x_account_to);
  update dorv.doc_account_transfer r
     set entry_date = x_entry_date::date, account_id_from = x_account_from, account_id_to = x_account_to,
         full_name = x_full_name, doc_type = coalesce(x_doc_type, 1), ser_doc = coalesce(x_ser_doc, ''),
         num_doc = coalesce(x_num_doc, ''), giveout_date = x_giveout_date::date, giveout_org = x_giveout_org,
         ammount = amount, note = x_note
   where r.doc_no = x_doc_no;
  return x_doc_no;
end
$$;

create function dorv.doc_send_account_transfer(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  d dorv.doc_account_transfer;
begin
  perform dorv.money_doc_refuse_posted(62, x_doc_no, dorv.money_doc_lock(62, x_doc_no));
  select * into d from dorv.doc_account_transfer r where r.doc_no = x_doc_no;
  perform dorv.money_doc_transfer_checks(d.account_id_from, d.account_id_to);
  perform dorv.money_doc_lock_accounts(array[d.account_id_from, d.account_id_to]);
  perform dorv.money_doc_enough(d.account_id_from, d.entry_date, d.ammount);
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount)
  values (62, x_doc_no, d.entry_date, d.account_id_from, -d.ammount),
         (62, x_doc_no, d.entry_date, d.account_id_to, d.ammount);
  perform dorv.money_doc_set_status(62, x_doc_no, 4);
  return x_doc_no;
end
$$;

create function dorv.doc_undo_account_transfer(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$ begin perform dorv.money_doc_undo(62, x_doc_no); return x_doc_no; end $$;

create function dorv.doc_del_account_transfer(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$ begin perform dorv.money_doc_del(62, x_doc_no); return x_doc_no; end $$;

-- ---------------------------------------------------------------- cash return
create function dorv.doc_insert_account_return(x_entry_date timestamp, x_account_from integer, x_full_name text,
    x_doc_type integer, x_ser_doc text, x_num_doc text, x_giveout_date timestamp, x_giveout_org text,
    x_ammount text, x_note text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric := dorv.money_doc_amount(x_ammount);
  n integer;
begin
  perform dorv.money_doc_fields(x_entry_date, x_doc_type);
  perform dorv.money_doc_account(x_account_from, 'лицевой счет');
  insert into dorv.doc_account_return (entry_date, account_id, full_name, doc_type, ser_doc, num_doc,
                                       giveout_date, giveout_org, ammount, note, status)
  values (x_entry_date::date, x_account_from, x_full_name, coalesce(x_doc_type, 1), coalesce(x_ser_doc, ''),
          coalesce(x_num_doc, ''), x_giveout_date::date, x_giveout_org, amount, x_note, 0)
  returning doc_no into n;
  return n;
end
$$;

create function dorv.doc_update_account_return(x_entry_date timestamp, x_doc_no integer, x_account_from integer,
    x_full_name text, x_doc_type integer, x_ser_doc text, x_num_doc text, x_giveout_date timestamp, x_giveout_org text,
    x_ammount text, x_note text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  amount numeric := dorv.money_doc_amount(x_ammount);
begin
  perform dorv.money_doc_editable(63, x_doc_no);
  perform dorv.money_doc_fields(x_entry_date, x_doc_type);
  perform dorv.money_doc_account(x_account_from, 'лицевой счет');
  update dorv.doc_account_return r
     set entry_date = x_entry_date::date, account_id = x_account_from, full_name = x_full_name,
         doc_type = coalesce(x_doc_type, 1), ser_doc = coalesce(x_ser_doc, ''), num_doc = coalesce(x_num_doc, ''),
         giveout_date = x_giveout_date::date, giveout_org = x_giveout_org, ammount = amount, note = x_note
   where r.doc_no = x_doc_no;
  return x_doc_no;
end
$$;

create function dorv.doc_send_account_return(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  d dorv.doc_account_return;
begin
  perform dorv.money_doc_refuse_posted(63, x_doc_no, dorv.money_doc_lock(63, x_doc_no));
  select * into d from dorv.doc_account_return r where r.doc_no = x_doc_no;
  perform dorv.money_doc_account(d.account_id, 'лицевой счет');
  perform dorv.money_doc_lock_accounts(array[d.account_id]);
  perform dorv.money_doc_enough(d.account_id, d.entry_date, d.ammount);
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount)
  values (63, x_doc_no, d.entry_date, d.account_id, -d.ammount);
  perform dorv.money_doc_set_status(63, x_doc_no, 4);
  return x_doc_no;
end
$$;

create function dorv.doc_undo_account_return(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$ begin perform dorv.money_doc_undo(63, x_doc_no); return x_doc_no; end $$;

create function dorv.doc_del_account_return(x_doc_no integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$ begin perform dorv.money_doc_del(63, x_doc_no); return x_doc_no; end $$;

-- ---------------------------------------------------------------- storno of a cash return
create table dorv.doc_account_return_storno (
  doc_no        integer generated by default as identity primary key,
  return_doc_no integer not null unique references dorv.doc_account_return,
  entry_date    date not null,
  reason        text not null check (btrim(reason) <> ''),
  posted_by     text not null default session_user,
  posted_at     timestamp(0) not null default localtimestamp(0)
);
create trigger doc_account_return_storno_kept before update or delete or truncate on dorv.doc_account_return_storno
  for each statement execute function dorv.refuse_change(
    'Сторно РКО не изменяется и не удаляется: оно проведено, деньги возвращены на лицевой счет');

-- A posted order stays posted, whatever function or statement tries to change its status.
-- (Named to fire after doc_account_return_refund_kept, which names the refund request.)
create function dorv.money_doc_return_kept() returns trigger
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
begin
  raise exception using errcode = 'object_not_in_prerequisite_state',
    message = format('Расходный кассовый ордер № %s проведен: деньги выданы из кассы, откатить или удалить его нельзя. '
                     'Чтобы вернуть сумму на лицевой счет, оформите сторно РКО с указанием причины', old.doc_no);
end
$$;
create trigger doc_account_return_storno_only before update of status on dorv.doc_account_return
  for each row when (old.status = 4 and new.status <> 4) execute function dorv.money_doc_return_kept();

-- The storno of a posted cash return order dated x_entry_date (not before the order) for the
-- reason given: plus the order's amount on its account.  An order that paid a refund request
-- stays with its request.  Returns the storno's number.
create function dorv.doc_storno_account_return(x_doc_no integer, x_entry_date timestamp, x_reason text)
  returns integer language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  st smallint := dorv.money_doc_lock(63, x_doc_no);
  d dorv.doc_account_return;
  request integer;
  earlier dorv.doc_account_return_storno;
  n integer;
begin
  select * into d from dorv.doc_account_return r where r.doc_no = x_doc_no;
  if st <> 4 then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Расходный кассовый ордер № %s не проведен: сторнировать можно только проведенный документ', x_doc_no);
  end if;
  select * into earlier from dorv.doc_account_return_storno s where s.return_doc_no = x_doc_no;
  if earlier.doc_no is not null then
    raise exception using errcode = 'unique_violation',
      message = format('Расходный кассовый ордер № %s уже сторнирован: сторно № %s от %s (%s)', x_doc_no, earlier.doc_no,
                       to_char(earlier.entry_date, 'dd.mm.yyyy'), earlier.reason);
  end if;
  select q.request_id into request from lk.refund_request q where q.rco_doc = x_doc_no;
  if request is not null then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('Расходный кассовый ордер № %s выплатил заявление на возврат средств № %s: сторнировать его нельзя',
                       x_doc_no, request);
  end if;
  if coalesce(btrim(x_reason), '') = '' then
    raise exception using errcode = 'invalid_parameter_value', message = 'Не указана причина сторно РКО';
  end if;
  if x_entry_date is null then
    raise exception using errcode = 'invalid_parameter_value', message = 'Не указана дата сторно РКО';
  end if;
  if x_entry_date::date < d.entry_date then
    raise exception using errcode = 'invalid_parameter_value',
      message = format('Дата сторно %s раньше даты расходного кассового ордера № %s (%s)',
                       to_char(x_entry_date, 'dd.mm.yyyy'), x_doc_no, to_char(d.entry_date, 'dd.mm.yyyy'));
  end if;
  perform dorv.money_doc_lock_accounts(array[d.account_id]);
  insert into dorv.doc_account_return_storno (return_doc_no, entry_date, reason)
  values (x_doc_no, x_entry_date::date, btrim(x_reason))
  returning doc_no into n;
  insert into dorv.ledger_entry (doc_class, doc_no, entry_date, account_id, ammount)
  values (64, n, x_entry_date::date, d.account_id, d.ammount);
  return n;
end
$$;

-- ---------------------------------------------------------------- reconciliation
-- Money documents whose posted state (status 4: exactly the entries of the document;
-- otherwise none) differs from the entries that count (part of admin.check_books).
create function dorv.check_money_documents()
  returns table (x_problem text, x_edu_org text, x_doc_class integer, x_doc_no integer, x_account_id integer,
                 x_expected numeric, x_actual numeric)
  language sql stable security definer set search_path = pg_catalog, public, pg_temp as
$$
  with expected as (
    select 61 as doc_class, r.doc_no, r.entry_date, t.account_id, -r.ammount as ammount
      from dorv.doc_account_reference r join dorv.terminal_extract t on t.transaction_id = r.transaction_id
     where r.status = 4
    union all
    select 61, r.doc_no, r.entry_date, r.account_id, r.ammount from dorv.doc_account_reference r where r.status = 4
    union all
    select 62, r.doc_no, r.entry_date, r.account_id_from, -r.ammount from dorv.doc_account_transfer r where r.status = 4
    union all
    select 62, r.doc_no, r.entry_date, r.account_id_to, r.ammount from dorv.doc_account_transfer r where r.status = 4
    union all
    select 63, r.doc_no, r.entry_date, r.account_id, -r.ammount from dorv.doc_account_return r where r.status = 4
    union all
    -- a storno counts while its order stays posted (an order is never rolled back after one)
    select 64, s.doc_no, s.entry_date, r.account_id, r.ammount
      from dorv.doc_account_return_storno s join dorv.doc_account_return r on r.doc_no = s.return_doc_no
     where r.status = 4
  ), counted as (
    select e.doc_class, e.doc_no, e.entry_date, e.account_id, sum(e.ammount) as ammount, count(*) as n
      from dorv.sys_entry e where e.doc_class in (61, 62, 63, 64)
     group by e.doc_class, e.doc_no, e.entry_date, e.account_id
  )
  select 'Проводки документа по лицевым счетам не соответствуют его состоянию', null::text,
         coalesce(x.doc_class, c.doc_class), coalesce(x.doc_no, c.doc_no), coalesce(x.account_id, c.account_id),
         x.ammount, c.ammount
  from expected x
  full join counted c on c.doc_class = x.doc_class and c.doc_no = x.doc_no and c.account_id = x.account_id
                     and c.entry_date = x.entry_date
  where x.doc_no is null or c.doc_no is null or c.n <> 1 or c.ammount <> x.ammount
$$;

-- ---------------------------------------------------------------- one user action
-- The workstation opens a document, the user decides, and only then are the steps sent
-- (posting a new document is undo, update, send).  It sends them in one transaction that
-- starts with this call: the document's row is held to the end of the transaction and
-- the action goes on only when the document still has the status the user saw, so of two
-- operators acting on one document the second is refused instead of undoing or
-- overwriting the first one's work.  x_doc_class: 61 reference, 62 transfer, 63 cash return.
create function dorv.doc_lock_status(x_doc_class integer, x_doc_no integer, x_status integer) returns integer
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  st smallint;
begin
  if x_doc_class not in (61, 62, 63) then
    raise exception using errcode = 'invalid_parameter_value', message = format('Неизвестный вид документа: %s', x_doc_class);
  end if;
  st := dorv.money_doc_lock(x_doc_class, x_doc_no);
  if st is distinct from x_status then
    raise exception using errcode = 'object_not_in_prerequisite_state',
      message = format('%s № %s изменен другим пользователем: теперь его статус «%s». Откройте документ заново и повторите действие',
                       dorv.money_doc_name(x_doc_class), x_doc_no,
                       (select s.name from public.ref_status s where s.status_id = st));
  end if;
  return st;
end
$$;

-- ---------------------------------------------------------------- stored reports
-- The exports of the workstation's three sheets ("Импорт в Excel"): the documents of the
-- sheet's period with their state, accounts, pupils, applicant and amount; posted amounts
-- add up in the totals row, new ones in the column "Сумма, не проведено"; a deleted document
-- is listed with its state and counted in neither.  The parameters come as text (date-time text of the pickers).  A name
-- without a patronymic or a document without a series still shows (no null concatenation).
insert into dorv.sys_report (report_id, name, template, report_group, sql_text, params, column_list) values
  (1332, 'Счета-справки за период', 'money_references.xlt', null,
   $q$select r.doc_no, r.entry_date, s.name as status_name, t.name as agent, te.entry_date as pay_date,
       te.account_id as account_src, public.get_people_fullname_by_id(te.account_id) as name_src,
       r.account_id, public.get_people_fullname_by_id(r.account_id) as name_to,
       r.full_name, concat_ws(' ', d.name, r.ser_doc, r.num_doc) as document_name,
       case when r.status = 4 then r.ammount end as posted, case when r.status = 0 then r.ammount end as not_posted,
       r.note
from dorv.doc_account_reference r
join dorv.terminal_extract te on te.transaction_id = r.transaction_id
join dorv.ref_pay_terminal t on t.pay_terminal_id = r.pay_terminal
join public.ref_status s on s.status_id = r.status
join public.ref_human_doc_type d on d.doc_type_id = r.doc_type
where r.entry_date between cast(cast(:beg_date_reference as timestamp) as date) and cast(cast(:end_date_reference as timestamp) as date)
order by r.entry_date, r.doc_no$q$,
   E'beg_date_reference=Начало периода\nend_date_reference=Конец периода',
   E'doc_no=№ документа\nentry_date=Дата\nstatus_name=Статус\nagent=Агент\npay_date=Дата платежа\naccount_src=Счет зачисления'
     || E'\nname_src=Ф.И.О.\naccount_id=Счет-получатель\nname_to=Ф.И.О.\nfull_name=Заявитель\ndocument_name=Документ'
     || E'\nposted=Сумма, руб.\nnot_posted=Сумма, не проведено\nnote=Примечание'),
  (1333, 'Счета-переводы за период', 'money_transfers.xlt', null,
   $q$select r.doc_no, r.entry_date, s.name as status_name,
       r.account_id_from, public.get_people_fullname_by_id(r.account_id_from) as name_from,
       r.account_id_to, public.get_people_fullname_by_id(r.account_id_to) as name_to,
       r.full_name, concat_ws(' ', d.name, r.ser_doc, r.num_doc) as document_name,
       case when r.status = 4 then r.ammount end as posted, case when r.status = 0 then r.ammount end as not_posted,
       r.note
from dorv.doc_account_transfer r
join public.ref_status s on s.status_id = r.status
join public.ref_human_doc_type d on d.doc_type_id = r.doc_type
where r.entry_date between cast(cast(:beg_date_transfer as timestamp) as date) and cast(cast(:end_date_transfer as timestamp) as date)
order by r.entry_date, r.doc_no$q$,
   E'beg_date_transfer=Начало периода\nend_date_transfer=Конец периода',
   E'doc_no=№ документа\nentry_date=Дата\nstatus_name=Статус\naccount_id_from=Счет-источник\nname_from=Ф.И.О.'
     || E'\naccount_id_to=Счет-получатель\nname_to=Ф.И.О.\nfull_name=Заявитель\ndocument_name=Документ'
     || E'\nposted=Сумма, руб.\nnot_posted=Сумма, не проведено\nnote=Примечание'),
  (1334, 'Расходные кассовые ордера за период', 'money_returns.xlt', null,
   $q$select r.doc_no, r.entry_date, s.name as status_name,
       r.account_id, public.get_people_fullname_by_id(r.account_id) as pupil,
       r.full_name, concat_ws(' ', d.name, r.ser_doc, r.num_doc) as document_name,
       r.giveout_date, r.giveout_org,
       case when r.status = 4 then r.ammount end as posted, case when r.status = 0 then r.ammount end as not_posted,
       r.note
from dorv.doc_account_return r
join public.ref_status s on s.status_id = r.status
join public.ref_human_doc_type d on d.doc_type_id = r.doc_type
where r.entry_date between cast(cast(:beg_date_return as timestamp) as date) and cast(cast(:end_date_return as timestamp) as date)
order by r.entry_date, r.doc_no$q$,
   E'beg_date_return=Начало периода\nend_date_return=Конец периода',
   E'doc_no=№ документа\nentry_date=Дата\nstatus_name=Статус\naccount_id=Лицевой счет\npupil=Учащийся'
     || E'\nfull_name=Получатель\ndocument_name=Документ\ngiveout_date=Дата выдачи\ngiveout_org=Кем выдан'
     || E'\nposted=Выдано, руб.\nnot_posted=Сумма, не проведено\nnote=Примечание');
