#!/bin/sh
# Builds dotfont (Release, out of tree in build/) and starts it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" $(cat "$root/scripts/build-deps.txt")
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build"
exec "$root/build/src/wizard/dotfont"
