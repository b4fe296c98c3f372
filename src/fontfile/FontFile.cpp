#include "FontFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

std::array<std::uint8_t, 12> WriteSymbolData(const TESymbol& symbol) {
  std::array<std::uint8_t, 12> data{};
  int start = 7;
  int end = 4;
  int descender = 0;
  for (int c = 1; c <= TESymbol::ColCount; ++c) {
    std::uint8_t column = 0;
    for (int r = 1; r <= TESymbol::RowCount; ++r) {
      if (symbol.Dots[c - 1][r - 1] != 1) continue;
      column |= static_cast<std::uint8_t>(1u << (r - 1));
      if (r < 3) descender = 1;
      start = std::min(start, c);
      end = std::max(end, c + 1);
    }
    data[c] = column;
  }
  end = std::min(end, 11);
  data[0] = static_cast<std::uint8_t>(descender * 128 + (start - 1) * 16 + end);
  return data;
}

std::string EncodeDownloadFont(const HeaderOptions& options, int first, int last,
                               const TSymbolList& symbols) {
  std::string bytes;
  auto append = [&bytes](std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) bytes.push_back(static_cast<char>(v));
  };
  if (options.SelectDraftMode) append({0x1B, 0x78, 0x00});
  if (options.CopyRomToRam) append({0x1B, 0x3A, 0x00, 0x00, 0x00});
  if (options.SelectUserDefinedSet) append({0x1B, 0x25, 0x01});
  if (options.EnableUpperControlCodes) append({0x1B, 0x36});
  if (options.DefineUserDefinedCharacters) append({0x1B, 0x26, 0x00});
  append({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)});
  for (int code = first; code <= last; ++code) {
    for (std::uint8_t b : WriteSymbolData(symbols.ForCode(code))) append({b});
  }
  return bytes;
}

namespace {

[[noreturn]] void RaiseSaveError(const std::string& fileName, int error) {
  throw EFontFileError("Не удалось сохранить файл шрифта \"" + fileName +
                       "\": " + std::strerror(error));
}

// What a freshly created file would get: 0666 less the umask, or the old file's mode.
mode_t NewFileMode(const std::string& fileName) {
  struct stat old {};
  if (::stat(fileName.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void WriteDownloadFile(const std::string& fileName, const HeaderOptions& options, int first,
                       int last, const TSymbolList& symbols) {
  const std::string bytes = EncodeDownloadFont(options, first, last, symbols);

  // The temporary file sits beside the target so that rename() replaces it atomically.
  const std::filesystem::path target(fileName);
  const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
  std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');

  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) RaiseSaveError(fileName, errno);

  int error = 0;
  if (::fchmod(fd, NewFileMode(fileName)) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(tempName.data(), fileName.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tempName.data());
    RaiseSaveError(fileName, error);
  }
}
