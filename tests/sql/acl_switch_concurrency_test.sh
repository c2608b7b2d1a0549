#!/usr/bin/env bash
# Two administrators switching one feature (admin.acl_sch_func) at the same moment, as admin
# over TLS: the second waits for the first on the row, neither fails, and the switch ends in
# the state of the one who committed last; a first one that rolls back leaves the second's.
#   acl_switch_concurrency_test.sh CLUSTER_DIR
. "$(dirname "${BASH_SOURCE[0]}")/concurrency_support.sh"
[[ $# -eq 1 ]] || { echo "usage: $0 CLUSTER_DIR" >&2; exit 2; }
cluster="$(cd "$1" && pwd)"
work="$(mktemp -d)"
cleanup() { echo "delete from admin.acl_sch_func where func_name = 'race_test_switch';" | owner >/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

echo "select admin.add_acl_rule('race_test_switch', 'Проверка одновременного переключения', 1);" | as_login admin >/dev/null
id="$(value "select id from admin.acl_sch_func where func_name = 'race_test_switch'")"
[[ "$id" =~ ^[0-9]+$ ]] || { echo "FAIL: the switch was not added: $id"; exit 1; }

# $1 case name, $2 the state before, $3 the state the first administrator sets and $4 how
# the first session ends (commit / rollback), $5 the state the second one sets, $6 the
# state expected afterwards
race() {
  local name="$1" before="$2" first_status="$3" first_end="$4" second_status="$5" expected="$6" first got
  echo "update admin.acl_sch_func set status = $before where id = $id;" | owner >/dev/null
  printf 'begin;\nselect admin.set_acl_status(%s, %s);\nselect pg_sleep(1.5);\n%s;\n' "$first_status" "$id" "$first_end" \
    | as_login admin >"$work/first.out" 2>&1 &
  first=$!
  sleep 0.5
  echo "select admin.set_acl_status($second_status, $id);" | as_login admin >"$work/second.out" 2>&1 \
    || fail "$name: the second administrator: $(cat "$work/second.out")"
  wait "$first" || fail "$name: the first administrator: $(cat "$work/first.out")"
  got="$(value "select status from admin.acl_sch_func where id = $id")"
  if [[ "$got" == "$expected" ]]; then echo "ok: $name"; else fail "$name: the switch is '$got', not $expected"; fi
}
race "both switch it off" 1 0 commit 0 0
race "one off, the other on again: the later one holds" 1 0 commit 1 1
race "the first rolls back: the second's state holds" 0 1 rollback 0 0
exit $failures
