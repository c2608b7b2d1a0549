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
select o.org_id from public.ref_edu_org o
where o.org_id = :schema_name and to_regclass(quote_ident(o.org_id) || '.ref_corpus') is not null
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
-- @params status:int, period_id:int, reason:text
-- @schema none
select * from dorv.set_period_status(:status, :period_id, :reason)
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

-- @name matrix_cell_building
-- @login dorv
-- @kind open
-- @params m:int, y:int, x_col:int, x_row:int
-- @schema none
select * from dorv.get_statistic_matrix(:m,:y) 
where x_col = :x_col
and x_row = :x_row
order by x_row asc
;;

-- @name analyst_get_pay_list_number
-- @login dorv
-- @kind open
-- @params on_date:date, corpus_id:int
-- @schema spliced
select p.doc_no from {schema}.pay_list p where p.entry_date = :on_date and p.corpus = :corpus_id
;;

-- @name analyst_check_status_pay_list
-- @login dorv
-- @kind open
-- @params on_date:date, corpus_id:int
-- @schema spliced
select p.status as status from {schema}.pay_list p where p.entry_date = :on_date and corpus =:corpus_id
;;

-- @name analyst_get_note
-- @login dorv
-- @kind open
-- @params on_date:date, corpus_id:int
-- @schema spliced
select p.note from {schema}.pay_list p where p.entry_date = :on_date and corpus = :corpus_id
;;

-- @name analyst_update_note
-- @login dorv
-- @kind exec
-- @params note:text, on_date:date, corpus_id:int
-- @schema spliced
update {schema}.pay_list set note = :note where entry_date = :on_date and corpus = :corpus_id
;;

-- @name analyst_get_parallels
-- @login dorv
-- @kind open
-- @params on_date:date, corpus:int
-- @schema spliced
select distinct  t3.paralel_id as paralel
from {schema}.sys_matrix t1,public.ref_paralel t3,{schema}.ref_class t4
where view = 3 and {schema}.get_node_saldo(t1.node_id, :on_date, 0) <> 0 and t1.paralel = t3.paralel_id and t1.class = t4.class_id and t4.corpus = :corpus
  order by t3.paralel_id
;;

-- @name analyst_get_classes
-- @login dorv
-- @kind open
-- @params on_date:date, paralel_id:int, corpus:int
-- @schema spliced
select distinct  t4.name, t1.paralel as paralel, t4.class_id
from {schema}.sys_matrix t1, {schema}.ref_class t4
where view = 3 and {schema}.get_node_saldo(t1.node_id, :on_date, 0) <> 0 and t1.paralel = :paralel_id and t1.class = t4.class_id and t4.corpus = :corpus
order by t4.name
;;

-- @name get_list_corpus_selected_school
-- @login dorv
-- @kind open
-- @params none
-- @schema spliced
select c.corpus_id, c.name from {schema}.ref_corpus c order by c.corpus_id asc
;;

-- @name analyst_get_pay_list
-- @login dorv
-- @kind open
-- @params on_date:date, paralel_id:int, class_id:int
-- @schema spliced
-- @derived yes
select t3.account_id, t3.is_invalid, cast(public.check_privilege(t3.account_id, :on_date) as smallint) as is_700, cast(public.check_end_privelege_period(t3.account_id, :on_date) as smallint) as end_priv,
cast(t3.last_name || ' '|| t3.first_name || ' ' || t3.middle_name as varchar(200)) as fio, cast(rd.name as varchar(500)) as name,
p.attr,
p.parent as ovz, p.dorv as parrent, p.privilege, p.subsidy as dor_v, p.ovz as subsidy, p.staff, p.junior, p.mob, p.fam,
cast(p.parent + p.dorv + p.privilege + p.subsidy + p.ovz + p.staff + p.junior + p.mob + p.fam as numeric(8,2)) as total 
from public.ref_daily_ration rd, 
 {schema}.sys_matrix t1,
public.human t3, {schema}.pay_list_sp p
	where view = 1 and {schema}.get_node_saldo(t1.node_id, :on_date, 0) <> 0 
	and t1.account_id = t3.account_id
  and p.account_id = t3.account_id
  and rd.daily_ration_id = p.daily_ration
and t1.paralel = :paralel_id
 and t1.class = :class_id
  and p.entry_date = :on_date
 order by t3.last_name asc
;;
