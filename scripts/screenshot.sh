#!/bin/sh
# Takes the screenshot that the AppStream metadata shows: starts dotfont in a
# private X server, goes on to the first character (code 128, "А"), draws that
# letter and captures the drawing page into data/screenshot.png.
# Usage: scripts/screenshot.sh [built dotfont executable]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/data/screenshot.png

if [ $# -gt 0 ]; then
  exe=$(realpath "$1")
else
  # As run.sh builds it: installed into build/stage, where it finds its modules.
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$root/build/stage"
  cmake --build "$root/build"
  cmake --install "$root/build" >/dev/null
  exe=$root/build/stage/bin/dotfont
fi

work=$(mktemp -d)
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
tries=0
until grep -q . "$work/display" 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -le 100 ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

mkdir -m 700 "$work/runtime"
(cd "$work" && XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb exec "$exe") &
app=$!

# Prints the id of the program's visible window with this exact title, once it
# is up. Titles are compared here: xdotool's --name matching depends on the locale.
window() {
  tries=0
  while [ $tries -lt 200 ]; do
    for id in $(xdotool search --onlyvisible --class dotfont 2>/dev/null); do
      if [ "$(xdotool getwindowname "$id")" = "$1" ]; then
        echo "$id"
        return
      fi
    done
    tries=$((tries + 1))
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  exit 1
}

setup=$(window "Подготовка к созданию шрифта")
xdotool windowfocus --sync "$setup"
sleep 0.3
xdotool key Return

page=$(window "Прорисовка символа")
xdotool windowfocus --sync "$page"
sleep 0.3
# The grid's top-left corner is the first pure red pixel of the blank grid;
# where it is depends on the page's font.
import -window "$page" -depth 8 "$work/blank.png"
corner=$(convert "$work/blank.png" txt:- | grep -m 1 '#FF0000' | cut -d: -f1)
grid_x=${corner%,*}
grid_y=${corner#*,}
# The letter А: column and row of each dot, row 8 at the top. Dot (c, r) is
# centred at (10c, 170 - 20r) in the grid's picture.
for dot in 6,8 5,7 7,7 4,6 8,6 3,5 9,5 2,4 4,4 6,4 8,4 10,4 1,3 11,3 1,2 11,2; do
  column=${dot%,*}
  row=${dot#*,}
  x=$((grid_x + 10 * column))
  y=$((grid_y + 170 - 20 * row))
  xdotool mousemove --window "$page" "$x" "$y" click 1
  sleep 0.1
done
xdotool mousemove 1000 750
sleep 0.5

import -window "$page" -strip "png:$out"
echo "wrote $out"
