#!/usr/bin/env bash
# Making a dictionary in the program on the X server of $DISPLAY (tests/x11/with-xvfb.sh gives
# a fresh one), with real keys: File > New, entries added in the entry editor (a shortcut
# pressed in the shortcut-key dialog, a tag chosen from the tag menu, Windows-1252 text pasted),
# one modified, one removed, the hot key refused as a shortcut, the dictionary saved; the file
# is then read by a reader of the format of its own, written apart from the program.
#
#   entry_editor_test.sh QUILLMRK
#
# Not yet in the CTest run: under openbox one run in ten failed at a step not yet known.
set -u
export QT_QPA_PLATFORM=xcb
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

program=$1
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-editor-e2e.XXXXXX)
folder=$work/program
mkdir -p "$folder"
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

log() { echo "entry_editor_test: $*" >&2; }
die() {
  log "FAILED: $*"
  log "windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  exit 1
}
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  while ! "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
expect_window() { wait_for 10 shown "$1" || die "$2"; sleep 0.3; }
activate() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || die "no window $1"
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  sleep 0.3
}
type_text() { xdotool type --delay 30 "$1"; }
# A key pressed and released as a person does, modifiers held around it.
press_with() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keydown "$2"
  sleep 0.1
  xdotool keyup "$2"
  sleep 0.1
  xdotool keyup "$1"
}

cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$folder/"
printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\n' >"$folder/QUILLMRK.INI"
dictionary=$folder/NEW.QMD

LC_ALL=C "$folder/QUILLMRK" >"$work/program.log" 2>&1 &
program_pid=$!
# No page yet: the program asks for a dictionary first.
expect_window 'Open Dictionary' "no open dialog at the first start"
xdotool key Escape
expect_window '^Quillmark 5 - ' "no main window"

activate '^Quillmark 5 - '
xdotool key alt+f
sleep 0.3
xdotool key n
expect_window 'New Dictionary' "File > New showed no dialog"
type_text "$dictionary"
xdotool key Return
expect_window 'Quillmark 5 - NEW.QMD' "the new dictionary is not open"

# Opens the editor with Dictionary > Add (or Modify).
open_editor() {
  activate '^Quillmark 5 - '
  xdotool key alt+d
  sleep 0.3
  xdotool key "$1"
  expect_window 'Dictionary Text' "no entry editor after Dictionary > $1"
}
close_editor_with_ok() {
  activate 'Dictionary Text'
  xdotool key alt+o
  wait_for 10 gone 'Dictionary Text' || die "the editor did not close with OK"
  sleep 0.3
}

# 1. An entry with a shortcut pressed in the shortcut dialog.
open_editor a
type_text "sig"
xdotool key alt+x
type_text "Best regards"
xdotool key alt+s
expect_window 'Next Key Typed' "no next-key dialog"
press_with ctrl F5
expect_window 'Select Shortcut Key' "no shortcut dialog after the key"
xdotool key Return
close_editor_with_ok

# 2. The hot key is refused as a shortcut; the editor opens again.
open_editor a
type_text "hot"
xdotool key alt+s
expect_window 'Next Key Typed' "no next-key dialog for the hot key"
xdotool key F10
expect_window 'Select Shortcut Key' "F10 was not read in the next-key dialog"
xdotool key Return
activate 'Dictionary Text'
xdotool key alt+o
expect_window '^Quillmark$' "no message for the hot key as a shortcut"
xdotool key Return
expect_window 'Dictionary Text' "the editor did not open again"
activate 'Dictionary Text'
xdotool key Escape
wait_for 10 gone 'Dictionary Text' || die "Cancel did not close the editor"

# 3. An entry with a tag from the tag menu.
open_editor a
type_text "today"
xdotool key alt+x
type_text "Date: "
xdotool key alt+g
sleep 0.5
xdotool key l
sleep 0.3
close_editor_with_ok

# 4. An entry with Windows-1252 text, pasted.
printf 'Gr\xc3\xbc\xc3\x9fe \xe2\x82\xac' | xclip -selection clipboard
open_editor a
type_text "greet"
xdotool key alt+x
xdotool key ctrl+v
sleep 0.3
close_editor_with_ok

# 5. Modified: the description of the current entry (greet).
open_editor m
xdotool key alt+d
type_text "Hello"
close_editor_with_ok

# 6. Removed: an entry added for it.
open_editor a
type_text "junk"
xdotool key alt+x
type_text "x"
close_editor_with_ok
activate '^Quillmark 5 - '
xdotool key alt+d
sleep 0.3
xdotool key r
expect_window '^Quillmark$' "no question before Remove"
xdotool key alt+y
wait_for 10 gone '^Quillmark$' || die "the question did not close"

activate '^Quillmark 5 - '
xdotool key ctrl+s
sleep 1

python3 - "$dictionary" <<'PY' || die "the saved dictionary is not as made"
import struct, sys
data = open(sys.argv[1], "rb").read()
# A version 7 file: a 212-byte header, then one record per entry: shortcut and flags (16-bit
# little endian), keyword and description (a length byte, then the bytes), the text's length
# (32-bit) and the text.
assert len(data) >= 212, "no header"
pos, entries = 212, []
while pos < len(data):
    shortcut, flags = struct.unpack_from("<HH", data, pos); pos += 4
    n = data[pos]; keyword = data[pos + 1:pos + 1 + n]; pos += 1 + n
    n = data[pos]; description = data[pos + 1:pos + 1 + n]; pos += 1 + n
    (length,) = struct.unpack_from("<i", data, pos); pos += 4
    text = data[pos:pos + length]; pos += length
    assert len(text) == length, "a record ends early"
    entries.append((keyword, description, shortcut, text.split(b"\0")[0]))
got = {e[0]: e for e in entries}
assert sorted(got) == [b"greet", b"sig", b"today"], sorted(got)
assert got[b"sig"][2] == 0x4074 and got[b"sig"][3] == b"Best regards", got[b"sig"]
assert got[b"today"][3] == b"Date: {@LONGDATE}", got[b"today"]
assert got[b"greet"][3] == "Grüße €".encode("cp1252"), got[b"greet"]
assert got[b"greet"][1] == b"Hello", got[b"greet"]
print("entry_editor_test: the saved dictionary holds the entries as made", file=sys.stderr)
PY

activate '^Quillmark 5 - '
xdotool key alt+f
sleep 0.3
xdotool key x
wait_for 10 eval '! kill -0 $program_pid 2>/dev/null' || die "QUILLMRK did not end on File > Exit"
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || { cat "$work/program.log" >&2; die "QUILLMRK ended with status $status"; }
log "passed"
