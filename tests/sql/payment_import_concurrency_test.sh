#!/usr/bin/env bash
# Two operators import files sharing payments at the same moment: the second import waits
# for the first and, once it commits, is refused whole with the row that repeats a payment
# (other row numbers, another order); each payment is written once.  The fixture of
# paylist_fixture.sql is committed for the test and removed at the end, with the files'
# journal rows.  The books reconcile at the end.
#   payment_import_concurrency_test.sh CLUSTER_DIR
. "$(dirname "${BASH_SOURCE[0]}")/concurrency_support.sh"
concurrency_setup "$@" "set session_replication_role = replica; delete from dorv.payment_import where file_name like 'conc-%';"

first='[{"n":1,"d":"2001-02-01","t":"1","a":"990000001","s":"10.50"},{"n":2,"d":"2001-02-01","t":"1","a":"990000002","s":"20"}]'
again='[{"n":7,"d":"01.02.2001","t":"1","a":"990000003","s":"5"},{"n":8,"d":"01.02.2001","t":"1","a":"990000002","s":"20,00"}]'
race_refused "the same payment imported twice at once" \
  "begin; select dorv.doc_reg_payment('conc-1.xlsx', '$first'); select pg_sleep(2); commit;" \
  "select dorv.doc_reg_payment('conc-2.xlsx', '$again');" \
  "Строка 8 Платеж агента 1 от 01.02.2001 на счет 990000002 на сумму 20,00 уже импортирован"
got="$(value "select string_agg(account_id || ' ' || ammount, ', ' order by account_id) from dorv.terminal_extract where account_id between 990000001 and 990000008")"
if [[ "$got" != "990000001 10.50, 990000002 20.00" ]]; then
  fail "the payments written: '$got', expected each of the first file once and nothing of the second"
else
  echo "ok: each payment written once"
fi

finish_with_books_reconciled
