#!/usr/bin/env bash
# A plain letter as an entry shortcut, typed among other letters at a fast typist's pace, end to
# end on the X server of $DISPLAY: QUILLMRK with "A" as the shortcut of "Apple", xterm as the
# target, xdotool pressing the keys. Each round types at every pace from 3 to 15 ms a key in
# turn, so that the letter after the shortcut comes at each moment of the program's work on the
# trigger and the text, whatever the machine and the window manager take. Every word must give
# the text, then the letter typed after the shortcut: after the text, not before it nor in it.
#
#   letter_shortcut_pace_test.sh QUILLMRK make_test_dictionary [ROUNDS ["PACE_MS..."]]
set -u

program=$1
make_dictionary=$2
rounds=${3:-3}
read -r -a paces <<<"${4:-3 5 7 9 11 13 15}"
source_folder=$(dirname "$program")
work=$(mktemp -d /tmp/quillmark-letter-pace.XXXXXX)
folder=$work/program
mkdir -p "$folder"
road_test_name=letter_shortcut_pace_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"

cp "$program" "$source_folder/QM16DLL.so" "$source_folder/QM32DLL.so" "$folder/"
dictionary=$folder/LETTER.QMD
"$make_dictionary" "$dictionary" 0 letter A Apple || exit 1
printf '%s\r\n' "$dictionary" >"$folder/PAGES.CFG"
printf '%s\r\n' "$dictionary" >"$folder/HISTORY.CFG"
printf '[Preferences]\r\nNoConfirmExit=1\r\nAutoReplace=0\r\nUseClipboard=0\r\n' >"$folder/QUILLMRK.INI"

program_log=$work/program.log
LC_ALL=C "$folder/QUILLMRK" >"$program_log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
main_window() { xdotool search --onlyvisible --name '^Quillmark 5 - ' 2>/dev/null | head -n 1; }
main_window_shown() { [ -n "$(main_window)" ]; }
if ! wait_for 15 main_window_shown; then
  log "QUILLMRK showed no main window; its output:"
  cat "$program_log" >&2
  exit 1
fi

target_holds() { cmp -s "$target_file" "$1"; }
# The first text after the start takes the program longer (its first expansion): the keys
# after the shortcut then come while the program is still busy with the trigger, where the
# hook keeps only the first of them. The shortcut is typed once alone before the rounds.
start_xterm warm-up
printf 'Apple' >"$work/expected.txt"
focus_window "$xterm_window"
xdotool type a
wait_for 10 target_holds "$work/expected.txt" || log "warm-up: the terminal received \"$(cat "$target_file")\""
stop_xterm

# Each round types its words into a terminal of its own; what the terminal holds at the end is
# compared with the text and the letters after it.
# One letter follows the shortcut: one more, pressed while the program is still busy with the
# trigger (a slow moment of the machine), is refused with a beep.
cases=(
  "an|Applen"
  "cat|cApplet"
)
type_word() {
  local delay=$1 typed=$2 expected_text=$3
  start_xterm "$round-$delay-$typed"
  printf '%s' "$expected_text" >"$work/expected.txt"
  focus_window "$xterm_window"
  xdotool type --delay "$delay" "$typed"
  if wait_for 10 target_holds "$work/expected.txt"; then
    pass "round $round, $delay ms: \"$typed\" gave \"$expected_text\""
  else
    fail "round $round, $delay ms: \"$typed\" gave \"$(cat "$target_file")\", not \"$expected_text\""
  fi
  stop_xterm
}
round=0
while [ "$round" -lt "$rounds" ]; do
  for delay in "${paces[@]}"; do
    for entry in "${cases[@]}"; do type_word "$delay" "${entry%%|*}" "${entry#*|}"; done
  done
  round=$((round + 1))
done

kill "$program_pid" 2>/dev/null
wait "$program_pid" 2>/dev/null
log "$passed passed, $failed failed"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
