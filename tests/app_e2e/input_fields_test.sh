#!/usr/bin/env bash
# The fill-in forms end to end on the X server of $DISPLAY: an entry with a free-text field, a
# pick list with groups and a date, chosen by the hot key in xterm; the form filled with real
# keys (Next, Back, a changed answer, Next, Preview, OK), the reviewed text typed into the
# terminal by paste and by keystrokes; Cancel types nothing and leaves the clipboard alone.
#
#   input_fields_test.sh QUILLMRK make_test_dictionary
#
# QM_FIELDS_MODES picks the roads ("paste keys" unless set); QM_FIELDS_DEBUG=1 adds the windows
# and the program's output to a failure.
set -u

program=$1
make_dictionary=$2
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-fields-e2e.XXXXXX)
folder=$work/program
mkdir -p "$folder"
road_test_name=input_fields_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"

cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$folder/"
dictionary=$folder/FIELDS.QMD
# Windows-1252: e9 is é, 80 the euro sign.
fill_text=$'To: {@INPUT Name}\r\nTitle: {@INPUT Title @SINGLE @GROUP\r\n*People\r\nMr.\r\nDr.\r\n*Other\r\nRev.\r\n}\r\nOn {@INPUTDATE Day}, caf\xe9 \x80 5'
# A long text after its one field: typed by keys it takes many bursts of the keyboard road.
long_lines=""
for line in $(seq 0 19); do
  long_lines+=$(printf 'abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuv%02d' "$line")$'\r\n'
done
long_text="{@INPUT Word}"$'\r\n'"$long_lines"
"$make_dictionary" "$dictionary" 5 fill "" "$fill_text" long "" "$long_text" || exit 1
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"
write_ini() {
  printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\nUseClipboard=%s\r\n' "$1" >"$folder/QUILLMRK.INI"
}

# Every field answered, one answer changed after Back, the preview looked at; the reviewed
# text typed by Type It.
fill_in() {
  local name=$1 expected=$work/expected-$1.txt
  printf 'To: Ann\rTitle: Dr.\rOn %s, caf\xc3\xa9 \xe2\x82\xac 5' "$(LC_ALL=C date '+%A, %B %d, %Y')" >"$expected"
  open_entry_with_fields fill "$name" || return
  xdotool type --delay 60 Jo
  xdotool key alt+n
  await_window "Quillmark Input Field #2" "$name" || return
  xdotool key alt+b
  await_window "Quillmark Input Field #1" "$name" || return
  xdotool key ctrl+a
  xdotool type --delay 60 Ann
  xdotool key alt+n
  await_window "Quillmark Input Field #2" "$name" || return
  xdotool key Down
  sleep 0.2
  xdotool key alt+n
  await_window "Quillmark Input Field #3" "$name" || return
  xdotool key alt+1
  sleep 0.2
  xdotool key alt+v
  await_window "Text to Type Preview" "$name" || return
  xdotool key Return
  await_window "Quillmark Input Field #3" "$name" || return
  xdotool key alt+n
  await_window "Quillmark  Text To Type" "$name" || return
  [ -s "$target_file" ] && fail "$name: something was typed before the review"
  xdotool key Return
  if wait_for 10 target_holds "$expected"; then
    pass "$name: the reviewed text arrived"
  else
    fail "$name: the terminal received:"
    od -c "$target_file" | head -n 10 >&2
    log "expected:"
    od -c "$expected" | head -n 10 >&2
    [ -n "${QM_FIELDS_DEBUG:-}" ] && { xwininfo -root -tree | grep -i quill >&2; cat "$work"/program-*.log >&2; }
  fi
  if wait_for 5 focus_is "$xterm_window"; then
    pass "$name: the focus returned to the terminal"
  else
    fail "$name: the focus is on \"$(xdotool getwindowname "$(focused)" 2>/dev/null)\""
  fi
}

# A text of a thousand characters after one field arrives whole.
fill_long() {
  local name=$1 expected=$work/expected-$1.txt
  { printf 'Jo\r'; printf '%s' "$long_lines" | tr -d '\n'; } >"$expected"
  open_entry_with_fields long "$name" || return
  xdotool type --delay 60 Jo
  xdotool key alt+n
  await_window "Quillmark  Text To Type" "$name" || return
  # The user's hand left the mouse in a corner of the screen, over no window.
  xdotool mousemove "$(($(xdotool getdisplaygeometry | cut -d' ' -f1) - 1))" "$(($(xdotool getdisplaygeometry | cut -d' ' -f2) - 1))"
  sleep 0.2
  xdotool key Return
  if wait_for 20 target_holds "$expected"; then
    pass "$name: the long text arrived"
  else
    fail "$name: the terminal received $(stat -c %s "$target_file") of $(stat -c %s "$expected") bytes:"
    od -c "$target_file" | head -n 5 >&2
  fi
  wait_for 5 focus_is "$xterm_window" || fail "$name: the focus is on \"$(xdotool getwindowname "$(focused)" 2>/dev/null)\""
}

clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

# Cancel from the review: nothing typed, the user's clipboard as it was.
cancel_review() {
  local name=$1
  printf '%s' "the user's own text" | xclip -selection clipboard -i 2>/dev/null
  wait_for 5 clipboard_is "the user's own text" || log "$name: xclip did not take the clipboard"
  open_entry_with_fields fill "$name" || return
  xdotool type --delay 60 Jo
  xdotool key alt+n
  await_window "Quillmark Input Field #2" "$name" || return
  xdotool key alt+n
  await_window "Quillmark Input Field #3" "$name" || return
  xdotool key alt+n
  await_window "Quillmark  Text To Type" "$name" || return
  # Esc in the text is Cancel, which asks first.
  xdotool key shift+Tab
  sleep 0.2
  xdotool key Escape
  sleep 0.5
  xdotool key alt+y
  if wait_for 5 focus_is "$xterm_window"; then
    pass "$name: the focus returned to the terminal"
  else
    fail "$name: the focus is on \"$(xdotool getwindowname "$(focused)" 2>/dev/null)\""
  fi
  sleep 1
  if [ -s "$target_file" ]; then
    fail "$name: the terminal received:"
    od -c "$target_file" | head -n 5 >&2
  else
    pass "$name: nothing was typed"
  fi
  check "$name: the clipboard is as it was" clipboard_is "the user's own text"
}

for mode in ${QM_FIELDS_MODES:-paste keys}; do
  write_ini "$([ "$mode" = paste ] && echo 1 || echo 0)"
  start_program "$mode" || exit 1
  start_xterm "fill-$mode"
  fill_in "fill-$mode"
  stop_xterm
  start_xterm "long-$mode"
  fill_long "long-$mode"
  stop_xterm
  start_xterm "cancel-$mode"
  cancel_review "cancel-$mode"
  stop_xterm
  stop_program
done

log "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
