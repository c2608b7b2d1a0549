-- @name get_history_move
-- @login school
-- @kind open
-- @params account_id:int
-- @schema none
select x_entry_date,
x_edu_org,
x_name_doc_class as x_doc_class,
x_parallel as x_paralel,
x_class_name as x_class,
cast(x_doc_class as varchar(32)) as x_doc_class_id,
(select org_id from public.ref_edu_org  where name = x_edu_org) as edu_id,
x_doc_no
from public.get_history_move_pupil(:account_id)
;;

-- @name get_global_history_move
-- @login any
-- @kind open
-- @params account_id:int
-- @schema none
select x_entry_date, x_doc_no,
cast(x_corpus as varchar(150)) as x_corpus,
cast(x_paralel as VARCHAR(35)) as x_paralel, 
cast(x_class as varchar(75)) as x_class, 
cast(x_doc_name as varchar(50)) as x_doc_name
from public.get_global_history_move_pupil(:account_id)
;;

-- @name do_doc_cancel_on_school
-- @login school
-- @kind exec
-- @params p_doc_number:int, p_doc_class:int
-- @schema none
select * from do_doc_cаncel_on_school(:p_doc_number, :p_doc_class)
;;

-- @name Tfrm_ch_move.classes_of_building
-- @login school
-- @kind open
-- @params on_date:textdate, corpus_id:int
-- @schema none
select t4.class_id, t2.corpus_id, t3.paralel_id,
cast (t3.paralel_id || ' ' || t4.name as varchar(129)) as class_name
from sys_matrix t1, ref_corpus t2,public.ref_paralel t3, ref_class t4
where view = 3 and get_node_saldo(t1.node_id, :on_date, 0) <> 0 
and t1.paralel = t3.paralel_id 
and t1.class = t4.class_id 
and t4.corpus = t2.corpus_id
and t2.corpus_id = :corpus_id
order by t2.name, t3.paralel_id, t4.name
;;
