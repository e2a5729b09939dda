#!/usr/bin/env bash
# Flies the sandbox on the real window (SDL on a virtual X server) with
# injected keys and mouse: W held with the mouse moved right and down, then
# Escape. The helicopter must have flown forward (-z from heading 0),
# turned right (+x) and climbed, and the program must end with code 0.
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" 120 -40 >"$2/stdout" 2>"$2/stderr" &
  pid=$!
  # The window opens once the first city cells are built, which takes a
  # while on a loaded machine: wait up to two minutes for it.
  for i in $(seq 240); do
    wid=$(xdotool search --onlyvisible --name "Quorvel Dantz" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$wid" ]; then echo "no window"; kill -TERM $pid 2>/dev/null; exit 3; fi
  xdotool windowactivate --sync "$wid" >/dev/null 2>&1
  sleep 0.5
  xdotool keydown w
  for i in $(seq 40); do xdotool mousemove_relative -- 10 4; sleep 0.05; done
  sleep 1
  xdotool keyup w
  xdotool key Escape
  for i in $(seq 20); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
  if kill -0 $pid 2>/dev/null; then echo "Escape did not end it"; kill -TERM $pid; exit 4; fi
  wait $pid' _ "$exe" "$work"
rc=$?

cat "$work/stdout" 2>/dev/null
if [ $rc -ne 0 ]; then echo "exit code $rc, expected 0"; cat "$work/stderr" 2>/dev/null; exit 1; fi
read -r x y z < <(sed -n 's/^sandbox: left at \([-0-9.]*\) \([-0-9.]*\) \([-0-9.]*\) .*/\1 \2 \3/p' "$work/stdout")
if [ -z "${z:-}" ]; then echo "no end position reported"; exit 1; fi
awk -v x="$x" -v y="$y" -v z="$z" 'BEGIN {
  ok = 1
  if (z > -90) { print "did not fly forward: z " z; ok = 0 }
  if (x < 121) { print "did not turn right: x " x; ok = 0 }
  if (y < 61) { print "did not climb: y " y; ok = 0 }
  exit ok ? 0 : 1 }' || exit 1
echo "sandbox: flown forward, right and up, quit with Escape"
