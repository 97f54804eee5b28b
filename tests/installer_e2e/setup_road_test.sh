#!/usr/bin/env bash
# The installation end to end on the X server of $DISPLAY (tests/x11/with-xvfb.sh gives a
# fresh one): the product's own setup folder (SETUP, its platform library, SETUP.CFG and the
# archives made from the build), copied into a temporary folder outside the build as it would
# be handed out and started there, driven by xdotool as a user does it: the target folder
# typed, the question about the user's own dictionary answered with Backup, the read-me and
# the closing message confirmed. Then the files, the backup and the menu entries are checked
# on disk, and the installed QUILLMRK is started from the installed folder, with the default
# link library it installed, brought up by the hot key, and types an entry of the sample
# dictionary into a terminal.
#
# Before that, the setup starter PREPSTEP: it starts the setup archive of its current folder
# and ends, and reports an archive it cannot start in a box that Enter closes.
#
#   setup_road_test.sh SETUP_FOLDER PREPSTEP
set -u

setup_source=$1
prepstep=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d /tmp/quillmark-setup-e2e.XXXXXX)
# The menu entries go to folders of the test's own.
export XDG_DATA_HOME=$work/xdg-data
export XDG_CONFIG_HOME=$work/xdg-config
road_test_name=setup_road_test
# shellcheck source=../e2e_shell/road_test_common.sh
. "$(dirname "$0")/../e2e_shell/road_test_common.sh"

# The visible window of a process whose title matches.
window_of() { # pid title-regex
  local window
  for window in $(xdotool search --onlyvisible --name "$2" 2>/dev/null); do
    if [ "$(xdotool getwindowpid "$window" 2>/dev/null)" = "$1" ]; then
      echo "$window"
      return 0
    fi
  done
  return 1
}
has_window() { window_of "$1" "$2" >/dev/null; }

# Waits for the window, gives it the focus and presses the keys there.
answer_window() { # what pid title-regex keys...
  local what=$1 pid=$2 title=$3 window
  shift 3
  if ! wait_for 20 has_window "$pid" "$title"; then
    fail "$what: no window \"$title\""
    return 1
  fi
  window=$(window_of "$pid" "$title")
  focus_window "$window" || log "$what: the window did not get the focus"
  pass "$what: the window is shown"
  local key
  for key in "$@"; do
    xdotool key --delay 60 "$key"
    sleep 0.1
  done
}

# ---- The setup starter, with an archive that starts and without one.
mkdir "$work/starter"
printf '#!/bin/sh\necho started > "$(dirname "$0")/STARTED"\n' >"$work/starter/\$QMPRSET.EXE"
chmod +x "$work/starter/\$QMPRSET.EXE"
(cd "$work/starter" && exec "$prepstep") >"$work/prepstep.log" 2>&1 &
prepstep_pid=$!
pids+=("$prepstep_pid")
prepstep_ended() { ! kill -0 "$prepstep_pid" 2>/dev/null; }
archive_started() { [ -f "$work/starter/STARTED" ]; }
check "PREPSTEP started the setup archive" wait_for 20 archive_started
check "PREPSTEP ended by itself" wait_for 20 prepstep_ended
wait "$prepstep_pid" 2>/dev/null
check "PREPSTEP ended with status 0" test "$?" -eq 0

rm "$work/starter/\$QMPRSET.EXE" "$work/starter/STARTED"
(cd "$work/starter" && exec "$prepstep") >"$work/prepstep.log" 2>&1 &
prepstep_pid=$!
pids+=("$prepstep_pid")
if answer_window "PREPSTEP without its archive: the error box" "$prepstep_pid" '^SETUP Error$' Return; then
  check "PREPSTEP without its archive: it ends after the box" wait_for 20 prepstep_ended
else
  cat "$work/prepstep.log" >&2
fi
wait "$prepstep_pid" 2>/dev/null

# ---- The setup folder as it would be handed out, and a user's target folder that already
# holds a dictionary of the user's. The copy lies outside the build, as a folder handed out
# to another machine does.
cp -rp "$setup_source" "$work/setup"
check "the setup folder holds the platform library" test -f "$work/setup/libqmplatform.so"
target="$work/Programs/Quill mark"
mkdir -p "$target"
printf 'the user'"'"'s own dictionary' >"$target/QUILLMRK.QMD"

# ---- The installation, by keys.
(cd "$work" && exec "$work/setup/SETUP") >"$work/setup.log" 2>&1 &
setup_pid=$!
pids+=("$setup_pid")
if ! answer_window "setup window" "$setup_pid" '^Setup 2.1$'; then
  cat "$work/setup.log" >&2
  exit 1
fi
# The build's own copy of the library would do as well on this machine, but not on another.
check "SETUP runs on the platform library of its own folder" \
  grep -qF "$work/setup/libqmplatform.so" "/proc/$setup_pid/maps"
# The target folder: the proposed one is replaced by the one typed.
xdotool key ctrl+a BackSpace
xdotool type --delay 20 "$target"
xdotool key Return
answer_window "overwrite question" "$setup_pid" '^Installing QUILLMRK.QMD$' Return
answer_window "read-me" "$setup_pid" '^README.TXT$' Return
answer_window "closing message" "$setup_pid" '^SETUP$' Return
setup_ended() { ! kill -0 "$setup_pid" 2>/dev/null; }
if wait_for 20 setup_ended; then pass "SETUP ended after the closing message"; else
  fail "SETUP is still running"
  kill "$setup_pid" 2>/dev/null
