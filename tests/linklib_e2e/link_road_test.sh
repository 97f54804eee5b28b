#!/usr/bin/env bash
# Automatic replacement end to end on the X server of $DISPLAY (tests/x11/with-xvfb.sh gives a
# fresh one): QUILLMRK with QM5LINK.so in a program folder of its own, AutoReplace on, xterm
# as the target, xdotool as the user's hands typing at a person's pace, xclip for the
# clipboard. The cases run under the US and the German keymap, by the road named: "keys"
# (simulated keystrokes) or "paste" (the clipboard and the paste keystroke). By either road
# the user's clipboard must hold what it held before the replacements.
#
#   link_road_test.sh QUILLMRK make_test_dictionary keys|paste
set -u

program=$1
make_dictionary=$2
road=${3:-keys}
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-link-e2e.XXXXXX)
folder=$work/program
mkdir -p "$folder"
road_test_name=link_road_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"
# The cases change the keymap; the display gets its US one back.
road_test_on_exit() { setxkbmap us 2>/dev/null; }

cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$source_folder/QM5LINK.so" \
  "$folder/"
dictionary=$folder/LINK.QMD
# Windows-1252: u-umlaut 0xFC, o-umlaut 0xF6, the euro sign 0x80.
"$make_dictionary" "$dictionary" 0 btw "" "by the way" eur "" "$(printf '5 \200 f\374r K\366ln')" \
  fill "" "Dear {@INPUT Name}." || exit 1
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"

write_ini() {
  printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=1\r\nUseClipboard=%s\r\n' "$1" >"$folder/QUILLMRK.INI"
}

# The program is ended by a signal: the cases are over by then, and File > Exit is not what
# they try.
stop_program() {
  kill "$program_pid" 2>/dev/null
  wait_for 5 program_ended || kill -9 "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
}

# What the terminal received since the case began, with each backspace (DEL in a raw
# terminal) erasing the character before it, as the user sees it on a line.
case_start=0
received() {
  tail -c +$((case_start + 1)) "$target_file" |
    perl -0777 -pe '1 while s/(?:[\x00-\x7e]|[\xc0-\xff][\x80-\xbf]+)\x7f//'
}
target_holds() { received | cmp -s - "$1"; }
# A case begins: what the terminal receives from here on must come to be the expected text.
begin_case() {
  case_start=$(stat -c %s "$target_file")
  printf '%s' "$1" >"$work/expected.txt"
}
# The terminal comes to hold exactly the expected text (UTF-8, as xterm writes it), nothing
# more arrives late (a stray backspace or key of the replacement), and the focus stays there.
expect_arrived() {
  local what=$1
  if wait_for 10 target_holds "$work/expected.txt"; then
    pass "$what"
  else
    fail "$what; the terminal received:"
    tail -c +$((case_start + 1)) "$target_file" | od -c | head -n 10 >&2
    log "expected:"
    od -c "$work/expected.txt" | head -n 10 >&2
  fi
  sleep 0.5
  target_holds "$work/expected.txt" || fail "$what: more arrived afterwards"
  focus_is "$xterm_window" || fail "$what: the focus moved to $(focused)"
}
# Types the keys at a person's pace into the focused terminal (120 ms between keys, or the
# pause given as $4 in milliseconds).
expect_typed() {
  begin_case "$3"
  xdotool type --delay "${4:-120}" "$2"
  expect_arrived "$1"
}
hint_shown() { [ -n "$(xdotool search --onlyvisible --name '^QM5LINK hint$' 2>/dev/null)" ]; }
hint_hidden() { ! hint_shown; }
# A keyword typed: the hint window comes up with the focus left in the terminal; the ending
# key replaces the keyword and the hint goes.
expect_hint_then_replaced() {
  local what=$1
  begin_case "$4"
  xdotool type --delay 120 "$2"
  if wait_for 3 hint_shown; then
    pass "$what: the hint shows"
  else
    fail "$what: no hint window came up"
  fi
  focus_is "$xterm_window" || fail "$what: the hint took the focus ($(focused))"
  xdotool type --delay 120 "$3"
  expect_arrived "$what"
  wait_for 3 hint_hidden || fail "$what: the hint stayed after the replacement"
}

# A keyword typed in the free-form field of the fill-in form, the program's own input field:
# it is replaced there and the space that ended it follows the replacement; the completed
# text reaches the terminal once the user has reviewed it.
expect_replaced_in_input_field() {
  local what=$1
  begin_case "Dear by the way Jo."
  open_entry_with_fields fill "$what" || return
  xdotool type --delay 120 "btw Jo"
  sleep 0.5
  xdotool key Return
  await_window "Quillmark  Text To Type" "$what" || return
  xdotool key Return
  expect_arrived "$what"
}

run_cases() {
  local road=$1 layout=$2
  setxkbmap "$layout" || {
    fail "setxkbmap $layout"
    return
  }
  sleep 0.5
  start_xterm "$road-$layout"
  focus_window "$xterm_window" || fail "$road $layout: the terminal did not get the focus"
  expect_hint_then_replaced "$road $layout: keyword and space" "btw" " " "by the way "
  expect_typed "$road $layout: the period is kept" "btw." "by the way."
  expect_typed "$road $layout: a capital keyword" " Btw " " By the way "
  expect_typed "$road $layout: a word that is no keyword" " bye " " bye "
  expect_typed "$road $layout: umlauts and the euro sign" " eur " " 5 € für Köln "
  # A quick typist types on while the replacement is typed: those keys come after it.
  expect_typed "$road $layout: typing on during a replacement" " btw and on " \
    " by the way and on " 40
  expect_replaced_in_input_field "$road $layout: a keyword in an input field"
  stop_xterm
}

write_ini "$([ "$road" = paste ] && echo 1 || echo 0)"
printf 'the user keeps this' | xclip -selection clipboard
start_program "$road" || exit 1
run_cases "$road" us
run_cases "$road" de
held=$(xclip -selection clipboard -o 2>/dev/null)
if [ "$held" = "the user keeps this" ]; then
  pass "$road: the user's clipboard holds what it held"
else
  fail "$road: the user's clipboard holds \"$held\""
fi
stop_program

log "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
