#!/usr/bin/env bash
# Runs a command as the unprivileged user nobody when started as root; as is otherwise.
# HOME and TMPDIR point at a folder nobody can write, made fresh for the run.
set -eu
if [ "$(id -u)" -ne 0 ]; then exec "$@"; fi
tmp=$(mktemp -d /tmp/tarvo-nobody.XXXXXX)
chown 65534:65534 "$tmp"
trap 'rm -rf "$tmp"' EXIT
set +e
HOME="$tmp" TMPDIR="$tmp" USER=nobody setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
rc=$?
exit $rc
