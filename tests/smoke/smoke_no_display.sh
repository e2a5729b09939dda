#!/usr/bin/env bash
# The shipped program started with no display at all (DISPLAY, WAYLAND_DISPLAY
# and SDL_VIDEODRIVER unset), as from a plain console or an ssh session
# without forwarding: it must end within 2 seconds with a non-zero code and
# a message naming the missing display, not run unseen on SDL's fallback.
#   smoke_no_display.sh <game>
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$work" XDG_DATA_HOME="$work/data" \
  SDL_AUDIODRIVER=dummy timeout 10 "$exe" >"$work/out" 2>&1
rc=$?
ms=$(( ($(date +%s%N) - start) / 1000000 ))
cat "$work/out"
fail=0
[ $rc -ne 0 ] || { echo "exit code 0"; fail=1; }
[ $rc -ne 124 ] || { echo "still running after 10 s"; fail=1; }
[ $ms -le 2000 ] || { echo "took $ms ms"; fail=1; }
grep -q "no display found: DISPLAY is not set" "$work/out" || { echo "no message naming the missing display"; fail=1; }
[ $fail -eq 0 ] && echo "smoke: without a display the game ended after $ms ms with code $rc"
exit $fail
