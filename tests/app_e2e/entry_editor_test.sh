#!/usr/bin/env bash
# Making a dictionary in the program on the X server of $DISPLAY (tests/x11/with-xvfb.sh gives
# a fresh one), with real keys: File > New, entries added in the entry editor (a shortcut
# pressed in the shortcut-key dialog, a tag chosen from the tag menu, Windows-1252 text pasted),
# one modified, one removed, the hot key refused as a shortcut, the dictionary saved. The file
# is then read by a reader of the format of its own, written apart from the program; the
# program is started again and types the entries into xterm by keyword and by shortcut.
#
#   entry_editor_test.sh QUILLMRK
#
# Every key goes to a window that is on the screen and has the focus: the script waits for
# both before it types, and for a menu to be open before it picks an item.
set -u

program=$1
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-editor-e2e.XXXXXX)
folder=$work/program
mkdir -p "$folder"
road_test_name=entry_editor_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"

# A step the later ones build on failed: the windows on the screen are named, and the run ends.
die() {
  fail "$*"
  log "focus: $(focused) \"$(xdotool getwindowname "$(focused)" 2>/dev/null)\""
  log "windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  exit 1
}

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
shown() { [ -n "$(window "$1")" ]; }
gone() { [ -z "$(window "$1")" ]; }
shown_and_focused() {
  local id
  id=$(window "$1")
  [ -n "$id" ] && focus_is "$id"
}
# A window the program opens itself: it must come on the screen and take the focus.
expect_window() {
  wait_for 10 shown "$1" || die "$2"
  wait_for 5 shown_and_focused "$1" || die "$2: the window is shown but has not the focus"
}
# A window the user clicks into before typing.
activate() {
  local id
  wait_for 10 shown "$1" || die "no window $1"
  id=$(window "$1")
  focus_window "$id" || die "the window $1 did not take the focus"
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
main_caption='^Quillmark 5 - '
# A popup menu of the program: a window on the screen named as the application (by a name
# that a search by name does not see).
menu_open() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Quillmark 5" ] && return 0
  done
  return 1
}
menu_closed() { ! menu_open; }
# A menu of the main window opened by its Alt key, and one of its items by its letter.
choose_menu() {
  activate "$main_caption"
  xdotool key "alt+$1"
  wait_for 5 menu_open || die "the menu of Alt+$1 did not open"
  xdotool key "$2"
  wait_for 5 menu_closed || die "the menu of Alt+$1 did not close on $2"
}

cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$folder/"
printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\n' >"$folder/QUILLMRK.INI"
dictionary=$folder/NEW.QMD

program_log=$work/program-first.log
LC_ALL=C "$folder/QUILLMRK" >"$program_log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
# No page yet: the program asks for a dictionary first.
expect_window 'Open Dictionary' "no open dialog at the first start"
xdotool key Escape
wait_for 10 main_window_shown || die "no main window"

choose_menu f n
expect_window 'New Dictionary' "File > New showed no dialog"
type_text "$dictionary"
xdotool key Return
wait_for 10 shown 'Quillmark 5 - NEW.QMD' || die "the new dictionary is not open"

