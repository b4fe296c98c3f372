#include "FontReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct THeaderCommand {
  std::string_view Bytes;
  bool HeaderOptions::*Flag;
  const char* Name;
};

using namespace std::string_view_literals;

const THeaderCommand HeaderCommands[] = {
    {"\x1B\x78\x00"sv, &HeaderOptions::SelectDraftMode, "ESC x 0"},
    {"\x1B\x3A\x00\x00\x00"sv, &HeaderOptions::CopyRomToRam, "ESC : 0 0 0"},
    {"\x1B\x25\x01"sv, &HeaderOptions::SelectUserDefinedSet, "ESC % 1"},
    {"\x1B\x36"sv, &HeaderOptions::EnableUpperControlCodes, "ESC 6"},
    {"\x1B\x26\x00"sv, &HeaderOptions::DefineUserDefinedCharacters, "ESC & 0"},
};

constexpr std::size_t DefinitionSize = 12;
constexpr int MinCode = 32;
// All five commands, both codes and a definition for every code 32..255.
constexpr std::size_t MaxFileSize = 16 + 2 + DefinitionSize * (255 - MinCode + 1);

[[noreturn]] void Refuse(const std::string& fileName, const std::string& reason) {
  throw EFontReadError("Файл \"" + fileName + "\" не является файлом шрифта: " + reason);
}

[[noreturn]] void RaiseReadError(const char* what, const std::string& fileName, int error) {
  throw EFontReadError(std::string(what) + " \"" + fileName + "\": " + std::strerror(error));
}

std::string At(std::size_t offset) { return "в байте " + std::to_string(offset); }

// Called only for a file that is not empty.
std::string EndsAt(std::size_t size) {
  return "файл обрывается после байта " + std::to_string(size - 1);
}

int ByteAt(std::string_view bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes[offset]);
}

}  // namespace

TDownloadFont ParseDownloadFont(std::string_view bytes, const std::string& fileName) {
  if (bytes.empty()) Refuse(fileName, "файл пуст");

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
      Refuse(fileName, cutShort ? EndsAt(bytes.size()) + ", внутри команды " + At(at)
                                : "неизвестная команда " + At(at));
    }
    if (font.Options.*found->Flag) {
      Refuse(fileName, "повторная команда " + std::string(found->Name) + " " + At(at));
    }
    font.Options.*found->Flag = true;
    at += found->Bytes.size();
  }

  if (bytes.size() - at < 2) {
    Refuse(fileName, EndsAt(bytes.size()) + ", до кодов первого и последнего символов");
  }
  font.FirstCode = ByteAt(bytes, at);
  font.LastCode = ByteAt(bytes, at + 1);
  // Without a header the first two bytes must read as codes. When they do not,
  // and the length is not that of codes and definitions either, the file is
  // something else altogether (a picture, a text) and their values mean nothing.
  const bool codesInOrder = font.FirstCode >= MinCode && font.FirstCode <= font.LastCode;
  if (at == 0 && !codesInOrder && (bytes.size() - 2) % DefinitionSize != 0) {
    Refuse(fileName,
           "файл начинается не с команды принтера (ESC) и не с кодов первого и "
           "последнего символов");
  }
  const auto checkRange = [&](int code, const char* which, std::size_t offset) {
    if (code < MinCode) {
      Refuse(fileName, std::string("код ") + which + " символа " + std::to_string(code) +
                           " вне диапазона 32..255 " + At(offset));
    }
  };
  checkRange(font.FirstCode, "первого", at);
  checkRange(font.LastCode, "последнего", at + 1);
  if (font.FirstCode > font.LastCode) {
    Refuse(fileName, "код первого символа " + std::to_string(font.FirstCode) +
                         " больше кода последнего " + std::to_string(font.LastCode));
  }
  at += 2;

  const std::size_t count = static_cast<std::size_t>(font.LastCode - font.FirstCode + 1);
  const std::size_t end = at + count * DefinitionSize;
  if (bytes.size() < end) {
    const std::size_t code = font.FirstCode + (bytes.size() - at) / DefinitionSize;
    Refuse(fileName, EndsAt(bytes.size()) + ", в описании символа с кодом " + std::to_string(code));
  }
  if (bytes.size() > end) {
    Refuse(fileName, "лишние байты после описания последнего символа, начиная с байта " +
                         std::to_string(end));
  }
  font.Definitions.resize(count);
  for (auto& definition : font.Definitions) {
    std::memcpy(definition.data(), bytes.data() + at, DefinitionSize);
    at += DefinitionSize;
  }
  return font;
}

std::string ReadDownloadFileBytes(const std::string& fileName) {
  // Without O_NONBLOCK opening a FIFO waits for a writer and reading a device for its data.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) RaiseReadError("Не удается открыть файл", fileName, errno);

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
  if (error != 0) RaiseReadError("Не удается прочитать файл", fileName, error);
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
