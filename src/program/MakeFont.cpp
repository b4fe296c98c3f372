#include "MakeFont.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "BitmapDots.h"
#include "FillRange.h"
#include "FontFile.h"
#include "Options.h"

namespace {

// A source that names a file is a bitmap font; any other, an installed family.
bool IsFontFile(const QString& source) {
  return source.contains('/') || QFileInfo(source).isFile();
}

int Make(const TOptions& options, TFamilyGlyphs familyGlyphs) {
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

  const QString source = parser.value(options.From);
  std::vector<std::optional<TDots>> glyphs;
  if (IsFontFile(source)) {
    const TBitmapDots font(ReadBitmapFont(source.toStdString()), DefaultBaselineRow, Cp866());
    for (int code = first; code <= last; ++code) glyphs.push_back(font.Dots(code));
  } else {
    std::optional<std::vector<std::optional<TDots>>> family = familyGlyphs(source, first, last);
    if (!family.has_value()) {
      return Fail(QCoreApplication::translate("CommandLine", "шрифт «%1» не установлен")
                      .arg(source)
                      .toStdString());
    }
    glyphs = std::move(*family);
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

bool MakesFromFamily(const QStringList& arguments) {
  TOptions options;
  return options.Parser.parse(arguments) && options.Parser.isSet(options.Make) &&
         options.Parser.isSet(options.From) && !IsFontFile(options.Parser.value(options.From));
}

int MakeFont(const TOptions& options, TFamilyGlyphs familyGlyphs) {
  try {
    return Make(options, familyGlyphs);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
