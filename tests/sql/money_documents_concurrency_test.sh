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
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 CLUSTER_DIR" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cluster="$(cd "$1" && pwd)"
pgcluster="$here/../../scripts/pgcluster"
work="$(mktemp -d)"

owner() { (cd "$here" && "$pgcluster" sql "$cluster"); }
value() { printf '\\pset format unaligned\n\\pset tuples_only on\n%s\n' "$1" | owner 2>&1 || true; }
staff() { "$pgcluster" psql "$cluster" dorv -X -q -v ON_ERROR_STOP=1 "$@"; }
transfer() {   # amount applicant: a new transfer 990000001 -> 990000002, its number
  value "select dorv.doc_insert_account_transfer('2031-03-02', 990000001, 990000002, '$2', 1, '', '', null, '', '$1', '')"
}
balances() { value "select string_agg(account_id || '=' || debt, ' ' order by account_id) from public.calc_current_debt where account_id in (990000001, 990000002)"; }

cleanup() {
  owner >/dev/null <<'SQL' || true
set session_replication_role = replica;
delete from dorv.doc_account_transfer where account_id_from between 990000001 and 990000008;
reset session_replication_role;
SQL
  owner <"$here/paylist_fixture_drop.sql" >/dev/null || true
  rm -rf "$work"
}
echo '\ir paylist_fixture.sql' | owner >/dev/null
trap cleanup EXIT
echo "insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount) values ('2031-03-01', 1, 'MDOC-1', 990000001, 100.00);" | owner >/dev/null
failures=0
fail() { echo "FAIL: $*"; failures=1; }

# ---- two sessions posting one transfer
t1="$(transfer 10.00 'Первый')"
staff -c "begin; select dorv.doc_send_account_transfer($t1); select pg_sleep(2); commit;" >"$work/a.out" 2>&1 &
first=$!
sleep 0.5
if staff -c "select dorv.doc_send_account_transfer($t1)" >"$work/b.out" 2>&1; then
  fail "the second session posted the transfer again"
elif ! grep -q "Счет-перевод № $t1 уже проведен" "$work/b.out"; then
  fail "the second session: $(cat "$work/b.out")"
else
  echo "ok: the second session was refused: the transfer is posted"
fi
wait "$first" || fail "the first session: $(cat "$work/a.out")"
[[ "$(value "select count(*) from dorv.sys_entry where doc_class = 62 and doc_no = $t1")" == 2 ]] ||
  fail "the transfer's entries: $(value "select json_agg(e) from dorv.ledger_entry e where doc_class = 62 and doc_no = $t1")"
[[ "$(balances)" == "990000001=90.00 990000002=10.00" ]] || fail "balances after one posting: $(balances)"

# ---- two operators posting one new transfer as the workstation does
t2="$(transfer 20.00 'Черновик')"
post() {   # applicant amount: the workstation's "Провести" of the transfer seen in status 0
  echo "begin;
select dorv.doc_lock_status(62, $t2, 0);
select dorv.doc_undo_account_transfer($t2);
select dorv.doc_update_account_transfer('2031-03-02', $t2, 990000001, 990000002, '$1', 1, '', '', null, '', '$2', '');
select dorv.doc_send_account_transfer($t2);
select pg_sleep($3);
commit;"
}
post 'Оператор А' 20.00 2 | staff >"$work/c.out" 2>&1 &
first=$!
sleep 0.5
if post 'Оператор Б' 30.00 0 | staff >"$work/d.out" 2>&1; then
  fail "the second operator undid and posted the document again"
elif ! grep -q "Счет-перевод № $t2 изменен другим пользователем: теперь его статус «Проведен»" "$work/d.out"; then
  fail "the second operator: $(cat "$work/d.out")"
else
  echo "ok: the second operator was refused: the document changed meanwhile"
fi
wait "$first" || fail "the first operator: $(cat "$work/c.out")"
got="$(value "select full_name || ' ' || ammount || ' ' || status from dorv.doc_account_transfer where doc_no = $t2")"
[[ "$got" == "Оператор А 20.00 4" ]] || fail "the document after both: '$got'"
[[ "$(balances)" == "990000001=70.00 990000002=30.00" ]] || fail "balances after the operators: $(balances)"

# ---- two transfers that together take more than the account holds
t3="$(transfer 60.00 'Третий')"
t4="$(transfer 60.00 'Четвертый')"
staff -c "begin; select dorv.doc_send_account_transfer($t3); select pg_sleep(2); commit;" >"$work/e.out" 2>&1 &
first=$!
sleep 0.5
if staff -c "select dorv.doc_send_account_transfer($t4)" >"$work/f.out" 2>&1; then
  fail "both transfers of 60.00 out of 70.00 were posted"
elif ! grep -q "На лицевом счете 990000001 на 02.03.2031 недостаточно средств: остаток 10.00 руб." "$work/f.out"; then
  fail "the second transfer: $(cat "$work/f.out")"
else
  echo "ok: the second transfer waited for the first and was refused"
fi
wait "$first" || fail "the first transfer: $(cat "$work/e.out")"
[[ "$(balances)" == "990000001=10.00 990000002=90.00" ]] || fail "balances after the two transfers: $(balances)"

books="$(value "select count(*) from admin.check_books()")"
[[ "$books" == 0 ]] || fail "the books do not reconcile: $(value "select json_agg(b) from admin.check_books() b")"
exit $failures
