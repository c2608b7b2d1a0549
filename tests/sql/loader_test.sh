#!/usr/bin/env bash
# The loader never replaces a database without being asked, and a failing file leaves the
# cluster as it was: database dorv untouched (the same database, still serving) and no
# half-loaded copy left behind.
#   loader_test.sh CLUSTER_DIR
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 CLUSTER_DIR" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
top="$(cd "$here/../.." && pwd)"
cluster="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

value() { printf '\\pset format unaligned\n\\pset tuples_only on\n%s\n' "$1" | "$top/scripts/pgcluster" sql "$cluster" 2>&1; }
# the database's identity and its data: unchanged when nothing was replaced
state() { value "select (select oid from pg_database where datname = 'dorv') || ' ' ||
                        (select count(*) from public.human) || ' ' ||
                        (select count(*) from pg_database where datname = 'dorv_load')"; }
before="$(state)"

# ---- a plain load over an existing database refuses
if "$top/scripts/pgcluster" load "$cluster" >"$work/plain.out" 2>&1; then
  echo "FAIL: a plain load replaced the existing database"; failures=1
elif ! grep -q "database dorv exists" "$work/plain.out"; then
  echo "FAIL: the refusal does not say why: $(cat "$work/plain.out")"; failures=1
else
  echo "ok: a plain load refuses to replace the database"
fi
[[ "$(state)" == "$before" ]] || { echo "FAIL: the refused load changed the cluster: $(state) (was $before)"; failures=1; }

# ---- a reset whose load fails in the middle leaves everything as it was
mkdir -p "$work/tree/scripts"
cp "$top/scripts/pgcluster" "$work/tree/scripts/"
cp -r "$top/server" "$work/tree/server"
printf '\ncreate table public.loader_test_marker (x integer);\nselect 1 / 0;\n' >>"$work/tree/server/70_grants.sql"
if "$work/tree/scripts/pgcluster" load "$cluster" --reset >"$work/broken.out" 2>&1; then
  echo "FAIL: a load with a failing file succeeded"; failures=1
elif ! grep -q "70_grants.sql" "$work/broken.out" || ! grep -q "division by zero" "$work/broken.out"; then
  echo "FAIL: the failure does not name the file and the error: $(head -n 5 "$work/broken.out")"; failures=1
else
  echo "ok: the failing file is named"
fi
[[ "$(state)" == "$before" ]] || { echo "FAIL: the failed load changed the cluster: $(state) (was $before)"; failures=1; }
if [[ "$(value "select to_regclass('public.loader_test_marker') is null")" != t ]]; then
  echo "FAIL: a table of the failed load is in database dorv"; failures=1
fi
"$top/scripts/pgcluster" psql "$cluster" school_001 -X -At -c "select count(*) > 0 from pay_list" >/dev/null 2>&1 ||
  { echo "FAIL: the school cannot work with the database after the failed load"; failures=1; }
[[ $failures == 0 ]] && echo "ok: the cluster is as it was"
exit $failures
