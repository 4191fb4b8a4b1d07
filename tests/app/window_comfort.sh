#!/usr/bin/env bash
# The real game in real X windows on a private X server, driven with xdotool as
# a player would: window_comfort.sh GAME SCENARIO. Exit 77: a tool is missing.
#   pause     another window takes the focus, or the window is minimised: the
#             game stands still under a dimmed overlay, and goes on when the
#             window is back (window manager)
#   layout    with a French keyboard the keys at the W and A places walk
#   scaling   960x512 fills the window, 1500x700 is letterboxed, 2000x1100 is an
#             exact double
#   dpi       on a desktop scaled by GDK_SCALE or Xft.dpi (125, 150, 200 %) the first
#             window opens that much larger, the picture filling it, crisp at 200 %
#   settings  volumes and window mode chosen in one run are there in the next
#   nowm      without a window manager Alt+Enter goes to full screen and back,
#             and the window comes back at its last size
#   kept      a recording made with kept volumes other than the defaults replays
#             headless to its checksum
#   desktop   the window's class is the desktop entry's StartupWMClass and it
#             carries the game's icon
#   noassets  started from a menu (stderr not a terminal) without its assets, the
#             game says so in a message box naming the folders searched (which
#             SIGTERM closes too); headless, never
#   continue  a game played into the field and killed (kill -9) is continued from
#             the menu: it waits in the field, paused, in the state its journal
#             replays to, and its "Paused · P: go on · Escape: to the menu" is
#             still up after the window lost the focus and got it back
#   watch     a run continued from a journal a second before its game over: R on the
#             game-over screen shows the field under the REPLAY banner, a key comes
#             back to the game over, and the run ends as it would have without the
#             watch (its recording replays headless to the same state)
#   assists   the menu's assists chosen by the keys (arrows to the button, Enter)
#             and the mouse are kept in the settings; at a game speed of 50 % the
#             farm runs 30 steps a second, and its recording replays headless,
#             at full speed, to its checksum; the new player's first farm shows
#             its hint of the keys in the lower right corner until H
# Every run is ended from here (Escape in the menu, or SIGTERM, which ends a run
# as its last step would) and every check waits for the picture it needs, so a
# slow machine makes a case slower, never wrong.
set -u
game="$1"
scenario="$2"
here="$(cd "$(dirname "$0")" && pwd)"
need="Xvfb xdotool xwd xwininfo xprop python3"
case "$scenario" in pause | layout | scaling | settings | assists) need="$need openbox" ;; esac
[ "$scenario" = pause ] || [ "$scenario" = continue ] && need="$need xmessage"
[ "$scenario" = layout ] && need="$need setxkbmap"
for tool in $need; do command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }; done

fail() { echo "FAIL: $*"; cat "$work"/game*.log 2>/dev/null; exit 1; }
. "$here/xtest.sh"
start_xvfb 2560x1440x24
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"
if [ "$scenario" != nowm ] && [ "$scenario" != desktop ] && [ "$scenario" != kept ] &&
  [ "$scenario" != continue ] && [ "$scenario" != watch ]; then
  openbox >/dev/null 2>&1 &
  pids="$pids $!"
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  until_true 15 wm_ready || fail "openbox did not start"
fi

# start_game LOGNAME ARGS...: runs the game, sets $pid and $wid, and returns once
# the window shows a picture.
start_game() {
  local log="$1"
  shift
  # The X and GL libraries keep allocations until exit; our own leaks are caught
  # by the headless tests.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_AUDIODRIVER=dummy \
    "$game" "$@" >"$work/game_$log.log" 2>&1 &
  pid=$!
  pids="$pids $pid"
  find_window "$pid"
  wait_drawn
}
end_game() {  # SIGTERM: the run ends as at its last step, dump written, exit 143
  kill -TERM "$pid"
  wait_exit "$pid" 143
}
size_is() {  # size_is W H: the window's inside is W x H
  local x y w h
  read -r x y w h < <(client)
  [ "$w $h" = "$1 $2" ]
}
size() { local x y w h; read -r x y w h < <(client); echo "$w x $h"; }
compare() {  # compare A OP B: a float comparison of two looked-at numbers
  awk -v a="$1" -v b="$3" -v op="$2" 'BEGIN {
    if (a !~ /^[0-9.e+-]+$/ || b !~ /^[0-9.e+-]+$/) exit 2
    exit !(op == "<" ? a < b : op == "<=" ? a <= b : op == ">=" ? a >= b : a == b) }'
}
dump_value() {  # dump_value FILE EXPR: a Python expression over the state dump d
  python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$1" "$2" ||
    fail "cannot read $2 from the state dump $1"
}
player_xy() {
  dump_value "$1" '" ".join(str(i[k]) for i in d["instances"] if i["object"] == "par_player" for k in ("x", "y"))'
}
near() { python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) < 1e-9 else 1)" "$1" "$2"; }

