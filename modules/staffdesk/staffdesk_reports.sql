-- @name report_row
-- @login dorv
-- @kind open
-- @params p_query_id:int
-- @schema spliced
select * from {schema} .sys_report where report_id = :p_query_id
;;

-- @name report_properties
-- @login dorv
-- @kind open
-- @params none
-- @schema spliced
select * from {schema} .ref_property
;;
