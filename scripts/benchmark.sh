#!/bin/sh
# Builds dotfont and an empty Qt dialog the same way (Release, out of tree in
# build-bench/, installed into build-bench/stage, where the program finds its
# modules) and prints, each the median of interleaved runs:
# - the window's start-up: time to the first mapped window, and peak memory
#   and CPU once it has settled, against the empty dialog (goals: time 1.05,
#   CPU 1.10 and memory 1.06 or below), then against a plain Qt dialog with
#   the setup page's widgets;
# - `dotfont --send` against `lp -o raw` with the same file, through a private
#   print service (goal: 1.50 or below);
# - a one-page text from `lp` to the printer on a socket queue that
#   `dotfont --add-printer` made there (goal: below 0.5 s);
# then times the drawing page's switch between codes (within 16 ms, a frame),
# and `dotfont --make` for 128..241 from an installed font and from a PSF;
# then times the text queue's filter against CUPS's own texttotext on 20 MB of
# Russian text and on 20 MB of text mixing Russian, Ukrainian, Belarusian,
# Kazakh, Serbian and Greek (no slower), counts the bytes of a page of Russian
# text in text mode against the same page through CUPS's Epson 9-pin driver,
# and of a page with its typography as its own glyphs against the page with
# stand-ins (1.15 or below), and checks that lines of 80 different characters
# that neither the font nor the printer has print whole, one after another:
#   scripts/benchmark.sh [pairs of runs, default 20]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
launcher=
if command -v ccache >/dev/null; then launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache; fi
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDOTFONT_BENCH=ON \
  -DDOTFONT_TOOLS=ON -DCMAKE_INSTALL_PREFIX="$root/build-bench/stage" $launcher >/dev/null
cmake --build "$root/build-bench"
cmake --install "$root/build-bench" >/dev/null
dotfont=$root/build-bench/stage/bin/dotfont
"$root/build-bench/bench/startup_bench" "$runs" "$root/build-bench/bench/empty_dialog" "$dotfont"
# Against a plain Qt dialog with the setup page's widgets and texts: what
# dotfont's own work adds to what painting that page costs any Qt program.
echo
"$root/build-bench/bench/startup_bench" "$runs" "$root/build-bench/bench/same_widgets_dialog" \
  "$dotfont"
echo
font=$(mktemp)
printf '\033&\000\101\101\213\177\000\101\000\101\000\101\000\076\000\000' >"$font"
"$root/build-bench/bench/send_bench" "$runs" "$dotfont" "$font"
# A one-page text from lp to the printer on a socket queue of --add-printer,
# with the filter and MIME type as the stage has them.
echo
stage=$root/build-bench/stage
"$root/build-bench/bench/textqueue_bench" "$runs" "$dotfont" "$stage/lib/cups/filter/texttodotfont" \
  "$stage/share/cups/mime/dotfont.types" "$stage/share/cups/mime/dotfont.convs" "$font"
rm "$font"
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
    env -u DISPLAY -u WAYLAND_DISPLAY "$dotfont" --make "$out/font.fnt" \
      --from "$source" --first 128 --last 241 >/dev/null 2>&1
    echo $((($(date +%s%N) - start) / 1000000)) >>"$out/times"
    i=$((i + 1))
  done
  echo "dotfont --make 128..241 from $source: median $(sort -n "$out/times" |
    awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}') ms"
