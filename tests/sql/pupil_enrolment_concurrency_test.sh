#!/usr/bin/env bash
# Two schools putting one pupil on their rolls at the same moment, each as its own login
# over TLS: pupil 990000008 of paylist_fixture.sql (off school_001's roll since 05.03.2030)
# is in the card files of school_001 and school_002.  The first school's session holds
# its transaction open; the second waits for it (the pupil's row is the meeting point),
# then sees the first one's roll and is refused with the school's name.  Both orders are
# raced: an enrolment against an enrolment, and a taking-out cancelled (the pupil back on
# the roll) against an enrolment in the other school; the roll-back to a document number
# over that taking-out is refused as well.  Nothing of a refused session stays.
#   pupil_enrolment_concurrency_test.sh CLUSTER_DIR
. "$(dirname "${BASH_SOURCE[0]}")/concurrency_support.sh"
concurrency_setup "$1" "
set session_replication_role = replica;
delete from school_002.sys_matrix_presence where node_id in (select node_id from school_002.sys_matrix where account_id = 990000008);
delete from school_002.sys_matrix_entry where node_id in (select node_id from school_002.sys_matrix where account_id = 990000008);
delete from school_002.doc_move where account_id = 990000008;
delete from school_002.sys_matrix where account_id = 990000008;
delete from school_002.human_available where account_id = 990000008;
reset session_replication_role;"

echo "insert into school_002.human_available (account_id, attr) values (990000008, 0);" | owner >/dev/null
# a class of school_001's fixture building formed on 01.03.2030 (removed with the building)
class1="$(echo "select add_new_class(9, '2', '2Г', '01.03.2030');" | as_login school_001 -At 2>&1)"
[[ "$class1" =~ ^[0-9]+$ ]] || { echo "FAIL: the class of school_001: $class1"; exit 1; }
class2="$(value "select min(c.class_id) from school_002.ref_class c join school_002.sys_matrix m on m.view = 3 and m.class = c.class_id
                 where school_002.get_node_saldo(m.node_id, '2030-03-10', 0) = 1")"
[[ "$class2" =~ ^[0-9]+$ ]] || { echo "FAIL: school_002 has no class on 10.03.2030: $class2"; exit 1; }

# where the pupil is on the roll on a date: "school_001 school_002" order, "-" for none
rolls() {
  value "select coalesce(string_agg(s, ' ' order by s), '-') from (
           select 'school_001' as s from school_001.sys_matrix m join school_001.sys_matrix_presence p on p.node_id = m.node_id
            where m.view = 1 and m.account_id = 990000008 and p.days @> date '$1'
           union all
           select 'school_002' from school_002.sys_matrix m join school_002.sys_matrix_presence p on p.node_id = m.node_id
            where m.view = 1 and m.account_id = 990000008 and p.days @> date '$1') x"
}

# race NAME FIRST_LOGIN FIRST_SQL SECOND_LOGIN SECOND_SQL EXPECTED: the first session holds
# its transaction open for two seconds; the second, started half a second later, must wait
# and then be refused with a message containing EXPECTED (lock_timeout bounds the wait)
race() {
  local name="$1" first_login="$2" first_sql="$3" second_login="$4" second_sql="$5" expected="$6" first
  echo "begin; $first_sql select pg_sleep(2); commit;" | as_login "$first_login" >"$work/first.out" 2>&1 &
  first=$!
  sleep 0.5
  if echo "$second_sql" | as_login "$second_login" >"$work/second.out" 2>&1; then
    fail "$name: the second school was not refused"
  elif ! grep -qF "$expected" "$work/second.out"; then
    fail "$name: the second school: $(cat "$work/second.out")"
  else
    echo "ok: $name: the second school was refused"
  fi
  wait "$first" || fail "$name: the first school: $(cat "$work/first.out")"
}

# ---- both schools enrol him on 10.03.2030 at once
race "two enrolments" \
  school_001 "select insert_doc_in($class1, 990000008, '10.03.2030');" \
  school_002 "select insert_doc_in($class2, 990000008, '10.03.2030');" \
  "числится в классе другого образовательного учреждения"
got="$(rolls 2030-03-10)"
[[ "$got" == "school_001" ]] || fail "on the rolls after two enrolments: '$got'"
n="$(value "select count(*) from school_002.doc_move where account_id = 990000008")"
[[ "$n" == 0 ]] || fail "the refused school kept $n documents"

# ---- school_001 takes him out on 20.03.2030; then school_002 enrols him from that day while
# school_001 cancels the taking-out (he would be back on its roll)
out="$(echo "select insert_doc_out($class1, 990000008, '20.03.2030');" | as_login school_001 -At 2>&1)"
[[ "$out" =~ ^[0-9]+$ ]] || fail "the taking-out: $out"
race "an enrolment against a cancelled taking-out" \
  school_002 "select insert_doc_in($class2, 990000008, '20.03.2030');" \
  school_001 "select \"do_doc_cаncel_on_school\"($out, 2);" \
  "вернуть его в класс нельзя"
got="$(rolls 2030-03-25)"
[[ "$got" == "school_002" ]] || fail "on the rolls after the cancelled taking-out was refused: '$got'"
got="$(rolls 2030-03-15)"
[[ "$got" == "school_001" ]] || fail "on the rolls before the taking-out: '$got'"

# ---- the roll-back to the number before the taking-out would put him back on the roll too
got="$(echo "select entry_return_to_docnum($out - 1);" | as_login school_001 -At 2>&1 || true)"
[[ "$got" == *"вернуть его в класс нельзя"* ]] || fail "the roll-back over the taking-out: $got"
got="$(rolls 2030-03-25)"
[[ "$got" == "school_002" ]] || fail "on the rolls after the refused roll-back: '$got'"

[[ $failures == 0 ]] && echo "ok: one pupil, one school's roll at a time"
finish_with_books_reconciled
