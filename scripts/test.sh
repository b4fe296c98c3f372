#!/bin/sh
# Builds dotfont with its tests (warnings as errors, ASan and UBSan, out of tree
# in build-test/) and runs every test.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" $(cat "$root/scripts/build-deps.txt" "$root/scripts/test-deps.txt")
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DDOTFONT_TESTS=ON -DDOTFONT_STRICT=ON
cmake --build "$root/build-test"
cd "$root/build-test"
# The programs under test keep their runtime files here, not in the
# user's runtime folder (nor in a /tmp/runtime-USER that Qt would make).
mkdir -p -m 0700 runtime
XDG_RUNTIME_DIR=$root/build-test/runtime
# The print service's own programs (cupsd, lpadmin, lpinfo) are in the
# system's sbin folders, which an ordinary user's PATH leaves out.
PATH=$PATH:/usr/sbin:/sbin
export XDG_RUNTIME_DIR PATH
ctest --output-on-failure --timeout 300
