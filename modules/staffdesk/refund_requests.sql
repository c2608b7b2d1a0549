-- @name refund_status_list
-- @login dorv
-- @kind open
-- @params none
-- @schema none
SELECT cast(x_status_id as integer) as x_status_id, cast(x_status_name as varchar(32)) as x_status_name from dorv.get_refund_request_status();
;;

-- @name get_refund_request
-- @login dorv
-- @kind open
-- @params beg_date:date, end_date:date, status_id:int, status_all:int
-- @schema none
select
x_request_id,
cast(x_status_name as varchar(64)) as x_status_name,
x_request_date,
x_rco_doc,
x_rco_data,
x_account_id as account_id,
cast(x_full_name_parrent as varchar(50)) as x_full_name_parrent ,
cast(x_pasport_data as varchar(20)) as x_pasport_data,
cast ( x_amount as numeric) as x_amount,
cast(x_passport_giveout_org as varchar(250)) as x_passport_giveout_org ,
x_passport_giveout_date,
x_last_date,
cast(x_reason_name as varchar(50)) as x_reason_name,
cast (x_bank_bik as varchar(12)) as x_bank_bik,
cast(x_bank_account as varchar(150)) as x_bank_account,
cast(x_bank_fio as varchar(200)) as x_bank_fio,
cast(x_parent_phone as varchar(12)) as x_parent_phone,
cast(x_note as varchar(64)) as x_note
from dorv.get_refund_request(:beg_date,:end_date)
where (x_status = :status_id or (:status_all = 0))
;;

-- @name get_current_debt_account_attr
-- @login dorv
-- @kind open
-- @params p_account_id:int
-- @schema none
select 
last_name,
first_name,
middle_name,
(select name from public.ref_edu_org t1 where t1.org_id = edu_org ) as edu_org ,
paralel,
class,
last_date,
debt
from public.calc_current_debt
where account_id = :p_account_id
;;

-- @name add_refund_request
-- @login dorv
-- @kind exec
-- @params p_parent_last_name:text, p_parent_first_name:text, p_parent_middle_name:text, p_parent_phone:text, p_passport_ser:text, p_passport_num:text, p_passport_giveout_org:text, p_passport_giveout_date:date, p_account_id:int, p_pupil_last_name:text, p_pupil_first_name:text, p_pupil_middle_name:text, p_org_name:text, p_parallel:text, p_class:text, p_amount:text, p_reason_id:int, p_last_date:date, p_bank_bik:text, p_bank_account:text, p_bank_card_last_name:text, p_bank_card_first_name:text, p_bank_card_middle_name:text
-- @schema none
select * from dorv.add_refund_request(:p_parent_last_name, :p_parent_first_name,:p_parent_middle_name,:p_parent_phone, :p_passport_ser, :p_passport_num, :p_passport_giveout_org, :p_passport_giveout_date,
:p_account_id, :p_pupil_last_name, :p_pupil_first_name, :p_pupil_middle_name, :p_org_name, :p_parallel, :p_class, :p_amount,
:p_reason_id, :p_last_date, :p_bank_bik, :p_bank_account, :p_bank_card_last_name, :p_bank_card_first_name, :p_bank_card_middle_name  )
;;

-- @name update_refund_request
-- @login dorv
-- @kind exec
-- @params p_parent_last_name:text, p_parent_first_name:text, p_parent_middle_name:text, p_pasport_ser:text, p_pasport_num:text, p_passport_giveout_org:text, p_passport_giveout_date:date, p_amount:text, p_last_date:date, p_reason_id:int, p_bank_bik:text, p_bank_account:text, p_bank_card_last_name:text, p_bank_card_first_name:text, p_bank_card_middle_name:text, p_parent_phone:text, p_request_id:int, p_status_request:int
-- @schema none
select * from dorv.update_refund_request(:p_parent_last_name, :p_parent_first_name, :p_parent_middle_name, :p_pasport_ser, :p_pasport_num, 
:p_passport_giveout_org, :p_passport_giveout_date, :p_amount, :p_last_date, :p_reason_id,  :p_bank_bik, :p_bank_account, :p_bank_card_last_name, :p_bank_card_first_name, :p_bank_card_middle_name, :p_parent_phone, :p_request_id, :p_status_request)
;;

-- @name refund_request_print_data
-- @login dorv
-- @kind open
-- @params request_id:int
-- @schema none
select org_name, parallel, class from lk.refund_request where request_id = :request_id
;;

-- @name refund_request_export#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
select * from dorv.sys_report where report_id = 1336
;;

-- @name refund_request_export#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select * from sys_report where report_id = 1336
;;

-- @name template_report_properties#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
select * from dorv.ref_property
;;

-- @name template_report_properties#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select * from ref_property
;;
