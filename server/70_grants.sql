-- Privileges on the shared schemas.  School schemas get theirs from the template
-- (loader.school_grants).  Nothing is granted to PUBLIC: every login is in grp_users.

-- (the database loads under another name and is renamed at the end: name it as current)
do $$
begin
  execute format('revoke all on database %I from public', current_database());
  execute format('grant connect, temporary on database %I to grp_users', current_database());
end
$$;

-- ---------------------------------------------------------------- every login
grant usage on schema public, admin, dorv to grp_users;
grant select on all tables in schema public to grp_users;          -- references, version
-- pupils' rows: the schools (their own, row security) and the staff
revoke select on public.human, public.human_privilege_period, public.calc_current_debt, public.calc_all_accounts,
  public.chgard_orders from grp_users;
grant select on public.human, public.human_privilege_period, public.calc_current_debt, public.chgard_orders to grp_schools;
grant select on public.human, public.human_privilege_period, public.calc_current_debt, public.calc_all_accounts to dorv;
grant usage, select on sequence public.seq_human to dorv;
revoke select on public.human_change_request from grp_users;            -- requests of one school
grant select on public.human_change_request to dorv;                     -- the staff's, who act on them
grant execute on all functions in schema public to grp_users;
revoke execute on function public.generate_grants_on_school(text) from grp_users;
revoke execute on function public.do_calc_current_debt() from grp_users;   -- owner and admin only
revoke execute on function public.do_calc_all_accounts() from grp_users;   -- the staff's rebuild
revoke execute on function public.read_amount(text, boolean), public.amount_refusal(text, boolean), -- typed amounts: read
  public.parse_amount(text, boolean), public.amount_shown(numeric) from grp_users;                -- inside the routines only
revoke execute on function public.get_account_detail(integer) from grp_users;   -- a pupil's ledger: own school, staff
grant execute on function public.get_account_detail(integer) to grp_schools, dorv;
revoke execute on function public.card_file_namesakes(text, text, text, date), public.card_file_account(integer), -- the card file's
  public.get_people_id_by_descr(text, text, text, date),                                                       -- search and requests
  public.add_ch_human_attr(integer, text, text, text, date, text),                                             -- (65_pupilfile.sql)
  public.tmp_row_names_pupil(integer, text, text, text, date) from grp_users;
grant execute on function public.card_file_namesakes(text, text, text, date), public.card_file_account(integer),
  public.get_people_id_by_descr(text, text, text, date),
  public.add_ch_human_attr(integer, text, text, text, date, text) to grp_schools;
