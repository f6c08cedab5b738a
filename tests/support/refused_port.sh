# Sourced by the program tests. refused_port prints a loopback port where nothing listens: a
# public-IP host of 127.0.0.1 and that port is refused at once, with no name lookup and no wait.
# Only privileged ports are tried, which the tests' own servers (on ports the system picks) never
# take.
refused_port() {
  local port
  for port in 1 9 11 13 17 19 37 42; do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "refused_port: something listens on every port tried" >&2
  return 1
}
