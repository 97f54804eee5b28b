#!/usr/bin/env bash
# Input fields made in the entry editor on the X server of $DISPLAY (tests/x11/with-xvfb.sh
# gives a fresh one), with real keys: the tag menu's keys open the input-tag dialog, which is
# filled for a pick list of one choice with a field of its own in one line (the nested dialog
# of the pick list's tag menu) and for a date field; one more field is cancelled. The saved
# dictionary is then read by a reader of the format of its own, written apart from the program.
#
#   input_tag_test.sh QUILLMRK make_test_dictionary
set -u

program=$1
make_dictionary=$2
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-input-tag-e2e.XXXXXX)
folder=$work/program
mkdir -p "$folder"
road_test_name=input_tag_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"

die() {
  fail "$*"
  log "windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  exit 1
}
# The window of the given title (a pattern) shown and holding the keyboard's focus.
focused_name_matches() {
  local window
  window=$(focused)
  [ -n "$window" ] && xdotool getwindowname "$window" 2>/dev/null | grep -q -- "$1"
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window_named "$1")" ]; }
expect_focused() {
  wait_for 10 shown "$1" || die "$2 (no window \"$1\")"
  if ! wait_for 5 focused_name_matches "$1"; then
    # A window manager may leave a new dialog unfocused for a moment: the user clicks it.
    focus_window "$(window_named "$1")"
    wait_for 5 focused_name_matches "$1" || die "$2 (\"$1\" has not the focus)"
  fi
  sleep 0.2
}
gone() { [ -z "$(window_named "$1")" ]; }
expect_gone() { wait_for 10 gone "$1" || die "$2"; }
type_text() { xdotool type --delay 40 "$1"; }
key() {
  xdotool key --delay 60 "$@"
  sleep 0.2
}

cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$folder/"
dictionary=$folder/FIELDS.QMD
"$make_dictionary" "$dictionary" 0 || exit 1
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"
printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\n' >"$folder/QUILLMRK.INI"

program_log=$work/program.log
LC_ALL=C "$folder/QUILLMRK" >"$program_log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for 15 shown '^Quillmark 5 - ' || {
  cat "$program_log" >&2
  die "no main window"
}
focus_window "$(window_named '^Quillmark 5 - ')"

# Dictionary > Add.
key alt+d
key a
expect_focused 'Dictionary Text' "Dictionary > Add showed no entry editor"
type_text "trip"
key alt+x
type_text "To "

# A pick list of one choice; its third line holds a field of its own.
key ctrl+i
expect_focused '^Define @INPUT Tag$' "Ctrl+I in the text showed no input-tag dialog"
type_text "Enter the city"
key Tab
type_text "CITY"
key alt+o
type_text "Paris"
key Return
type_text "Rome"
key Return
key ctrl+i
expect_focused 'Insert @INPUT Tag Into Pick List' "Ctrl+I in the pick list showed no nested dialog"
type_text "Other"
key Return
expect_gone 'Insert @INPUT Tag Into Pick List' "Enter did not close the nested dialog"
expect_focused '^Define @INPUT Tag$' "the input-tag dialog did not come back"
key alt+m
key alt+i
key Return
expect_gone '^Define @INPUT Tag$' "Enter did not close the input-tag dialog"
expect_focused 'Dictionary Text' "the editor did not come back after the input field"

# A date field.
type_text " on "
key ctrl+d
expect_focused 'Define @INPUTDATE Tag' "Ctrl+D in the text showed no date-field dialog"
type_text "When"
key Tab
type_text "DAY"
key Return
expect_gone 'Define @INPUTDATE Tag' "Enter did not close the date-field dialog"
expect_focused 'Dictionary Text' "the editor did not come back after the date field"

# A field cancelled: Esc, then Yes to the question.
key ctrl+i
expect_focused '^Define @INPUT Tag$' "the second Ctrl+I showed no input-tag dialog"
key Escape
expect_focused '^Confirm$' "Esc asked nothing"
key alt+y
expect_gone '^Define @INPUT Tag$' "Yes did not close the input-tag dialog"
expect_focused 'Dictionary Text' "the editor did not come back after Cancel"
type_text "."
key alt+o
expect_gone 'Dictionary Text' "the editor did not close with OK"

focus_window "$(window_named '^Quillmark 5 - ')"
key ctrl+s
saved() { python3 - "$dictionary" "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
# A version 7 file: a 212-byte header, then one record per entry: shortcut and flags (16-bit
# little endian), keyword and description (a length byte, then the bytes), the text's length
# (32-bit) and the text.
pos, texts = 212, {}
while pos < len(data):
    pos += 4
    n = data[pos]; keyword = data[pos + 1:pos + 1 + n]; pos += 1 + n
    n = data[pos]; pos += 1 + n
    (length,) = struct.unpack_from("<i", data, pos); pos += 4
    texts[keyword] = data[pos:pos + length].split(b"\0")[0]; pos += length
expected = (b"To {@INPUT(CITY) Enter the city @SINGLE\r\nParis\r\nRome\r\n{@INPUT Other}\r\n}"
            b" on {@INPUTDATE(DAY) When}.")
if texts.get(b"trip") != expected:
    if len(sys.argv) > 2:
        print("input_tag_test: the entry's text is %r" % texts.get(b"trip"), file=sys.stderr)
    sys.exit(1)
PY
}
if wait_for 10 saved; then
  pass "the saved entry holds the fields as defined"
else
  saved report
  fail "the saved entry does not hold the fields as defined"
fi

focus_window "$(window_named '^Quillmark 5 - ')"
key alt+f
key x
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 10 program_ended || fail "QUILLMRK did not end on File > Exit"
wait "$program_pid"
status=$?
[ "$status" -eq 0 ] || {
  cat "$program_log" >&2
  fail "QUILLMRK ended with status $status"
}
log "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
