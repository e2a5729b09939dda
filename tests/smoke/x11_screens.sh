# Sourced by the real-window smoke scripts inside their xvfb-run shell, with
# exe, probe and work set: starts the game, finds its window and tells its
# screens apart by the window's mean colour (the green veil of the logo and
# advertising page, the sandy city of the title, the teal sea of the book,
# dark between them); at and click move and press the real pointer.
log() { echo "$*" >>"$work/log"; }
# Starts the game into pid and waits for its window in win; exits 3 without one.
startGame() {
  "$exe" 2>"$work/stderr" &
  pid=$!
  win=
  for i in $(seq 60); do
    win=$(xdotool search --name "^Quorvel Dantz$" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$win" ]; then log "no window"; kill -TERM $pid 2>/dev/null; exit 3; fi
}
colour() { "$probe" "$win"; }
# kind of the present screen from its mean colour
kind() {
  read -r r g b < <(colour)
  if [ $((r + g + b)) -lt 60 ]; then echo dark
  elif [ $b -lt 70 ] && [ $g -gt $r ]; then echo green
  elif [ $b -gt $((r + 20)) ]; then echo teal
  elif [ $b -gt 90 ] && [ $r -ge $b ]; then echo city
  else echo other; fi
}
# waits (up to $2 seconds) until the screen is of kind $1
waitFor() {
  for i in $(seq $(($2 * 4))); do
    [ "$(kind)" = "$1" ] && { log "reached $1 ($(colour))"; return 0; }
    sleep 0.25
  done
  log "never reached $1 (last $(kind): $(colour))"; return 1
}
at() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.1; }
click() { at "$1" "$2"; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.1; }
