/*
 * Builds a download font file without opening a window. The code range is settled first, then
 * every code in it gets its dots or an empty entry, from a bitmap font file or from an installed
 * family. The symbol list is filled from these, written to the output file, and counted up for the
 * summary on stdout. A bad range ends with the status of Usage, an exception with that of Fail.
 */
#include "MakeFont.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "Arguments.h"
#include "BitmapDots.h"
#include "CodePage.h"
#include "FillRange.h"
#include "FontFile.h"
#include "Options.h"

namespace {

int Make(const TOptions& options, const TFamilyDots& familyDots) {
  const QCommandLineParser& parser = options.Parser;
  // The setup page's range unless the command line names another.
  int codes[2] = {DefaultFirstCode, DefaultLastCode};
  const QCommandLineOption* bounds[2] = {&options.First, &options.Last};
  for (int i = 0; i < 2; ++i) {
    if (!parser.isSet(*bounds[i])) continue;
    bool number = false;
    codes[i] = parser.value(*bounds[i]).toInt(&number);
    // toInt clears number for text such as "12x", so a word that is no number is refused before
    // its value matters.
    if (!number || codes[i] < MinCode || codes[i] > MaxCode) {
      return Usage(QCoreApplication::translate("CommandLine", "--%1: код %2 вне диапазона 32..255")
                       .arg(bounds[i]->names().first(), parser.value(*bounds[i])));
    }
  }
  const auto [first, last] = codes;
  // Each bound may pass alone and the pair still be wrong: --first 200 --last 100 stops here. Past
  // this point the range holds at least one code.
  if (first > last) {
    return Usage(QCoreApplication::translate("CommandLine",
                                             "код первого символа %1 больше кода последнего %2")
                     .arg(first)
                     .arg(last));
  }

  const std::string source = options.Bytes(options.From);
  // Both branches push one entry per code, in order, so the entry of a code is at code - first;
  // the count at the end relies on it.
  std::vector<std::optional<TDots>> glyphs;
  if (NamesFontFile(source)) {
    TBitmapFont bitmap = ReadBitmapFont(source);
    // A console font of 14 or 16 rows fills the grid, but not dot for pixel.
    if (const std::string note = ScaledFontNote(source, bitmap.Height); !note.empty()) {
      std::fprintf(stderr, "dotfont: %s\n", note.c_str());
    }
    // bitmap is moved from here, so its height has to be read before this line.
    const TBitmapDots font(std::move(bitmap), DefaultBaselineRow, Cp866());
    for (int code = first; code <= last; ++code) glyphs.push_back(font.Dots(code));
  } else {
    const TCharacterDots dots = GlyphSource(source, familyDots)();
    for (int code = first; code <= last; ++code) {
      // These dots are asked for by code point, not by code, hence the step through the code page.
      glyphs.push_back(dots(Cp866().ScreenCodePoint(code)));
    }
  }

  TSymbolList symbols;
  symbols.Build(first, last);
  // The second flag is true unless --draw-box-drawing is given.
  const TFillChoice choice{true, !parser.isSet(options.DrawBoxDrawing)};
  FillRange(symbols, first, last, glyphs, choice);
  WriteDownloadFile(options.Bytes(options.Make), HeaderOptions{}, first, last, symbols);

  // Each code lands in one of three groups: left to the printer, drawn or missing. Ten codes with
  // two left to the printer and one of the others without a glyph give 7, 2 and 1.
  int drawn = 0, left = 0;
  std::vector<int> missing;
  for (int code = first; code <= last; ++code) {
    const TESymbol& symbol = symbols.ForCode(code);
    const bool found = glyphs[static_cast<std::size_t>(code - first)].has_value();
    left += symbol.LeftToPrinter;
    drawn += !symbol.LeftToPrinter && found;
    if (!symbol.LeftToPrinter && !found) missing.push_back(code);
  }
  const QString missed = missing.empty() ? QStringLiteral("0")
                                         : QStringLiteral("%1 (%2)")
                                               .arg(missing.size())
                                               .arg(QString::fromStdString(NamedCodes(missing)));
  // One pass: a name with "%2" in it stays as it is.
  const QString done =
      QCoreApplication::translate("CommandLine",
                                  "Сохранено в «%1»: коды %2–%3, нарисовано символов: %4, "
                                  "оставлено принтеру: %5, нет в шрифте: %6.")
          .arg(parser.value(options.Make), QString::number(first), QString::number(last),
               QString::number(drawn), QString::number(left), missed);
  std::printf("%s\n", ArgumentBytes(done).c_str());
  return 0;
}

}  // namespace

int MakeFont(const TOptions& options, const TFamilyDots& familyDots) {
  try {
    return Make(options, familyDots);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
