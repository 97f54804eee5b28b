#!/bin/sh
# Runs a command on a fresh X server of its own: Xvfb on the first free display number,
# with the openbox window manager when asked (--openbox). Both are ended afterwards; the
# command's exit status is the script's.
set -u

window_manager=""
if [ "${1:-}" = "--openbox" ]; then
  window_manager=openbox
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--openbox] command [argument...]" >&2
  exit 2
fi

server_pid=""
manager_pid=""
cleanup() {
  [ -n "$manager_pid" ] && kill "$manager_pid" 2>/dev/null && wait "$manager_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
}
trap cleanup EXIT INT TERM

# Xvfb takes the first free display number itself and writes it to the descriptor named:
# two runs started at once never share a server.
number_file=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$number_file" >/dev/null 2>&1 &
server_pid=$!
tries=0
while [ "$tries" -lt 200 ] && kill -0 "$server_pid" 2>/dev/null && [ ! -s "$number_file" ]; do
  sleep 0.05
  tries=$((tries + 1))
done
number=$(tr -dc 0-9 <"$number_file")
rm -f "$number_file"
if [ -z "$number" ] || ! kill -0 "$server_pid" 2>/dev/null; then
  echo "$0: no X server could be started" >&2
  exit 1
fi
export DISPLAY=":$number"
# Ready once a client gets in (a server of a run that has just ended may still hold the
# name for a moment).
tries=0
while [ "$tries" -lt 100 ] && ! xdpyinfo >/dev/null 2>&1; do
  sleep 0.05
  tries=$((tries + 1))
done

if [ -n "$window_manager" ]; then
  openbox >/dev/null 2>&1 &
  manager_pid=$!
  # The manager is ready once it names its check window on the root.
  if command -v xprop >/dev/null 2>&1; then
    tries=0
    while [ "$tries" -lt 100 ] &&
      ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do
      sleep 0.05
      tries=$((tries + 1))
    done
  else
    sleep 1
  fi
fi

"$@"
status=$?
exit "$status"
