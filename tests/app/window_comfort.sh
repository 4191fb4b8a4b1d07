#!/usr/bin/env bash
# The real game in real X windows on a private X server, driven with xdotool as
# a player would: window_comfort.sh GAME SCENARIO. Exit 77: a tool is missing.
#   pause     another window takes the focus, or the window is minimised: the
#             game stands still under a dimmed overlay, and goes on when the
#             window is back (window manager)
#   layout    with a French keyboard the keys at the W and A places walk
#   scaling   960x512 fills the window, 1500x700 is letterboxed, 2000x1100 is an
#             exact double
#   settings  volumes and window mode chosen in one run are there in the next
#   nowm      without a window manager Alt+Enter goes to full screen and back,
#             and the window comes back at its last size
#   kept      a recording made with kept volumes other than the defaults replays
#             headless to its checksum
#   desktop   the window's class is the desktop entry's StartupWMClass and it
#             carries the game's icon
#   noassets  started from a menu (stderr not a terminal) without its assets, the
#             game says so in a message box naming the folders searched; headless,
#             never
set -u
game="$1"
scenario="$2"
here="$(cd "$(dirname "$0")" && pwd)"
need="Xvfb xdotool xwd xwininfo python3"
case "$scenario" in pause | layout | scaling | settings) need="$need openbox" ;; esac
case "$scenario" in desktop | noassets) need="$need xprop" ;; esac
[ "$scenario" = pause ] && need="$need xmessage"
[ "$scenario" = layout ] && need="$need setxkbmap"
for tool in $need; do command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }; done

work="$(mktemp -d)"
display=":$(( 100 + $$ % 800 ))"
Xvfb "$display" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=""
trap 'for p in $pids; do kill $p 2>/dev/null; done; kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY="$display"
export XDG_CONFIG_HOME="$work/config"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
if [ "$scenario" != nowm ] && [ "$scenario" != desktop ] && [ "$scenario" != kept ]; then
  openbox >/dev/null 2>&1 &
  pids="$pids $!"
  sleep 1
fi

fail() { echo "FAIL: $*"; cat "$work"/game*.log 2>/dev/null; exit 1; }

# start_game LOGNAME ARGS...: runs the game, sets $pid and $wid.
start_game() {
  local log="$1"
  shift
  # The X and GL libraries keep allocations until exit; our own leaks are caught
  # by the headless tests.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
    "$game" "$@" >"$work/game_$log.log" 2>&1 &
  pid=$!
  pids="$pids $pid"
  # SDL may replace its first window when the renderer starts (a search that meets
  # the vanishing one fails): look until one is there, then take the one that stays.
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name "Night Acre" 2>/dev/null | tail -n 1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  [ -n "$wid" ] || fail "no window appeared"
  sleep 1.5
  wid=$(xdotool search --onlyvisible --name "Night Acre" 2>/dev/null | tail -n 1)
  [ -n "$wid" ] || fail "the window went away"
}
client() {  # the window's inside on the screen: x y w h
  xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
look() { xwd -root -silent | python3 "$here/xwd_png.py" "$@"; }
wait_exit() {
  for _ in $(seq 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the game did not end"
  wait "$pid" || fail "the game exited with $?"
}
player_xy() {  # from a state dump
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1]))
p=[i for i in d["instances"] if i["object"]=="par_player"][0]; print(p["x"], p["y"])' "$1"
}
global_of() {
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["globals"][sys.argv[2]])' "$1" "$2"
}

case "$scenario" in
pause)
  # 210 steps: the game stands still behind the other window well before them,
  # and has a second and more of them left to show its picture when it is back.
  start_game pause --windowed --room room_farm --steps 210 --dump-state "$work/dump.json"
  xdotool windowactivate --sync "$wid"
  read -r x y w h < <(client)
  xmessage -geometry +0+0 "another window" &
  pids="$pids $!"
  other=$(timeout 10 xdotool search --sync --class xmessage | head -n 1)
  xdotool windowactivate --sync "$other"
  # 210 steps are 3.5 s from the start: a game that ran on would have ended by now.
  sleep 3.5
  kill -0 "$pid" 2>/dev/null || fail "the game ran on behind another window"
  dim=$(look mean "$x" "$y" "$w" "$h")
  look png "$work/paused.png" "$x" "$y" "$w" "$h"
  [ -n "${NA_KEEP_SHOTS:-}" ] && cp "$work/paused.png" "$NA_KEEP_SHOTS/"
  xdotool windowactivate --sync "$wid"
  sleep 0.5
  bright=$(look mean "$x" "$y" "$w" "$h")
  echo "mean brightness paused $dim, playing $bright"
  python3 -c "import sys; sys.exit(0 if $dim < 0.75 * $bright else 1)" || fail "no dimmed overlay while paused"
  wait_exit
  [ "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["step"])' "$work/dump.json")" = 210 ] ||
    fail "the run did not end at its step"
  start_game minimised --windowed --room room_farm --steps 150
  xdotool windowactivate --sync "$wid"
  xdotool windowminimize --sync "$wid"
  sleep 3.5
  kill -0 "$pid" 2>/dev/null || fail "the game ran on while minimised"
  xdotool windowactivate --sync "$wid"
  wait_exit
  ;;
