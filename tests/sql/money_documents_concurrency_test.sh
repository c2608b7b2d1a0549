#!/usr/bin/env bash
# Money documents under concurrency, as the staff over TLS, with the fixture of
# paylist_fixture.sql committed for the test and removed at the end (pupil 990000001 has
# paid 100.00):
#  - two sessions posting one transfer: one posts it, the other waits and is refused, the
#    amount moves once;
#  - two operators posting one new transfer the way the workstation does (status check,
#    undo, update, send in one transaction): the second is refused and the first one's
#    values stay;
#  - two transfers of 60.00 each from the 100.00 at the same time: the second waits for the
#    first and is refused, the account never goes below zero.
# The books reconcile at the end.
#   money_documents_concurrency_test.sh CLUSTER_DIR
. "$(dirname "${BASH_SOURCE[0]}")/concurrency_support.sh"
concurrency_setup "$@" "set session_replication_role = replica;
delete from dorv.doc_account_transfer where account_id_from between 990000001 and 990000008;
reset session_replication_role;"

transfer() {   # amount applicant: a new transfer 990000001 -> 990000002, its number
  value "select dorv.doc_insert_account_transfer('2031-03-02', 990000001, 990000002, '$2', 1, '', '', null, '', '$1', '')"
}
balances() { value "select string_agg(account_id || '=' || debt, ' ' order by account_id) from public.calc_current_debt where account_id in (990000001, 990000002)"; }
echo "insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount) values ('2031-03-01', 1, 'MDOC-1', 990000001, 100.00);" | owner >/dev/null

# ---- two sessions posting one transfer
t1="$(transfer 10.00 'Первый')"
race_refused "posting one transfer twice" \
  "begin; select dorv.doc_send_account_transfer($t1); select pg_sleep(2); commit;" \
  "select dorv.doc_send_account_transfer($t1)" "Счет-перевод № $t1 уже проведен"
[[ "$(value "select count(*) from dorv.sys_entry where doc_class = 62 and doc_no = $t1")" == 2 ]] ||
  fail "the transfer's entries: $(value "select json_agg(e) from dorv.ledger_entry e where doc_class = 62 and doc_no = $t1")"
[[ "$(balances)" == "990000001=90.00 990000002=10.00" ]] || fail "balances after one posting: $(balances)"

# ---- two operators posting one new transfer as the workstation does
t2="$(transfer 20.00 'Черновик')"
post() {   # applicant amount pause: the workstation's "Провести" of the transfer seen in status 0
  echo "begin;
select dorv.doc_lock_status(62, $t2, 0);
select dorv.doc_undo_account_transfer($t2);
select dorv.doc_update_account_transfer('2031-03-02', $t2, 990000001, 990000002, '$1', 1, '', '', null, '', '$2', '');
select dorv.doc_send_account_transfer($t2);
select pg_sleep($3);
commit;"
}
race_refused "two operators posting one document" "$(post 'Оператор А' 20.00 2)" "$(post 'Оператор Б' 30.00 0)" \
  "Счет-перевод № $t2 изменен другим пользователем: теперь его статус «Проведен»"
got="$(value "select full_name || ' ' || ammount || ' ' || status from dorv.doc_account_transfer where doc_no = $t2")"
[[ "$got" == "Оператор А 20.00 4" ]] || fail "the document after both: '$got'"
[[ "$(balances)" == "990000001=70.00 990000002=30.00" ]] || fail "balances after the operators: $(balances)"

# ---- two transfers that together take more than the account holds
t3="$(transfer 60.00 'Третий')"
t4="$(transfer 60.00 'Четвертый')"
race_refused "two transfers over the balance" \
  "begin; select dorv.doc_send_account_transfer($t3); select pg_sleep(2); commit;" \
  "select dorv.doc_send_account_transfer($t4)" \
  "На лицевом счете 990000001 на 02.03.2031 недостаточно средств: остаток 10,00 руб."
[[ "$(balances)" == "990000001=10.00 990000002=90.00" ]] || fail "balances after the two transfers: $(balances)"

finish_with_books_reconciled
