#!/usr/bin/env bash
# Every entry of a catalogue the program compiles in is sent by some code: its name (or its
# routine's, for per-login variants "name#n", or its stem "name." for a family chosen at run
# time, such as the sort orders "refresh_root.<field>") is written in the sources. A statement
# no code sends has no place in a compiled-in catalogue.
set -euo pipefail
root=$1
shift
cd "$root"
status=0
for file in "$@"; do
  while read -r name; do
    routine=${name%%#*}
    stem=${routine%.*}.
    if ! grep -rqF -e "\"$name\"" -e "\"$routine\"" -e "\"$stem\"" main shared modules --include=*.cpp --include=*.h; then
      echo "not sent by any code: ${file#$root/} $name"
      status=1
    fi
  done < <(sed -n 's/^-- @name //p' "$file")
done
exit $status
