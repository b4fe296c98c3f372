#include "FontReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Translate.h"

namespace {

constexpr std::size_t DefinitionSize = 12;
constexpr int MinCode = 32;
// All five commands, both codes and a definition for every code 32..255.
constexpr std::size_t MaxFileSize = 16 + 2 + DefinitionSize * (255 - MinCode + 1);

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
  throw EFontReadError(FormatText(
      Translate("FontReader", "Файл \"%1\" не является файлом шрифта: %2"), {fileName, reason}));
}

// pattern: the translated message with %1 for the file's name and %2 for the reason.
[[noreturn]] void RaiseReadError(const std::string& pattern, const std::string& fileName,
                                 int error) {
  throw EFontReadError(FormatText(pattern, {fileName, std::strerror(error)}));
}

std::string At(std::size_t offset) {
  return FormatText(Translate("FontReader", "в байте %1"), {std::to_string(offset)});
}

// Called only for a file that is not empty.
std::string EndsAt(std::size_t size) {
  return FormatText(Translate("FontReader", "файл обрывается после байта %1"),
                    {std::to_string(size - 1)});
}

int ByteAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

}  // namespace

TDownloadFont ParseDownloadFont(std::string_view bytes, const std::string& fileName) {
  if (bytes.empty()) Refuse(fileName, Translate("FontReader", "файл пуст"));

  TDownloadFont font;
  std::size_t at = 0;
  // A first code is never ESC (it is at least 32), so the header ends at the first other byte.
  while (at < bytes.size() && bytes[at] == '\x1B') {
    const std::string_view rest = bytes.substr(at);
    const THeaderCommand* found = nullptr;
    bool cutShort = false;
    for (const auto& command : HeaderCommands) {
      if (rest.starts_with(command.Bytes)) found = &command;
      if (command.Bytes.starts_with(rest)) cutShort = true;
    }
    if (found == nullptr) {
      Refuse(fileName,
             cutShort ? FormatText(Translate("FontReader", "%1, внутри команды %2"),
                                   {EndsAt(bytes.size()), At(at)})
                      : FormatText(Translate("FontReader", "неизвестная команда %1"), {At(at)}));
    }
    if (font.Options.*found->Flag) {
      Refuse(fileName, FormatText(Translate("FontReader", "повторная команда %1 %2"),
                                  {std::string(found->Name), At(at)}));
    }
    font.Options.*found->Flag = true;
    at += found->Bytes.size();
  }

  // Each block: first and last code, then their definitions; the blocks after
  // the first are opened by ESC & 0.
  int blockFirst = 0;
  for (bool firstBlock = true;; firstBlock = false) {
    const std::size_t blockAt = at;
    if (!firstBlock) {
      const std::string_view rest = bytes.substr(at);
      if (rest.size() < DefineCommand.size() && DefineCommand.starts_with(rest)) {
        Refuse(fileName, FormatText(Translate("FontReader", "%1, внутри команды %2"),
                                    {EndsAt(bytes.size()), At(at)}));
      }
      if (!rest.starts_with(DefineCommand)) {
        Refuse(fileName,
               FormatText(Translate("FontReader",
                                    "лишние байты после описания последнего символа, начиная с "
                                    "байта %1"),
                          {std::to_string(at)}));
      }
      at += DefineCommand.size();
    }
    if (bytes.size() - at < 2) {
      Refuse(fileName,
             FormatText(Translate("FontReader", "%1, до кодов первого и последнего символов"),
                        {EndsAt(bytes.size())}));
    }
    const int first = ByteAt(bytes, at);
    const int last = ByteAt(bytes, at + 1);
    // Without a header the first two bytes must read as codes. When they do not,
    // and the length is not that of codes and definitions either, the file is
    // something else altogether (a picture, a text) and their values mean nothing.
    const bool codesInOrder = first >= MinCode && first <= last;
    if (at == 0 && !codesInOrder && (bytes.size() - 2) % DefinitionSize != 0) {
      Refuse(fileName, Translate("FontReader",
                                 "файл начинается не с команды принтера (ESC) и не с кодов "
                                 "первого и последнего символов"));
    }
    const auto checkRange = [&](int code, const std::string& pattern, std::size_t offset) {
      if (code < MinCode) Refuse(fileName, FormatText(pattern, {std::to_string(code), At(offset)}));
    };
    checkRange(first, Translate("FontReader", "код первого символа %1 вне диапазона 32..255 %2"),
               at);
    checkRange(last, Translate("FontReader", "код последнего символа %1 вне диапазона 32..255 %2"),
               at + 1);
    if (first > last) {
      // A later block names its place; the first one's message stays as it always was.
      Refuse(fileName,
             FormatText(Translate("FontReader", "код первого символа %1 больше кода последнего %2"),
                        {std::to_string(first), std::to_string(last)}) +
                 (firstBlock ? "" : " " + At(at)));
    }
    if (!firstBlock) {
      const std::string block =
          FormatText(Translate("FontReader", "блок символов %1..%2 %3"),
                     {std::to_string(first), std::to_string(last), At(blockAt)});
      const std::string previous =
          FormatText(Translate("FontReader", "предыдущим блоком (%1..%2)"),
                     {std::to_string(blockFirst), std::to_string(font.LastCode)});
      const auto refuseBlock = [&](const std::string& pattern) {
        Refuse(fileName, FormatText(pattern, {block, previous}));
      };
      if (first < blockFirst) refuseBlock(Translate("FontReader", "%1 стоит перед %2"));
      if (first <= font.LastCode) refuseBlock(Translate("FontReader", "%1 пересекается с %2"));
      // The writer makes one block of consecutive codes.
      if (first == font.LastCode + 1)
        refuseBlock(Translate("FontReader", "%1 идет вплотную за %2"));
    }
    at += 2;

    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    if (bytes.size() < at + count * DefinitionSize) {
      const std::size_t code = first + (bytes.size() - at) / DefinitionSize;
      Refuse(fileName, FormatText(Translate("FontReader", "%1, в описании символа с кодом %2"),
                                  {EndsAt(bytes.size()), std::to_string(code)}));
    }
    if (firstBlock) {
      font.FirstCode = first;
    } else {
      // Codes between the blocks are left to the printer.
      const std::size_t gap = static_cast<std::size_t>(first - font.LastCode - 1);
      font.Definitions.resize(font.Definitions.size() + gap);
      font.LeftToPrinter.resize(font.LeftToPrinter.size() + gap, true);
    }
    blockFirst = first;
    for (std::size_t i = 0; i < count; ++i) {
      auto& definition = font.Definitions.emplace_back();
      std::memcpy(definition.data(), bytes.data() + at, DefinitionSize);
      font.LeftToPrinter.push_back(false);
      at += DefinitionSize;
    }
    font.LastCode = last;
    if (at == bytes.size()) return font;
  }
}

