#!/usr/bin/env bash
# Postings of an extra-education pay list that meet trouble.  A connection lost while posting:
# the school's session sets the status inside its transaction and dies before the commit
# (its backend ended, as when the network drops); nothing of the posting may stay, and
# posting it afterwards writes its entries once.  A line's hours changed in one session
# while another posts the list: the posting waits for the change and posts the new amount,
# so the posted list and its entries agree.  Uses the pupils of paylist_fixture.sql,
# committed for the test and removed at the end.
#   extraedu_posting_concurrency_test.sh CLUSTER_DIR
. "$(dirname "${BASH_SOURCE[0]}")/concurrency_support.sh"
concurrency_setup "$1" "
set session_replication_role = replica;
delete from school_001.doc_ae_group_pay_sp where account_id between 990000001 and 990000008;
delete from school_001.doc_ae_group_pay where group_id in (select group_id from school_001.ref_ae_group where name = 'Тест обрыва связи');
delete from school_001.ae_balance where account_id between 990000001 and 990000008;
delete from school_001.sys_matrix_presence where node_id in (select node_id from school_001.sys_matrix where group_id in
  (select group_id from school_001.ref_ae_group where name = 'Тест обрыва связи'));
delete from school_001.sys_matrix_entry where node_id in (select node_id from school_001.sys_matrix where group_id in
  (select group_id from school_001.ref_ae_group where name = 'Тест обрыва связи'));
delete from school_001.sys_matrix where group_id in (select group_id from school_001.ref_ae_group where name = 'Тест обрыва связи');
delete from school_001.ref_ae_group_price where group_id in (select group_id from school_001.ref_ae_group where name = 'Тест обрыва связи');
delete from school_001.ref_ae_group where name = 'Тест обрыва связи';
reset session_replication_role;"
school() { as_login school_001 -At "$@"; }

# a group of two pupils at 200.00 an hour, its March 2031 list with hours
group="$(school -c "select add_new_ae_group_v2('2031-03-01', 'Тест обрыва связи', null)")"
school -c "select update_ae_group_price($group, '2031-03-01', 200)" \
       -c "select add_people_in_group('2031-03-01', $group, 990000001)" \
       -c "select add_people_in_group('2031-03-01', $group, 990000002)" \
       -c "select create_doc_ae_pay(3, 2031)" >/dev/null
doc="$(school -c "select x_doc_no from get_list_ae_groups_pay(3, 2031) where x_group_id = $group")"
school -c "update doc_ae_group_pay_sp set hours = 2 where doc_no = $doc" >/dev/null

state() {
  value "select (select status from school_001.doc_ae_group_pay where doc_no = $doc) || ' ' ||
                (select count(*) from dorv.ledger_entry where doc_class = 71 and doc_no = $doc and edu_org = 'school_001') || ' ' ||
                coalesce((select string_agg(debt::text, ',' order by account_id) from school_001.ae_balance
                          where account_id between 990000001 and 990000008), '-')"
}

# the posting session: the status set, the transaction held open, then its backend ended
school -c "begin" -c "update doc_ae_group_pay set status = 4 where doc_no = $doc" -c "select pg_sleep(60)" -c "commit" \
  >"$work/posting.out" 2>&1 &
posting=$!
for _ in $(seq 1 100); do
  pid="$(value "select pid from pg_stat_activity where usename = 'school_001' and query like '%pg_sleep(60)%' and state = 'active'")"
  [[ -n "$pid" ]] && break
  sleep 0.1
done
if [[ -z "$pid" ]]; then
  fail "the posting session did not reach its open transaction: $(cat "$work/posting.out")"
else
  value "select pg_terminate_backend($pid)" >/dev/null
fi
wait "$posting" && fail "the posting session was not ended"

got="$(state)"
if [[ "$got" != "0 0 -" ]]; then
  fail "after the lost connection (status, entries, balances): got '$got', expected '0 0 -'"
else
  echo "ok: nothing of the lost posting stayed: $got"
fi

school -c "update doc_ae_group_pay set status = 4 where doc_no = $doc" >/dev/null
got="$(state)"
if [[ "$got" != "4 2 -400.00,-400.00" ]]; then
  fail "after posting again (status, entries, balances): got '$got', expected '4 2 -400.00,-400.00'"
else
  echo "ok: posted once afterwards: $got"
fi

# undone, then a line's change held open while the list is posted from another session
school -c "update doc_ae_group_pay set status = 0 where doc_no = $doc" >/dev/null
school -c "begin" -c "update doc_ae_group_pay_sp set hours = 5 where doc_no = $doc and account_id = 990000001" \
       -c "select pg_sleep(2)" -c "commit" >"$work/change.out" 2>&1 &
change=$!
sleep 0.5
school -c "update doc_ae_group_pay set status = 4 where doc_no = $doc" >"$work/post.out" 2>&1 || fail "posting: $(cat "$work/post.out")"
wait "$change" || fail "the line's change: $(cat "$work/change.out")"
got="$(state)"
if [[ "$got" != "4 6 -1000.00,-400.00" ]]; then
  fail "posted while a line changed (status, entries, balances): got '$got', expected '4 6 -1000.00,-400.00'"
else
  echo "ok: the posting waited for the line's change: $got"
fi
finish_with_books_reconciled