grant execute on function public.do_calc_all_accounts() to dorv, admin;
-- pupils' movement histories: own pupils for a school, everyone's for the staff; the
-- helpers of the movement functions (other schools' rolls) are the owner's only
revoke execute on function public.get_history_move_pupil(integer), public.get_global_history_move_pupil(integer),
  public.pupil_rolls_elsewhere(integer, date, text), public.pupil_documents_sql(text, text) from grp_users;
grant execute on function public.get_history_move_pupil(integer), public.get_global_history_move_pupil(integer)
  to grp_schools, dorv;
-- a school's own day (they refuse the service logins anyway)
revoke execute on function public.set_multiply_daly_ration(integer, timestamp, integer),
  public.save_chgard_order(text, integer, integer, integer, integer, integer, integer, integer, integer, integer) from grp_users;
grant execute on function public.set_multiply_daly_ration(integer, timestamp, integer),
  public.save_chgard_order(text, integer, integer, integer, integer, integer, integer, integer, integer, integer) to grp_schools;

grant insert on admin.message_log, admin.session_log to grp_users;   -- own rows only (row security)
grant select on admin.acl_sch_func, admin.ref_type_news to grp_users;
grant execute on function
  admin.get_actual_news_for_user(text), admin.get_nonactual_news_for_user(text),
  admin.get_private_news_list(text), admin.mark_news_for_user(integer, text) to grp_users;

grant select on dorv.ref_property to grp_users;                      -- organisation name, homepage, contacts
grant select on public.org_name to grp_users;                        -- report headers "Name_org"

-- ---------------------------------------------------------------- schools
-- rows of the school's own pupils and orders only (row security, 64_shared_rows.sql);
-- the price list is read, written only by the staff (15_public_meals.sql); a day's order
-- is saved by public.save_chgard_order, the school adds the building's labels to it
grant update (is_invalid) on public.human to grp_schools;
grant update (corpus_note, corpus_1c_code) on public.chgard_orders to grp_schools;
grant execute on function
  dorv.set_priv_period(integer, date, date, integer, date),
  dorv.set_priv_end_date(integer, integer, integer, date, date),
  dorv.del_priv_period_human(integer, date),
  dorv.get_refused_pay_list(date) to grp_schools;
grant usage on schema logs, service_docs to grp_schools;

-- ---------------------------------------------------------------- staff (dorv)
-- Each service login holds what its statements (and the invoker functions they call)
-- use; everything else goes through the functions granted below.
grant select on all tables in schema dorv to dorv;
grant insert, update on dorv.ref_property to dorv;                              -- property window
grant insert, update, delete on dorv.refused_paylist_date to dorv;             -- refused dates (set_refused_paylist_date)
-- (periods: no write on dorv.ref_period or dorv.period_journal; opened, closed and added
-- through dorv.set_period_status and dorv.insert_manual_period, which journal each change)
grant execute on function
  dorv.set_priv_period(integer, date, date, integer, date),
  dorv.set_priv_end_date(integer, integer, integer, date, date),
  dorv.del_priv_period_human(integer, date),
  dorv.get_refused_pay_list(date), dorv.get_refused_pday_list(),
  dorv.set_refused_paylist_date(date, text), dorv.set_period_status(integer, integer, text),
  dorv.insert_manual_period(text, date, date), dorv.get_statistic_rows(),
  dorv.lock_manager(integer, integer, text, text),
  dorv.get_pupil_list_on_date(date), dorv.get_debt_corpus_choice() to dorv;   -- the workstation's lists (57_staffdesk_lists.sql)
grant execute on function dorv.get_contract_info(), dorv.contract_account(text),   -- contracts (59_contracts.sql)
  dorv.add_contract(text, text, date), dorv.edit_contract(text, text, date, text) to dorv;
-- a new account and the personal card's names; the lock only through dorv.lock_manager
grant insert (account_id, last_name, first_name, middle_name, birth_day),
  update (last_name, first_name, middle_name, birth_day) on public.human to dorv;
grant execute on function dorv.check_payment_import(text), dorv.doc_reg_payment(text, text) to dorv;   -- payment import
-- money documents: each step of their life through its function, which writes the ledger
grant execute on function
  dorv.doc_insert_account_reference(timestamp, integer, text, integer, text, integer, text, text, text, text),
  dorv.doc_update_account_reference(timestamp, integer, integer, text, integer, text, text, text, text),
  dorv.doc_insert_account_transfer(timestamp, integer, integer, text, integer, text, text, timestamp, text, text, text),
  dorv.doc_update_account_transfer(timestamp, integer, integer, integer, text, integer, text, text, timestamp, text, text, text),
  dorv.doc_insert_account_return(timestamp, integer, text, integer, text, text, timestamp, text, text, text),
  dorv.doc_update_account_return(timestamp, integer, integer, text, integer, text, text, timestamp, text, text, text),
  dorv.doc_send_account_reference(integer), dorv.doc_undo_account_reference(integer), dorv.doc_del_account_reference(integer),
  dorv.doc_send_account_transfer(integer), dorv.doc_undo_account_transfer(integer), dorv.doc_del_account_transfer(integer),
  dorv.doc_send_account_return(integer), dorv.doc_undo_account_return(integer), dorv.doc_del_account_return(integer),
  dorv.doc_storno_account_return(integer, timestamp, text),
  dorv.doc_lock_status(integer, integer, integer), dorv.get_account_debt_on_date(integer, timestamp) to dorv;
-- refund requests: read, entered and moved through their statuses by their functions (the
-- payment writes the ledger through the cash return's own functions)
grant execute on function dorv.get_refund_request(date, date), dorv.get_refund_request_v2(integer),
  dorv.get_refund_request_status(), dorv.get_refund_request_reason(),
  dorv.add_refund_request(text, text, text, text, text, text, text, date, integer, text, text, text, text, text, text,
                          text, integer, date, text, text, text, text, text),
  dorv.update_refund_request(text, text, text, text, text, text, date, text, date, integer, text, text, text, text, text,
                             text, integer, integer) to dorv;
grant usage on schema lk, sms to dorv;
grant select on all tables in schema lk, sms to dorv;
grant update (status) on lk.feedback to dorv;
grant execute on all functions in schema sms to dorv;

-- ---------------------------------------------------------------- technologist
-- the report list and the buildings of the menu matrix (get_statistic_rows reads each
-- school's ref_corpus: granted by the school template)
grant select on dorv.sys_report to dorv_technolog;

-- ---------------------------------------------------------------- administrator
-- rights, logs, switches, news, journals; the organisation's properties; the report list
grant select on admin.user_rights, admin.session_log, admin.message_log, admin.news_read to admin;
grant update (view) on admin.message_log to admin;                              -- mark_err_msg
grant select, insert, update on admin.acl_sch_func, admin.news to admin;        -- switches, news editing
grant execute on function
  admin.set_acl_status(integer, integer), admin.add_acl_rule(text, text, integer),
  admin.add_news_factory(text, text, text, integer, text), admin.update_data_news(integer, text, text, integer, text),
  admin.set_status_news(integer, integer), admin.get_news_list(), admin.get_schema_list(),
  admin.get_auth_log(text, integer, integer), admin.get_error_log(integer, integer),
  admin.mark_err_msg(timestamp, text), admin.news_addressee(text) to admin;
-- the migration script between school schemas and the template multiplier (31_admin_migration.sql):
-- catalogue reads, and the multiplier running as the owner; nobody else may call them (no
-- function is executable by PUBLIC: default privileges, 00_roles.sql and 31_admin_migration.sql)
grant execute on function
  admin.school_schema(text), admin.ddl_rows(text), admin.schema_tables(text), admin.schema_table(text, text),
  admin.column_ddl(oid, smallint), admin.schema_privileges(text), admin.function_ddl(oid), admin.schema_functions(text),
  admin.trigger_ddl(oid), admin.policy_ddl(oid), admin.constraint_ddl(oid),
  admin.get_diff_table_schemas(text, text), admin.get_diff_function_schemas(text, text),
  admin.get_total_table_ddl(text, text), admin.get_table_keys(text, text), admin.get_ddl_for_trg(text, text),
  admin.get_ddl_of_function(text, text), admin.get_ddl_table_columns(text, text), admin.get_seq_list(text, text),
  admin.apply_template(text, text, text), public.generate_grants_on_school(text) to admin;
grant select, insert, update on dorv.ref_property to admin;
grant select on dorv.sys_report to admin;

-- ---------------------------------------------------------------- functions of several logins
grant execute on function logs.add_log_card_student(text, text) to grp_schools;
grant select on logs.card_file_lookup to dorv;                         -- who looked up whom, how often
grant execute on function dorv.get_statistic_rows() to dorv_technolog;
grant execute on function admin.get_news_list(), admin.add_news_factory(text, text, text, integer, text),
  admin.update_data_news(integer, text, text, integer, text), admin.set_status_news(integer, integer),
  admin.news_addressee(text) to dorv;
grant select on admin.news to dorv;
grant insert, update on admin.news to dorv;

-- ---------------------------------------------------------------- owner
-- Every object of the shared schemas and of the schools made so far belongs to the owner
-- role from here on (schools made later are handed over by admin.create_school).
grant usage on schema public to dorv_owner;   -- public itself stays the database owner's
do $$
declare
  schemas text[] := array['public', 'dorv', 'admin', 'lk', 'sms', 'logs', 'service_docs']
                    || array(select o.org_id from public.ref_edu_org o);
begin
  perform loader.give_to_owner(schemas);
end
$$;
-- The maker of schools is run by the cluster owner alone and stays the cluster owner's: no
-- role a login can act as may change what the superuser will run.
do $$ begin execute format('alter function admin.create_school(text, text, text, text) owner to %I', current_user); end $$;
