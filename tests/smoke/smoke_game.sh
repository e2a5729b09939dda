#!/usr/bin/env bash
# The game screen in the real window (SDL on a virtual X server) with real
# events from xdotool: logo -> title -> GAME -> EASY -> the book -> "The
# Escape" -> its story, skipped from the corner -> the mission. There the
# mouse must be captured (the game holds the pointer grab), W and the mouse
# must fly the helicopter (the picture changes), Escape must pause and hand
# the mouse back (the grab is let go), and ABORT
# MISSION must lead back to the book. Screenshots go to $QD_TEST_OUTPUT.
#   smoke_game.sh <game> <x11_mean_colour> <x11_game_probe>
set -u
exe=$1
probe=$2
grab=$3
out=${QD_TEST_OUTPUT:-$(pwd)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  exe=$1 probe=$2 work=$3 out=$4 grab=$5 lib=$6
  . "$lib"
  startGame
  xdotool windowactivate --sync "$win" >/dev/null 2>&1

  # A PNG when python3 is there, else the PPM itself.
  shot() {
    "$grab" shot "$win" "$work/$1.ppm" || return 0
    python3 - "$work/$1.ppm" "$out/$1.png" <<"PY" 2>/dev/null || cp "$work/$1.ppm" "$out/"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
px = head[3]
rows = b"".join(b"\0" + px[y * w * 3:(y + 1) * w * 3] for y in range(h))
def chunk(t, d):
    return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
open(sys.argv[2], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                              + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
  }
  captured() { [ "$("$grab" grab)" = grabbed ]; }

  ok=1
  waitFor green 20 || ok=0
  click 450 300                        # the logo skips
  waitFor city 40 || ok=0              # the title
  click 450 300; sleep 1.5             # main page
  click 594 75; sleep 1.5              # GAME
  click 450 150                        # EASY
  waitFor teal 10 || ok=0
  sleep 1
  # Pulled to the very top: "The Escape" is the fourth visible row.
  at 450 100; xdotool mousedown 1; sleep 0.2
  for y in 200 300 400 500; do at 450 $y; done
  sleep 1.5; xdotool mouseup 1; sleep 0.5
  click 450 315
  waitFor dark 5 || ok=0
  # The story: a corner click skips each skippable wait; the mission
  # captures the mouse when it starts.
  # Without skips the prologue runs about 220 seconds.
  started=0
  t0=$SECONDS
  while [ $((SECONDS - t0)) -lt 260 ]; do
    for k in 1 2 3 4 5; do click 880 20; sleep 0.2; done
    if captured; then started=1; break; fi
  done
  [ $started -eq 1 ] || { log "the mission never captured the mouse"; ok=0; }
  log "mission started after $((SECONDS - t0)) s of story"
  sleep 2
  shot game_window_start
  before=$(colour)
  # Pull back to take off, then W with the mouse turning.
  for i in $(seq 20); do xdotool mousemove_relative -- 0 8; sleep 0.05; done
  xdotool windowfocus "$win" 2>/dev/null; xdotool keydown w
  for i in $(seq 40); do xdotool mousemove_relative -- 6 0; sleep 0.05; done
  sleep 1
  xdotool keyup w
  after=$(colour)
  shot game_window_flown
  log "colour before $before after $after"
  [ "$before" != "$after" ] || { log "the picture did not change while flying"; ok=0; }
  # Escape pauses and frees the mouse, also pressed as briefly as xdotool
  # key does it (both events well inside one tick).
  xdotool key Escape; sleep 1
  if captured; then log "still captured while paused"; ok=0; else log "paused: the mouse is free"; fi
  shot game_window_paused
  # ABORT MISSION: failed, the fade, the book.
  click 450 225
  waitFor teal 10 || ok=0
  kill -0 $pid 2>/dev/null || { log "the game ended on its own"; ok=0; }
  kill -TERM $pid
  wait $pid
  rc=$?
  [ $rc -eq 0 ] || { log "exit code $rc"; ok=0; }
  [ $ok -eq 1 ]' _ "$exe" "$probe" "$work" "$out" "$grab" "$(dirname "$0")/x11_screens.sh"
rc=$?
cat "$work/log" 2>/dev/null
fail=0
[ $rc -eq 0 ] || fail=1
if grep -q "^Error: " "$work/stderr" 2>/dev/null; then echo "errors reported:"; cat "$work/stderr"; fail=1; fi
[ $fail -eq 0 ] && echo "smoke: book, story, mission captured, flown, paused with the mouse free, aborted to the book"
exit $fail