done
rm -r "$out"
echo
# The text queue's filter. CUPS's own texttotext runs with a Generic Text-Only
# PPD that ppdc makes from cups-filters' cupsfilters.drv, passing UTF-8 through.
filters=$(cups-config --serverbin)/filter
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ppdc -d "$work" /usr/share/cups/drv/cupsfilters.drv >/dev/null
ppdc -d "$work" /usr/share/cups/drv/sample.drv >/dev/null
# A font of codes 128..255 as the wizard writes it (its default header).
{
  printf '\033x\000\033:\000\000\000\033%%\001\033\066\033&\000\200\377'
  i=0
  while [ $i -lt 128 ]; do
    printf '\013\177\000\101\000\101\000\101\000\076\000\000'
    i=$((i + 1))
  done
} >"$work/font.fnt"
"$dotfont" --ppd "$work/font.fnt" >"$work/dotfont.ppd"
# Russian prose with its typography, no line past 80 columns, doubled up to 20 MB.
cat >"$work/block.txt" <<'TEXT'
Уважаемые коллеги! Направляем вам счёт № 15 на оплату услуг за март.
Сумма — 12 500 руб., в том числе НДС. Оплата по счёту «Ромашка» в течение
пяти банковских дней; копию платёжного поручения пришлите по факсу.
Съешь же ещё этих мягких французских булок, да выпей чаю.
	Широкая электрификация южных губерний даст мощный толчок подъёму
	сельского хозяйства… и не только его.
Акт сверки: остаток на начало периода 3 400,00; обороты 9 100,00 и 8 700,00.
Ёлки, пёсик и ёжик — три слова с буквой «ё», которую печатают не все принтеры.

TEXT
# A block of text doubled up to 20 MB, its last line, cut, left out.
twenty_mb() {
  cp "$1" "$work/doubled.txt"
  while [ "$(wc -c <"$work/doubled.txt")" -lt 20971520 ]; do
    cat "$work/doubled.txt" "$work/doubled.txt" >"$work/double.txt"
    mv "$work/double.txt" "$work/doubled.txt"
  done
  head -c 20971520 "$work/doubled.txt" | sed '$d' >"$2"
}
twenty_mb "$work/block.txt" "$work/20mb.txt"

