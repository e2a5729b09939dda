#!/usr/bin/env bash
# Opens the real window (SDL on a virtual X server), lets the game run for a
# second, then ends it the way a desktop session does (SIGTERM, which SDL
# turns into a quit event). Checks: the window is "Quorvel Dantz" with a
# 900 x 600 client area, the exit code is 0, no error was reported, and the
# 20-byte settings record was created in the per-user data folder.
set -u
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER LIBGL_ALWAYS_SOFTWARE

xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" 2>"$2/stderr" &
  pid=$!
  # Start-up takes longer on a loaded machine: wait for the window (up to
  # 30 s), then let the game run for a second.
  for i in $(seq 60); do
    xwininfo -root -tree 2>/dev/null | grep -q "\"Quorvel Dantz\"" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
  done
  sleep 1
  if ! kill -0 $pid 2>/dev/null; then
    wait $pid; echo "the game ended on its own with code $?"; exit 3
  fi
  xwininfo -root -tree >"$2/windows" 2>&1
  kill -TERM $pid
  wait $pid' _ "$exe" "$work"
rc=$?

fail=0
if [ $rc -ne 0 ]; then echo "exit code $rc, expected 0"; fail=1; fi
if grep -q "^Error: " "$work/stderr" 2>/dev/null; then echo "errors reported:"; cat "$work/stderr"; fail=1; fi
if ! grep -q '"Quorvel Dantz".* 900x600+' "$work/windows" 2>/dev/null; then
  echo "no 900x600 window titled Quorvel Dantz:"; cat "$work/windows" 2>/dev/null; fail=1
fi
cfg=$work/data/Drellmosky/QuorvelDantz/Config
if [ ! -f "$cfg" ]; then echo "no settings file at $cfg"; fail=1
elif [ "$(stat -c %s "$cfg")" -ne 20 ]; then echo "settings file is $(stat -c %s "$cfg") bytes"; fail=1
fi
[ $fail -eq 0 ] && echo "smoke: window opened, closed with 0, settings written"
exit $fail
