/*
 * Works out what appears on paper when bytes go to a 9-pin printer: a cell per printed code, and
 * the dots of downloaded characters. A printer model keeps the state that commands change, such as
 * definitions in RAM, the selected set, the code tables and the print position. Its byte loop
 * passes ESC commands to a decoder and printable codes to the method that adds cells. A test line
 * starts the model from a font's options and definitions, then adds notices from the resulting
 * cells; a job starts from the model's defaults, and a plain list of characters bypasses the
 * model.
 */
#include "TestLine.h"

#include <algorithm>

#include "AdjacentDots.h"
#include "CodePage.h"
#include "PrintedPins.h"
#include "Translate.h"

namespace {

bool IsUpperControlCode(int code) { return code >= 128 && code <= 159; }

constexpr char Esc = '\x1B';

// An empty sentence adds nothing, not even the space, so a notice that does not apply can be
// passed in unconditionally.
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
    // LeftColumn counts from 1 and the matrix from 0: a pair with LeftColumn 4 marks indices 3 and
    // 4, which are columns 4 and 5.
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

// A 9-pin printer in text mode, as the commands it is sent set it up.
class TPrinterModel {
 public:
  TPrinterModel() = default;
  // After a download file with these commands and definitions.
  explicit TPrinterModel(const TDownloadFont& font) {
    const HeaderOptions& options = font.Options;
    UserSet = options.SelectUserDefinedSet;
    RomInRam = options.CopyRomToRam;
    UpperPrintable = options.EnableUpperControlCodes;
    // Without the define command nothing reaches RAM, but the options set above still apply.
    if (!options.DefineUserDefinedCharacters) return;
    for (int code = font.FirstCode; code <= font.LastCode; ++code) {
      // Codes the font does not define stay empty in RAM, which is how Print() recognises them as
      // left to the printer.
      if (font.Defines(code)) Ram[code] = font.Definitions[code - font.FirstCode];
    }
  }

  // The bytes, their commands whole.
  void Feed(std::string_view bytes) {
    std::size_t at = 0;
    // Past the end this reads 0, so a command cut short can be decoded without a length check at
    // each parameter.
    const auto byte = [&](std::size_t i) {
      return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    while (at < bytes.size()) {
      const int c = byte(at);
      if (c == static_cast<unsigned char>(Esc)) {
        at = Command(bytes, at);
      } else if (c == '\r') {
        // The line stays the same, so what follows is placed over the cells already there.
        Column = 0;
        ++at;
      } else if (c == '\n' || c == '\f') {
        ++Line;
        Column = 0;
        ++at;
      } else {
        if (c >= 32) Print(c);
        ++at;
      }
    }
  }

  TPrintedLine Printed;
  bool SkippedUpperCodes = false;  // 128..159 as control codes

 private:
  // The command at `at`; returns where the next byte is.
  std::size_t Command(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) {
      return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0;
    };
    switch (byte(1)) {
      case '&': {
        // ESC & 0 n1 n2, then a definition per code.
        const int first = byte(3), last = byte(4);
        std::size_t next = at + 5;
        // Stops at the first definition that is not whole; the bytes left over are then read as
        // text and commands.
        for (int code = first; code <= last && next + TSymbolRecord::Size <= bytes.size(); ++code) {
          std::array<std::uint8_t, TSymbolRecord::Size> record{};
          for (std::size_t i = 0; i < record.size(); ++i) {
            record[i] = static_cast<std::uint8_t>(bytes[next + i]);
          }
          Ram[code] = TSymbolRecord::FromBytes(record);
          next += TSymbolRecord::Size;
        }
        return next;
      }
      case ':':  // ESC : 0 n 0: the ROM's characters in place of every definition
        // Definitions loaded before this command are lost; only those sent after it print as
        // drawn.
        Ram = {};
        RomInRam = true;
        return at + 5;
      case '%':
        // The low bit accepts both the number and the digit: 1 and '1' (49) select the set, 0 and
        // '0' (48) leave it.
        UserSet = (byte(2) & 1) != 0;
        return at + 3;
      case '6':
      case '7':
        UpperPrintable = byte(1) == '6';
        return at + 2;
      case '(':
        // ESC ( t 3 0 d1 d2 d3: table d1 holds the table (d2, d3); (14, 0) is PC866.
        if (byte(2) == 't' && byte(3) == 3 && byte(5) <= 3) {
          Assigned[byte(5)] = byte(6) == 14 && byte(7) == 0 ? &Cp866() : &Pc437();
        }
        // The command carries its own length, low byte first, so other ESC ( commands are skipped
        // whole. With 3 and 0 that is 5 + 3 = 8 bytes.
        return at + 5 + byte(3) + 256 * byte(4);
      case 't':
        // Takes the table assigned at this moment; assigning the slot again changes nothing until
        // the next ESC t.
        Table = Assigned[byte(2) & 3];
        return at + 3;
      case 'x':
      case 'C':
        // ESC C 0 n has one more byte than ESC C n.
        return at + (byte(2) == 0 && byte(1) == 'C' ? 4 : 3);
      // Text attributes with a parameter, as a job's reset sends them.
      case '-':
      case 'S':
      case 'U':
      case 'W':
        return at + 3;
      case '@':
        *this = TPrinterModel{};
        return at + 2;
      default:
        return at + 2;
    }
  }

