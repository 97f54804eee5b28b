#!/usr/bin/env bash
# The main program's road end to end on the X server of $DISPLAY (tests/x11/with-xvfb.sh gives a
# fresh one): QUILLMRK in a program folder of its own, xterm as the target, xdotool as the
# user's hands, xclip to read the clipboard.
#
#   app_road_test.sh QUILLMRK make_test_dictionary [map_request_dropper]
#
# xterm's paste turns each line end into CR (its LF becomes CR, so CR LF arrives as CR CR in a
# raw terminal) and the Enter key gives CR: the expected bytes are written accordingly.
set -u

program=$1
make_dictionary=$2
map_request_dropper=${3:-}
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-app-e2e.XXXXXX)
folder=$work/program
mkdir -p "$folder"
road_test_name=app_road_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"

# The program and its libraries, copied: the program finds its folder from its own file.
cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$folder/"
dictionary=$folder/ROAD.QMD
"$make_dictionary" "$dictionary" 20 || exit 1
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"

write_ini() {
  printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\nUseClipboard=%s\r\n' "$1" >"$folder/QUILLMRK.INI"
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

# The expected bytes of the road's entries, as the terminal writes them. $1 is the line end.
today_text() {
  local short long
  short=$(LC_ALL=C date +%-m/%-d/%y)
  long=$(LC_ALL=C date '+%A, %B %d, %Y')
  printf 'Short %s long %s%bcafé naïve € 5° ÄÖÜß%bend' "$short" "$long" "$1" "$1"
}

# ---- Case 0: a window manager that was starting missed the map request of the first window
# the program shows (the Open dialog of a first start, no dictionary named yet): the window
# gets on the screen all the same. Only without a window manager of the run's own, which
# holds the redirection the stand-in needs.
first_start() {
  local first=$work/first-start dropper_out=$work/dropper.out
  mkdir -p "$first"
  cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$first/"
  printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\n' >"$first/QUILLMRK.INI"
  "$map_request_dropper" 3 >"$dropper_out" 2>/dev/null &
  local dropper_pid=$!
  pids+=("$dropper_pid")
  dropper_ready() { grep -q ready "$dropper_out" || ! kill -0 "$dropper_pid" 2>/dev/null; }
  wait_for 5 dropper_ready
  if ! grep -q ready "$dropper_out"; then
    log "first start: a window manager holds the redirection; the case does not apply"
    return
  fi
  program_log=$work/program-first.log
  LC_ALL=C "$first/QUILLMRK" >"$program_log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  open_dialog() { xdotool search --name '^Quillmark - Open Dictionary$' 2>/dev/null | head -n 1; }
  open_dialog_on_screen() {
    local window
    window=$(open_dialog)
    [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q IsViewable
  }
  # The stand-in ends after 3 seconds; the window must be on the screen soon after.
  if wait_for 15 open_dialog_on_screen; then
    pass "first start: the Open dialog is on the screen"
  else
    fail "first start: the Open dialog is not on the screen: $(xwininfo -id "$(open_dialog)" 2>/dev/null | grep 'Map State')"
    xdotool windowmap "$(open_dialog)" 2>/dev/null
  fi
  wait "$dropper_pid" 2>/dev/null
  # Cancel: the program goes on without a dictionary, and ends as always.
  focus_window "$(open_dialog)"
  xdotool key Escape
  wait_for 10 main_window_shown || log "first start: no main window after the Open dialog"
  stop_program
}
[ -n "$map_request_dropper" ] && first_start

# ---- Case 1: by the clipboard and the paste keystroke.
write_ini 1
start_program clipboard || exit 1
start_xterm paste
today_text '\r' >"$work/expected-paste.txt"
# The user's own clipboard, another program's: it comes back once the paste has been read.
printf '%s' "the user's own 日本 text" | xclip -selection clipboard -i 2>/dev/null
clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
clipboard_held() { [ -n "$(xclip -selection clipboard -o 2>/dev/null)" ]; }
wait_for 5 clipboard_held || log "paste: xclip did not take the clipboard"
users_clipboard=$(xclip -selection clipboard -o 2>/dev/null)
expand_by_keyword "paste" today "$work/expected-paste.txt"
if wait_for 5 clipboard_is "$users_clipboard"; then
  pass "paste: the user's clipboard is back"
else
  fail "paste: the clipboard holds: $(xclip -selection clipboard -o 2>/dev/null)"
fi
stop_xterm

# ---- Case 1b: the hot key pressed at once after another program took the focus from the
# program's window: it must find the hook listening, not go to that program.
start_xterm quick
focus_window "$xterm_window"
xdotool key F10
if wait_for 5 program_window_focused; then
  xdotool windowactivate --sync "$xterm_window" 2>/dev/null || xdotool windowfocus --sync "$xterm_window"
  xdotool key F10
  if wait_for 5 program_window_focused; then
    pass "quick hot key: the keyword box came back"
  else
    fail "quick hot key: the keyword box did not come back (focus: $(focused))"
  fi
  if [ -s "$target_file" ]; then
    fail "quick hot key: the terminal received:"
    od -c "$target_file" | head -n 5 >&2
  else
    pass "quick hot key: nothing of it reached the terminal"
  fi
else
  fail "quick hot key: the keyword box did not get the focus after the first F10"
fi
stop_xterm
stop_program

# ---- Case 2: by keystrokes (UseClipboard off), the text with key escapes and the dates.
write_ini 0
start_program keystrokes || exit 1
start_xterm keys
printf 'a\tb\033[Dc\rd' >"$work/expected-keys.txt"
expand_by_keyword "keystrokes, key escapes" keys "$work/expected-keys.txt"
stop_xterm
start_xterm typed
today_text '\r' >"$work/expected-typed.txt"
expand_by_keyword "keystrokes, dates and letters" today "$work/expected-typed.txt"
stop_xterm

# ---- Case 2b: the hot key a moment after a text whose letters the keymap lacks: the text bound
# keys for them when it began, and gives them back two seconds after it ended. The hot key is
# the program's all the same, at once and at the moment the keys are given back.
now() { date +%s.%N; }
# Sleeps until $2 seconds after the moment $1.
sleep_until() {
  sleep "$(awk -v from="$1" -v after="$2" -v now="$(now)" 'BEGIN { d = from + after - now; print (d > 0 ? d : 0) }')"
}
hot_key_again() {
  local name=$1
  cp "$target_file" "$work/expected-again.txt"
  xdotool key F10
  if wait_for 5 program_window_focused; then
    pass "$name: the hot key brought the keyword box"
  else
    fail "$name: the keyword box did not come after F10 (focus: $(focused))"
  fi
  sleep 0.2
  if target_holds "$work/expected-again.txt"; then
    pass "$name: nothing of the hot key reached the terminal"
  else
    fail "$name: the terminal received after the text:"
    od -c "$target_file" | tail -n 5 >&2
  fi
  xdotool key Escape
  wait_for 5 focus_is "$xterm_window" || focus_window "$xterm_window"
}
start_xterm again
today_text '\r' >"$work/expected-again-text.txt"
focus_window "$xterm_window"
xdotool key F10
if wait_for 5 program_window_focused; then
  xdotool type --delay 20 today
  xdotool key Return
  if wait_for 10 target_holds "$work/expected-again-text.txt"; then
    arrived=$(now)
    wait_for 5 focus_is "$xterm_window"
    hot_key_again "hot key at once after a text"
    sleep_until "$arrived" 2.2
    hot_key_again "hot key as the text's keys are given back"
  else
    fail "hot key after a text: the text did not arrive"
  fi
else
  fail "hot key after a text: no keyword box"
fi
stop_xterm

# ---- Case 3: an entry shortcut types its entry at once.
start_xterm shortcut
printf 'Best regards,\rQ. Tester' >"$work/expected-shortcut.txt"
focus_window "$xterm_window"
xdotool key F9
expect_target "shortcut: F9 typed its entry" "$work/expected-shortcut.txt"
stop_xterm

# ---- Case 4: a second copy shows its message and ends without touching the settings.
snapshot() { (cd "$folder" && for f in QUILLMRK.INI PAGES.CFG HISTORY.CFG; do
  [ -e "$f" ] && { stat -c '%n %s %Y.%y' "$f"; md5sum "$f"; }
done); }
before=$(snapshot)
LC_ALL=C "$folder/QUILLMRK" >"$work/second.log" 2>&1 &
second_pid=$!
pids+=("$second_pid")
message_shown() { xdotool search --name '^Quillmark$' 2>/dev/null | while read -r w; do
  [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$second_pid" ] && echo "$w"; done | grep -q .; }
if wait_for 15 message_shown; then
  pass "second copy: its message box is shown"
  xdotool search --name '^Quillmark$' 2>/dev/null | while read -r w; do
    [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$second_pid" ] && focus_window "$w" && xdotool key Return
  done
else
  fail "second copy: no message box"
fi
second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }
if wait_for 10 second_ended; then pass "second copy: it ended"; else
  fail "second copy: it is still running"
  kill "$second_pid" 2>/dev/null
fi
wait "$second_pid" 2>/dev/null
second_status=$?
[ "$second_status" -eq 0 ] || {
  fail "second copy: it ended with status $second_status; its output:"
  cat "$work/second.log" >&2
}
[ "$(snapshot)" = "$before" ] && pass "second copy: the settings are untouched" ||
  fail "second copy: the settings changed"
stop_program

# ---- Case 4b: a save that fails, from a menu shortcut sent to the main window, leaves the
# desktop's keyboard as it was. xdotool presses the keys of a window that has the focus with
# XTest and lets them go by a message to the window, which by then has lost the focus to the
# error box: the server would hold Ctrl and S down for good.
gone_folder=$work/gone
mkdir -p "$gone_folder"
"$make_dictionary" "$gone_folder/GONE.QMD" 2 || exit 1
printf '%s\r\n' "$gone_folder/GONE.QMD" >"$folder/PAGES.CFG"
printf '%s\r\n' "$gone_folder/GONE.QMD" >"$folder/HISTORY.CFG"
start_program save-error || exit 1
# The dictionary's folder goes (a stick pulled out): the save cannot create its file.
rm -rf "$gone_folder"
window=$(main_window)
focus_window "$window"
xdotool key --window "$window" ctrl+s
error_box() {
  local w
  w=$(focused)
  [ -n "$w" ] && [ "$w" != "$window" ] && [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$program_pid" ]
}
if wait_for 10 error_box; then
  pass "save error: the error box is shown"
  sleep 0.3
  xdotool key Return
else
  fail "save error: no error box (focus: $(focused))"
fi
wait_for 5 main_window_shown
# The keys the server still holds are let go once the keyboard has been quiet for a second; a
# person reads the box's outcome for a moment before typing on.
sleep 1.5
start_xterm after-save-error
focus_window "$xterm_window"
xdotool type --delay 30 "still typing"
printf 'still typing' >"$work/expected-after-save-error.txt"
expect_target "save error: the keyboard types as before" "$work/expected-after-save-error.txt"
stop_xterm
stop_program
# The road's own dictionary again, for the cases that follow.
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"

# ---- Case 5: the settings, PAGES.CFG and HISTORY.CFG survive a restart.
before=$(cd "$folder" && md5sum PAGES.CFG HISTORY.CFG; grep -c . QUILLMRK.INI)
grep -q '^UseClipboard=0' "$folder/QUILLMRK.INI" && pass "restart: the INI keeps UseClipboard=0" ||
  fail "restart: UseClipboard=0 was not kept"
start_program restart || exit 1
stop_program
after=$(cd "$folder" && md5sum PAGES.CFG HISTORY.CFG; grep -c . QUILLMRK.INI)
[ "$after" = "$before" ] && pass "restart: INI, PAGES.CFG and HISTORY.CFG are kept" ||
  fail "restart: the files changed: $before / $after"
grep -q "ROAD.QMD" "$folder/PAGES.CFG" && pass "restart: the page is listed" || fail "restart: PAGES.CFG lost the page"

# ---- Case 6: the main window keeps its place and size over restarts: what is saved is the
# rectangle it is shown in again.
placement() { sed -n '/^\[MainForm\]/,/^\[/p' "$folder/QUILLMRK.INI" | grep -E '^(Top|Left|Height|Width)=' | tr -d '\r' | sort | tr '\n' ' '; }
shown_size() { xdotool getwindowgeometry "$(main_window)" 2>/dev/null | sed -n 's/^ *Geometry: //p'; }
start_program placement-1 || exit 1
first_shown=$(shown_size)
stop_program
first_saved=$(placement)
start_program placement-2 || exit 1
second_shown=$(shown_size)
stop_program
second_saved=$(placement)
if [ -n "$first_saved" ] && [ "$second_saved" = "$first_saved" ]; then
  pass "placement: the saved placement stays $first_saved"
else
  fail "placement: saved \"$first_saved\", then \"$second_saved\""
fi
if [ -n "$first_shown" ] && [ "$second_shown" = "$first_shown" ]; then
  pass "placement: the window is shown $first_shown again"
else
  fail "placement: shown $first_shown, then $second_shown"
fi

# ---- Case 7: the keyboard as a person uses it around entry shortcuts, by keystrokes.
keyboard_dictionary() {
  local file=$folder/KEYS$1.QMD
  shift
  "$make_dictionary" "$file" 0 "$@" || exit 1
  printf '%s\r\n' "$file" >"$folder/PAGES.CFG"
  printf '%s\r\n' "$file" >"$folder/HISTORY.CFG"
}

keyboard_dictionary 1 apple Ctrl+A Apple bye Ctrl+Q "Bye now"
start_program keyboard || exit 1
# Ctrl let go after its letter, and typing goes on a moment later: nothing of it with Ctrl.
start_xterm modifier
focus_window "$xterm_window"
xdotool keydown ctrl
sleep 0.1
xdotool keydown a
sleep 0.08
xdotool keyup a
sleep 0.1
xdotool keyup ctrl
sleep 0.3
xdotool type --delay 60 "ok thanks"
printf 'Appleok thanks' >"$work/expected-modifier.txt"
expect_target "a shortcut's Ctrl let go after its letter: what follows comes without it" \
  "$work/expected-modifier.txt"
stop_xterm
# Shift and a letter at once after the shortcut: the letter follows the text, with Shift.
start_xterm kept
focus_window "$xterm_window"
xdotool keydown ctrl keydown q keyup q keyup ctrl keydown shift key t keyup shift
printf 'Bye nowT' >"$work/expected-kept.txt"
expect_target "a key pressed with Shift at once after a shortcut follows the text with Shift" \
  "$work/expected-kept.txt"
stop_xterm
stop_program

# A plain letter as a shortcut, typed among other letters at a quick typist's pace: the text,
# then the letters after it in their order.
keyboard_dictionary 2 letter A Apple
start_program letter || exit 1
start_xterm letter
focus_window "$xterm_window"
xdotool type --delay 90 "and."
printf 'Applend.' >"$work/expected-letter.txt"
expect_target "a letter shortcut among letters: the letters after the text, in order" \
  "$work/expected-letter.txt"
stop_xterm
stop_program

# ---- Case 8: RemainIconized: with the window iconic, the hot key leaves it so, and the keys
# pressed next go to its keyword box: the keyword and Enter type the entry, not themselves.
# The road's own dictionary again, after the keyboard cases' own.
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"
printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\nUseClipboard=0\r\nRemainIconized=1\r\n' >"$folder/QUILLMRK.INI"
start_program iconic || exit 1
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: //p'; }
window=$(main_window)
focus_window "$window"
xdotool key Escape
sleep 0.5
state_before=$(map_state "$window")
start_xterm iconic
today_text '\r' >"$work/expected-iconic.txt"
focus_window "$xterm_window"
xdotool key F10
sleep 0.5
[ "$(map_state "$window")" = "$state_before" ] && pass "iconic: the window stays as it was ($state_before)" ||
  fail "iconic: the window went from $state_before to $(map_state "$window")"
xdotool type --delay 40 today
xdotool key Return
expect_target "iconic: the keyword typed its entry" "$work/expected-iconic.txt"
wait_for 5 focus_is "$xterm_window" && pass "iconic: the focus returned to the terminal" ||
  fail "iconic: the focus is on $(focused), not the terminal"
stop_xterm
stop_program

log "$passed passed, $failed failed"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
