-- @name get_list_payments
-- @login dorv
-- @kind open
-- @params beg_date:date, end_date:date
-- @schema none
select entry_date, pay_terminal, transaction_id, account_id,
(select cast(trim(last_name) || ' ' || trim(first_name) || ' ' || trim(middle_name)as varchar(300)) from human where account_id = t1.account_id) as full_name,
cast(ammount as numeric),rt.name
from dorv.terminal_extract t1, dorv.ref_pay_terminal rt where pay_terminal <> 0 and status = 4 and
 entry_date between :beg_date and :end_date and pay_terminal = rt.pay_terminal_id order by entry_date desc, pay_terminal
;;

-- @name register_payment
-- @login dorv
-- @kind exec
-- @params x_entry_date:datetime, x_pay_terminal:int, x_account_id:int, x_transaction_id:text, x_ammount:text
-- @schema none
select * from dorv.doc_reg_payment_new(:x_entry_date, :x_pay_terminal,:x_account_id, :x_transaction_id, :x_ammount)
;;

-- @name exists_account
-- @login dorv
-- @kind open
-- @params x_account_id:int
-- @schema none
select account_id from public.human where account_id = :x_account_id
;;

-- @name check_payment_import
-- @login dorv
-- @kind open
-- @params x_rows:text
-- @schema none
select x_row, x_message from dorv.check_payment_import(:x_rows)
;;

-- @name import_payment
-- @login dorv
-- @kind exec
-- @params x_file_name:text, x_rows:text
-- @schema none
select * from dorv.doc_reg_payment(:x_file_name, :x_rows)
;;