# Opens the editor with Dictionary > Add (or Modify).
open_editor() {
  choose_menu d "$1"
  expect_window 'Dictionary Text' "no entry editor after Dictionary > $1"
}
close_editor_with_ok() {
  activate 'Dictionary Text'
  xdotool key alt+o
  wait_for 10 gone 'Dictionary Text' || die "the editor did not close with OK"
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
wait_for 10 gone 'Select Shortcut Key' || die "the shortcut dialog did not close"
close_editor_with_ok

# 2. The hot key is refused as a shortcut; the editor opens again.
open_editor a
type_text "hot"
xdotool key alt+s
expect_window 'Next Key Typed' "no next-key dialog for the hot key"
xdotool key F10
expect_window 'Select Shortcut Key' "F10 was not read in the next-key dialog"
xdotool key Return
wait_for 10 gone 'Select Shortcut Key' || die "the shortcut dialog did not close"
activate 'Dictionary Text'
xdotool key alt+o
expect_window '^Quillmark$' "no message for the hot key as a shortcut"
xdotool key Return
expect_window 'Dictionary Text' "the editor did not open again"
xdotool key Escape
wait_for 10 gone 'Dictionary Text' || die "Cancel did not close the editor"

# 3. An entry with a tag from the tag menu.
open_editor a
type_text "today"
xdotool key alt+x
type_text "Date: "
xdotool key alt+g
wait_for 5 menu_open || die "the tag menu did not open"
xdotool key l
wait_for 5 menu_closed || die "the tag menu did not close"
close_editor_with_ok

# 4. An entry with Windows-1252 text, pasted.
printf 'Gr\xc3\xbc\xc3\x9fe \xe2\x82\xac' | xclip -selection clipboard
open_editor a
type_text "greet"
xdotool key alt+x
xdotool key ctrl+v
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
choose_menu d r
expect_window '^Quillmark$' "no question before Remove"
xdotool key alt+y
wait_for 10 gone '^Quillmark$' || die "the question did not close"

# The saved file, read apart from the program's own code; it fails until the file holds the
# entries as made.
read_dictionary() {
  python3 - "$dictionary" 2>"$work/reader.txt" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()

def crc16(block):
    # CRC-16/XMODEM: polynomial 0x1021, initial 0, most significant bit first.
    crc = 0
    for byte in block:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc

# A version 7 file: a 212-byte header, masked byte by byte with its own CRC (high byte on even
# offsets, low byte on odd ones) save for the CRC itself at offset 4, then one record per entry in
# keyword order: shortcut and flags (16-bit little endian), keyword and description (a length
# byte, then the bytes), the text's length (32-bit, its zero byte included) and the text.
assert len(data) >= 212, "no header"
(crc,) = struct.unpack_from("<H", data, 4)
header = bytearray(b ^ (crc >> 8 if i % 2 == 0 else crc & 0xFF) for i, b in enumerate(data[:212]))
header[4:6] = b"\0\0"
size, version = struct.unpack_from("<HH", header, 0)
assert (size, version) == (212, 7), ("header size and version", size, version)
assert crc16(header) == crc, "the header's CRC does not match"
name = header[155:155 + header[154]]
assert name == b"NEW.QMD", ("file name in the header", name)
pos, entries = 212, []
while pos < len(data):
    shortcut, flags = struct.unpack_from("<HH", data, pos); pos += 4
    n = data[pos]; keyword = data[pos + 1:pos + 1 + n]; pos += 1 + n
    n = data[pos]; description = data[pos + 1:pos + 1 + n]; pos += 1 + n
    (length,) = struct.unpack_from("<i", data, pos); pos += 4
    text = data[pos:pos + length]; pos += length
    assert len(text) == length, "a record ends early"
    assert length == 0 or text.endswith(b"\0"), ("a text without its zero byte", keyword)
    entries.append((keyword, description, shortcut, text.split(b"\0")[0]))
assert pos == len(data), "bytes after the last record"
keywords = [e[0] for e in entries]
assert keywords == [b"greet", b"sig", b"today"], keywords
got = {e[0]: e for e in entries}
assert got[b"sig"][2] == 0x4074 and got[b"sig"][3] == b"Best regards", got[b"sig"]
assert got[b"today"][3] == b"Date: {@LONGDATE}", got[b"today"]
assert got[b"greet"][3] == "Grüße €".encode("cp1252"), got[b"greet"]
assert got[b"greet"][1] == b"Hello", got[b"greet"]
assert got[b"today"][2] == 0 and got[b"greet"][2] == 0, "a shortcut nobody chose"
PY
}

activate "$main_caption"
xdotool key ctrl+s
if wait_for 10 read_dictionary; then
  pass "the saved file is a version 7 dictionary of the entries made"
else
  cat "$work/reader.txt" >&2
  die "the saved dictionary is not as made"
fi

stop_program
[ "$failed" -eq 0 ] || die "QUILLMRK did not end well after the save"

# ---- Started again: the new dictionary is its page, and its entries type into xterm.
grep -q 'NEW.QMD' "$folder/PAGES.CFG" || die "PAGES.CFG does not name the new dictionary"
start_program again || die "QUILLMRK did not start again"
wait_for 10 shown 'Quillmark 5 - NEW.QMD' || die "the new dictionary is not open after the restart"

start_xterm greet
printf 'Gr\xc3\xbc\xc3\x9fe \xe2\x82\xac' >"$work/expected-greet.txt"
expand_by_keyword "by keyword, Windows-1252 text" greet "$work/expected-greet.txt"
stop_xterm

start_xterm today
LC_ALL=C date '+Date: %A, %B %d, %Y' | tr -d '\n' >"$work/expected-today.txt"
expand_by_keyword "by keyword, the tag from the menu" today "$work/expected-today.txt"
stop_xterm

start_xterm sig
printf 'Best regards' >"$work/expected-sig.txt"
focus_window "$xterm_window" || die "the terminal did not take the focus"
press_with ctrl F5
expect_target "by the shortcut pressed in the shortcut dialog" "$work/expected-sig.txt"
stop_xterm

stop_program
log "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