# The wall time of a command, in milliseconds; a command that fails ends the benchmark.
millis() {
  start=$(date +%s%N)
  if ! "$@" >/dev/null 2>&1; then
    echo "failed: $*" >&2
    exit 1
  fi
  echo $(( ($(date +%s%N) - start) / 1000000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
textruns=5
# The filter with the queue's PPD $2 against texttotext on the file $3, titled $1.
against_texttotext() {
  : >"$work/ours.ms"
  : >"$work/theirs.ms"
  i=0
  while [ $i -lt $textruns ]; do
    millis env PPD="$2" "$root/build-bench/src/textqueue/texttodotfont" 1 user bench 1 "" "$3" \
      >>"$work/ours.ms"
    millis env PPD="$work/textonly.ppd" "$filters/texttotext" 1 user bench 1 \
      "PrinterEncoding=UTF-8" "$3" >>"$work/theirs.ms"
    i=$((i + 1))
  done
  ours=$(median <"$work/ours.ms")
  theirs=$(median <"$work/theirs.ms")
  echo "$1, median of $textruns runs:"
  echo "  texttodotfont  $ours ms"
  echo "  texttotext     $theirs ms"
  awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "  ratio texttodotfont / texttotext: %.2f (should stay at 1.00 or below)\n", a / (b > 0 ? b : 1) }'
}
against_texttotext "20 MB of Russian text" "$work/dotfont.ppd" "$work/20mb.txt"

# One page: 60 lines of the same text.
head -n 60 "$work/20mb.txt" >"$work/page.txt"
textbytes=$(PPD="$work/dotfont.ppd" "$root/build-bench/src/textqueue/texttodotfont" 1 user bench 1 "" \
  "$work/page.txt" 2>/dev/null | wc -c)
graphicbytes=$(
  export PPD="$work/epson9.ppd" CHARSET=utf-8
  "$filters/texttopdf" 1 user bench 1 "" "$work/page.txt" 2>/dev/null |
    "$filters/pdftopdf" 1 user bench 1 "" 2>/dev/null |
    "$filters/gstoraster" 1 user bench 1 "" 2>/dev/null |
    "$filters/rastertoepson" 1 user bench 1 "" 2>/dev/null | wc -c
)
echo
echo "A page of Russian text (60 lines):"
echo "  text mode with the font (texttodotfont):  $textbytes bytes"
echo "  CUPS's Epson 9-pin driver (rastertoepson): $graphicbytes bytes"
awk -v a="$graphicbytes" -v b="$textbytes" 'BEGIN { printf "  the driver sends %.1f times the bytes\n", a / (b > 0 ? b : 1) }'

# The text queue as the fill makes it by default: Russian at 128..241 from
# DejaVu Sans Mono, box drawing left to the printer, and DejaVu Sans Mono's
# glyphs for the rest.
filter=$root/build-bench/src/textqueue/texttodotfont
env -u DISPLAY -u WAYLAND_DISPLAY "$dotfont" --make "$work/ru.fnt" --from "DejaVu Sans Mono" \
  --first 128 --last 241 >/dev/null
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY "$dotfont" --ppd "$work/ru.fnt" >"$work/queue.ppd"
echo
echo "The glyph bank from DejaVu Sans Mono, made with the queue: $(( ($(date +%s%N) - start) / 1000000 )) ms"

# A page with typography, and the same page with its stand-ins.
sed -e 's/—/-/g; s/[«»]/"/g; s/…/.../g' "$work/page.txt" >"$work/standins.txt"
typography=$(PPD="$work/queue.ppd" "$filter" 1 user bench 1 "" "$work/page.txt" 2>/dev/null | wc -c)
standins=$(PPD="$work/queue.ppd" "$filter" 1 user bench 1 "" "$work/standins.txt" 2>/dev/null | wc -c)
echo
echo "A page of Russian text (60 lines), font included:"
echo "  typography as its own glyphs: $typography bytes"
echo "  typography as stand-ins:      $standins bytes"
awk -v a="$typography" -v b="$standins" 'BEGIN { printf "  ratio: %.3f (should stay at 1.15 or below)\n", a / (b > 0 ? b : 1) }'

# Sentences of six languages, each line at most 80 columns, doubled up to 20 MB.
cat >"$work/mixed.txt" <<'TEXT'
Счёт № 15 от 3 марта — фирма «Ромашка», итого… 1 250 ₽.
Чуєш їх, доцю, га? Кумедна ж ти, прощайся без ґольфів!
У Іўі худы жвавы чорт у зялёнай камізэльцы пабег пад'есці фаршу з юшкай.
Қазақстан Республикасы өзін демократиялық, зайырлы, құқықтық және әлеуметтік
Љубазни фењерџија чађавог лица хоће да ми покаже штос.
Ξεσκεπάζω την ψυχοφθόρα βδελυγμία. Γαζέες και μυρτιές δεν θα βρω πια.

TEXT
twenty_mb "$work/mixed.txt" "$work/20mb-mixed.txt"
echo
against_texttotext "20 MB of text in six languages" "$work/queue.ppd" "$work/20mb-mixed.txt"

# Lines of 80 different characters that neither the font nor the printer has:
# Latin Extended-A and Greek, a line after another, each another 80.
python3 - >"$work/capacity.txt" <<'PY'
chars = [chr(c) for c in range(0x0100, 0x0180)] + [chr(c) for c in range(0x03B1, 0x03CA)]
for line in range(8):
    print("".join(chars[(line * 37 + k) % len(chars)] for k in range(80)))
PY
PPD="$work/queue.ppd" "$filter" 1 user bench 1 "" "$work/capacity.txt" >"$work/capacity.prn" \
  2>"$work/capacity.log"
echo
echo "8 lines of 80 different characters from the glyphs: $(wc -c <"$work/capacity.prn") bytes;" \
  "$("$root/build-bench/tools/dotfont-legibility" check "$work/queue.ppd" "$work/capacity.prn" \
    "$work/capacity.txt" 2>/dev/null) (should be none)"
