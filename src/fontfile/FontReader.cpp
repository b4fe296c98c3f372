#include "FontReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "FileIo.h"
#include "Translate.h"

namespace {

// Every header command, both codes and a definition for every code 32..255.
constexpr std::size_t MaxFileSize = [] {
  std::size_t size = 2 + TSymbolRecord::Size * (MaxCode - MinCode + 1);
  for (const THeaderCommand& command : HeaderCommands) size += command.Bytes.size();
  return size;
}();

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
  throw EFontReadError(FormatText(
      Translate("FontReader", "Файл «%1» не является файлом шрифта: %2"), {fileName, reason}));
}

// pattern: the translated message with %1 for the file's name and %2 for the reason.
[[noreturn]] void RaiseReadError(const std::string& pattern, const std::string& fileName,
                                 int error) {
  const std::string reason =
      error == ETookTooLong
          ? FormatText(Translate("FontReader", "файл не отдаёт данные дольше %1 с"),
                       {std::to_string(TransferTimeLimit.count())})
          : std::string(std::strerror(error));
  throw EFontReadError(FormatText(pattern, {fileName, reason}));
}

std::string At(std::size_t offset) {
  return FormatText(Translate("FontReader", "в байте %1"), {std::to_string(offset)});
}

// Called only for a file that is not empty.
std::string EndsAt(std::size_t size) {
  return FormatText(Translate("FontReader", "файл обрывается после байта %1"),
                    {std::to_string(size - 1)});
}

// Reads a download file step by step: the header, then block after block
// their codes and records.
class TFontParser {
 public:
  TFontParser(std::string_view bytes, const std::string& fileName)
      : Bytes(bytes), FileName(fileName) {}

  TDownloadFont Parse() {
    if (Bytes.empty()) Refuse(FileName, Translate("FontReader", "файл пуст"));
    Header();
    for (bool firstBlock = true; firstBlock || Pos < Bytes.size(); firstBlock = false) {
      const auto [first, last] = BlockCodes(firstBlock);
      Records(first, last, firstBlock);
    }
    return Font;
  }

 private:
  int ByteAt(std::size_t offset) const { return static_cast<std::uint8_t>(Bytes[offset]); }

  // The header commands, in any order, each once.
  void Header() {
    // A first code is never ESC (it is at least 32), so the header ends at the first other byte.
    while (Pos < Bytes.size() && Bytes[Pos] == '\x1B') {
      const std::string_view rest = Bytes.substr(Pos);
      const THeaderCommand* found = nullptr;
      bool cutShort = false;
      for (const auto& command : HeaderCommands) {
        if (rest.starts_with(command.Bytes)) found = &command;
        if (command.Bytes.starts_with(rest)) cutShort = true;
      }
      if (found == nullptr) {
        Refuse(FileName,
               cutShort ? FormatText(Translate("FontReader", "%1, внутри команды %2"),
                                     {EndsAt(Bytes.size()), At(Pos)})
                        : FormatText(Translate("FontReader", "неизвестная команда %1"), {At(Pos)}));
      }
      if (Font.Options.*found->Flag) {
        Refuse(FileName, FormatText(Translate("FontReader", "повторная команда %1 %2"),
                                    {std::string(found->Name), At(Pos)}));
      }
      Font.Options.*found->Flag = true;
      Pos += found->Bytes.size();
    }
  }

  // The ESC & 0 that opens every block after the first.
  void BlockOpener() {
    const std::string_view rest = Bytes.substr(Pos);
    if (rest.size() < DefineCommand.size() && DefineCommand.starts_with(rest)) {
      Refuse(FileName, FormatText(Translate("FontReader", "%1, внутри команды %2"),
                                  {EndsAt(Bytes.size()), At(Pos)}));
    }
    if (!rest.starts_with(DefineCommand)) {
      Refuse(FileName,
             FormatText(Translate("FontReader",
                                  "лишние байты после описания последнего символа, начиная с "
                                  "байта %1"),
                        {std::to_string(Pos)}));
    }
    Pos += DefineCommand.size();
  }

  // A block's first and last codes, each in the range and in order.
  std::pair<int, int> BlockCodes(bool firstBlock) {
    const std::size_t blockAt = Pos;
    if (!firstBlock) BlockOpener();
    if (Bytes.size() - Pos < 2) {
      Refuse(FileName,
             FormatText(Translate("FontReader", "%1, до кодов первого и последнего символов"),
                        {EndsAt(Bytes.size())}));
    }
    const int first = ByteAt(Pos);
    const int last = ByteAt(Pos + 1);
    // Without a header the first two bytes must read as codes. When they do not,
    // and the length is not that of codes and definitions either, the file is
    // something else altogether (a picture, a text) and their values mean nothing.
    const bool codesInOrder = first >= MinCode && first <= last;
    if (Pos == 0 && !codesInOrder && (Bytes.size() - 2) % TSymbolRecord::Size != 0) {
      Refuse(FileName, Translate("FontReader",
                                 "файл начинается не с команды принтера (ESC) и не с кодов "
                                 "первого и последнего символов"));
    }
    const auto checkRange = [&](int code, const std::string& pattern, std::size_t offset) {
      if (code < MinCode) {
        Refuse(FileName, FormatText(pattern, {std::to_string(code), At(offset)}));
      }
    };
    checkRange(first, Translate("FontReader", "код первого символа %1 вне диапазона 32..255 %2"),
               Pos);
    checkRange(last, Translate("FontReader", "код последнего символа %1 вне диапазона 32..255 %2"),
               Pos + 1);
    if (first > last) {
      // A later block names its place; the first one's message stays as it always was.
      Refuse(FileName,
             FormatText(Translate("FontReader", "код первого символа %1 больше кода последнего %2"),
                        {std::to_string(first), std::to_string(last)}) +
                 (firstBlock ? "" : " " + At(Pos)));
    }
    if (!firstBlock) AfterPrevious(first, last, blockAt);
    Pos += 2;
    return {first, last};
  }

