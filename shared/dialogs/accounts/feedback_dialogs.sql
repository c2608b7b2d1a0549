-- @name load_attach_doc
-- @login dorv
-- @kind open
-- @params id_feedback:int
-- @schema none
select cast(a.attach as bytea) as attach, filename from lk.feedback_attach a where a.id = :id_feedback
;;
