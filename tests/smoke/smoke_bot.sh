#!/usr/bin/env bash
# The input bot in the real program on a virtual X server: it wins the
# missions asked for (default 1; ctest asks for 1 9 24) with X test events only.
#   smoke_bot.sh <x11_input_bot> [mission ...]
set -u
bot=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE
start=$SECONDS
xvfb-run -a -s "-screen 0 1024x768x24" "$bot" "$@" 2>"$work/stderr"
rc=$?
echo "smoke_bot: exit $rc after $((SECONDS - start)) s"
if grep -q "^Error: " "$work/stderr"; then cat "$work/stderr"; rc=1; fi
exit $rc