# stands_still HOW: the game is set aside (HOW: another window takes the focus, or
# the window is minimised) for 4 s, then brought back and ended. The world steps
# (60 a second at most) only while the window is in front, and only once the
# window is there; 1.5 s of steps are allowed for the time the window took to be
# seen and SDL takes to report a change of focus. A game that ran on while set
# aside would be 240 steps over.
stands_still() {
  local how=$1 t0 from to t1 x y w h bright dim now still other steps bound
  start_game "$how" --windowed --room room_farm --dump-state "$work/$how.json"
  t0=$window_seen
  xdotool windowactivate --sync "$wid"
  read -r x y w h < <(client)
  look bright mean "$x" "$y" "$w" "$h"
  if [ "$how" = focus ]; then
    xmessage -geometry +0+0 "another window" &
    pids="$pids $!"
    other=$(timeout 10 xdotool search --sync --class xmessage | head -n 1)
    [ -n "$other" ] || fail "the other window did not appear"
    xdotool windowactivate --sync "$other"
    from=$EPOCHREALTIME  # the game hears of it before its next step
    dimmed() { look dim mean "$x" "$y" "$w" "$h"; compare "$dim" "<" "$(awk -v b="$bright" 'BEGIN{print 0.75 * b}')"; }
    until_true 15 dimmed || fail "no dimmed overlay behind another window (brightness $dim, playing $bright)"
    look still crc "$x" "$y" "$w" "$h"
    look _ png "$work/paused.png" "$x" "$y" "$w" "$h"
    [ -n "${NA_KEEP_SHOTS:-}" ] && cp "$work/paused.png" "$NA_KEEP_SHOTS/"
    echo "mean brightness playing $bright, behind another window $dim"
  else
    xdotool windowminimize --sync "$wid"
    from=$EPOCHREALTIME  # the game hears of it before its next step
  fi
  sleep 4
  to=$EPOCHREALTIME
  if [ "$how" = focus ]; then
    look now crc "$x" "$y" "$w" "$h"
    [ "$now" = "$still" ] || fail "the picture changed behind another window"
  fi
  xdotool windowactivate --sync "$wid"
  # A frame without the overlay is drawn only by a step after the return.
  back() { look now mean "$x" "$y" "$w" "$h"; compare "$now" ">=" "$(awk -v b="$bright" 'BEGIN{print 0.9 * b}')"; }
  until_true 15 back || fail "the game did not go on when its window was back (brightness $now, was $bright)"
  end_game
  t1=$EPOCHREALTIME
  steps=$(dump_value "$work/$how.json" 'd["step"]')
  bound=$(awk -v t0="$t0" -v f="$from" -v t="$to" -v t1="$t1" 'BEGIN { printf "%d", 60 * (t1 - t0 - (t - f) + 1.5) }')
  echo "$how: $steps steps, at most $bound for the time in front"
  [ "$steps" -le "$bound" ] || fail "the game ran on while set aside ($how): $steps steps, more than $bound"
}

case "$scenario" in
pause)
  stands_still focus
  stands_still minimised
  ;;
layout)
  setxkbmap -display "$DISPLAY" fr || exit 77
  walk() {  # walk KEYS...: the player's place after holding each key in turn
    start_game "walk_$1" --windowed --room room_farm --dump-state "$work/walk.json"
    xdotool windowactivate --sync "$wid"
    for k in "$@"; do xdotool keydown "$k"; sleep 1; xdotool keyup "$k"; done
    end_game
    read -r px py < <(player_xy "$work/walk.json")
    echo "$1: player at $px $py"
  }
  walk z q  # on AZERTY, where W and A are on a US keyboard
  compare "$px" "<" 470 && compare "$py" "<" 290 || fail "z and q did not walk up and left"
  walk a w  # AZERTY's a and w sit where Q and Z are: no walking
  compare "$px" "==" 480 && compare "$py" "==" 300 || fail "a and w walked"
  ;;
