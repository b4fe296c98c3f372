/*
 * Reads the lpoptions texts and picks out one destination's options. ReadLpoptionsFiles does the
 * file access, the system's file before the user's, and LocalOptions then works on those texts
 * alone, so one reading can serve several destinations. The order of the texts matters: options
 * are merged in it, and a later value replaces an earlier one.
 */
#include "Lpoptions.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Translate.h"

namespace {

// Sizes are compared first, so that "laser" does not match the beginning of "laser2"; letter case
// is ignored.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// A line of an lpoptions file as the library reads it: what follows an
// unescaped "#" is a comment, and "\#" stands for "#".
std::string WithoutComment(const std::string& line) {
  std::string kept;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Tested before the bare "#", or an escaped one would end the line: "a\#b #c" gives "a#b ". A
    // backslash before anything else is kept.
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '#') {
      kept += '#';
      ++i;
    } else if (line[i] == '#') {
      break;
    } else {
      kept += line[i];
    }
  }
  return kept;
}

// The text of one file; problem says why it was not read.
std::string ReadFile(const std::string& path, std::string& problem) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once; the type is checked
  // afterwards, on the descriptor itself.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  struct stat status {};
  int error = ::fstat(fd, &status) != 0 ? errno : 0;
  if (error == 0 && S_ISREG(status.st_mode)) {
    // One byte past the limit: the file may grow while it is read.
    text.resize(LpoptionsLimit + 1);
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
      } else if (n == 0 || errno != EINTR) {
        if (n < 0) error = errno;
        break;
      }
    }
    text.resize(got);
  }
  ::close(fd);
  // An error goes first: after a failed fstat the zeroed status would pass for a file that is not
  // regular.
  if (error != 0) {
    problem = FormatText(Translate("CupsSpooler", "не удается прочитать файл «%1»: %2"),
                         {path, std::strerror(error)});
  } else if (!S_ISREG(status.st_mode)) {
    problem = FormatText(Translate("CupsSpooler", "файл «%1» не является обычным файлом"), {path});
  } else if (text.size() > LpoptionsLimit) {
    problem = FormatText(Translate("CupsSpooler", "файл «%1» длиннее %2 байт"),
                         {path, std::to_string(LpoptionsLimit)});
  }
  return problem.empty() ? text : std::string();
}

}  // namespace

std::pair<std::string, std::string> SplitInstance(const std::string& printerName) {
  // Only the first slash splits: "laser/draft" gives "laser" and "draft".
  const auto slash = printerName.find('/');
  if (slash == std::string::npos) return {printerName, ""};
  return {printerName.substr(0, slash), printerName.substr(slash + 1)};
}

TLpoptionsFiles ReadLpoptionsFiles() {
  const char* root = std::getenv("CUPS_SERVERROOT");
  std::vector<std::string> paths{std::string(root != nullptr ? root : "/etc/cups") + "/lpoptions"};
  if (const char* home = std::getenv("HOME"))
    paths.push_back(std::string(home) + "/.cups/lpoptions");
  TLpoptionsFiles files;
  for (const std::string& path : paths) {
    files.Texts.push_back(ReadFile(path, files.Problem));
    // The first problem ends the reading, so a later file cannot overwrite its reason.
    if (!files.Problem.empty()) break;
  }
  return files;
}

TLocalOptions LocalOptions(const TLpoptionsFiles& files, const std::string& name,
                           const std::string& instance) {
  TLocalOptions local;
  std::vector<std::string> printerLines, instanceLines;
  for (const std::string& text : files.Texts) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(WithoutComment(line));
      std::string kind, dest;
      words >> kind >> dest;
      if (!SameName(kind, "Dest") && !SameName(kind, "Default")) continue;
      const auto [destName, destInstance] = SplitInstance(dest);
      if (!SameName(destName, name)) continue;
      std::string rest;
      std::getline(words, rest);
      if (destInstance.empty()) {
        printerLines.push_back(rest);
      } else if (!instance.empty() && SameName(destInstance, instance)) {
        // Set even when the line carries no options: the instance exists by being named.
        local.HasInstance = true;
        instanceLines.push_back(rest);
      }
    }
  }
  // Instance lines go after the printer's lines of both files, so a system "laser/draft sides=one"
  // wins over the user's "laser sides=two".
  printerLines.insert(printerLines.end(), instanceLines.begin(), instanceLines.end());
  cups_option_t* options = nullptr;
  int count = 0;
  for (const std::string& rest : printerLines) {
    // Passing the count and array back in makes each line add to the same set, replacing options
    // of the same name.
    count = cupsParseOptions(rest.c_str(), count, &options);
  }
  // Copied into strings before the library's array is freed.
  for (int i = 0; i < count; ++i) local.Options.emplace_back(options[i].name, options[i].value);
  cupsFreeOptions(count, options);
  return local;
}
