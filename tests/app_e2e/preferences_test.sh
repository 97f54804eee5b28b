#!/usr/bin/env bash
# The preferences end to end on the X server of $DISPLAY (tests/x11/with-xvfb.sh gives a fresh
# one), with real keys: a new hot key chosen in the preferences by pressing it works at once
# and after a restart, and the old one reaches the terminal again; two file shortcuts made on
# the file-shortcut page, one opening a dictionary as a page and one starting a program with
# its argument; the keys typed in the terminal after the statistics were reset are counted. A
# hot key that another program holds (key_grab_holder holds Ctrl+F9) is not taken silently.
#
#   preferences_test.sh QUILLMRK make_test_dictionary key_grab_holder
set -u

program=$1
make_dictionary=$2
key_grab_holder=$3
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-prefs-e2e.XXXXXX)
folder=$work/program
mkdir -p "$folder"
road_test_name=preferences_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"

cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$folder/"
dictionary=$folder/ROAD.QMD
other=$folder/OTHER.QMD
"$make_dictionary" "$dictionary" 0 hi "" hello || exit 1
"$make_dictionary" "$other" 0 hi "" there || exit 1
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"
printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\nUseClipboard=0\r\n' >"$folder/QUILLMRK.INI"
# The program's argument holds what a shell would act on: run without one, touch makes a file
# of exactly this name; through a shell it would make "launched" and then run ".txt".
launched="$work/launched;\$(echo).txt"

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
# Waits for a window of the program; a step that cannot go on ends the script.
expect_window() {
  if ! wait_for 10 shown "$1"; then
    fail "$2 (windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|'))"
    exit 1
  fi
  sleep 0.3
}
activate() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || {
    fail "no window $1"
    exit 1
  }
  focus_window "$id"
}
type_text() { xdotool type --delay 40 "$1"; }
# A key pressed and released as a person does.
press() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.2
}
# The value of a key of the INI file's section (key and section as written).
ini_value() {
  tr -d '\r' <"$folder/QUILLMRK.INI" | awk -v section="[$1]" -v key="$2" '
    /^\[/ { inside = ($0 == section); next }
    inside && index($0, "=") && substr($0, 1, index($0, "=") - 1) == key {
      print substr($0, index($0, "=") + 1); exit
    }'
}

# The old hot key reaches the terminal (xterm writes F10 as ESC [ 2 1 ~); the new one brings
# up the keyword box, whose keyword "hi" types the open dictionary's text ($2) there.
hot_keys_as_chosen() {
  local when=$1 text=$2
  start_xterm "$when"
  focus_window "$xterm_window"
  press F10
  printf '\033[21~' >"$work/expected-$when-old.txt"
  expect_target "$when: F10 is no longer the hot key and reaches the terminal" \
    "$work/expected-$when-old.txt"
  if program_window_focused; then fail "$when: F10 brought up the keyword box"; fi
  press F6
  if wait_for 5 program_window_focused; then
    pass "$when: F6 brings up the keyword box"
  else
    fail "$when: F6 did not bring up the keyword box (focus: $(focused))"
    return
  fi
  type_text hi
  press Return
  printf '\033[21~%s' "$text" >"$work/expected-$when-new.txt"
  expect_target "$when: the keyword typed after F6 types its entry" "$work/expected-$when-new.txt"
  wait_for 5 focus_is "$xterm_window"
}

# Another program holds Ctrl+F9 before QUILLMRK takes the keyboard.
"$key_grab_holder" F9 >"$work/holder.txt" &
pids+=("$!")
wait_for 5 grep -q ready "$work/holder.txt" || {
  fail "key_grab_holder did not grab Ctrl+F9"
  exit 1
}

start_program first || exit 1

# The hot-key button, a key pressed in the next-key dialog, a modifier box ticked when one is
# named (its mnemonic), and OK in the shortcut dialog.
choose_hot_key() {
  activate '^Quillmark Preferences$'
  xdotool key alt+o
  expect_window '^Select Shortcut Key$' "the hot-key button showed no shortcut dialog"
  xdotool key alt+t
  expect_window '^Next Key Typed$' "no next-key dialog"
  press "$1"
  wait_for 10 gone '^Next Key Typed$' || fail "$1 did not end the next-key dialog"
  activate '^Select Shortcut Key$'
  if [ $# -eq 2 ]; then
    xdotool key "alt+$2"
    sleep 0.2
  fi
  press Return
  wait_for 10 gone '^Select Shortcut Key$' || fail "the shortcut dialog did not close with OK"
}

# ---- File > Preferences.
activate '^Quillmark 5 - '
xdotool key alt+f
sleep 0.3
xdotool key p
expect_window '^Quillmark Preferences$' "File > Preferences showed no dialog"

# Ctrl+F9, which the other program holds (so that its press never reaches the next-key dialog:
# F9 is pressed, and the Ctrl box ticked): OK asks first, and No keeps the dialog open. (The
# focus goes to the page tabs, so that Enter is OK's.)
choose_hot_key F9 c
activate '^Quillmark Preferences$'
xdotool key alt+1
sleep 0.2
press Return
if wait_for 10 shown '^Warning$'; then
  pass "OK with a hot key another program holds asks first"
  activate '^Warning$'
  xdotool key alt+n
  wait_for 10 gone '^Warning$' || fail "No did not close the question"
  check "No keeps the preferences open" wait_for 5 shown '^Quillmark Preferences$'
else
  fail "OK with a hot key another program holds asked nothing"
fi

# F6 as the hot key, pressed in the next-key dialog.
choose_hot_key F6

# ---- The file-shortcut page: a dictionary on F7 and a program with its argument on F8.
add_file_shortcut() {
  local file=$1 key=$2 description=$3
  activate '^Quillmark Preferences$'
  xdotool key alt+3
  sleep 0.3
  xdotool key alt+a
  expect_window '^Specify a File Shortcut$' "Add showed no file-shortcut dialog"
  xdotool key alt+d
  type_text "$file"
  xdotool key alt+s
  expect_window '^Next Key Typed$' "a shortcut without a key did not ask for the key first"
  press "$key"
  expect_window '^Select Shortcut Key$' "no shortcut dialog after $key"
  activate '^Select Shortcut Key$'
  press Return
  wait_for 10 gone '^Select Shortcut Key$' || fail "the shortcut dialog did not close with OK"
  activate '^Specify a File Shortcut$'
  xdotool key alt+e
  type_text "$description"
  press Return
  wait_for 10 gone '^Specify a File Shortcut$' || fail "the file-shortcut dialog did not close"
  expect_window '^Quillmark Preferences$' "the preferences did not come back"
}
add_file_shortcut "$other" F7 Other
add_file_shortcut "/usr/bin/touch $launched" F8 Touch
activate '^Quillmark Preferences$'
xdotool key alt+u
sleep 0.2
press Return
wait_for 10 gone '^Quillmark Preferences$' || fail "OK did not close the preferences"
sleep 0.5

check "OK wrote the hot key" [ "$(ini_value Preferences HotKey)" = 117 ]
check "OK wrote the dictionary's file shortcut" [ "$(ini_value FileShortcuts "$other")" = "118,Other" ]
check "OK wrote the program's file shortcut" \
  [ "$(ini_value FileShortcuts "/usr/bin/touch $launched")" = "119,Touch" ]

# ---- At once.
hot_keys_as_chosen "at-once" hello
if [ -n "$xterm_window" ]; then
  focus_window "$xterm_window"
  press F7
  if wait_for 10 eval '[ -n "$(xdotool search --name "^Quillmark 5 - OTHER.QMD" 2>/dev/null)" ]'; then
    pass "F7 opened the dictionary as a page"
  else
    fail "F7 did not open OTHER.QMD (windows: $(xdotool search --name '^Quillmark' getwindowname %@ 2>/dev/null | tr '\n' '|'))"
  fi
  focus_window "$xterm_window"
  press F8
  check "F8 started the program with its argument" wait_for 10 test -e "$launched"
  check "no shell came between" [ ! -e "$work/launched" ]
fi

# ---- The statistics: reset, then keys typed in the terminal.
focus_window "$xterm_window"
type_text "counted before the reset, forty keys..."
press F6
wait_for 5 program_window_focused || fail "F6 did not bring up the main window for Help"
activate '^Quillmark 5 - '
xdotool key alt+h
sleep 0.3
xdotool key s
expect_window '^Quillmark Statistics$' "Help > Statistics showed no window"
xdotool key alt+r
sleep 0.3
press Escape
wait_for 10 gone '^Quillmark Statistics$' || fail "the statistics did not close"
focus_window "$xterm_window"
type_text "abcdefghij"
press F6
wait_for 5 program_window_focused || fail "F6 did not bring up the main window"
activate '^Quillmark 5 - '
xdotool key alt+h
sleep 0.3
xdotool key s
expect_window '^Quillmark Statistics$' "Help > Statistics showed no window the second time"
press Escape
wait_for 10 gone '^Quillmark Statistics$' || fail "the statistics did not close"
stop_program
check "the page opened by F7 is kept" grep -qF "$other" "$folder/PAGES.CFG"
# Since the reset: the ten letters in the terminal, and the few keys that worked the program's
# windows (F6, Alt+H, S, Escape, Alt+F, X and the release of the reset's R).
user_keys=$(ini_value MainForm UserKeys)
counted_since_reset() { [ "${user_keys:-0}" -ge 10 ] && [ "${user_keys:-0}" -le 25 ]; }
check "the keys typed in the terminal since the reset are counted ($user_keys)" counted_since_reset
stop_xterm

# ---- After a restart, with the dictionary used last open.
start_program second || exit 1
hot_keys_as_chosen "restart" there
stop_program
stop_xterm

log "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
