#!/usr/bin/env bash
# The privilege inventory test: every privilege each login holds, every row-security
# policy and every security definer function (owner, search_path, volatility) of the
# cluster, as listed by privileges.sql, must be exactly the reviewed list in
# privileges.allowlist.  A new grant (or a lost one) fails until the list is changed on
# purpose:
#   privileges_test.sh CLUSTER_DIR           compare; prints the difference (< allowed, > held)
#   privileges_test.sh CLUSTER_DIR --write   write the cluster's inventory into the allowlist
# The cluster is a demo cluster (pgcluster init|load --demo or --demo-small: the same logins
# and schools).
set -euo pipefail
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 CLUSTER_DIR [--write]" >&2; exit 2; }
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
allowlist="$here/privileges.allowlist"
held="$(mktemp)"
trap 'rm -f "$held"' EXIT
"$here/../../scripts/pgcluster" sql "$1" <"$here/privileges.sql" >"$held"
if [[ "${2:-}" == --write ]]; then
  cp "$held" "$allowlist"
  echo "wrote $(wc -l <"$allowlist") lines to $allowlist: review the difference (git diff) before committing" >&2
  exit 0
fi
[[ "${2:-}" == "" ]] || { echo "usage: $0 CLUSTER_DIR [--write]" >&2; exit 2; }
if ! diff "$allowlist" "$held"; then
  echo "privileges_test: the privileges held differ from $allowlist (< allowed only, > held only)." >&2
  echo "If the change is intended, run: tests/sql/privileges_test.sh CLUSTER_DIR --write, and review it" >&2
  exit 1
fi