bool TDownloadFont::Defines(int code) const {
  return code >= FirstCode && code <= LastCode &&
         !LeftToPrinter[static_cast<std::size_t>(code - FirstCode)];
}

std::string ReadDownloadFileBytes(const std::string& fileName) {
  // Without O_NONBLOCK opening a FIFO waits for a writer and reading a device for its data.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    RaiseReadError(Translate("FontReader", "Не удается открыть файл \"%1\": %2"), fileName, errno);

  // One byte past the largest font is enough to tell that a file is too long,
  // and a huge or endless file (a device) is never swallowed whole.
  std::string bytes(MaxFileSize + 1, '\0');
  std::size_t size = 0;
  int error = 0;
  while (size < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (error != 0)
    RaiseReadError(Translate("FontReader", "Не удается прочитать файл \"%1\": %2"), fileName,
                   error);
  bytes.resize(size);
  return bytes;
}

TDownloadFont ReadDownloadFile(const std::string& fileName) {
  return ParseDownloadFont(ReadDownloadFileBytes(fileName), fileName);
}

void ReadSymbolData(const std::array<std::uint8_t, 12>& definition, TESymbol& symbol) {
  for (int c = 1; c <= TESymbol::ColCount; ++c) {
    for (int r = 1; r <= TESymbol::RowCount; ++r) {
      symbol.Dots[c - 1][r - 1] = (definition[c] >> (r - 1)) & 1;
    }
  }
}
