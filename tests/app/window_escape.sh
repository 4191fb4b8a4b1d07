#!/usr/bin/env bash
# Opens the real game in a window on a private X server, presses Escape in the
# menu with xdotool and expects a clean exit. Exit 77: the tools are missing.
set -u
game="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
display=":$(( 100 + $$ % 400 ))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; kill $pid 2>/dev/null; rm -rf "$XDG_CONFIG_HOME"' EXIT
export DISPLAY="$display"
# A settings file of the player's own would change the window; this run keeps its own.
export XDG_CONFIG_HOME="$(mktemp -d)"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
# The X and GL libraries keep allocations until exit; our own leaks are caught by
# every headless test, so the sanitizer build does not count theirs here.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy "$game" --windowed >/tmp/nightacre_window_$$.log 2>&1 &
pid=$!
wid=$(timeout 20 xdotool search --sync --name "Night Acre" | head -n 1)
[ -n "$wid" ] || { echo "no window appeared"; cat /tmp/nightacre_window_$$.log; exit 1; }
geometry=$(xdotool getwindowgeometry "$wid" | grep Geometry)
echo "$geometry"
case "$geometry" in *960x512*) ;; *) echo "expected a 960x512 window"; exit 1 ;; esac
sleep 1
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool mousemove --window "$wid" 480 256 key Escape
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "the game did not quit on Escape"; exit 1; fi
wait $pid
rc=$?
echo "exit code $rc"
exit $rc
