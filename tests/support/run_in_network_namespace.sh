#!/usr/bin/env bash
# Runs a program test in private network and mount namespaces, as the user who runs it: its
# servers and ports (on the namespace's own loopback, the only link there) can never clash with
# the machine's services or another test's. As root the namespaces are made directly; otherwise a
# user namespace maps the caller to root long enough to bring loopback up, and a second one maps
# back to the caller, so that the test sees the caller's rights. Exits 77 (ctest's skip), saying
# why, when this machine makes no such namespaces.
# Usage: run_in_network_namespace.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [ "$(id -u)" = 0 ]; then
  outer=(unshare --net --mount)
  inner=()
else
  outer=(unshare --user --map-root-user --net --mount)
  inner=(unshare --user "--map-user=$(id -u)" "--map-group=$(id -g)")
fi
if ! "${outer[@]}" true 2>/dev/null; then
  echo "skipped: this machine makes no network namespaces for $(id -un)"
  exit 77
fi
exec "${outer[@]}" bash -c 'ip link set lo up && exec "$@"' namespace ${inner[@]+"${inner[@]}"} "$@"
