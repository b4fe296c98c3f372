#include "MakeFont.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "Arguments.h"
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
    if (!number || codes[i] < MinCode || codes[i] > MaxCode) {
      return Usage(QCoreApplication::translate("CommandLine", "--%1: код %2 вне диапазона 32..255")
                       .arg(bounds[i]->names().first(), parser.value(*bounds[i])));
    }
  }
  const auto [first, last] = codes;
  if (first > last) {
    return Usage(QCoreApplication::translate("CommandLine",
                                             "код первого символа %1 больше кода последнего %2")
                     .arg(first)
                     .arg(last));
  }

  const TCharacterDots dots = GlyphSource(ArgumentBytes(parser.value(options.From)), familyDots)();
  std::vector<std::optional<TDots>> glyphs;
  for (int code = first; code <= last; ++code) {
    glyphs.push_back(dots(Cp866().ScreenCodePoint(code)));
  }

  TSymbolList symbols;
  symbols.Build(first, last);
  const TFillChoice choice{true, !parser.isSet(options.DrawBoxDrawing)};
  FillRange(symbols, first, last, glyphs, choice);
  const std::string out = parser.value(options.Make).toStdString();
  WriteDownloadFile(out, HeaderOptions{}, first, last, symbols);

  int drawn = 0, left = 0;
  for (int code = first; code <= last; ++code) {
    const TESymbol& symbol = symbols.ForCode(code);
    left += symbol.LeftToPrinter;
    drawn += !symbol.LeftToPrinter && glyphs[static_cast<std::size_t>(code - first)].has_value();
  }
  std::printf("%s\n", QCoreApplication::translate(
                          "CommandLine",
                          "Сохранено в «%1»: коды %2–%3, нарисовано символов: %4, оставлено "
                          "принтеру: %5, нет в шрифте: %6.")
                          .arg(QString::fromStdString(out))
                          .arg(first)
                          .arg(last)
                          .arg(drawn)
                          .arg(left)
                          .arg(last - first + 1 - drawn - left)
                          .toStdString()
                          .c_str());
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
