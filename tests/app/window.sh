#!/usr/bin/env bash
# Opens the real game in a window on a private X server and ends it from outside:
#   window.sh escape GAME   Escape in the menu: a clean exit, 0
#   window.sh close GAME    another client destroys the window: exit 4, dump and recording written
#   window.sh kill GAME     the X connection is killed: the same
# Exit 77: the tools are missing. The sanitizer build checks leaks here too, with
# only the system libraries of .lsan/system.supp left out.
set -u
mode="$1"
game="$2"
here="$(cd "$(dirname "$0")" && pwd)"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
display=":$(( 100 + ($$ + ${#mode}) % 400 ))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; kill $pid 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY="$display"
# A settings file of the player's own would change the window; this run keeps its own.
export XDG_CONFIG_HOME="$work/config"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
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
wid=$(timeout 20 xdotool search --sync --name "Night Acre" | head -n 1)
[ -n "$wid" ] || { echo "no window appeared"; cat "$work/log"; exit 1; }
geometry=$(xdotool getwindowgeometry "$wid" | grep Geometry)
echo "$geometry"
case "$geometry" in *960x512*) ;; *) echo "expected a 960x512 window"; exit 1 ;; esac
sleep 1
case $mode in
  escape) xdotool windowfocus --sync "$wid" 2>/dev/null
          xdotool mousemove --window "$wid" 480 256 key Escape; want=0 ;;
  close)  xdotool windowclose "$wid"; want=4 ;;
  kill)   xdotool windowkill "$wid"; want=4 ;;
esac
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "the game did not end ($mode)"; exit 1; fi
wait $pid
rc=$?
echo "exit code $rc"
cat "$work/log"
[ "$rc" -eq "$want" ] || { echo "expected exit code $want"; exit 1; }
grep -q '"room": "room_menu"' "$work/dump.json" || { echo "no state dump"; exit 1; }
# What was recorded in the window replays headless to the same end.
"$game" --headless --replay "$work/run.replay" || { echo "the recording does not replay"; exit 1; }
exit 0
