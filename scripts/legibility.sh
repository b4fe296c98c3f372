#!/bin/sh
# How well text reads as a text queue prints it: real sentences in Russian
# (with its typography), Ukrainian, Belarusian, Kazakh, Serbian and Greek go
# through the queue's filter with a font made by `dotfont --make` (codes
# 128..241) and the glyphs of `--glyphs-from` the same source; the printer
# model (pins, attribute bit 7, the second of two adjacent dots lost, the
# printer's own characters drawn in its stead from DejaVu Sans Mono) makes a
# picture of the page as scanned (ink spread, 200 dpi), and Tesseract reads it
# back with the language's model. For each source and language it prints the
# characters that printed as another or as '?' (goal: none) and the error
# rate of the letters read back (edit distance / letters; goal: 3% or below).
#
#   ./scripts/legibility.sh [SOURCE...]
#
# SOURCE: an installed family or a bitmap font file; by default DejaVu Sans
# Mono and CyrSlav-VGA8.psf.gz. The pictures and what Tesseract read stay in
# build-legibility/out for a look.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh $(cat scripts/build-deps.txt) tesseract-ocr tesseract-ocr-rus \
  tesseract-ocr-ukr tesseract-ocr-bel tesseract-ocr-kaz tesseract-ocr-srp tesseract-ocr-ell \
  console-setup-linux fonts-dejavu-core python3 >&2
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

# Each language's sentences, a line of at most 80 columns each.
cat >"$out/rus.txt" <<'TEXT'
Съешь же ещё этих мягких французских булок, да выпей чаю.
Счёт № 15 от 3 марта — фирма «Ромашка», итого… 1 250 ₽.
В чащах юга жил бы цитрус? Да, но фальшивый экземпляр!
TEXT
cat >"$out/ukr.txt" <<'TEXT'
Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!
Жебракують філософи при ґанку церкви в Гадячі, ще й шатро їхнє п'яне знаємо.
TEXT
cat >"$out/bel.txt" <<'TEXT'
У Іўі худы жвавы чорт у зялёнай камізэльцы пабег пад'есці фаршу з юшкай.
Я з'еў бы цэлы гаршчок гэтай смачнай ежы, ды ўжо вечар надыходзіць.
TEXT
cat >"$out/kaz.txt" <<'TEXT'
Қазақстан Республикасы өзін демократиялық, зайырлы, құқықтық және әлеуметтік
мемлекет ретінде орнықтырады, оның ең қымбат қазынасы – адам және адамның
өмірі, құқықтары мен бостандықтары. Гауһар ауылдағы үйге оралды.
TEXT
cat >"$out/srp.txt" <<'TEXT'
Љубазни фењерџија чађавог лица хоће да ми покаже штос.
Џаба се зебеш, шећеру, љубав није ђубре и њу треба чувати.
TEXT
cat >"$out/ell.txt" <<'TEXT'
Ξεσκεπάζω την ψυχοφθόρα βδελυγμία.
Γαζέες και μυρτιές δεν θα βρω πια στο χρυσαφί ξέφωτο.
TEXT

for source in "$@"; do
  name=$(basename "$source" | tr ' ' '_')
  env -u DISPLAY "$build/stage/bin/dotfont" --make "$out/$name.fnt" --from "$source" \
    --first 128 --last 241 >/dev/null
  env -u DISPLAY "$build/stage/bin/dotfont" --ppd "$out/$name.fnt" --glyphs-from "$source" \
    >"$out/$name.ppd"
  for lang in rus ukr bel kaz srp ell; do
    base="$out/$name.$lang"
    PPD="$out/$name.ppd" "$build/src/textqueue/texttodotfont" 1 user legibility 1 "" \
      "$out/$lang.txt" >"$base.prn" 2>"$base.log"
    missing=$(grep -c '^WARNING' "$base.log" || true)
    wrong=$("$build/tools/dotfont-legibility" check "$out/$name.ppd" "$base.prn" "$out/$lang.txt" \
      2>"$base.check")
    "$build/tools/dotfont-legibility" render "$base.prn" "$base.png" 2>/dev/null
    tesseract "$base.png" "$base" -l "$lang" --psm 6 >/dev/null 2>&1
    python3 - "$source" "$lang" "$out/$lang.txt" "$base.txt" "$wrong" "$missing" <<'PY'
import sys

def distance(a, b):
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        prev, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (ca != cb))
    return row[-1]

source, lang, sent, read, wrong, missing = sys.argv[1:]
expected = [l.rstrip("\n") for l in open(sent, encoding="utf-8") if l.strip()]
got = [" ".join(l.split()) for l in open(read, encoding="utf-8") if l.strip()]
errors = letters = 0
for i, want in enumerate(expected):
    have = got[i] if i < len(got) else ""
    # Letters only: what OCR makes of spaces and punctuation is not the print's.
    w = "".join(c for c in want if c.isalpha())
    h = "".join(c for c in have if c.isalpha())
    errors += distance(w, h)
    letters += len(w)
    print(f"  {want}\n  {have}")
errors += sum(sum(c.isalpha() for c in l) for l in got[len(expected):])
print(f"{source} {lang}: {wrong.split()[0]} printed otherwise, {missing} warnings of '?'; "
      f"{errors} letter errors in {letters}, {100 * errors / letters:.2f}%")
PY
  done
done
