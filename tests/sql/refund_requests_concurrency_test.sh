#!/usr/bin/env bash
# Two operators saving one approved refund request as "Выплачено" at the same time, as the
# staff over TLS, with the fixture of paylist_fixture.sql committed for the test and removed
# at the end (pupil 990000001 has paid 100.00): the second waits for the first, finds the
# request paid and is refused (a paid request is frozen); one cash return order, one ledger
# entry, the balance moved once.  The books reconcile at the end.
#   refund_requests_concurrency_test.sh CLUSTER_DIR
. "$(dirname "${BASH_SOURCE[0]}")/concurrency_support.sh"
concurrency_setup "$@" "set session_replication_role = replica;
delete from lk.refund_request where account_id between 990000001 and 990000008;
delete from dorv.doc_account_return where account_id between 990000001 and 990000008;
reset session_replication_role;"

save() {   # request status: the edit dialog's "Сохранить"
  echo "select dorv.update_refund_request('Тестова', 'Анна', 'Ильинична', '4501', '123456', 'ОВД', '2015-01-01', '60.00',
         null, 1, '044525225', '40817810099910004312', 'Тестова', 'Анна', 'Ильинична', '+79120000000', $1, $2);"
}
echo "insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount) values ('2024-03-01', 1, 'REFUND-C1', 990000001, 100.00);" | owner >/dev/null
request="$(value "select dorv.add_refund_request('Тестова', 'Анна', 'Ильинична', '+79120000000', '4501', '123456', 'ОВД',
  '2015-01-01', 990000001, 'Тестов', 'Антон', 'Петрович', 'СОШ', '2', 'Т', '60.00', 1, null, '044525225',
  '40817810099910004312', 'Тестова', 'Анна', 'Ильинична')")"
[[ "$request" =~ ^[0-9]+$ ]] || { echo "FAIL: the request was not entered: $request"; exit 1; }
save "$request" 4 | as_login dorv >/dev/null

# ---- two operators paying it out at once: the second waits, then is refused
race_refused "two operators paying one request" \
  "begin; $(save "$request" 5) select pg_sleep(2); commit;" "$(save "$request" 5)" \
  "Заявление № $request выплачено (РКО № "

got="$(value "select status_id || ' ' || (rco_doc is not null)::int from lk.refund_request where request_id = $request")"
[[ "$got" == "5 1" ]] || fail "the request after both: '$got'"
n="$(value "select count(*) from dorv.doc_account_return where account_id = 990000001")"
[[ "$n" == 1 ]] || fail "$n cash return orders for one request"
n="$(value "select count(*) from dorv.ledger_entry where account_id = 990000001 and doc_class = 63")"
[[ "$n" == 1 ]] || fail "$n cash return entries for one request"
balance="$(value "select debt from public.calc_current_debt where account_id = 990000001")"
[[ "$balance" == "40.00" ]] || fail "the balance after both: $balance"
[[ $failures == 0 ]] && echo "ok: two operators paying one request paid it once"
finish_with_books_reconciled
