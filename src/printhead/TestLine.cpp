#include "TestLine.h"

#include <algorithm>

#include "AdjacentDots.h"
#include "PrintedPins.h"
#include "Translate.h"

namespace {

bool IsUpperControlCode(int code) { return code >= 128 && code <= 159; }

void AddSentence(std::string& text, const std::string& sentence) {
  if (sentence.empty()) return;
  if (!text.empty()) text += ' ';
  text += sentence;
}

void AddDots(const TSymbolRecord& definition, const TPrintedCell& cell,
             std::vector<TPrintedDot>& dots) {
  TESymbol symbol(static_cast<std::uint8_t>(cell.Code));
  ReadSymbolData(definition, symbol);
  // Both dots of every adjacent pair.
  TDots foul{};
  for (const TAdjacentDots& pair : AdjacentDots(symbol)) {
    foul[pair.LeftColumn - 1][pair.Row - 1] = 1;
    foul[pair.LeftColumn][pair.Row - 1] = 1;
  }
  for (int c = 1; c <= Esc9Pin.Columns; ++c) {
    for (int r = Esc9Pin.Rows; r >= 1; --r) {
      if (!IsSet(symbol.Dots, c, r)) continue;
      const int pin = PinOfRow(cell.Descender, r);
      dots.push_back(
          {cell.X + c - 1, cell.Line * TPrintedLine::LinePitch + pin - 1, IsSet(foul, c, r)});
    }
  }
}

}  // namespace

int TPrintedLine::LineCount() const { return Cells.empty() ? 0 : Cells.back().Line + 1; }

int TPrintedLine::Width() const {
  const int perLine = LineCount() > 1 ? LineLength : static_cast<int>(Cells.size());
  return perLine * Esc9Pin.CellWidth;
}

int TPrintedLine::Height() const {
  return LineCount() == 0 ? 0 : (LineCount() - 1) * LinePitch + Esc9Pin.Pins;
}

std::string LeftToPrinterNotice(const HeaderOptions& options, bool anyLeftToPrinter) {
  if (!anyLeftToPrinter || options.CopyRomToRam || !options.SelectUserDefinedSet) return {};
  return Translate("TestLine",
                   "Без команды ESC : 0 0 0 коды, оставленные принтеру, напечатаются не его "
                   "символами, а тем, что окажется в его памяти.");
}

TPrintedLine PrintedTestLine(const TDownloadFont& font, std::string_view codes) {
  TPrintedLine line;
  const HeaderOptions& options = font.Options;
  const bool fontUsed = options.DefineUserDefinedCharacters && options.SelectUserDefinedSet;
  if (!options.DefineUserDefinedCharacters) {
    AddSentence(line.Notice,
                Translate("TestLine",
                          "Без команды ESC & принтер ничего не загрузит: описания символов он "
                          "примет за текст и команды, а пробную строку напечатает не теми "
                          "символами, что нарисованы."));
  } else if (!options.SelectUserDefinedSet) {
    AddSentence(line.Notice,
                Translate("TestLine",
                          "Без команды ESC % 1 принтер напечатает свои встроенные символы, а не "
                          "загруженные."));
  }
  const auto code = [](char byte) { return static_cast<int>(static_cast<unsigned char>(byte)); };
  const bool anyUpperControl =
      std::any_of(codes.begin(), codes.end(), [&](char c) { return IsUpperControlCode(code(c)); });
  if (!options.EnableUpperControlCodes && anyUpperControl) {
    AddSentence(line.Notice,
                Translate("TestLine",
                          "Без команды ESC 6 коды 128–159 — управляющие: принтер их не "
                          "напечатает."));
  }
  const bool anyOutside = std::any_of(codes.begin(), codes.end(), [&](char c) {
    return code(c) >= 32 && (code(c) < font.FirstCode || code(c) > font.LastCode);
  });
  if (fontUsed && anyOutside) {
    AddSentence(line.Notice,
                FormatText(Translate("TestLine",
                                     "Кодов вне диапазона %1–%2 в файле нет: для них принтер "
                                     "напечатает то, что уже есть в его памяти."),
                           {std::to_string(font.FirstCode), std::to_string(font.LastCode)}));
  }

  const bool anyLeft = std::any_of(codes.begin(), codes.end(), [&](char c) {
    return code(c) >= font.FirstCode && code(c) <= font.LastCode && !font.Defines(code(c));
  });
  AddSentence(line.Notice, LeftToPrinterNotice(options, anyLeft));

  int printed = 0;
  for (const char byte : codes) {
    const int c = code(byte);
    if (c < 32 || (!options.EnableUpperControlCodes && IsUpperControlCode(c))) continue;
    TPrintedCell cell;
    cell.Code = c;
    cell.Line = printed / TPrintedLine::LineLength;
    cell.X = printed % TPrintedLine::LineLength * Esc9Pin.CellWidth;
    ++printed;
    cell.LeftToPrinter = !fontUsed || !font.Defines(c);
    if (!cell.LeftToPrinter) {
      const TSymbolRecord& definition = font.Definitions[c - font.FirstCode];
      cell.Descender = HasDescender(definition.Attribute);
      AddDots(definition, cell, line.Dots);
    }
    line.Cells.push_back(cell);
  }
  return line;
}

TPrintedLine PrintedCharacters(const std::vector<TESymbol>& characters) {
  TPrintedLine line;
  int printed = 0;
  for (const TESymbol& symbol : characters) {
    TPrintedCell cell;
    cell.Code = symbol.Code;
    cell.X = printed++ * Esc9Pin.CellWidth;
    cell.LeftToPrinter = symbol.LeftToPrinter;
    if (!cell.LeftToPrinter) {
      const TSymbolRecord definition = WriteSymbolData(symbol);
      cell.Descender = HasDescender(definition.Attribute);
      AddDots(definition, cell, line.Dots);
    }
    line.Cells.push_back(cell);
  }
  return line;
}
