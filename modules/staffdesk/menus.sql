-- @name menu_rows
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select x_corpus_name as num_school from dorv.get_statistic_rows()
order by x_corpus_name asc
;;

-- @name menu_cells
-- @login dorv
-- @kind open
-- @params m:int, y:text
-- @schema none
select * from dorv.get_statistic_matrix_menu(:m,:y) 
;;

-- @name menu_days
-- @login dorv
-- @kind open
-- @params month_id:int, year_id:text
-- @schema none
-- @derived yes
select substr(to_char(generate_series(cast(p.beg_date as date), cast(p.end_date as date), '1 day' ),'dd.mm.yyyy'),1,2) as interval  
from public.get_period(:month_id,:month_id,:year_id) p
;;
