# Sourced by the window-close program tests: a page that answers late, the window found and its
# run started as a user starts it, and the time from a close to the program's end.
# The caller adds the ids of what it starts to the array `pids`; stop_started ends them all.
title="Computer Profiler for Troubleshooting"
pids=()

# stop_started: ends what the test started, the newest first, and waits for each.
stop_started() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -9 "${pids[$i]}" 2>/dev/null
    wait "${pids[$i]}" 2>/dev/null
  done
}

# start_late_page DIR DELAY: the public-IP page, answering after DELAY seconds, in $late_page
# (host:port); its requests are counted in DIR/late.port.requests.
start_late_page() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/public_ip_page.py" "$1/late.port" 203.0.113.5 "$2" &
  pids+=($!)
  for _ in $(seq 1 400); do [ -s "$1/late.port" ] && break; sleep 0.025; done
  [ -s "$1/late.port" ] || { echo "FAIL: the page did not start"; exit 1; }
  late_page="127.0.0.1:$(cat "$1/late.port")"
}

page_requests() { cat "$1/late.port.requests" 2>/dev/null | wc -l; }

# find_window PID: the visible window of that name the process shows, within 60 s.
find_window() {
  local found
  for _ in $(seq 1 600); do
    kill -0 "$1" 2>/dev/null || return 1
    found=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_for_request DIR BEFORE: true once the page has more than BEFORE requests, within 30 s.
wait_for_request() {
  for _ in $(seq 1 600); do
    [ "$(page_requests "$1")" -gt "$2" ] && return 0
    sleep 0.05
  done
  return 1
}

# close_and_time PID KEYS: presses KEYS (the close) and prints the milliseconds until the
# process has ended (10000 when it has not after 10 s).
close_and_time() {
  local start now
  start=$(date +%s%N)
  xdotool key --clearmodifiers "$2"
  for _ in $(seq 1 2000); do
    kill -0 "$1" 2>/dev/null || break
    # An exited child stays a zombie until waited for: it has ended all the same.
    [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ] && break
    sleep 0.005
  done
  now=$(date +%s%N)
  if kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; then
    echo 10000
  else
    echo $(((now - start) / 1000000))
  fi
}