layout)
  setxkbmap -display "$display" fr || exit 77
  walk() {  # walk KEYS...: the player's move from the start while each key is held
    start_game "walk_$1" --windowed --room room_farm --steps 200 --dump-state "$work/walk.json"
    xdotool windowactivate --sync "$wid"
    for k in "$@"; do xdotool keydown "$k"; sleep 0.6; xdotool keyup "$k"; done
    wait_exit
    read -r px py < <(player_xy "$work/walk.json")
    echo "$1: player at $px $py"
  }
  walk z q  # on AZERTY, where W and A are on a US keyboard
  python3 -c "import sys; sys.exit(0 if $px < 470 and $py < 290 else 1)" || fail "z and q did not walk up and left"
  walk a w  # AZERTY's a and w sit where Q and Z are: no walking
  python3 -c "import sys; sys.exit(0 if $px == 480 and $py == 300 else 1)" || fail "a and w walked"
  ;;
scaling)
  start_game scaling --windowed --room room_menu
  xdotool windowactivate --sync "$wid"
  for size in "960 512" "1500 700" "2000 1100"; do
    set -- $size
    xdotool windowsize --sync "$wid" "$1" "$2"
    sleep 0.7
    read -r x y w h < <(client)
    [ "$w $h" = "$1 $2" ] || fail "the window is $w x $h, not $1 x $2"
    read -r bx by bw bh even < <(look picture "$x" "$y" "$w" "$h" 2)
    look png "$work/scaled_$1.png" "$x" "$y" "$w" "$h"
    [ -n "${NA_KEEP_SHOTS:-}" ] && cp "$work/scaled_$1.png" "$NA_KEEP_SHOTS/"
    echo "$1x$2: picture at $bx,$by size ${bw}x$bh, even 2x2 blocks $even"
    if [ "$1" = 960 ]; then  # the canvas's own size: drawn straight into the window
      [ "$bx $by $bw $bh" = "0 0 960 512" ] || fail "960x512 should show the whole picture at 0,0"
    elif [ "$1" = 1500 ]; then
      [ "$bx $by $bw $bh" = "93 0 1313 700" ] || fail "1500x700 should show the picture 1313x700 at 93,0"
    else
      [ "$bx $by $bw $bh" = "40 38 1920 1024" ] || fail "2000x1100 should show the picture 1920x1024 at 40,38"
      [ "$even" = "1.0000" ] || fail "at twice the size every pixel should be an even 2x2 block"
    fi
  done
  ;;
settings)
  start_game first
  xdotool windowactivate --sync "$wid"
  xdotool key alt+Return
  sleep 1
  xdotool windowsize --sync "$wid" 1500 700
  sleep 1
  read -r x y w h < <(client)
  [ "$w $h" = "1500 700" ] || fail "the window is $w x $h after leaving full screen and resizing"
  # The music plus sits at (600, 371) of the 960x512 picture, which here is
  # 1313x700 from x = 93: the click goes through the letterbox.
  for _ in 1 2; do xdotool mousemove --window "$wid" 914 507 click 1; sleep 0.3; done
  sleep 1
  xdotool key Escape
  wait_exit
  echo "kept:"; cat "$XDG_CONFIG_HOME/nightacre/settings.txt"
  near() { python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) < 1e-9 else 1)" "$1" "$2"; }
  near "$(awk '$1 == "music" {print $2}' "$XDG_CONFIG_HOME/nightacre/settings.txt")" 0.85 ||
    fail "the music volume was not kept"
  grep -qx "fullscreen 0" "$XDG_CONFIG_HOME/nightacre/settings.txt" || fail "the window mode was not kept"
  start_game second --dump-state "$work/second.json"
  read -r x y w h < <(client)
  echo "second run: window $w x $h"
  [ "$w $h" = "1500 700" ] || fail "the second run did not open the kept window"
  xdotool windowactivate --sync "$wid"
  xdotool key Escape
  wait_exit
  near "$(global_of "$work/second.json" volumeMusic)" 0.85 || fail "the second run did not take the kept volume"
  start_game third --no-settings --dump-state "$work/third.json"
  read -r x y w h < <(client)
  [ "$w $h" = "2560 1440" ] || fail "--no-settings should open full screen, not $w x $h"
  xdotool windowactivate --sync "$wid"
  xdotool key Escape
  wait_exit
  near "$(global_of "$work/third.json" volumeMusic)" 0.75 || fail "--no-settings took the kept volume"
  ;;
