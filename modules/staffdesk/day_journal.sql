-- @name matrix_rows
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select x_corpus_name as num_school from dorv.get_statistic_rows()
order by x_corpus_name asc
;;

-- @name matrix_days
-- @login dorv
-- @kind open
-- @params month_id:int, year_id:int
-- @schema none
select substr(to_char(generate_series(cast(p.beg_date as date), cast(p.end_date as date), '1 day' ),'dd.mm.yyyy'),1,2) as interval  
from public.get_period(:month_id,:month_id,:year_id) p
;;

-- @name matrix_cells
-- @login dorv
-- @kind open
-- @params m:int, y:int
-- @schema none
select * from dorv.get_statistic_matrix(:m,:y) 
;;

-- @name matrix_refused_days
-- @login dorv
-- @kind open
-- @params y:int, m:int
-- @schema none
select x_day from dorv.get_refused_pday_list() where x_year = :y and x_month = :m 
;;

-- @name building_lock
-- @login dorv
-- @kind exec
-- @params id:int, user:text, note:text
-- @schema spliced
update {schema}.ref_corpus set is_pay_list_blocked = :id, who_blocked = :user where note = :note
;;

-- @name school_schema_exists
-- @login dorv
-- @kind open
-- @params schema_name:text
-- @schema none
select org_id from public.ref_edu_org where org_id = :schema_name
;;

-- @name get_periods
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select * from dorv.ref_period p
order by p.begin_date desc
;;

-- @name set_period_status
-- @login dorv
-- @kind exec
-- @params status:int, period_id:int
-- @schema none
select * from dorv.set_period_status(:status, :period_id)
;;

-- @name period_exists
-- @login dorv
-- @kind open
-- @params beg_date:date, end_date:date
-- @schema none
select period_id from dorv.ref_period p 
where p.begin_date = :beg_date
and p.end_date = :end_date
;;

-- @name insert_manual_period
-- @login dorv
-- @kind exec
-- @params x_name_period:text, x_beg_period:date, x_end_period:date
-- @schema none
select * from dorv.insert_manual_period(:x_name_period, :x_beg_period, :x_end_period)
;;

-- @name get_period_name
-- @login dorv
-- @kind open
-- @params n_month:int
-- @schema none
select * from public.get_period_name(:n_month)
;;
