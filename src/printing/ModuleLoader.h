#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Modules of the program (the spooler on CUPS, and any other) are shared
// objects loaded by a full path fixed when the program is built, and only
// when the file is fit to be trusted: a regular file of root or of the user,
// that neither the group nor others may write, in a folder of the same kind.
// Each module carries a note with the build it belongs to, which is checked
// before any of its code runs: loading runs the constructors of a module and
// of the libraries it needs.

// The build note: an ELF note "dotfont", type BuildNoteType, whose
// description is the build's id (DOTFONT_BUILD_ID, 64 hexadecimal digits).
inline constexpr std::uint32_t BuildNoteType = 1;
inline constexpr std::size_t BuildIdSize = 64;
inline constexpr const char* BuildNoteSection = ".note.dotfont.build";

struct TBuildNote {
  std::uint32_t NameSize = 8;
  std::uint32_t DescriptionSize = BuildIdSize;
  std::uint32_t Type = BuildNoteType;
  char Name[8] = "dotfont";
  std::array<char, BuildIdSize> Description{};
};

// The id's digits without the string's end.
constexpr std::array<char, BuildIdSize> BuildIdDigits(const char (&id)[BuildIdSize + 1]) {
  std::array<char, BuildIdSize> digits{};
  for (std::size_t i = 0; i < BuildIdSize; ++i) digits[i] = id[i];
  return digits;
}

// Puts the note of the build it is compiled in into a module. Four-byte
// aligned, as notes are, whatever the compiler would choose for its size.
#define DOTFONT_MODULE_BUILD_NOTE                                             \
  extern "C" [[gnu::used, gnu::section(".note.dotfont.build")]] alignas(4)    \
      const TBuildNote DotfontModuleBuildNote {                               \
    8, BuildIdSize, BuildNoteType, "dotfont", BuildIdDigits(DOTFONT_BUILD_ID) \
  }

// The id of the build the program belongs to.
std::string_view ProgramBuildId();

// The build id a module file carries; empty when it has none. Raises an
// error for a file that is no shared object of this machine's kind.
std::string ModuleBuildId(int fd);

// Where the module fileName may be, fixed when the program is built: the
// install's library folder. A test build also has the build folder's module,
// which only the program run from the build folder tries. Never a path found
// at run time.
std::vector<std::string> ModulePaths(const std::string& fileName);

// The first of ModulePaths(fileName) that exists; the first of them when none does.
std::string ModulePath(const std::string& fileName);

// Loads the module at path (absolute, checked as above, of the program's
// build) and returns its dlopen handle; it stays loaded for the program's
// life. Its calls into its libraries are bound as they are first made: a
// send from a udev rule or the window's start-up pays for no others. Raises
// std::runtime_error with the reason, naming the file.
void* LoadModule(const std::string& path);

// A function of a loaded module; raises an error when it has none.
void* ModuleSymbol(void* module, const std::string& path, const char* name);
