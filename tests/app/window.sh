#!/usr/bin/env bash
# Opens the real game in a window on a private X server and ends it from outside:
#   window.sh GAME escape   Escape in the menu: a clean exit, 0
#   window.sh GAME close    another client destroys the window: exit 4, dump and recording written
#   window.sh GAME kill     the X connection is killed: the same
#   window.sh GAME watch    the X server killed while the game-over screen shows the last
#                           20 s again (a game continued from a journal near its end): 4
#   window.sh GAME gone     the X server killed as the game starts and as it closes its
#                           window: it ends at once with 4 (or 1 when it never reached
#                           the server), saying so itself, never through Xlib, never hanging
# Exit 77: the tools are missing. The sanitizer build checks leaks here too, with
# only the system libraries of .lsan/system.supp left out.
set -u
game="$1"
mode="$2"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in Xvfb xdotool xwd xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
fail() { echo "FAIL ($mode): $*"; cat "$work/log" 2>/dev/null; exit 1; }
. "$here/xtest.sh"
case $mode in
  escape) want=0 ;;
  close | kill | gone | watch) want=4 ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
start_xvfb 1280x720x24
# A settings file of the player's own would change the window; this run keeps its own.
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
# gone_after WHEN OK...: runs the game, kills the X server WHEN (a delay, or
# "closing": once it has drawn, right after Escape), and checks that the game
# ended within 3 s with one of the codes OK, and said so itself.
gone_after() {
  local when=$1 rc=0 p
  shift
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$game" --windowed --room room_menu >"$work/log" 2>&1 &
  p=$!
  pids="$pids $p"
  if [ "$when" = closing ]; then
    find_window "$p"
    wait_drawn
    xdotool mousemove --window "$wid" 480 256 key Escape
  else
    sleep "$when"
  fi
  kill -9 "$xvfb"
  for _ in $(seq 30); do alive "$p" || break; sleep 0.1; done
  alive "$p" && fail "X gone ($when): the game is still there after 3 s"
  wait "$p" || rc=$?
  echo "X gone ($when): exit $rc, $(tr '\n' ' ' <"$work/log")"
  case " $* " in *" $rc "*) ;; *) fail "X gone ($when): exit $rc" ;; esac
  grep -q XIO "$work/log" && fail "X gone ($when): Xlib's message, not the game's"
  [ "$rc" = 0 ] || grep -q '^nightacre: .*display' "$work/log" || fail "X gone ($when): nothing said"
  start_xvfb 1280x720x24
}
if [ "$mode" = watch ]; then
  # The first night's golden replay up to a moment before its game over, as a journal.
  journal="$XDG_STATE_HOME/nightacre/journal.replay"
  mkdir -p "$(dirname "$journal")"
  awk '/^[0-9]/ { if ($1 >= 17700) next } /^end/ { print "end 17700"; exit } { print }' \
    "$here/../golden/first_night.replay" >"$journal"
  # A display that vanishes leaves X's allocations behind: our own leaks are the headless tests'.
  SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$game" --windowed --continue >"$work/log" 2>&1 &
  pid=$!
  pids="$pids $pid"
  find_window "$pid"
  wait_drawn
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool mousemove --window "$wid" 480 256 key p  # on from the pause
  over() { [ ! -e "$journal" ]; }
  until_true 30 over || fail "no game over: the journal is still there"
  sleep 0.5
  xdotool key r
  sleep 2  # the last 20 s under their banner
  kill -9 "$xvfb"
  wait_exit "$pid" 4
  cat "$work/log"
  grep -q "the window or its display went away" "$work/log" || fail "nothing said"
  echo "ok"
  exit 0
fi
if [ "$mode" = gone ]; then
  for delay in 0.02 0.05 0.1 0.15 0.3; do gone_after "$delay" 1 4; done
  for _ in 1 2 3; do gone_after closing 0 4; done
  echo "ok"
  exit 0
fi
export LSAN_OPTIONS="suppressions=$here/../../.lsan/system.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# Under the sanitizer, keep Mesa's software driver loaded to the end, so the
# leak report can name it instead of an unloaded "unknown module".
asan=$(ldd "$game" 2>/dev/null | awk '/libasan/ {print $3}')
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
preload=""
[ -n "$asan" ] && [ -n "$driver" ] && preload="$asan:$driver"
LD_PRELOAD="$preload" SDL_AUDIODRIVER=dummy "$game" --windowed --dump-state "$work/dump.json" \
  --record "$work/run.replay" >"$work/log" 2>&1 &
pid=$!
pids="$pids $pid"
find_window "$pid"
wait_drawn  # in the menu, where Escape quits
geometry=$(xdotool getwindowgeometry "$wid" | grep Geometry)
echo "$geometry"
case "$geometry" in *960x512*) ;; *) fail "expected a 960x512 window" ;; esac
case $mode in
  escape) xdotool windowfocus --sync "$wid" 2>/dev/null
          xdotool mousemove --window "$wid" 480 256 key Escape ;;
  close)  xdotool windowclose "$wid" ;;
  kill)   xdotool windowkill "$wid" ;;
esac
wait_exit "$pid" "$want"
cat "$work/log"
grep -q '"room": "room_menu"' "$work/dump.json" || fail "no state dump"
# What was recorded in the window replays headless to the same end.
"$game" --headless --replay "$work/run.replay" || fail "the recording does not replay"
echo "ok"
exit 0
