#!/usr/bin/env bash
# Ledger writes under concurrency, with the fixture of paylist_fixture.sql committed for
# the test and removed at the end:
#  - payments for different pupils do not wait for each other: while one transaction
#    holds a payment open, a payment for another pupil goes through within a 1 s lock wait;
#  - the rebuild of the balances waits for a payment being written and keeps it: the
#    balance after both equals the ledger.
# The books reconcile at the end.
#   ledger_concurrency_test.sh CLUSTER_DIR
. "$(dirname "${BASH_SOURCE[0]}")/concurrency_support.sh"
concurrency_setup "$@"
payment() {   # account amount transaction-id: the owner stands in for the payment functions
  echo "insert into dorv.terminal_extract (entry_date, pay_terminal, transaction_id, account_id, ammount) values ('2031-03-01', 1, '$3', $1, $2);"
}

# ---- different pupils do not wait for each other
{ echo "begin;"; payment 990000001 10.00 CONC-1; echo "select pg_sleep(3); commit;"; } | owner >"$work/a.out" 2>&1 &
holder=$!
sleep 0.5
if { echo "set lock_timeout = '1s';"; payment 990000002 20.00 CONC-2; } | owner >"$work/b.out" 2>&1; then
  echo "ok: a payment for another pupil went through while the first was open"
else
  fail "a payment for another pupil waited for an open one: $(cat "$work/b.out")"
fi
wait "$holder" || fail "the first payment: $(cat "$work/a.out")"

# ---- the rebuild keeps a payment committed while it waits (the pupil has paid before, so
# the rebuild has a balance to recompute)
payment 990000003 10.00 CONC-0 | owner >/dev/null
{ echo "begin;"; payment 990000003 50.00 CONC-3; echo "select pg_sleep(2); commit;"; } | owner >"$work/c.out" 2>&1 &
writer=$!
sleep 0.5
as_login admin -c "select public.do_calc_current_debt()" >"$work/d.out" 2>&1 || fail "the rebuild as admin: $(cat "$work/d.out")"
wait "$writer" || fail "the payment during the rebuild: $(cat "$work/c.out")"
got="$(value "select debt from public.calc_current_debt where account_id = 990000003")"
if [[ "$got" != "60.00" ]]; then
  fail "the balance after the rebuild is '$got', expected 60.00 (a payment was lost)"
else
  echo "ok: the rebuild kept the payment written meanwhile"
fi

finish_with_books_reconciled
