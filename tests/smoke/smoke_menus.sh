#!/usr/bin/env bash
# The front end clicked through in the real window (SDL on a virtual X
# server) with real pointer events from xdotool, at the window pixels of
# the menus' items: logo (a click skips it), the advertising page, the title,
# OPTIONS -> VISIBLE STICKS -> BACK (the settings file gets the bit), GAME ->
# EASY -> the mission book, a drag down and back, the wheel, and a click on
# "The Escape", after which the book fades out. Which screen is up is told by
# the window's mean colour: the green veil of the logo and advertising page,
# the sandy city of the title, the teal sea of the book, black after the book.
#   smoke_menus.sh <game> <x11_mean_colour>
set -u
exe=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  exe=$1 probe=$2 work=$3 lib=$4
  . "$lib"
  startGame

  ok=1
  waitFor green 20 || ok=0
  click 450 300                        # the logo skips
  waitFor city 40 || ok=0              # after the advertising page: the title
  click 450 300; sleep 1.5             # main page
  click 501 225; sleep 1.5             # OPTIONS
  click 450 420; sleep 0.3             # VISIBLE STICKS
  click 450 540; sleep 1.5             # BACK (saves)
  click 594 75; sleep 1.5              # GAME
  click 450 150                        # EASY
  waitFor teal 10 || ok=0
  sleep 1
  # Drag three rows toward the end and back, then a few wheel notches.
  at 450 500; xdotool mousedown 1; sleep 0.2
  for y in 440 380 320 290 275 270; do at 450 $y; done
  sleep 1.5; xdotool mouseup 1; sleep 0.5
  at 450 100; xdotool mousedown 1; sleep 0.2
  for y in 160 220 280 330 360 370; do at 450 $y; done
  sleep 1.5; xdotool mouseup 1; sleep 0.5
  at 450 300; xdotool click --repeat 3 --delay 100 4; sleep 2
  [ "$(kind)" = teal ] || { log "the book went away while scrolling"; ok=0; }
  # Pulled to the very top (row 0, "BACK TO TITLE", first): "The Escape"
  # is the fourth visible row.
  at 450 100; xdotool mousedown 1; sleep 0.2
  for y in 200 300 400 500; do at 450 $y; done
  sleep 1.5; xdotool mouseup 1; sleep 0.5
  click 450 315
  waitFor dark 5 || ok=0
  # A while later the story screen (dark, its pictures fading in), not the
  # title or the book coming back.
  sleep 3
  case "$(kind)" in city|teal|green) log "after the choice the screen is $(kind) ($(colour))"; ok=0;; esac
  kill -0 $pid 2>/dev/null || { log "the game ended on its own"; ok=0; }
  kill -TERM $pid
  wait $pid
  rc=$?
  [ $rc -eq 0 ] || { log "exit code $rc"; ok=0; }
  [ $ok -eq 1 ]' _ "$exe" "$probe" "$work" "$(dirname "$0")/x11_screens.sh"
rc=$?

fail=0
[ $rc -eq 0 ] || fail=1
cat "$work/log" 2>/dev/null
if grep -q "^Error: " "$work/stderr" 2>/dev/null; then echo "errors reported:"; cat "$work/stderr"; fail=1; fi
cfg=$work/data/Drellmosky/QuorvelDantz/Config
# VISIBLE STICKS is bit 52: byte 6, mask 0x10.
byte6=$(od -An -tu1 -j6 -N1 "$cfg" 2>/dev/null | tr -d " ")
if [ -z "$byte6" ] || [ $((byte6 & 16)) -eq 0 ]; then echo "the settings file lacks the sticks bit (byte 6: '$byte6')"; fail=1; fi
[ $fail -eq 0 ] && echo "smoke: logo, advertising page, title, options saved, book scrolled, a row chosen"
exit $fail
