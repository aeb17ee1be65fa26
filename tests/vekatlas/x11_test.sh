#!/usr/bin/env bash
# tests/vekatlas/x11_test.sh BUILD: vekatlas as a user drives it, with real X events on an Xvfb
# display (the xcb platform): the zoom tool, a click into Europe on the world map, a drag with
# the pan tool, Escape. The window's map area is compared pixel for pixel with --snapshot renders
# of the same views. Screenshots go to BUILD/x11_test/. Every step is bounded in time; a process
# that hangs is killed by its own process id, and Xvfb is stopped at the end.
set -euo pipefail
build="$(cd "$1" && pwd)"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$build/x11_test"
atlas="$build/apps/vekatlas/vekatlas"
rm -rf "$out"
mkdir -p "$out"
"$root/scripts/atlas_data" "$build" "$out/data" >/dev/null 2>&1
maps=("$out/data/world.xml" "$out/data/europe.xml" "$out/data/alps.xml")
size=1100x700

xvfb_pid="" atlas_pid=""
stop() {
  [ -n "$atlas_pid" ] && kill "$atlas_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 1' TERM INT
fail() {
  echo "x11 test: $*" >&2
  [ -z "$xvfb_pid" ] || kill -0 "$xvfb_pid" 2>/dev/null || echo "x11 test: Xvfb has ended" >&2
  tail -n 5 "$out/xvfb.log" "$out/vekatlas.log" >&2 2>/dev/null || true
  exit 1
}
# xdotool, bounded in time.
xdo() { timeout 10 xdotool "$@"; }
# until SECONDS COMMAND...: retries the command every 0.1 s until it succeeds or time is up.
until_ok() {
  local end=$((SECONDS + $1)); shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# Xvfb picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
until_ok 10 test -s "$out/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$out/display")"
until_ok 10 xdo getdisplaygeometry || fail "cannot connect to the display $DISPLAY"

QT_QPA_PLATFORM=xcb "$atlas" "${maps[@]}" --size "$size" 2>"$out/vekatlas.log" &
atlas_pid=$!
until_ok 20 xdo search --name '^vekatlas - World$' || fail "no window 'vekatlas - World'"
wid="$(xdo search --name '^vekatlas - World$' | head -n 1)"
sleep 0.5  # let the first paint reach the screen
eval "$(xdo getwindowgeometry --shell "$wid")"  # X Y WIDTH HEIGHT of the window
win_x=$X win_y=$Y

# The same view rendered by --snapshot, and where the map control lies in it.
snapshot() {  # snapshot NAME ARGS...
  local name="$1"; shift
  timeout 30 "$atlas" "${maps[@]}" --size "$size" "$@" --snapshot "$out/$name-snapshot.png" >/dev/null 2>&1
}
snapshot world
read -r map_x map_y map_w map_h <<<"$(identify -format '%[MapArea]' "$out/world-snapshot.png")"
[ "${map_w:-0}" -gt 1000 ] || fail "no map area in the snapshot"
[ "$WIDTH" -eq "${size%x*}" ] || fail "window $WIDTH wide, not ${size%x*}"

# screen NAME: the map area of the window on the screen, as NAME.png (no cursor is captured).
screen() {
  timeout 20 import -window root -crop "${map_w}x${map_h}+$((win_x + map_x))+$((win_y + map_y))" +repage \
    "$out/$1.png"
}
# same A B: the two pictures are identical pixel for pixel.
same() {
  local differ
  differ="$(compare -metric AE -alpha off "$1" "$2" null: 2>&1 || true)"
  [ "$differ" = "0" ] || fail "$1 and $2 differ in $differ pixels"
}
cut() {  # cut IN OUT GEOMETRY
  convert "$1" -alpha off -crop "$3" +repage "$2"
}
click() {  # click X Y (window pixels) [BUTTON]
  xdo mousemove --sync $((win_x + $1)) $((win_y + $2)) click "${3:-1}"
}

# 1. The world map as started is what --snapshot renders.
screen world
cut "$out/world-snapshot.png" "$out/world-snapshot-map.png" "${map_w}x${map_h}+${map_x}+${map_y}"
same "$out/world.png" "$out/world-snapshot-map.png"

# 2. The zoom tool (the second button of the atlas's panel, 33 pixels above the map control:
#    x 32..57, y 3..28), then a click into Europe at map pixel (976, 256) of earth.jpg: 45 N,
#    8.4375 W, where the world is shown from its top-left corner at magnification 1.
click 45 $((map_y - 33 + 16))
click $((map_x + 976)) $((map_y + 256))
title_is() { [ "$(xdo getwindowname "$wid")" = "$1" ]; }
until_ok 10 title_is 'vekatlas - Europe' || fail "the title is '$(xdo getwindowname "$wid")', not 'vekatlas - Europe'"
sleep 0.5
screen europe
snapshot europe --map 2 --center 45 -8.4375
cut "$out/europe-snapshot.png" "$out/europe-snapshot-map.png" "${map_w}x${map_h}+${map_x}+${map_y}"
same "$out/europe.png" "$out/europe-snapshot-map.png"

# 3. The pointer tool, then a drag 100 pixels left and 50 up: the map follows the mouse, so
#    what was at (x + 100, y + 50) is now at (x, y).
click 16 $((map_y - 33 + 16))
x0=$((win_x + map_x + 600)) y0=$((win_y + map_y + 300))
xdo mousemove --sync "$x0" "$y0" mousedown 1 sleep 0.2 mousemove --sync $((x0 - 50)) $((y0 - 25)) sleep 0.2 \
  mousemove --sync $((x0 - 100)) $((y0 - 50)) sleep 0.2 mouseup 1
sleep 0.5
screen europe-panned
inner="$((map_w - 110))x$((map_h - 60))"
cut "$out/europe.png" "$out/pan-before.png" "$inner+105+55"
cut "$out/europe-panned.png" "$out/pan-after.png" "$inner+5+5"
same "$out/pan-before.png" "$out/pan-after.png"

# 4. Escape ends the program with status 0.
xdo windowfocus --sync "$wid" key Escape
for _ in $(seq 100); do kill -0 "$atlas_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$atlas_pid" 2>/dev/null && fail "vekatlas still runs after Escape"
status=0
wait "$atlas_pid" || status=$?
atlas_pid=""
[ "$status" -eq 0 ] || fail "vekatlas ended with status $status"
echo "x11 test passed: world, zoom into Europe, pan, Escape (screenshots in $out)"
