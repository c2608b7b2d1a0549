-- @name get_account_reference
-- @login dorv
-- @kind open
-- @params beg_date:datetime, end_date:datetime
-- @schema none
select r.doc_no, rs.name as status_name, r.entry_date,rp.name, r.transaction_id, r.account_id, r.full_name,  
r.ser_doc, r.num_doc,
cast(d.name || ' '||  r.ser_doc ||' '|| r.num_doc as varchar(150)) as document_name, cast(r.ammount as numeric) as ammount, r.note, r.status, te.account_id as account_src, r.doc_type
from dorv.doc_account_reference r, dorv.ref_pay_terminal rp, public.ref_human_doc_type d, public.ref_status rs, dorv.terminal_extract te
where rp.pay_terminal_id = r.pay_terminal
and te.transaction_id = r.transaction_id
and rs.status_id = r.status
and d.doc_type_id = r.doc_type
and r.entry_date between :beg_date and :end_date
order by r.doc_no desc
;;

-- @name get_account_transfer
-- @login dorv
-- @kind open
-- @params beg_date:datetime, end_date:datetime
-- @schema none
select r.doc_no, rs.name as status_name, r.entry_date, r.account_id_from, r.account_id_to, cast(r.full_name as varchar(150)) as full_name, 
r.ser_doc, r.num_doc,
cast(d.name || ' '||  r.ser_doc ||' '|| r.num_doc as varchar(150)) as document_name, r.giveout_date, r.giveout_org, cast(r.ammount as numeric) as ammount, r.note, r.status, r.doc_type
from dorv.doc_account_transfer r, public.ref_human_doc_type d, public.ref_status rs
where d.doc_type_id = r.doc_type 
and rs.status_id = r.status
and r.entry_date between :beg_date and :end_date
order by r.doc_no desc
;;

-- @name get_account_return
-- @login dorv
-- @kind open
-- @params beg_date:datetime, end_date:datetime
-- @schema none
-- @derived yes
select r.doc_no, rs.name as status_name, r.entry_date, r.account_id, cast(r.full_name as varchar(150)) as full_name, 
r.ser_doc, r.num_doc,
cast(d.name || ' '||  r.ser_doc ||' '|| r.num_doc as varchar(150)) as document_name, r.giveout_date, r.giveout_org, cast(r.ammount as numeric) as ammount, r.note, r.status, r.doc_type
from dorv.doc_account_return r, public.ref_human_doc_type d, public.ref_status rs
where d.doc_type_id = r.doc_type 
and rs.status_id = r.status
and r.entry_date between :beg_date and :end_date
order by r.doc_no desc
;;

-- @name analyst_add_account_doc
-- @login dorv
-- @kind exec
-- @params x_entry_date:datetime, x_pay_terminal:int, x_transaction_id:text, x_account_id:int, x_full_name:text, x_doc_type:int, x_ser_doc:text, x_num_doc:text, x_ammount:text, x_note:text
-- @schema none
select * from dorv.doc_insert_account_reference(:x_entry_date, :x_pay_terminal, :x_transaction_id, :x_account_id, :x_full_name, :x_doc_type, :x_ser_doc, :x_num_doc, :x_ammount, :x_note)
;;

-- @name analyst_update_account_doc
-- @login dorv
-- @kind exec
-- @params x_entry_date:datetime, x_doc_no:int, x_account_id:int, x_full_name:text, x_doc_type:int, x_ser_doc:text, x_num_doc:text, x_ammount:text, x_note:text
-- @schema none
select * from dorv.doc_update_account_reference(:x_entry_date, :x_doc_no, :x_account_id, :x_full_name, :x_doc_type, :x_ser_doc, :x_num_doc, :x_ammount, :x_note)
;;

-- @name analyst_add_account_doc_transfer
-- @login dorv
-- @kind exec
-- @params x_entry_date:datetime, x_account_from:int, x_account_to:int, x_full_name:text, x_doc_type:int, x_ser_doc:text, x_num_doc:text, x_giveout_date:datetime, x_giveout_org:text, x_ammount:text, x_note:text
-- @schema none
select * from dorv.doc_insert_account_transfer(:x_entry_date, :x_account_from, :x_account_to, :x_full_name, :x_doc_type, :x_ser_doc, :x_num_doc, :x_giveout_date, :x_giveout_org, :x_ammount, :x_note)
;;

