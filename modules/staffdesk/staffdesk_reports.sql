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

-- @name building_name
-- @login dorv
-- @kind open
-- @params aval_corpus:int
-- @schema spliced
select name from {schema} .ref_corpus where corpus_id = :aval_corpus
;;

-- @name journal_building
-- @login dorv
-- @kind open
-- @params school_number:text
-- @schema spliced
select corpus_id from {schema}.ref_corpus where note = :school_number 
;;

-- @name building_pay_list_report
-- @login dorv
-- @kind open
-- @params corpus_id:int
-- @schema spliced
select pay_list_report_id from {schema}.ref_corpus where corpus_id = :corpus_id
;;

-- @name report_of_pupils_pay_list
-- @login dorv
-- @kind open
-- @params corpus_id:int
-- @schema spliced
select sql_text, template from {schema} .sys_report t1
where
  exists(select 1 from {schema} .ref_corpus
         where pay_list_report_id = t1.report_id and
               corpus_id = :corpus_id)
;;

-- @name report_of_staff_pay_list
-- @login dorv
-- @kind open
-- @params corpus_id:int
-- @schema spliced
-- @derived yes
select sql_text, template from {schema} .sys_report t1
where
  exists(select 1 from {schema} .ref_corpus
         where staff_report_id = t1.report_id and
               corpus_id = :corpus_id)
;;

-- @name staff_print_availability
-- @login dorv
-- @kind open
-- @params corpus:int
-- @schema spliced
select staff_report_id from {schema} .ref_corpus
where staff_report_id is not null
and corpus_id = :corpus
;;

-- @name pay_list_print_properties#1
-- @login admin
-- @kind open
-- @params none
-- @schema none
select * from dorv.ref_property
;;

-- @name pay_list_print_properties#2
-- @login dorv
-- @kind open
-- @params none
-- @schema none
select * from ref_property
;;
