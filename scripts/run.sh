#!/usr/bin/env bash
# Installs what is missing, builds the program and starts QUILLMRK on the current X display.
# Without a display that answers, it first starts a virtual one (Xvfb with the openbox window
# manager) and says how to reach it; the virtual display ends when the program does.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
program=build/release/bin/QUILLMRK

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program" "$@"
fi

number=50
while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
  number=$((number + 1))
done
Xvfb ":$number" -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
export DISPLAY=":$number"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.05
done
openbox >/dev/null 2>&1 &

cat <<TEXT
No X display was set, so Quillmark runs on a virtual one: DISPLAY=$DISPLAY
Reach it from another terminal, for example:
  DISPLAY=$DISPLAY xterm &                      # a program to type into
  DISPLAY=$DISPLAY xdotool key F10              # the hot key
  DISPLAY=$DISPLAY xwd -root -silent > screen.xwd   # a screenshot
Press Ctrl+C here to end it.
TEXT
"$program" "$@"
