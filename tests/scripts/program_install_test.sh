#!/usr/bin/env bash
# A program left open at its sign-in window survives a new copy of the program installed
# into its folder (as a second scripts/demo does): it must not die at its next event.
#   program_install_test.sh BUILT_PROGRAM_DIR [INSTALL_COMMAND]
set -euo pipefail
built=$1
install=${2:-$(dirname "$0")/../../scripts/install-program}
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$install" "$built" "$work/run"
echo "127.0.0.1" > "$work/run/servers.txt"
(cd "$work/run" && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work exec ./dorv_main) >"$work/log" 2>&1 &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  echo "the program did not stay at its sign-in window:"; cat "$work/log"; exit 1
fi

"$install" "$built" "$work/run"
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  status=0; wait "$pid" || status=$?
  pid=
  echo "the running program died (exit status $status) when the program folder was installed again"
  exit 1
fi
echo "the running program survived a new installation"
