-- Contracts between parents and the catering organisation, one per personal account
-- (dorv.contract): the list of every account with its contract, its school and class on
-- today's roll; the creation and the edit of a contract.  An account without a row, or whose
-- row names neither a parent nor a date, has an empty contract.

-- Every personal account with its contract.  The school, building, parallel and class are
-- those of today's roll; an account on no roll keeps the school whose card file tracks it.
create function dorv.get_contract_info()
  returns table (x_edu_org text, x_corpus text, x_paralel integer, x_class text, x_account_id integer,
                 x_full_name text, x_birth_day date, x_owner_name text, x_contract_date date, x_note text,
                 x_is_empty integer, x_last_name text, x_first_name text, x_middle_name text)
  language sql stable set search_path = pg_catalog, public, pg_temp as
$$
  select coalesce(r.x_edu_org, a.schema_name::text), r.x_corpus, r.x_paralel, r.x_class, h.account_id,
         concat_ws(' ', h.last_name, h.first_name, h.middle_name), h.birth_day,
         c.parent_fio, c.contract_date, c.note,
         case when coalesce(btrim(c.parent_fio), '') = '' and c.contract_date is null then 1 else 0 end,
         h.last_name::text, h.first_name::text, h.middle_name::text
  from public.human h
  left join dorv.get_pupil_list_on_date(current_date) r on r.x_account_id = h.account_id
  left join public.calc_all_accounts a on a.account_id = h.account_id
  left join dorv.contract c on c.account_id = h.account_id
  order by 1, 2, 3, 4, 6
$$;

-- The account number as the dialogs send it (text of digits) of an existing account.
create function dorv.contract_account(p_account_id text) returns integer
  language plpgsql stable set search_path = pg_catalog, public, pg_temp as
$$
declare
  account integer;
begin
  if p_account_id is null or p_account_id !~ '^[0-9]{1,9}$' then
    raise exception 'Неверный номер лицевого счета: "%"', coalesce(p_account_id, '');
  end if;
  select h.account_id into account from public.human h where h.account_id = p_account_id::integer;
  if account is null then
    raise exception 'Лицевой счет % не существует', p_account_id;
  end if;
  return account;
end
$$;

-- A new contract of an account that has none (an empty one is filled); a second contract of
-- the same account is refused.
create function dorv.add_contract(p_account_id text, p_parent_fio text, p_entry_date date) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  account integer := dorv.contract_account(p_account_id);
begin
  if coalesce(btrim(p_parent_fio), '') = '' then
    raise exception 'Не указано ФИО родителя, заключившего договор';
  end if;
  insert into dorv.contract as c (account_id, parent_fio, contract_date)
  values (account, btrim(p_parent_fio), p_entry_date)
  on conflict (account_id) do update set parent_fio = excluded.parent_fio, contract_date = excluded.contract_date
    where coalesce(btrim(c.parent_fio), '') = '' and c.contract_date is null;
  if not found then
    raise exception 'По лицевому счету % договор уже заключен', p_account_id;
  end if;
end
$$;

-- The parent, date and note of an account's contract (an account without a row gets one).
create function dorv.edit_contract(p_account_id text, p_parent_fio text, p_entry_date date, p_note text) returns void
  language plpgsql security definer set search_path = pg_catalog, public, pg_temp as
$$
declare
  account integer := dorv.contract_account(p_account_id);
begin
  insert into dorv.contract (account_id, parent_fio, contract_date, note)
  values (account, nullif(btrim(p_parent_fio), ''), p_entry_date, nullif(p_note, ''))
  on conflict (account_id) do update
    set parent_fio = excluded.parent_fio, contract_date = excluded.contract_date, note = excluded.note;
end
$$;