  // A later block comes after the one before it, with a gap between them.
  void AfterPrevious(int first, int last, std::size_t blockAt) {
    const std::string block =
        FormatText(Translate("FontReader", "блок символов %1..%2 %3"),
                   {std::to_string(first), std::to_string(last), At(blockAt)});
    const std::string previous =
        FormatText(Translate("FontReader", "предыдущим блоком (%1..%2)"),
                   {std::to_string(BlockFirst), std::to_string(Font.LastCode)});
    const auto refuseBlock = [&](const std::string& pattern) {
      Refuse(FileName, FormatText(pattern, {block, previous}));
    };
    if (first < BlockFirst) refuseBlock(Translate("FontReader", "%1 стоит перед %2"));
    if (first <= Font.LastCode) refuseBlock(Translate("FontReader", "%1 пересекается с %2"));
    // The writer makes one block of consecutive codes.
    if (first == Font.LastCode + 1) refuseBlock(Translate("FontReader", "%1 идет вплотную за %2"));
  }

  // The definitions of codes first..last; the codes between this block and
  // the one before are left to the printer.
  void Records(int first, int last, bool firstBlock) {
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    if (Bytes.size() < Pos + count * TSymbolRecord::Size) {
      const std::size_t code = first + (Bytes.size() - Pos) / TSymbolRecord::Size;
      Refuse(FileName, FormatText(Translate("FontReader", "%1, в описании символа с кодом %2"),
                                  {EndsAt(Bytes.size()), std::to_string(code)}));
    }
    if (firstBlock) {
      Font.FirstCode = first;
    } else {
      const std::size_t gap = static_cast<std::size_t>(first - Font.LastCode - 1);
      Font.Definitions.resize(Font.Definitions.size() + gap);
      Font.LeftToPrinter.resize(Font.LeftToPrinter.size() + gap, true);
    }
    BlockFirst = first;
    for (std::size_t i = 0; i < count; ++i) {
      const auto* record = reinterpret_cast<const std::uint8_t*>(Bytes.data() + Pos);
      Font.Definitions.push_back(TSymbolRecord::FromBytes(
          std::span<const std::uint8_t, TSymbolRecord::Size>(record, TSymbolRecord::Size)));
      Font.LeftToPrinter.push_back(false);
      Pos += TSymbolRecord::Size;
    }
    Font.LastCode = last;
  }

  std::string_view Bytes;
  const std::string& FileName;
  TDownloadFont Font;
  std::size_t Pos = 0;
  int BlockFirst = 0;  // the first code of the block read last
};

}  // namespace

TDownloadFont ParseDownloadFont(std::string_view bytes, const std::string& fileName) {
  return TFontParser(bytes, fileName).Parse();
}

bool TDownloadFont::Defines(int code) const {
  return code >= FirstCode && code <= LastCode &&
         !LeftToPrinter[static_cast<std::size_t>(code - FirstCode)];
}

std::string ReadDownloadFileBytes(const std::string& fileName) {
  // Without O_NONBLOCK opening a FIFO waits for a writer and reading a device for its data.
  const TFd file(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) {
    RaiseReadError(Translate("FontReader", "Не удается открыть файл «%1»: %2"), fileName, errno);
  }
  // One byte past the largest font is enough to tell that a file is too long.
  std::string bytes;
  if (!ReadAtMost(file.Get(), MaxFileSize + 1, bytes)) {
    RaiseReadError(Translate("FontReader", "Не удается прочитать файл «%1»: %2"), fileName, errno);
  }
  return bytes;
}

TReadFont ReadFontFile(const std::string& fileName) {
  TReadFont read{ReadDownloadFileBytes(fileName), {}};
  read.Font = ParseDownloadFont(read.Bytes, fileName);
  return read;
}

TDownloadFont ReadDownloadFile(const std::string& fileName) { return ReadFontFile(fileName).Font; }

void ReadSymbolData(const TSymbolRecord& definition, TESymbol& symbol) {
  for (int c = 1; c <= Esc9Pin.Columns; ++c) SetColumn(symbol.Dots, c, definition.Columns[c - 1]);
  symbol.FileAttribute = definition.Attribute;
  symbol.FileDots = symbol.Dots;
}
