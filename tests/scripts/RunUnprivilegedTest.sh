#!/usr/bin/env bash
# A clone inside a folder that only root can enter still runs its tests as nobody: the
# script is copied into such a folder with a program to run, which must see uid 65534.
set -eu
[ "$(id -u)" -eq 0 ] || { echo "not root: nothing to test"; exit 77; }
script=$1
closed=$(mktemp -d /tmp/tarvo-closed.XXXXXX)
trap 'rm -rf "$closed"' EXIT
mkdir -p "$closed/clone/scripts" "$closed/clone/build" "$closed/elsewhere"
cp "$script" "$closed/clone/scripts/"
# The probe is a script: its interpreter must read it as nobody, as a test reads its data.
for probe in "$closed/clone/build/probe" "$closed/elsewhere/probe"; do
  printf '#!/bin/sh\nexec id "$@"\n' >"$probe"
  chmod 755 "$probe"
done
chmod 755 "$closed/clone" "$closed/elsewhere"
chmod 700 "$closed"

check() {
  local expected=$1
  shift
  set +e
  output=$("$@" 2>&1)
  rc=$?
  set -e
  if [ "$expected" = run ] && [ "$rc" -eq 0 ] && [ "$output" = 65534 ]; then return; fi
  if [ "$expected" = skip ] && [ "$rc" -eq 77 ]; then return; fi
  echo "FAILED ($expected expected): $* -> rc $rc: $output"
  exit 1
}

# The build folder inside the clone, then a build folder elsewhere in the closed folder.
check run env TARVO_BINARY_DIR="$closed/clone/build" "$closed/clone/scripts/run-unprivileged.sh" \
  "$closed/clone/build/probe" -u
check run env TARVO_BINARY_DIR="$closed/elsewhere" "$closed/clone/scripts/run-unprivileged.sh" \
  "$closed/elsewhere/probe" -u
# A program closed to others is skipped with a reason, not failed.
chmod 700 "$closed/clone/build/probe"
check skip env TARVO_BINARY_DIR="$closed/clone/build" "$closed/clone/scripts/run-unprivileged.sh" \
  "$closed/clone/build/probe" -u
# Nothing was changed on the way: the closed folder is still closed.
[ "$(stat -c %a "$closed")" = 700 ] || { echo "FAILED: permissions changed"; exit 1; }
echo "run-unprivileged: all cases passed"