-- @name analyst_update_account_doc_transfer
-- @login dorv
-- @kind exec
-- @params x_entry_date:datetime, x_doc_no:int, x_account_from:int, x_account_to:int, x_full_name:text, x_doc_type:int, x_ser_doc:text, x_num_doc:text, x_giveout_date:datetime, x_giveout_org:text, x_ammount:text, x_note:text
-- @schema none
select * from dorv.doc_update_account_transfer(:x_entry_date, :x_doc_no, :x_account_from, :x_account_to, :x_full_name, :x_doc_type, :x_ser_doc, :x_num_doc, :x_giveout_date, :x_giveout_org, :x_ammount, :x_note)
;;

-- @name analyst_add_account_doc_return
-- @login dorv
-- @kind exec
-- @params x_entry_date:datetime, x_account_from:int, x_full_name:text, x_doc_type:int, x_ser_doc:text, x_num_doc:text, x_giveout_date:datetime, x_giveout_org:text, x_ammount:text, x_note:text
-- @schema none
select * from dorv.doc_insert_account_return(:x_entry_date, :x_account_from, :x_full_name, :x_doc_type, :x_ser_doc, :x_num_doc, :x_giveout_date, :x_giveout_org, :x_ammount, :x_note)
;;

-- @name analyst_update_account_doc_return
-- @login dorv
-- @kind exec
-- @params x_entry_date:datetime, x_doc_no:int, x_account_from:int, x_full_name:text, x_doc_type:int, x_ser_doc:text, x_num_doc:text, x_giveout_date:datetime, x_giveout_org:text, x_ammount:text, x_note:text
-- @schema none
select * from dorv.doc_update_account_return(:x_entry_date, :x_doc_no, :x_account_from, :x_full_name, :x_doc_type, :x_ser_doc, :x_num_doc, :x_giveout_date, :x_giveout_org, :x_ammount, :x_note)
;;

-- @name analyst_send_account_reference
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_send_account_reference(:x_doc_no)
;;

-- @name analyst_undo_account_reference
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_undo_account_reference(:x_doc_no)
;;

-- @name analyst_del_account_reference
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_del_account_reference(:x_doc_no)
;;

-- @name analyst_send_account_transfer
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_send_account_transfer(:x_doc_no)
;;

-- @name analyst_undo_account_transfer
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_undo_account_transfer(:x_doc_no)
;;

-- @name analyst_del_account_transfer
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_del_account_transfer(:x_doc_no)
;;

-- @name analyst_send_account_return
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_send_account_return(:x_doc_no)
;;

-- @name analyst_undo_account_return
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_undo_account_return(:x_doc_no)
;;

-- @name analyst_del_account_return
-- @login dorv
-- @kind exec
-- @params x_doc_no:int
-- @schema none
select * from dorv.doc_del_account_return(:x_doc_no)
;;

-- @name analyst_storno_account_return
-- @login dorv
-- @kind exec
-- @params x_doc_no:int, x_entry_date:datetime, x_reason:text
-- @schema none
select * from dorv.doc_storno_account_return(:x_doc_no, :x_entry_date, :x_reason)
;;

-- @name get_debt_on_date_info
-- @login dorv
-- @kind open
-- @params account_id:int, entry_date:datetime
-- @schema none
select get_account_debt_on_date as z_debt from dorv.get_account_debt_on_date(:account_id, :entry_date)
;;

-- @name reference_export#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
select * from dorv.sys_report where report_id = 1332
;;

-- @name reference_export#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select * from sys_report where report_id = 1332
;;

-- @name transfer_export#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
-- @derived yes
select * from dorv.sys_report where report_id = 1333
;;

-- @name transfer_export#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
-- @derived yes
select * from sys_report where report_id = 1333
;;

-- @name return_export#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
-- @derived yes
select * from dorv.sys_report where report_id = 1334
;;

-- @name return_export#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
-- @derived yes
select * from sys_report where report_id = 1334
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

-- @name analyst_lock_document_status
-- @login dorv
-- @kind exec
-- @params x_doc_class:int, x_doc_no:int, x_status:int
-- @schema none
select * from dorv.doc_lock_status(:x_doc_class, :x_doc_no, :x_status)
;;