scaling)
  start_game scaling --windowed --room room_menu
  xdotool windowactivate --sync "$wid"
  for size in "960 512 0 0 960 512" "1500 700 93 0 1313 700" "2000 1100 40 38 1920 1024"; do
    set -- $size
    want="$3 $4 $5 $6"
    xdotool windowsize --sync "$wid" "$1" "$2"
    until_true 15 size_is "$1" "$2" || fail "the window is $(size), not $1 x $2"
    placed() {
      read -r x y w h < <(client)
      look found picture "$x" "$y" "$w" "$h" 2
      read -r bx by bw bh even <<<"$found"
      [ "$bx $by $bw $bh" = "$want" ]
    }
    if ! until_true 15 placed; then
      look _ png "$work/wrong_$1.png" "$x" "$y" "$w" "$h"
      [ -n "${NA_KEEP_SHOTS:-}" ] && cp "$work/wrong_$1.png" "$NA_KEEP_SHOTS/"
      fail "$1x$2 should show the picture at $want (x y w h), not at $bx $by $bw $bh"
    fi
    look _ png "$work/scaled_$1.png" "$x" "$y" "$w" "$h"
    [ -n "${NA_KEEP_SHOTS:-}" ] && cp "$work/scaled_$1.png" "$NA_KEEP_SHOTS/"
    echo "$1x$2: picture at $bx,$by size ${bw}x$bh, even 2x2 blocks $even"
    if [ "$1" = 2000 ]; then
      [ "$even" = "1.0000" ] || fail "at twice the size every pixel should be an even 2x2 block"
    fi
  done
  ;;
dpi)
  # A scaled desktop opens the first window that much larger, drawn at its own
  # pixels: GDK_SCALE, or the Xft.dpi resource (120 is 125 %, 144 is 150 %).
  for case in "GDK_SCALE=2 - 1920 1024" "- 120 1200 640" "- 144 1440 768" "- 192 1920 1024" "- - 960 512"; do
    set -- $case
    xprop -root -remove RESOURCE_MANAGER 2>/dev/null
    [ "$2" != - ] && xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$2"
    unset GDK_SCALE
    [ "$1" != - ] && export "$1"
    export XDG_CONFIG_HOME="$work/config_dpi_$3_$2"  # each case starts with nothing kept
    start_game "dpi_$3" --windowed --room room_menu
    size_is "$3" "$4" || fail "GDK_SCALE ${1#GDK_SCALE=} Xft.dpi $2: the first window is $(size), not $3 x $4"
    read -r x y w h < <(client)
    look found picture "$x" "$y" "$w" "$h" 2
    read -r bx by bw bh even <<<"$found"
    look _ png "$work/dpi_$3.png" "$x" "$y" "$w" "$h"
    [ -n "${NA_KEEP_SHOTS:-}" ] && cp "$work/dpi_$3.png" "$NA_KEEP_SHOTS/"
    echo "GDK_SCALE ${1#GDK_SCALE=} Xft.dpi $2: ${w}x$h, picture at $bx,$by size ${bw}x$bh, even 2x2 blocks $even"
    [ "$bx $by $bw $bh" = "0 0 $3 $4" ] || fail "the picture does not fill the ${3}x$4 window"
    if [ "$3" = 1920 ]; then
      [ "$even" = "1.0000" ] || fail "at twice the size every pixel should be an even 2x2 block"
    fi
    end_game
  done
  # A size the player kept is theirs: it is not scaled again.
  export XDG_CONFIG_HOME="$work/config_dpi_kept"
  mkdir -p "$XDG_CONFIG_HOME/nightacre"
  printf 'nightacre-settings 1\nwindow 1000 600\n' >"$XDG_CONFIG_HOME/nightacre/settings.txt"
  export GDK_SCALE=2
  start_game dpi_kept --windowed --room room_menu
  size_is 1000 600 || fail "a kept 1000 x 600 window opened at $(size) on a scaled desktop"
  end_game
  ;;
