-- @name choose_period
-- @login dorv
-- @kind open
-- @params m:int, y:int
-- @schema none
select beg_date, end_date from public.get_period(:m,:m,:y)
;;
