#include "ModuleLoader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "Translate.h"

namespace {

// The module's reason to be refused.
[[noreturn]] void Refuse(const std::string& reason) { throw std::runtime_error(reason); }

std::string DlError(const std::string& fallback) {
  const char* reason = ::dlerror();
  return reason != nullptr ? reason : fallback;
}

// Bytes of the file at offset; false when it is shorter.
bool ReadAt(int fd, std::uint64_t offset, void* into, std::size_t size) {
  auto* bytes = static_cast<char*>(into);
  while (size > 0) {
    const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Another user must not be able to put code in the program's place: the
// file and its folder are root's or the user's, and nobody else may write them.
void CheckOwnerAndMode(const struct stat& file, const std::string& path, bool folder) {
  if (file.st_uid != 0 && file.st_uid != ::geteuid()) {
    Refuse(FormatText(folder
                          ? Translate("ModuleLoader", "папка %1 принадлежит другому пользователю")
                          : Translate("ModuleLoader", "файл %1 принадлежит другому пользователю"),
                      {path}));
  }
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    Refuse(FormatText(folder ? Translate("ModuleLoader", "в папку %1 могут писать другие")
                             : Translate("ModuleLoader", "в файл %1 могут писать другие"),
                      {path}));
  }
}

}  // namespace

#ifdef DOTFONT_BUILD_TREE_EXE
namespace {
// Whether this is the build folder's own program, not a copy of it installed elsewhere.
bool RunFromBuildTree() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error) == DOTFONT_BUILD_TREE_EXE;
}
}  // namespace
#endif

std::vector<std::string> ModulePaths(const std::string& fileName) {
  std::vector<std::string> paths{DOTFONT_MODULE_DIR "/" + fileName};
#ifdef DOTFONT_BUILD_TREE_EXE
  if (RunFromBuildTree()) paths.push_back(DOTFONT_BUILD_TREE_MODULE_DIR "/" + fileName);
#endif
  return paths;
}

std::string ModulePath(const std::string& fileName) {
  const std::vector<std::string> paths = ModulePaths(fileName);
  for (const std::string& path : paths) {
    if (::access(path.c_str(), F_OK) == 0) return path;
  }
  return paths.front();
}

std::string_view ProgramBuildId() { return DOTFONT_BUILD_ID; }

std::string ModuleBuildId(int fd) {
  const std::string notElf = Translate("ModuleLoader", "это не модуль программы");
  ElfW(Ehdr) header{};
  if (!ReadAt(fd, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_shentsize != sizeof(ElfW(Shdr)) || header.e_shstrndx >= header.e_shnum) {
    Refuse(notElf);
  }
  std::vector<ElfW(Shdr)> sections(header.e_shnum);
  if (!ReadAt(fd, header.e_shoff, sections.data(), sections.size() * sizeof(ElfW(Shdr)))) {
    Refuse(notElf);
  }
  const ElfW(Shdr)& names = sections[header.e_shstrndx];
  // Section names are short; a huge table is no table of ours.
  if (names.sh_size > 65536) Refuse(notElf);
  std::string nameTable(names.sh_size, '\0');
  if (!ReadAt(fd, names.sh_offset, nameTable.data(), nameTable.size())) Refuse(notElf);
  for (const ElfW(Shdr) & section : sections) {
    if (section.sh_name >= nameTable.size() ||
        std::strcmp(nameTable.c_str() + section.sh_name, BuildNoteSection) != 0) {
      continue;
    }
    TBuildNote note;
    if (section.sh_size < sizeof note || !ReadAt(fd, section.sh_offset, &note, sizeof note) ||
        note.NameSize != sizeof note.Name || std::strcmp(note.Name, "dotfont") != 0 ||
        note.Type != BuildNoteType || note.DescriptionSize != BuildIdSize) {
      return {};
    }
    return std::string(note.Description.begin(), note.Description.end());
  }
  return {};
}

void* LoadModule(const std::string& path) {
  namespace fs = std::filesystem;
  if (!fs::path(path).is_absolute()) {
    Refuse(FormatText(Translate("ModuleLoader", "путь «%1» не абсолютный"), {path}));
  }
  // Opened once, link not followed, and loaded through this descriptor: the
  // file checked is the file loaded.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Refuse(path + ": " + std::strerror(errno));
  // Closed unless the module is loaded through it: the loader knows a module
  // by the name it was loaded by, so a loaded module's descriptor stays open
  // for as long as the module stays loaded, that no other module is taken
  // for it under the same name.
  struct TClose {
    int Fd;
    ~TClose() {
      if (Fd >= 0) ::close(Fd);
    }
  } closeFd{fd};
  struct stat file {};
  if (::fstat(fd, &file) != 0) Refuse(path + ": " + std::strerror(errno));
  if (!S_ISREG(file.st_mode)) {
    Refuse(FormatText(Translate("ModuleLoader", "%1 не обычный файл"), {path}));
  }
  CheckOwnerAndMode(file, path, false);
  const std::string folderPath = fs::path(path).parent_path().string();
  struct stat folder {};
  if (::stat(folderPath.c_str(), &folder) != 0) Refuse(folderPath + ": " + std::strerror(errno));
  CheckOwnerAndMode(folder, folderPath, true);

  std::string build;
  try {
    build = ModuleBuildId(fd);
  } catch (const std::runtime_error& e) {
    Refuse(path + ": " + e.what());
  }
  if (build.empty()) {
    Refuse(FormatText(
        Translate("ModuleLoader", "модуль %1 другой сборки: в нём нет отметки о сборке"), {path}));
  }
  if (build != ProgramBuildId()) {
    // The ids' beginnings tell builds apart well enough for a message.
    Refuse(FormatText(Translate("ModuleLoader", "модуль %1 другой сборки (сборка %2, нужна %3)"),
                      {path, build.substr(0, 12), std::string(ProgramBuildId().substr(0, 12))}));
  }
  // Through /proc the loader opens the very file checked; without it, the path.
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fd);
  const std::string load = ::access(byDescriptor.c_str(), R_OK) == 0 ? byDescriptor : path;
  int flags = RTLD_LAZY | RTLD_LOCAL;
#ifndef __SANITIZE_ADDRESS__
  // The module looks its calls up in its own libraries first, as a program
  // linked with them would; the sanitizers refuse that.
  flags |= RTLD_DEEPBIND;
#endif
  void* module = ::dlopen(load.c_str(), flags);
  if (module == nullptr) Refuse(path + ": " + DlError(load));
  if (load == byDescriptor) closeFd.Fd = -1;
  return module;
}

void* ModuleSymbol(void* module, const std::string& path, const char* name) {
  void* symbol = ::dlsym(module, name);
  if (symbol == nullptr) Refuse(path + ": " + DlError(name));
  return symbol;
}