settings)
  start_game first
  xdotool windowactivate --sync "$wid"
  xdotool key alt+Return
  until_true 15 eval '! size_is 2560 1440' || fail "Alt+Enter did not leave full screen"
  xdotool windowsize --sync "$wid" 1500 700
  until_true 15 size_is 1500 700 || fail "the window is $(size) after leaving full screen and resizing"
  # The music plus sits at (600, 371) of the 960x512 picture, which here is
  # 1313x700 from x = 93: the click goes through the letterbox. Each click is
  # seen on the volume's label (at 615,495 265x35 of the window) before the next.
  read -r x y w h < <(client)
  label() { look "$1" crc $((x + 615)) $((y + 495)) 265 35; }
  xdotool mousemove --window "$wid" 914 507
  for _ in 1 2; do
    label before
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    changed() { label after; [ "$after" != "$before" ]; }
    until_true 15 changed || fail "a click on the music plus changed nothing"
  done
  xdotool key Escape
  wait_exit "$pid" 0
  echo "kept:"; cat "$XDG_CONFIG_HOME/nightacre/settings.txt"
  near "$(awk '$1 == "music" {print $2}' "$XDG_CONFIG_HOME/nightacre/settings.txt")" 0.85 ||
    fail "the music volume was not kept"
  grep -qx "fullscreen 0" "$XDG_CONFIG_HOME/nightacre/settings.txt" || fail "the window mode was not kept"
  start_game second --dump-state "$work/second.json"
  echo "second run: window $(size)"
  size_is 1500 700 || fail "the second run did not open the kept window"
  xdotool windowactivate --sync "$wid"
  xdotool key Escape
  wait_exit "$pid" 0
  near "$(dump_value "$work/second.json" 'd["globals"]["volumeMusic"]')" 0.85 ||
    fail "the second run did not take the kept volume"
  start_game third --no-settings --dump-state "$work/third.json"
  size_is 2560 1440 || fail "--no-settings should open full screen, not $(size)"
  xdotool windowactivate --sync "$wid"
  xdotool key Escape
  wait_exit "$pid" 0
  near "$(dump_value "$work/third.json" 'd["globals"]["volumeMusic"]')" 0.75 || fail "--no-settings took the kept volume"
  ;;
nowm)
  start_game nowm --room room_menu
  xdotool mousemove 1280 720
  size_is 2560 1440 || fail "not full screen at the start: $(size)"
  xdotool key alt+Return
  until_true 15 size_is 960 512 || fail "Alt+Enter did not give the window: $(size)"
  xdotool windowsize --sync "$wid" 1100 600
  until_true 15 size_is 1100 600 || fail "the window did not take 1100 x 600: $(size)"
  xdotool key alt+Return
  until_true 15 size_is 2560 1440 || fail "Alt+Enter did not return to full screen: $(size)"
  xdotool key alt+Return
  until_true 15 size_is 1100 600 || fail "the window did not come back at its last size: $(size)"
  xdotool windowsize --sync "$wid" 300 200
  until_true 15 size_is 480 256 || fail "the window went below 480x256: $(size)"
  xdotool mousemove --window "$wid" 240 128 key Escape
  wait_exit "$pid" 0
  ;;
kept)
  mkdir -p "$XDG_CONFIG_HOME/nightacre"
  # A kept window far larger than the screen (another monitor once, or a damaged file) fits the screen.
  printf 'nightacre-settings 1\nmusic 0.5\neffects 0.3\nwindow 16384 16384\n' >"$XDG_CONFIG_HOME/nightacre/settings.txt"
  start_game kept --windowed --room room_farm --record "$work/kept.replay"
  read -r _ _ w h < <(client)
  [ "$w" -le 2560 ] && [ "$h" -le 1440 ] || fail "a kept 16384x16384 window opened at ${w}x$h on a 2560x1440 screen"
  xdotool mousemove --window "$wid" 300 200 keydown d sleep 0.5 keyup d
  end_game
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
  wait_exit "$pid" 0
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
  box_up() { box=$(xwininfo -root -tree | awk '/"Night Acre cannot start"/ {print $1; exit}'); [ -n "$box" ]; }
  until_true 30 box_up || fail "no message box"
  grep -q "cannot find the game's assets.*looked in $work/bin/assets" "$work/game_box.log" ||
    fail "stderr does not name the folder searched"
  # Still there until the player closes it.
  sleep 1
  alive "$pid" || fail "the game ended before the box was closed"
  xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key --window "$box" Return
  wait_exit "$pid" 1
  # A box nobody closes still answers SIGTERM (a session ending, a launcher's stop).
  SDL_AUDIODRIVER=dummy "$work/bin/nightacre" --windowed >"$work/game_box2.log" 2>&1 &
  pid=$!
  pids="$pids $pid"
  until_true 30 box_up || fail "no message box the second time"
  kill -TERM "$pid"
  wait_exit "$pid" 143
  ;;