  void Print(int code) {
    if (!UpperPrintable && IsUpperControlCode(code)) {
      SkippedUpperCodes = true;
      return;
    }
    // Wrapping waits for the next character, so a line feed after an exactly full line leaves no
    // blank line.
    if (Column == TPrintedLine::LineLength) {
      ++Line;
      Column = 0;
    }
    TPrintedCell cell;
    cell.Code = code;
    cell.Line = Line;
    cell.X = Column++ * Esc9Pin.CellWidth;
    const std::optional<TSymbolRecord>& definition = Ram[code];
    cell.LeftToPrinter = !UserSet || !definition;
    if (cell.LeftToPrinter) {
      // The ROM's own, unless the user-defined set holds nothing of it.
      if (!UserSet || RomInRam) cell.Character = code < 128 ? code : Table->Character(code);
    } else {
      cell.Descender = HasDescender(definition->Attribute);
      AddDots(*definition, cell, Printed.Dots);
    }
    Printed.Cells.push_back(cell);
  }

  std::array<std::optional<TSymbolRecord>, 256> Ram{};
  bool UserSet = false;
  bool RomInRam = false;
  bool UpperPrintable = false;
  std::array<const TCodePage*, 4> Assigned{&Pc437(), &Pc437(), &Pc437(), &Pc437()};
  const TCodePage* Table = &Pc437();
  int Line = 0;
  int Column = 0;
};

}  // namespace

// Lines never go back while the model prints, so the last cell is on the lowest one. Line feeds
// after it do not count.
int TPrintedLine::LineCount() const { return Cells.empty() ? 0 : Cells.back().Line + 1; }

// Once there is a second line the width is that of a full line, however short the lines are.
int TPrintedLine::Width() const {
  const int perLine = LineCount() > 1 ? LineLength : static_cast<int>(Cells.size());
  return perLine * Esc9Pin.CellWidth;
}

// The last line takes only the height of the head: two lines give LinePitch + 9.
int TPrintedLine::Height() const {
  return LineCount() == 0 ? 0 : (LineCount() - 1) * LinePitch + Esc9Pin.Pins;
}

// Silent when the user-defined set is not selected, because the printer then uses its built-in
// characters anyway.
std::string LeftToPrinterNotice(const HeaderOptions& options, bool anyLeftToPrinter) {
  if (!anyLeftToPrinter || options.CopyRomToRam || !options.SelectUserDefinedSet) return {};
  return Translate("TestLine",
                   "Без команды ESC : 0 0 0 коды, оставленные принтеру, напечатаются не его "
                   "символами, а тем, что окажется в его памяти.");
}

TPrintedLine PrintedTestLine(const TDownloadFont& font, std::string_view codes) {
  TPrinterModel printer(font);
  printer.Feed(codes);
  // Only the printed result is moved out; SkippedUpperCodes is a separate member and is still read
  // below.
  TPrintedLine line = std::move(printer.Printed);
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
  if (printer.SkippedUpperCodes) {
    AddSentence(line.Notice,
                Translate("TestLine",
                          "Без команды ESC 6 коды 128–159 — управляющие: принтер их не "
                          "напечатает."));
  }
  const auto inRange = [&](const TPrintedCell& cell) {
    return cell.Code >= font.FirstCode && cell.Code <= font.LastCode;
  };
  // Outside the range the printer prints its own characters where it copied
  // them to RAM, and the picture shows them; else whatever its RAM holds.
  const bool anyOutside = std::any_of(line.Cells.begin(), line.Cells.end(), [&](const auto& cell) {
    return cell.LeftToPrinter && !inRange(cell) && cell.Character == 0;
  });
  // Asked only when the font is in use; otherwise one of the first two notices already says that
  // the drawn characters will not print.
  if (fontUsed && anyOutside) {
    AddSentence(line.Notice,
                FormatText(Translate("TestLine",
                                     "Кодов вне диапазона %1–%2 в файле нет: для них принтер "
                                     "напечатает то, что уже есть в его памяти."),
                           {std::to_string(font.FirstCode), std::to_string(font.LastCode)}));
  }
  // Codes inside the range that have no definition, as opposed to those outside it: with a range
  // of 128–175, an undefined 130 counts here and 65 does not.
  const bool anyLeft = std::any_of(line.Cells.begin(), line.Cells.end(), [&](const auto& cell) {
    return cell.LeftToPrinter && inRange(cell) && !font.Defines(cell.Code);
  });
  AddSentence(line.Notice, LeftToPrinterNotice(options, anyLeft));
  return line;
}

TPrintedLine PrintedJob(std::string_view job) {
  TPrinterModel printer;
  printer.Feed(job);
  return std::move(printer.Printed);
}

// Lays the characters out in one row without wrapping. Those left to the printer take up a cell
// but get no dots.
TPrintedLine PrintedCharacters(const std::vector<TESymbol>& characters) {
  TPrintedLine line;
  int printed = 0;
  for (const TESymbol& symbol : characters) {
    TPrintedCell cell;
    cell.Code = symbol.Code;
    cell.X = printed++ * Esc9Pin.CellWidth;
    cell.LeftToPrinter = symbol.LeftToPrinter;
    if (!cell.LeftToPrinter) {
      // Encoding first and drawing from the record shows the dots and their pins as a file would
      // carry them, not as the symbol holds them.
      const TSymbolRecord definition = WriteSymbolData(symbol);
      cell.Descender = HasDescender(definition.Attribute);
      AddDots(definition, cell, line.Dots);
    }
    line.Cells.push_back(cell);
  }
  return line;
}
