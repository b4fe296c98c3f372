#!/bin/sh
# Builds dotfont and an empty Qt dialog the same way (Release, out of tree in
# build-bench/) and compares their start-up time and peak memory under Xvfb;
# then times the drawing page's switch between codes (within 16 ms, a frame),
# and `dotfont --make` for 128..241 from an installed font and from a PSF:
#   scripts/benchmark.sh [pairs of runs, default 20]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
launcher=
if command -v ccache >/dev/null; then launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache; fi
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOTFONT_BENCH=ON \
  $launcher >/dev/null
cmake --build "$root/build-bench" --target dotfont empty_dialog startup_bench switch_bench
"$root/build-bench/bench/startup_bench" "$runs" \
  "$root/build-bench/bench/empty_dialog" "$root/build-bench/src/wizard/dotfont"
echo
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$root/build-bench/bench/switch_bench" $((runs * 10))

# dotfont --make for the Russian range, without a display: the median of
# `runs` runs from DejaVu Sans Mono and from Debian's CyrSlav-VGA8 console font.
echo
out=$(mktemp -d)
for source in "DejaVu Sans Mono" /usr/share/consolefonts/CyrSlav-VGA8.psf.gz; do
  i=0
  : >"$out/times"
  while [ "$i" -lt "$runs" ]; do
    start=$(date +%s%N)
    env -u DISPLAY -u WAYLAND_DISPLAY "$root/build-bench/src/wizard/dotfont" --make "$out/font.fnt" \
      --from "$source" --first 128 --last 241 >/dev/null 2>&1
    echo $((($(date +%s%N) - start) / 1000000)) >>"$out/times"
    i=$((i + 1))
  done
  echo "dotfont --make 128..241 from $source: median $(sort -n "$out/times" |
    awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}') ms"
done
rm -r "$out"