fi
wait "$setup_pid" 2>/dev/null
status=$?
[ "$status" -eq 0 ] || {
  fail "SETUP ended with status $status; its output:"
  cat "$work/setup.log" >&2
}

# ---- What is on disk.
for file in QUILLMRK QM16DLL.so QM32DLL.so QM5LINK.so libqmplatform.so PAGES.CFG HISTORY.CFG \
  README.TXT; do
  check "installed: $file" test -f "$target/$file"
done
check "installed: QUILLMRK is executable" test -x "$target/QUILLMRK"
check "installed: the program is the one of the archive" \
  cmp -s "$target/QUILLMRK" "$(dirname "$setup_source")/bin/QUILLMRK"
check "the program keeps its time" \
  test "$(stat -c %Y "$target/QUILLMRK")" = "$(stat -c %Y "$(dirname "$setup_source")/bin/QUILLMRK")"
sample_replaced() { unzip -p "$work/setup/QM5DICT.ZIP" QUILLMRK.QMD | cmp -s - "$target/QUILLMRK.QMD"; }
check "the sample dictionary replaced the user's" sample_replaced
check "the backup holds the user's own dictionary" \
  test "$(cat "$target/BACKUP/QUILLMRK.QMD" 2>/dev/null)" = "the user's own dictionary"
check "no file was left half-written" \
  test -z "$(find "$target" -name '.~qm*' -print -quit)"

menu=$(ls "$XDG_CONFIG_HOME"/menus/applications-merged/quillmark-*.menu 2>/dev/null | head -n 1)
check "menu: the group's .menu file" test -n "$menu"
[ -n "$menu" ] && check "menu: names the group" grep -q '<Name>Quillmark</Name>' "$menu"
check "menu: the group's .directory file" \
  test -n "$(ls "$XDG_DATA_HOME"/desktop-directories/quillmark-*.directory 2>/dev/null)"
entries=$(ls "$XDG_DATA_HOME"/applications/quillmark-*.desktop 2>/dev/null | wc -l)
check "menu: two items" test "$entries" -eq 2
program_entry=$(grep -l '^Name=Quillmark 5$' "$XDG_DATA_HOME"/applications/quillmark-*.desktop 2>/dev/null | head -n 1)
check "menu: the program's item" test -n "$program_entry"
if [ -n "$program_entry" ]; then
  check "menu: the item starts the installed program" grep -qxF "Exec=\"$target/QUILLMRK\"" "$program_entry"
  check "menu: from the installed folder" grep -qxF "Path=$target" "$program_entry"
fi

# ---- The installed program, started as its menu item starts it: in the installed folder.
(cd "$target" && exec "$target/QUILLMRK") >"$work/quillmark.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
main_window_shown() { has_window "$program_pid" '^Quillmark 5 - '; }
if wait_for 20 main_window_shown; then
  pass "the installed QUILLMRK shows its main window"
else
  fail "the installed QUILLMRK showed no main window; its output:"
  cat "$work/quillmark.log" >&2
fi
check "the installed QUILLMRK runs on the installed platform library" \
  grep -qF "$target/libqmplatform.so" "/proc/$program_pid/maps"
check "the installed QUILLMRK opened the sample dictionary" has_window "$program_pid" 'QUILLMRK.QMD'
# AutoReplace is on by default and the sample dictionary names no link library, so the program
# loads the default one from its folder; had it not been installed, the status line would say
# so ("AutoReplace replaces nothing yet: ... is not installed.") and nothing would be replaced.
default_link_library_loaded() { grep -qF "$target/QM5LINK.so" "/proc/$program_pid/maps"; }
check "the installed QUILLMRK runs the installed default link library" \
  wait_for 10 default_link_library_loaded

# The target: xterm writing what it receives, byte for byte, to a file.
target_file=$work/target.txt
: >"$target_file"
env LC_ALL=C.UTF-8 xterm -u8 -title "quillmark-setup-target-$$" -geometry 80x24+20+20 -e \
  sh -c "stty raw -echo && exec cat > '$target_file'" &
xterm_pid=$!
pids+=("$xterm_pid")
xterm_window=$(timeout 10 xdotool search --sync --name "quillmark-setup-target-$$" | head -n 1)
sleep 0.3
program_focused() {
  local window
  window=$(focused)
  [ -n "$window" ] && [ "$(xdotool getwindowpid "$window" 2>/dev/null)" = "$program_pid" ]
}
if [ -n "$xterm_window" ] && focus_window "$xterm_window"; then
  xdotool key F10
  if wait_for 10 program_focused; then
    pass "the hot key brings up the installed QUILLMRK"
    # A keyword of the sample dictionary, and Enter: its text arrives in the terminal.
    xdotool type --delay 20 qm
    xdotool key Return
    printf 'Quillmark types this text for you.' >"$work/expected.txt"
    if wait_for 10 cmp -s "$target_file" "$work/expected.txt"; then
      pass "the sample dictionary's text arrived in the terminal"
    else
      fail "the terminal received:"
      od -c "$target_file" | head -n 5 >&2
    fi
  else
    fail "the hot key did not bring up the installed QUILLMRK (focus: $(focused))"
  fi
else
  fail "the terminal did not start or get the focus"
fi

log "$passed passed, $failed failed"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
