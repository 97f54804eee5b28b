# What the end-to-end road scripts share, sourced by each after it has set road_test_name and
# made its work folder ($work): the display for Qt, the leak checker's suppressions, the
# passed and failed counts, the processes ended at exit, polling, and the focus.
#
# The test run puts Qt on its offscreen platform for the window tests; these tests need the
# real display. Qt's D-Bus link keeps a buffer to the end of the process, which the leak
# checker of a sanitizer build would report as the program's.
export QT_QPA_PLATFORM=xcb
road_test_common_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export LSAN_OPTIONS="suppressions=$road_test_common_folder/../app_e2e/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

passed=0
failed=0
# Processes ended at exit.
pids=()

cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

log() { echo "$road_test_name: $*" >&2; }
fail() {
  log "FAILED: $*"
  failed=$((failed + 1))
}
pass() {
  log "passed: $*"
  passed=$((passed + 1))
}
# Passes or fails what $1 names by the command that follows.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# Polls a command for up to $1 seconds; its status is the command's last.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  while ! "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}

focused() { xdotool getwindowfocus 2>/dev/null; }
focus_is() { [ "$(focused)" = "$1" ]; }
focus_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  wait_for 5 focus_is "$1" && sleep 0.3
}
