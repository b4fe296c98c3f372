#!/bin/sh
# How well a font made with `dotfont --make` reads once printed: four pangram
# lines (capitals and small letters) go through the printer model (pins,
# attribute bit 7, the second of two adjacent dots lost) to a picture of the
# page as scanned (ink spread, 200 dpi), Tesseract reads it back with its
# Russian model, and the character error rate (edit distance / characters)
# is printed for each source.
#
#   ./scripts/legibility.sh [SOURCE...]
#
# SOURCE: an installed family or a bitmap font file; by default DejaVu Sans
# Mono and CyrSlav-VGA8.psf.gz. Needs tesseract-ocr, tesseract-ocr-rus and
# python3. The pictures stay in build-legibility/out for a look.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh $(cat scripts/build-deps.txt) tesseract-ocr tesseract-ocr-rus \
  console-setup-linux python3 >&2
build=build-legibility
# Installed into the build's stage, where the program finds its modules.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOTFONT_TOOLS=ON \
  -DCMAKE_INSTALL_PREFIX="$PWD/$build/stage" >/dev/null
nice cmake --build "$build" -j2 >/dev/null
cmake --install "$build" >/dev/null
out="$build/out"
mkdir -p "$out"

if [ $# -eq 0 ]; then
  set -- "DejaVu Sans Mono" /usr/share/consolefonts/CyrSlav-VGA8.psf.gz
fi

# Letters and spaces only: the range 128..241 holds the Russian letters, and
# the printer's own characters (space, punctuation) are not ours to draw.
line1="СЪЕШЬ ЖЕ ЕЩЁ ЭТИХ МЯГКИХ ФРАНЦУЗСКИХ БУЛОК ДА ВЫПЕЙ ЧАЮ"
line2="съешь же ещё этих мягких французских булок да выпей чаю"
line3="В ЧАЩАХ ЮГА ЖИЛ БЫ ЦИТРУС ДА НО ФАЛЬШИВЫЙ ЭКЗЕМПЛЯР"
line4="в чащах юга жил бы цитрус да но фальшивый экземпляр"

for source in "$@"; do
  name=$(basename "$source" | tr ' ' '_')
  env -u DISPLAY "$build/stage/bin/dotfont" --make "$out/$name.fnt" --from "$source" \
    --first 128 --last 241 >/dev/null
  "$build/tools/dotfont-legibility" render "$out/$name.fnt" "$out/$name.png" \
    "$line1" "$line2" "$line3" "$line4" 2>/dev/null
  tesseract "$out/$name.png" "$out/$name" -l rus --psm 6 >/dev/null 2>&1
  python3 - "$source" "$out/$name.txt" "$line1" "$line2" "$line3" "$line4" <<'PY'
import sys

def distance(a, b):
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (ca != cb))
    return row[-1]

source, read, expected = sys.argv[1], sys.argv[2], sys.argv[3:]
got = [" ".join(l.split()) for l in open(read, encoding="utf-8") if l.strip()]
errors = total = 0
for i, want in enumerate(expected):
    have = got[i] if i < len(got) else ""
    errors += distance(want, have)
    total += len(want)
    print(f"  {want}\n  {have}")
# Lines Tesseract saw beyond the four count as errors too.
errors += sum(len(l) for l in got[len(expected):])
print(f"{source}: {errors} errors in {total} characters, {100 * errors / total:.2f}%")
PY
done
