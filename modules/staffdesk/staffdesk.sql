-- @name choose_period
-- @login dorv
-- @kind open
-- @params m:int, y:int
-- @schema none
select beg_date, end_date from public.get_period(:m,:m,:y)
;;

-- @name get_avallible_people_per_school
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select cast(s.x_edu_org as varchar(10)) as edu_org, cast(s.x_corpus as varchar(8)) as corpus,
cast(s.x_paralel as varchar(5)) as paralel,
CAST(s.x_class as varchar(20)) as class,
cast(s.x_account_id as varchar(15)) as account_id,
CAST(s.x_last_name as varchar(30)) as last_name,
CAST(s.x_first_name as varchar(30)) as first_name,
CAST(s.x_middle_name as varchar(30)) as middle_name,
s.x_birth_day from dorv.get_pupil_list_on_date(current_date) s
order by x_edu_org, x_corpus, x_paralel, x_class
;;

-- @name get_all_accounts
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select account_id, cast(full_name as varchar(255)) as full_name, birth_day, cast(schema_name as varchar(255)) as schema_name, is_blocked from public.calc_all_accounts order by full_name asc, account_id asc
;;

-- @name all_accounts_stamp
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select count(*) as accounts, coalesce(sum(hashtext(concat_ws('|', account_id, full_name, birth_day, schema_name, is_blocked))), 0) as fingerprint from public.calc_all_accounts
;;

-- @name do_calc_all_accounts
-- @login dorv
-- @kind exec
-- @params none
-- @schema none
select * from public.do_calc_all_accounts()
;;

-- @name personal_card#1
-- @login dorv
-- @kind open
-- @params p_account_id:int
-- @schema none
select x_last_name, x_first_name, x_middle_name, x_birth_day from public.get_people_attr_by_id(:p_account_id)
;;

-- @name personal_card#2
-- @login dorv
-- @kind open
-- @params p_account_id:int
-- @schema none
select h.is_locked from public.human h where h.account_id = :p_account_id
;;

-- @name personal_card#3
-- @login dorv
-- @kind open
-- @params p_account_id:int
-- @schema none
select note from dorv.history_block where account_id = :p_account_id order by entry_date desc limit 1
;;

-- @name personal_card#4
-- @login dorv
-- @kind exec
-- @params last_name:text, first_name:text, middle_name:text, birth_day:date, account_id:int
-- @schema none
update public.human set last_name = :last_name, first_name = :first_name, middle_name = :middle_name, birth_day = :birth_day where account_id = :account_id
;;

-- @name personal_card#5
-- @login dorv
-- @kind exec
-- @params status:int, account_id:int, username:text, p_note:text
-- @schema none
select * from dorv.lock_manager(:status, :account_id, :username, :p_note);
;;

-- @name new_account
-- @login dorv
-- @kind exec
-- @params last_name:text, first_name:text, middle_name:text, birth_day:date
-- @schema none
insert into public.human (account_id, last_name, first_name, middle_name,birth_day) values  (nextval('public.seq_human'), :last_name, :first_name, :middle_name, :birth_day)
;;

-- @name get_list_corpus_selected_school
-- @login dorv
-- @kind open
-- @params none
-- @schema spliced
select c.corpus_id, c.name from {schema}.ref_corpus c order by c.corpus_id asc
;;

-- @name debt_corpus_choice
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select note, name from dorv.get_debt_corpus_choice()
;;

-- @name get_debt_per_school
-- @login dorv
-- @kind open
-- @params note_id:text, par_corpus_all:int
-- @schema none
select edu_org, corpus, paralel, class, account_id, last_name, first_name, middle_name, last_date, debt from public.calc_current_debt where (corpus = :note_id or (:par_corpus_all = 0)) order by edu_org, corpus, paralel, class 
;;

-- @name get_avallible_ration.daily_ration_id
-- @login dorv
-- @kind open
-- @params corpus:int
-- @schema spliced
select r.daily_ration_id, cast(r.name as varchar(500)) as name from public.ref_daily_ration r,{schema}.daily_ration_available a
  where a.daily_ration_id = r.daily_ration_id
