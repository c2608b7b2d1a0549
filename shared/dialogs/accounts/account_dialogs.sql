-- @name refund_reasons_new
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select 0 as reason_id, cast('Выберите причину' as varchar(64)) as name
union all
select reason_id, cast(name as varchar(64)) as name from lk.refund_request_reason_ref
order by reason_id asc
;;

-- @name refund_request_load
-- @login dorv
-- @kind open
-- @params request_id:int
-- @schema none
select
cast(x_parent_last_name as varchar(50)) as x_parent_last_name,
cast(x_parent_first_name as varchar(50)) as x_parent_first_name,
cast(x_parent_middle_name as varchar(50)) as x_parent_middle_name,
cast(x_pasport_ser as varchar(20)) as x_pasport_ser,
cast(x_pasport_num as varchar(20)) as x_pasport_num,
cast(x_passport_giveout_org as varchar(250)) as x_passport_giveout_org,
x_passport_giveout_date,
x_last_date,
x_reason_id,
cast(x_reason_name as varchar(50)) as x_reason_name,
x_amount,
x_status,
cast (x_bank_bik as varchar(12)) as x_bank_bik,
cast(x_bank_account as varchar(150)) as x_bank_account,
cast(x_bank_card_last_name as varchar(50)) as x_bank_card_last_name,
cast(x_bank_card_first_name as varchar(50)) as x_bank_card_first_name,
cast(x_bank_card_middle_name as varchar(50)) as x_bank_card_middle_name,
cast(x_parent_phone as varchar(12)) as x_parent_phone
from dorv.get_refund_request_v2(:request_id)
;;

-- @name refund_request_statuses
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select status_id, name from lk.refund_request_status_ref order by 1 asc
;;

-- @name refund_reasons_edit
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select x_reason_id, cast(x_reason_name as varchar(75)) as x_reason_name from dorv.get_refund_request_reason();
;;
