# Sourced by the window tests: a scratch folder, a private X server and the
# game's window, all cleaned up at exit. The caller sets `here` and defines
# fail (which must exit).

work=$(mktemp -d)
pids=""
xvfb=""
# alive PID: the process runs (an ended child not yet waited for does not).
# Its status is read once: a child reaped between a look and a read is gone.
alive() {
  local status
  status=$(cat "/proc/$1/status" 2>/dev/null) && [ -n "$status" ] &&
    ! grep -q '^State:[[:space:]]*Z' <<<"$status"
}

# The programs first, and the X server only once they have gone: a game whose
# display vanishes while it closes its window can hang there for good.
cleanup() {
  local p
  for p in $pids; do kill "$p" 2>/dev/null; done
  for p in $pids; do
    for _ in $(seq 50); do alive "$p" || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null
  done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# start_xvfb WxHxDEPTH: an X server on a display it picks itself among the free
# ones (-displayfd); exports DISPLAY once a client has been answered there. A
# server that says its number and then cannot be reached (its number just freed
# by another server still shutting down) is replaced, up to three times.
start_xvfb() {
  local n try
  for try in 1 2 3; do
    : >"$work/display"
    # -noreset: a server resets when its last client leaves, and refuses the
    # next one meanwhile (the game, the window manager) after the probe below.
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 300); do
      [ -s "$work/display" ] && break
      alive "$xvfb" || break
      sleep 0.05
    done
    n=""
    read -r n <"$work/display" || true
    if [ -n "$n" ]; then
      export DISPLAY=":$n"
      until_true 10 xdotool getmouselocation >/dev/null 2>&1 && return 0
    fi
    echo "Xvfb (try $try) did not answer on display '${n}': $(cat "$work/xvfb.log")"
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
  done
  fail "no X server could be started"
}

# find_window PID: sets $wid to the game's window once it has one that stays
# (SDL may replace its first window when the renderer starts), and $window_seen
# to when one was first seen; fails if the game ends or shows none within 30 s.
find_window() {
  local seen=""
  wid=""
  window_seen=""
  for _ in $(seq 150); do
    alive "$1" || fail "the game ended before it showed a window"
    wid=$(xdotool search --onlyvisible --name "Night Acre" 2>/dev/null | tail -n 1)
    [ -n "$wid" ] && [ -z "$window_seen" ] && window_seen=$EPOCHREALTIME
    [ -n "$wid" ] && [ "$wid" = "$seen" ] && return 0
    seen=$wid
    sleep 0.2
  done
  fail "no window appeared"
}

# wait_exit PID WANT: waits up to 30 s for the game to end, and fails unless
# its exit code is WANT.
wait_exit() {
  for _ in $(seq 300); do alive "$1" || break; sleep 0.1; done
  alive "$1" && fail "the game did not end"
  local rc=0
  wait "$1" || rc=$?
  [ "$rc" -eq "$2" ] || fail "the game exited with $rc, not $2"
}

# until_true SECONDS COMMAND...: runs COMMAND until it succeeds, for at most
# SECONDS; its status is the last run's. Lets a check wait for the game to draw
# instead of guessing how long that takes on a loaded machine.
until_true() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.2
  done
}

client() {  # the game window's inside on the screen: x y w h
  xwininfo -id "$wid" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}

# look VAR MODE ARGS...: captures the screen and puts what xwd_png.py MODE ARGS
# says of it in VAR. A capture that failed or came out empty fails the test,
# saying so.
look() {
  local var=$1
  shift
  xwd -root -silent >"$work/screen.xwd" 2>"$work/xwd.err" || fail "xwd could not capture the screen: $(cat "$work/xwd.err")"
  [ -s "$work/screen.xwd" ] || fail "the screen capture is empty"
  python3 "$here/xwd_png.py" "$@" <"$work/screen.xwd" >"$work/look.out" 2>&1 ||
    fail "cannot look at the capture ($*): $(cat "$work/look.out")"
  printf -v "$var" '%s' "$(cat "$work/look.out")"
}

# wait_drawn: waits until the game window shows a picture, so the game has run
# its first steps and takes input from here on.
wait_drawn() {
  drawn() {
    local x y w h m
    read -r x y w h < <(client)
    [ -n "$h" ] || fail "the game window went away"
    look m mean "$x" "$y" "$w" "$h"
    awk -v m="$m" 'BEGIN { exit !(m > 1) }'
  }
  until_true 30 drawn || fail "the window stayed black"
}
