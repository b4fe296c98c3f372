#!/bin/sh
# Builds dotfont (Release, out of tree in build/), installs it into build/stage
# (the program loads its CUPS module only from where it is installed) and
# starts it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" $(cat "$root/scripts/build-deps.txt")
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$root/build/stage"
cmake --build "$root/build"
cmake --install "$root/build" >/dev/null
exec "$root/build/stage/bin/dotfont" "$@"