nowm)
  start_game nowm --room room_menu
  xdotool mousemove 1280 720
  geometry() { read -r x y w h < <(client); echo "$w $h"; }
  [ "$(geometry)" = "2560 1440" ] || fail "not full screen at the start: $(geometry)"
  xdotool key alt+Return
  sleep 1
  [ "$(geometry)" = "960 512" ] || fail "Alt+Enter did not give the window: $(geometry)"
  xdotool windowsize --sync "$wid" 1100 600
  sleep 0.5
  xdotool key alt+Return
  sleep 1
  [ "$(geometry)" = "2560 1440" ] || fail "Alt+Enter did not return to full screen: $(geometry)"
  xdotool key alt+Return
  sleep 1
  [ "$(geometry)" = "1100 600" ] || fail "the window did not come back at its last size: $(geometry)"
  xdotool windowsize --sync "$wid" 300 200
  sleep 0.5
  [ "$(geometry)" = "480 256" ] || fail "the window went below 480x256: $(geometry)"
  xdotool mousemove --window "$wid" 240 128 key Escape
  wait_exit
  ;;
kept)
  mkdir -p "$XDG_CONFIG_HOME/nightacre"
  # A kept window far larger than the screen (another monitor once, or a damaged file) fits the screen.
  printf 'nightacre-settings 1\nmusic 0.5\neffects 0.3\nwindow 16384 16384\n' >"$XDG_CONFIG_HOME/nightacre/settings.txt"
  start_game kept --windowed --room room_farm --steps 360 --record "$work/kept.replay"
  read -r _ _ w h < <(client)
  [ "$w" -le 2560 ] && [ "$h" -le 1440 ] || fail "a kept 16384x16384 window opened at ${w}x$h on a 2560x1440 screen"
  xdotool mousemove --window "$wid" 300 200 keydown d sleep 0.5 keyup d
  wait_exit
  grep -qx 'music 0.5' "$work/kept.replay" && grep -qx 'effects 0.3' "$work/kept.replay" ||
    fail "the recording does not carry the kept volumes: $(head -n 5 "$work/kept.replay")"
  "$game" --headless --replay "$work/kept.replay" >"$work/game_replay.log" 2>&1 ||
    fail "the recording does not replay to its checksum"
  # Without them it starts at the defaults and cannot end the same.
  grep -v -e '^music' -e '^effects' "$work/kept.replay" >"$work/defaults.replay"
  "$game" --headless --replay "$work/defaults.replay" >/dev/null 2>&1
  [ $? -eq 3 ] || fail "a replay without the volumes ended with the recorded checksum"
  ;;
desktop)
  start_game desktop --windowed --room room_menu
  entry="$here/../../packaging/com.nightacre.nightacre.desktop"
  want=$(sed -n 's/^StartupWMClass=//p' "$entry")
  [ -n "$want" ] || fail "no StartupWMClass in $entry"
  class=$(xprop -id "$wid" WM_CLASS)
  [ "$class" = "WM_CLASS(STRING) = \"$want\", \"$want\"" ] || fail "window class: $class, not $want"
  # _NET_WM_ICON is width, height, then the pixels: the 128x128 icon's.
  icon=$(xprop -id "$wid" -notype 32c _NET_WM_ICON | head -c 200)
  case "$icon" in "_NET_WM_ICON = 128, 128, "*) ;; *) fail "no 128x128 window icon: $icon" ;; esac
  xdotool mousemove --window "$wid" 480 256 key Escape
  wait_exit
  ;;
noassets)
  # The executable alone: neither assets/ beside it nor an installed folder.
  mkdir -p "$work/bin"
  cp "$game" "$work/bin/nightacre"
  SDL_AUDIODRIVER=dummy timeout 20 "$work/bin/nightacre" --headless >"$work/game_headless.log" 2>&1
  [ $? -eq 1 ] || fail "headless without assets: not exit 1"
  SDL_AUDIODRIVER=dummy "$work/bin/nightacre" --windowed >"$work/game_box.log" 2>&1 &
  pid=$!
  pids="$pids $pid"
  # Its title is UTF-8 text, which xdotool's name search does not read.
  box=""
  for _ in $(seq 100); do
    box=$(xwininfo -root -tree | awk '/"Night Acre cannot start"/ {print $1; exit}')
    [ -n "$box" ] && break
    sleep 0.2
  done
  [ -n "$box" ] || fail "no message box"
  grep -q "cannot find the game's assets.*looked in $work/bin/assets" "$work/game_box.log" ||
    fail "stderr does not name the folder searched"
  # Still there until the player closes it.
  sleep 1
  kill -0 "$pid" 2>/dev/null || fail "the game ended before the box was closed"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key --window "$box" Return
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the box did not close on Return"
  wait "$pid"
  [ $? -eq 1 ] || fail "not exit 1 after the box"
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
echo "ok"
exit 0
