# Shared by the concurrency tests (sourced, not run): the cluster, the sessions of its
# logins, the fixture of paylist_fixture.sql committed for the test and removed at the
# end, and the report of the checks.  The sourcing script sets nothing before; it calls
#   concurrency_setup CLUSTER_DIR [extra cleanup SQL]
# and ends with
#   finish_with_books_reconciled
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)"
pgcluster="$here/../../scripts/pgcluster"
failures=0

owner() { (cd "$here" && "$pgcluster" sql "$cluster"); }
# one value of a statement run as the owner (errors come back as the value)
value() { printf '\\pset format unaligned\n\\pset tuples_only on\n%s\n' "$1" | owner 2>&1 || true; }
# a session of a login over TLS
as_login() { local login="$1"; shift; "$pgcluster" psql "$cluster" "$login" -X -q -v ON_ERROR_STOP=1 "$@"; }
fail() { echo "FAIL: $*"; failures=1; }

concurrency_setup() {
  [[ $# -ge 1 ]] || { echo "usage: $0 CLUSTER_DIR" >&2; exit 2; }
  cluster="$(cd "$1" && pwd)"
  extra_cleanup="${2:-}"
  work="$(mktemp -d)"
  echo '\ir paylist_fixture.sql' | owner >/dev/null
  trap concurrency_cleanup EXIT
}

concurrency_cleanup() {
  if [[ -n "$extra_cleanup" ]]; then echo "$extra_cleanup" | owner >/dev/null || true; fi
  owner <"$here/paylist_fixture_drop.sql" >/dev/null || true
  rm -rf "$work"
}

# A race of two sessions: the first (a command reading SQL from stdin, here the statements
# in $2) holds its transaction open; half a second later the second ($3) must be refused
# with a message containing $4.  $1 names the case in the report.
race_refused() {
  local name="$1" first_sql="$2" second_sql="$3" expected="$4" first
  echo "$first_sql" | as_login dorv >"$work/first.out" 2>&1 &
  first=$!
  sleep 0.5
  if echo "$second_sql" | as_login dorv >"$work/second.out" 2>&1; then
    fail "$name: the second session was not refused"
  elif ! grep -qF "$expected" "$work/second.out"; then
    fail "$name: the second session: $(cat "$work/second.out")"
  else
    echo "ok: $name: the second session was refused"
  fi
  wait "$first" || fail "$name: the first session: $(cat "$work/first.out")"
}

finish_with_books_reconciled() {
  local books
  books="$(value "select count(*) from admin.check_books()")"
  [[ "$books" == 0 ]] || fail "the books do not reconcile: $(value "select json_agg(b) from admin.check_books() b")"
  exit $failures
}
