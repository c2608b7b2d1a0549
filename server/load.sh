#!/usr/bin/env bash
# Loads the server side into database "dorv" of a running cluster.
#   load.sh SOCKET_DIR PORT DEMO(0|1|small) RESET(0|1) [command prefix to run psql as the cluster owner...]
# An existing database "dorv" is replaced only when RESET is 1 (a demo or test reset asks
# for it explicitly); otherwise the load refuses and changes nothing.
# The whole load is one transaction into a fresh database "dorv_load", renamed to "dorv"
# when every file went in: a failing file leaves the cluster as it was.  Files are read
# by the caller and fed to psql on stdin, in the order of load_order.txt: "demo" files
# with DEMO=1 or small, "demo big" files (the long demo history) with DEMO=1 only.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[[ $# -ge 4 ]] || { echo "usage: $0 SOCKET_DIR PORT DEMO(0|1|small) RESET(0|1) [prefix...]" >&2; exit 2; }
sockdir="$1"; port="$2"; demo="$3"; reset="$4"; shift 4
psql_cmd=("$@" /usr/lib/postgresql/15/bin/psql -X -q -v ON_ERROR_STOP=1 -h "$sockdir" -p "$port")

exists="$("${psql_cmd[@]}" -d postgres -At -c "select count(*) from pg_database where datname = 'dorv'")"
if [[ "$exists" == 1 && "$reset" != 1 ]]; then
  echo "load.sh: database dorv exists; it is replaced only on an explicit reset (pgcluster load DIR --reset, or a demo load)" >&2
  exit 1
fi

"${psql_cmd[@]}" -d postgres <<'SQL'
set client_min_messages = warning;
drop database if exists dorv_load;
create database dorv_load template template0 encoding 'UTF8' locale_provider icu icu_locale 'ru-RU' locale 'C.UTF-8';
SQL

# the joined script, and the line each file starts at (to name the file that failed)
joined="$(mktemp)"; starts="$(mktemp)"
trap 'rm -f "$joined" "$starts"' EXIT
echo 'set client_min_messages = warning;' >"$joined"
while read -r file kind; do
  [[ -z "$file" || "$file" == \#* ]] && continue
  [[ "$kind" == demo* && "$demo" == "0" ]] && continue
  [[ "$kind" == "demo big" && "$demo" != "1" ]] && continue
  echo "$(( $(wc -l <"$joined") + 1 )) $file" >>"$starts"
  cat "$here/$file" >>"$joined"
  printf '\n' >>"$joined"
done <"$here/load_order.txt"

if ! out="$("${psql_cmd[@]}" -d dorv_load -1 -f - <"$joined" 2>&1)"; then
  line="$(printf '%s\n' "$out" | sed -n 's/^psql:<stdin>:\([0-9]*\):.*/\1/p' | head -n 1)"
  where=""
  if [[ -n "$line" ]]; then
    where="$(awk -v l="$line" '$1 <= l { f = $2; s = $1 } END { if (f != "") print f ", line " (l - s + 1) }' "$starts")"
  fi
  echo "load.sh: ${where:-the load} failed; the load was rolled back and database dorv is as it was:" >&2
  printf '%s\n' "$out" >&2
  "${psql_cmd[@]}" -d postgres -c "drop database if exists dorv_load" >/dev/null 2>&1 || true
  exit 1
fi

"${psql_cmd[@]}" -d postgres <<'SQL'
set client_min_messages = warning;
do $$ begin perform pg_terminate_backend(pid) from pg_stat_activity where datname = 'dorv' and pid <> pg_backend_pid(); end $$;
drop database if exists dorv;
alter database dorv_load rename to dorv;
SQL
