#!/usr/bin/env bash
# Runs a command as the unprivileged user nobody when started as root; as is otherwise.
# HOME and TMPDIR point at a folder of nobody's, made fresh for the run.
#
# A clone (or build folder) below a folder that nobody cannot enter, such as /root, is made
# reachable without changing any permission: the run happens in a private mount namespace in
# which each blocking folder is covered by an empty, passable one that holds only the clone and
# the build folder, bound back at their own paths. Where that cannot be done, the test is
# skipped (exit code 77) with a line that says why.
set -eu
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi

skip() {
  echo "run-unprivileged: skipped: $*" >&2
  exit 77
}

nobody() {
  setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}

# The first folder on the way to $1 that nobody cannot enter, or nothing.
blocking_folder() {
  local path="" part
  local IFS=/
  for part in $1; do
    [ -n "$part" ] || continue
    path="$path/$part"
    if ! nobody test -x "$path" 2>/dev/null; then
      echo "$path"
      return
    fi
  done
}

# Inside the namespace: cover every blocking folder, then bind the needed folders back.
if [ "${TARVO_UNPRIVILEGED_NAMESPACE:-}" = 1 ]; then
  unset TARVO_UNPRIVILEGED_NAMESPACE
  stage=$(mktemp -d /tmp/tarvo-stage.XXXXXX)
  mapfile -t needed <<<"$TARVO_UNPRIVILEGED_PATHS"
  unset TARVO_UNPRIVILEGED_PATHS
  i=0
  for path in "${needed[@]}"; do
    mkdir "$stage/$i"
    mount --bind "$path" "$stage/$i"
    i=$((i + 1))
  done
  blockers=()
  for path in "${needed[@]}"; do
    blockers+=("$(blocking_folder "$path")")
  done
  for blocker in "${blockers[@]}"; do
    if [ -n "$blocker" ] && ! mountpoint -q "$blocker"; then
      mount -t tmpfs -o mode=0755 tarvo-passage "$blocker"
    fi
  done
  i=0
  for path in "${needed[@]}"; do
    mkdir -p "$path"
    mount --bind "$stage/$i" "$path"
    umount "$stage/$i"
    rmdir "$stage/$i"
    i=$((i + 1))
  done
  rmdir "$stage"
fi

source_root=$(cd "$(dirname "$0")/.." && pwd -P)
if [ -z "${TARVO_UNPRIVILEGED_CHECKED:-}" ]; then
  # Folders the test needs: the clone and the build folder (when it lies elsewhere).
  needed=("$source_root")
  if [ -n "${TARVO_BINARY_DIR:-}" ]; then
    build_root=$(cd "$TARVO_BINARY_DIR" && pwd -P)
    case "$build_root/" in
      "$source_root"/*) ;;
      *) needed+=("$build_root") ;;
    esac
  fi
  blocked=0
  for path in "${needed[@]}"; do
    [ -z "$(blocking_folder "$path")" ] || blocked=1
  done
  export TARVO_UNPRIVILEGED_CHECKED=1
  if [ "$blocked" = 1 ]; then
    unshare --mount true 2>/dev/null ||
      skip "nobody cannot enter the folder of the clone, and no private mount namespace can be made"
    TARVO_UNPRIVILEGED_PATHS=$(printf '%s\n' "${needed[@]}")
    export TARVO_UNPRIVILEGED_NAMESPACE=1 TARVO_UNPRIVILEGED_PATHS
    exec unshare --mount --propagation private "$0" "$@"
  fi
fi
unset TARVO_UNPRIVILEGED_CHECKED

nobody test -x "$1" || skip "nobody cannot run $1 (a folder or file of the clone is closed to others)"

tmp=$(mktemp -d /tmp/tarvo-nobody.XXXXXX)
chown 65534:65534 "$tmp"
trap 'rm -rf "$tmp"' EXIT
set +e
HOME="$tmp" TMPDIR="$tmp" USER=nobody nobody "$@"
rc=$?
exit $rc