continue)
  journal="$XDG_STATE_HOME/nightacre/journal.replay"
  start_game played --windowed
  click_at() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
  click_at 480 224  # START GAME
  # Both letter pages have their button at (800, 456): on until the field.
  in_field() { click_at 800 456; sleep 0.3; [ -s "$journal" ]; }
  until_true 20 in_field || fail "the run came into the field with no journal in $journal"
  xdotool mousemove --window "$wid" 600 300 keydown d sleep 1 keyup d sleep 1.5
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  cp "$journal" "$work/killed.replay"
  echo "journaled: $(grep -c '^[0-9]' "$work/killed.replay") events, $(tail -n 2 "$work/killed.replay" | tr '\n' ' ')"
  "$game" --headless --replay "$work/killed.replay" --dump-state "$work/replayed.json" \
    >"$work/game_replayed.log" 2>&1 || fail "the journal does not replay to its checksum"
  start_game second --windowed --dump-state "$work/continued.json"
  written=$(stat -c %y "$journal")
  click_at 480 184  # CONTINUE
  rewritten() { [ "$(stat -c %y "$journal")" != "$written" ]; }
  until_true 20 rewritten || fail "Continue did not take the journal on"
  sleep 1  # waiting in the field: no step goes by
  # Away and back, the wait's picture is the same: the away-pause wrote nothing over it.
  read -r x y w h < <(client)
  band() { look "$1" crc "$x" "$((y + h * 220 / 512))" "$w" "$((h * 60 / 512))"; }
  band held
  look _ png "$work/held.png" "$x" "$y" "$w" "$h"
  xmessage -geometry +0+0 "another window" &
  pids="$pids $!"
  other=$(timeout 10 xdotool search --sync --class xmessage | head -n 1)
  [ -n "$other" ] || fail "the other window did not appear"
  xdotool windowfocus --sync "$other"
  sleep 1.5
  xdotool windowfocus --sync "$wid"
  sleep 1
  band back
  look _ png "$work/back.png" "$x" "$y" "$w" "$h"
  [ -n "${NA_KEEP_SHOTS:-}" ] && cp "$work/held.png" "$work/back.png" "$NA_KEEP_SHOTS/"
  [ "$back" = "$held" ] || fail "back from another window, the continued run's wait shows another picture"
  end_game
  cmp -s "$work/continued.json" "$work/replayed.json" ||
    fail "the continued game is not where its journal leads: $(diff <(tr ',' '\n' <"$work/continued.json") <(tr ',' '\n' <"$work/replayed.json") | head -n 20)"
  echo "continued at step $(dump_value "$work/continued.json" 'd["step"]'), in $(dump_value "$work/continued.json" 'd["room"]')"
  [ "$(dump_value "$work/continued.json" 'd["room"]')" = room_farm ] || fail "not in the field"
  ;;
