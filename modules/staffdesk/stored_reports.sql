-- @name report_row#1
-- @login admin
-- @kind open
-- @params p_query_id:int
-- @schema none
select * from dorv.sys_report where report_id = :p_query_id
;;

-- @name report_row#2
-- @login dorv
-- @kind open
-- @params p_query_id:int
-- @schema none
select * from sys_report where report_id = :p_query_id
;;

-- @name report_properties#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
select * from dorv.ref_property
;;

-- @name report_properties#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select * from ref_property
;;

-- @name report_account_check
-- @login dorv
-- @kind open
-- @params x_account_id:int
-- @schema none
select account_id from public.human where account_id = :x_account_id
;;

-- @name sms_report#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
select * from dorv.sys_report where report_id = 1337
;;

-- @name sms_report#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select * from sys_report where report_id = 1337
;;
