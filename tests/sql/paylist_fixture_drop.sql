-- Removes what paylist_fixture.sql made, with every pay list, ledger entry, payment and
-- balance of its building and pupils (run as the cluster owner).  The ledger and the
-- payments refuse removal through their triggers: only the owner's replica mode, which
-- skips triggers, can take test rows out again.
set session_replication_role = replica;
delete from dorv.ledger_entry where account_id between 990000001 and 990000008;
delete from dorv.terminal_extract where account_id between 990000001 and 990000008;
delete from public.calc_current_debt where account_id between 990000001 and 990000008;
delete from school_001.pay_list where corpus = 9;
-- (replica mode skips the cascades too: the nodes' entries and presence spans go first)
delete from school_001.sys_matrix_presence where node_id in
  (select node_id from school_001.sys_matrix where account_id between 990000001 and 990000008 or class in
     (select class_id from school_001.ref_class where corpus = 9));
delete from school_001.sys_matrix_entry where node_id in
  (select node_id from school_001.sys_matrix where account_id between 990000001 and 990000008 or class in
     (select class_id from school_001.ref_class where corpus = 9));
delete from school_001.doc_class_in where class_id in (select class_id from school_001.ref_class where corpus = 9);
delete from school_001.doc_move where account_id between 990000001 and 990000008 or class_from in
  (select class_id from school_001.ref_class where corpus = 9) or class_to in (select class_id from school_001.ref_class where corpus = 9);
delete from school_001.sys_matrix where account_id between 990000001 and 990000008 or class in
  (select class_id from school_001.ref_class where corpus = 9);
delete from school_001.human_ration_plan where account_id between 990000001 and 990000008;
delete from school_001.human_food_type where account_id between 990000001 and 990000008;
delete from school_001.human_available where account_id between 990000001 and 990000008;
delete from public.human_privilege_period where account_id between 990000001 and 990000008;
delete from public.human where account_id between 990000001 and 990000008;
delete from school_001.ref_class where corpus = 9;
delete from school_001.ref_corpus where corpus_id = 9;
delete from public.mealref_price where food_type in (9901, 9902);
delete from public.ref_daily_ration_sp where daily_ration in (9901, 9902, 9903);
delete from public.ref_daily_ration where daily_ration_id in (9901, 9902, 9903);
delete from public.mealref_type where food_type_id in (9901, 9902);
reset session_replication_role;
