# Private namespaces for a program test: `in_private_namespaces KINDS... -- COMMAND...` runs the
# command in new namespaces of those kinds (uts, net, mount) as root inside them: the real root's
# own when the test runs as root, else through a user namespace that maps the caller to root. A
# new network namespace has only a loopback link, brought up here; nothing in it can clash with
# the machine's own addresses and services. Returns 77 (ctest's skip) when namespaces cannot be
# made here, after saying why.
in_private_namespaces() {
  local kinds=()
  while [ "$1" != "--" ]; do kinds+=("--$1"); shift; done
  shift
  [ "$(id -u)" = 0 ] || kinds=(--user --map-root-user "${kinds[@]}")
  if ! unshare "${kinds[@]}" true 2>/dev/null; then
    echo "skipped: this machine makes no ${kinds[*]} namespaces for this user"
    return 77
  fi
  unshare "${kinds[@]}" bash -c '
    if [ -e /proc/self/ns/net ] && ip link show lo >/dev/null 2>&1; then ip link set lo up; fi
    exec "$@"' namespaces "$@"
}
