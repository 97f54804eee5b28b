# What the end-to-end road scripts share, sourced by each after it has set road_test_name and
# made its work folder ($work): the display for Qt, the leak checker's suppressions, the
# passed and failed counts, the processes ended at exit, polling, the focus, xterm as the target,
# QUILLMRK started and ended from the program folder ($folder), and an entry typed into the
# target by the hot key, its keyword and Enter. A script that has more to undo at exit defines
# road_test_on_exit.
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
  if declare -F road_test_on_exit >/dev/null; then road_test_on_exit; fi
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

# The target: xterm writing what it receives, byte for byte, to $target_file.
xterm_window=""
xterm_pid=""
start_xterm() {
  target_file=$work/target-$1.txt
  : >"$target_file"
  local title=quillmark-$road_test_name-target-$1-$$
  env LC_ALL=C.UTF-8 xterm -u8 -title "$title" -geometry 80x24+20+20 -e \
    sh -c "stty raw -echo && exec cat > '$target_file'" &
  xterm_pid=$!
  pids+=("$xterm_pid")
  # A search again each time: xdotool gives up on the whole search when a window it walks
  # past goes away meanwhile.
  wait_for 10 xterm_titled "$title" || {
    log "xterm did not start"
    exit 1
  }
  # cat runs once stty is done; give the shell its moment.
  sleep 0.3
}
xterm_titled() {
  xterm_window=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
  [ -n "$xterm_window" ]
}
stop_xterm() {
  kill "$xterm_pid" 2>/dev/null
  wait "$xterm_pid" 2>/dev/null
}

# Whether the terminal holds exactly the expected bytes (a script may read it otherwise).
target_holds() { cmp -s "$target_file" "$1"; }
# Passes when the terminal comes to hold exactly the expected bytes within 10 s.
expect_target() {
  local what=$1 expected=$2
  if wait_for 10 target_holds "$expected"; then
    pass "$what"
  else
    fail "$what; the terminal received:"
    od -c "$target_file" | head -n 10 >&2
  fi
}

# The main program QUILLMRK in the script's program folder ($folder); $1 of start_program names
# the start in its log's name.
program_pid=""
program_log=""
start_program() {
  program_log=$work/program-$1.log
  LC_ALL=C "$folder/QUILLMRK" >"$program_log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wait_for 15 main_window_shown || {
    log "QUILLMRK showed no main window; its windows and output:"
    local window
    for window in $(xdotool search --pid "$program_pid" 2>/dev/null); do
      log "  $window \"$(xdotool getwindowname "$window" 2>/dev/null)\""
    done
    cat "$program_log" >&2
    return 1
  }
}
main_window() { xdotool search --onlyvisible --name '^Quillmark 5 - ' 2>/dev/null | head -n 1; }
main_window_shown() { [ -n "$(main_window)" ]; }
program_running() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_running; }
# File > Exit from the keyboard on the main window; Alt+F4 (WM_CLOSE through the window
# manager) when that did not end it.
stop_program() {
  local window
  window=$(xdotool search --name '^Quillmark 5 - ' 2>/dev/null | head -n 1)
  if [ -n "$window" ]; then
    xdotool windowmap "$window" 2>/dev/null
    focus_window "$window"
    xdotool key alt+f
    sleep 0.3
    xdotool key x
  fi
  if ! wait_for 5 program_ended && [ -n "$window" ]; then
    focus_window "$window"
    xdotool key alt+F4
  fi
  if ! wait_for 5 program_ended; then
    fail "QUILLMRK did not end on File > Exit nor on Alt+F4"
    kill "$program_pid" 2>/dev/null
  fi
  wait "$program_pid" 2>/dev/null
  local status=$?
  if [ "$status" -ne 0 ]; then
    fail "QUILLMRK ended with status $status; its output:"
    cat "$program_log" >&2
  fi
}

focused_name_is() { [ "$(xdotool getwindowname "$(focused)" 2>/dev/null)" = "$1" ]; }
# Waits until the window named $1 has the focus, as a person looks before typing on; fails the
# case named $2 when it does not come.
await_window() {
  if wait_for 10 focused_name_is "$1"; then
    sleep 0.2
    return 0
  fi
  fail "$2: \"$1\" did not get the focus (focus: \"$(xdotool getwindowname "$(focused)" 2>/dev/null)\")"
  return 1
}

# The hot key in the terminal, then an entry with input fields chosen by its keyword $1: the
# input-field form comes to ask its first field. Fails the case named $2 when a window does
# not get the focus, naming the windows shown and printing the program's output.
open_entry_with_fields() {
  local keyword=$1 what=$2
  focus_window "$xterm_window"
  xdotool key F10
  await_window "$(xdotool getwindowname "$(xdotool search --name '^Quillmark 5 - ' | head -n 1)")" \
    "$what" || return 1
  xdotool type --delay 60 "$keyword"
  sleep 0.2
  xdotool key Return
  await_window "Quillmark Input Field #1" "$what" || {
    local window
    for window in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      log "  window: $(xdotool getwindowname "$window")"
    done
    cat "$program_log" >&2
    return 1
  }
}

# The program ($program_pid) has the focus, in one of its windows.
program_window_focused() {
  local window
  window=$(focused)
  [ -n "$window" ] && [ "$(xdotool getwindowpid "$window" 2>/dev/null)" = "$program_pid" ]
}

# Hot key, keyword, Enter: the expected bytes must arrive in the terminal, and the focus with it.
expand_by_keyword() {
  local name=$1 keyword=$2 expected=$3
  focus_window "$xterm_window" || {
    fail "$name: the terminal did not get the focus"
    return
  }
  xdotool key F10
  if ! wait_for 5 program_window_focused; then
    fail "$name: the keyword box did not get the focus after F10 (focus: $(focused))"
    return
  fi
  local caption
  caption=$(xdotool getwindowname "$(focused)" 2>/dev/null)
  case "$caption" in
  "Quillmark 5 - "*) ;;
  *) log "$name: focused window is \"$caption\"" ;;
  esac
  xdotool type --delay 20 "$keyword"
  xdotool key Return
  if wait_for 10 target_holds "$expected"; then
    pass "$name: the text arrived"
  else
    fail "$name: the terminal received:"
    od -c "$target_file" | head -n 20 >&2
    log "expected:"
    od -c "$expected" | head -n 20 >&2
  fi
  if wait_for 5 focus_is "$xterm_window"; then
    pass "$name: the focus returned to the terminal"
  else
    fail "$name: the focus is on $(focused), not the terminal $xterm_window"
  fi
}