and a.corpus_id = :corpus
and a.attr = 1
order by r.daily_ration_id asc
;;

-- @name get_avallible_ration.name
-- @login dorv
-- @kind open
-- @params corpus:int
-- @schema spliced
select r.daily_ration_id, cast(r.name as varchar(500)) as name from public.ref_daily_ration r,{schema}.daily_ration_available a
  where a.daily_ration_id = r.daily_ration_id
and a.corpus_id = :corpus
and a.attr = 1
order by r.name asc
;;

-- @name first_school
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select org_id from public.ref_edu_org order by org_id limit 1
;;

-- @name account_detail_school
-- @login dorv
-- @kind open
-- @params account_id:int
-- @schema none
select coalesce((select d.edu_org from public.calc_current_debt d where d.account_id = :account_id),
                (select a.schema_name from public.calc_all_accounts a where a.account_id = :account_id),
                (select min(o.org_id) from public.ref_edu_org o))
;;

-- @name feedback_list
-- @login dorv
-- @kind open
-- @params beg_date:date, end_date:date
-- @schema none
select
x_sent_date,
x_feedback_id,
cast(x_parent_fio as varchar(200)) as parent_fio,
cast(x_phone as varchar(64)) as x_phone,
cast(x_email as varchar(64)) as x_email,
x_account_id,
cast(x_pupil_fio as varchar(200)) as x_pupil_fio,
cast(x_edu_org as varchar(64)) as x_edu_org,
cast(x_class as varchar(128)) as x_class,
cast(trim(x_text) as varchar(4000)) as x_text,
x_status,
x_attach_id 
from dorv.get_feedback_list(:beg_date,:end_date)
;;

-- @name change_feedback_status
-- @login dorv
-- @kind exec
-- @params status:int, id:int
-- @schema none
update lk.feedback set status = :status where id = :id
;;

-- @name sms_types
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select x_id, cast(x_name as varchar(200)) as x_name from sms.get_ref_sms_type()
;;

-- @name sms_log
-- @login dorv
-- @kind open
-- @params p_date_beg:datetime, p_date_end:datetime, type_id:int, type_all:int
-- @schema none
select x_id, x_entry_date, cast(x_message as varchar(400)) as x_message, cast(x_phone as varchar(20)) as x_phone, x_sms_type, x_sms_type_id from sms.get_sms_log_v2(:p_date_beg, :p_date_end)
where (x_sms_type_id = :type_id or (:type_all = 0))
;;

-- @name contracts_school_choice
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select cast('0' as varchar(90)) as org_id, cast('Все'as varchar(90)) as name
union all
select cast(org_id as varchar(90)) as org_id, cast(name as varchar(90)) as name from public.ref_edu_org order by 1 asc
;;

-- @name get_contracts
-- @login dorv
-- @kind open
-- @params name_edu_org:text, par_corpus_all:int
-- @schema none
select cast(x_edu_org as varchar(10)) as edu_org, cast(x_corpus as varchar(8)) as x_corpus,
cast(x_paralel as varchar(5)) as x_paralel,
cast(x_class as varchar(20)) as x_class,
cast(x_account_id as varchar(15)) as account_id,
cast(x_full_name as varchar(45)) as x_full_name,
cast(x_birth_day as date) as x_birth_day,
cast(x_owner_name as varchar(45)) as x_owner_name,
cast(x_contract_date as date) as x_contract_date,
cast(x_note as varchar(128)) as x_note,
cast(x_is_empty as integer) as x_is_empty,
cast(x_last_name as varchar(45)) as x_last_name,
cast(x_first_name as varchar(45)) as x_first_name,
cast(x_middle_name as varchar(45)) as x_middle_name
from dorv.get_contract_info()
where (x_edu_org = :name_edu_org or (:par_corpus_all = 0))
;;

-- @name edit_contract
-- @login dorv
-- @kind exec
-- @params p_account_id:text, p_parent_fio:text, p_entry_date:date, p_note:text
-- @schema none
select * from dorv.edit_contract(:p_account_id,:p_parent_fio, :p_entry_date, :p_note)
;;