watch)
  journal="$XDG_STATE_HOME/nightacre/journal.replay"
  # The first night's golden replay stood in the field until step 17970, then
  # its game was over: the journal ends a second before.
  mkdir -p "$(dirname "$journal")"
  awk '/^[0-9]/ { if ($1 >= 17910) next } /^end/ { print "end 17910"; exit } { print }' \
    "$here/../golden/first_night.replay" >"$journal"
  start_game watched --windowed --continue --record "$work/watched.replay" \
    --dump-state "$work/watched.json"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool mousemove --window "$wid" 480 256 key p  # on from the pause
  over() { [ ! -e "$journal" ]; }
  until_true 30 over || fail "no game over: the journal is still there"
  read -r x y w h < <(client)
  # The banner's red REPLAY, where the game-over screen has none.
  banner() { look red red "$((x + 400 * w / 960))" "$((y + 8 * h / 512))" "$((160 * w / 960))" "$((20 * h / 512))"; }
  sleep 0.5
  banner
  compare "$red" "<" 0.001 || fail "red in the banner's place before the watch: $red"
  xdotool key r
  shown() { banner; compare "$red" ">=" 0.02; }
  until_true 15 shown || fail "no REPLAY banner after R (red share $red)"
  look _ png "$work/watching.png" "$x" "$y" "$w" "$h"
  sleep 1  # the field plays on under it
  xdotool key space
  gone() { banner; compare "$red" "<" 0.001; }
  until_true 15 gone || fail "the banner is still there after a key (red share $red)"
  look _ png "$work/back.png" "$x" "$y" "$w" "$h"
  xdotool key Escape  # to the menu
  sleep 0.5
  xdotool key Escape  # and out
  wait_exit "$pid" 0
  "$game" --headless --replay "$work/watched.replay" --dump-state "$work/replayed.json" \
    >"$work/game_replayed.log" 2>&1 || fail "the watched run does not replay to its checksum: $(cat "$work/game_replayed.log")"
  cmp -s "$work/watched.json" "$work/replayed.json" ||
    fail "the watched run did not end where its recording leads: $(diff <(tr ',' '\n' <"$work/watched.json") <(tr ',' '\n' <"$work/replayed.json") | head -n 20)"
  echo "watched and back, ended at step $(dump_value "$work/watched.json" 'd["step"]') in $(dump_value "$work/watched.json" 'd["room"]')"
  ;;
assists)
  kept="$XDG_CONFIG_HOME/nightacre/settings.txt"
  start_game assists --windowed --record "$work/assists.replay"
  xdotool windowactivate --sync "$wid"
  xdotool mousemove --window "$wid" 480 224  # on START GAME
  # Down from EXIT lands on the middle assist: three more hearts; Right, invincible.
  for k in Down Down Down Return Right Return; do xdotool key "$k"; sleep 0.3; done
  xdotool mousemove --window "$wid" 320 462 click 1  # the game's speed, a step slower: 90 %
  sleep 0.3
  for _ in 1 2 3 4; do xdotool click 1; sleep 0.3; done  # down to 50 %
  kept_all() { grep -qx "assist-speed 50" "$kept" && grep -qx "assist-hearts 1" "$kept" && grep -qx "assist-invincible 1" "$kept"; }
  until_true 10 kept_all || fail "the assists chosen are not kept: $(cat "$kept" 2>/dev/null)"
  xdotool mousemove --window "$wid" 480 224 click 1  # START GAME; both letter pages at (800, 456)
  sleep 1.5
  xdotool mousemove --window "$wid" 800 456 click 1
  sleep 1
  xdotool mousemove --window "$wid" 800 456 click 1
  sleep 1
  read -r x y w h < <(client)
  hint() { look "$1" mean "$((x + w * 610 / 960))" "$((y + h * 444 / 512))" "$((w * 330 / 960))" "$((h * 50 / 512))"; }
  hint shown
  xdotool mousemove --window "$wid" 600 250 key h
  sleep 0.5
  hint hidden
  echo "the hint's corner: mean brightness $shown with it, $hidden once H put it away"
  compare "$hidden" ">=" "$(awk -v s="$shown" 'BEGIN{print 1.5 * s}')" || fail "H did not put the hint away"
  xdotool keydown d sleep 1 keyup d
  sleep 0.5
  xdotool click 1
  t1=$EPOCHREALTIME
  sleep 6
  t2=$EPOCHREALTIME
  end_game
  grep -q " assist-hearts 1$" "$work/assists.replay" && grep -q " assist-invincible 1$" "$work/assists.replay" ||
    fail "the recording does not carry the assists chosen in the menu"
  grep -q "assist-speed" "$work/assists.replay" && fail "the recording carries the game's speed"
  rate=$(python3 - "$work/assists.replay" "$t1" "$t2" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
click = [int(l.split()[0]) for l in lines if l.endswith(" button 1 down")][-1]
end = [int(l.split()[1]) for l in lines if l.startswith("end ")][0]
print(f"{(end - click) / (float(sys.argv[3]) - float(sys.argv[2])):.1f}")
PY
  )
  echo "the farm at 50 %: $rate steps a second"
  compare "$rate" ">=" 27 && compare "$rate" "<=" 33 || fail "at 50 % the farm ran $rate steps a second, not 30"
  "$game" --headless --replay "$work/assists.replay" >"$work/game_replayed.log" 2>&1 ||
    fail "the recording at 50 % does not replay to its checksum: $(cat "$work/game_replayed.log")"
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
echo "ok"
exit 0
