#include "SpoolerLoader.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "Translate.h"

namespace {

// Stands in for a module that cannot be loaded.
class TUnavailableSpooler : public TSpooler {
 public:
  explicit TUnavailableSpooler(std::string reason) : Reason(std::move(reason)) {}

  bool OpenPrinter(const std::string&, THandle&) override { return false; }
  std::uint32_t StartDocPrinter(THandle, const TDocInfo1&) override { return 0; }
  bool StartPagePrinter(THandle) override { return false; }
  bool WritePrinter(THandle, const void*, std::size_t, std::size_t& written) override {
    written = 0;
    return false;
  }
  bool EndPagePrinter(THandle) override { return false; }
  bool EndDocPrinter(THandle) override { return false; }
  bool ClosePrinter(THandle) override { return false; }
  TPrinterList GetPrinterList() override { return {}; }
  std::string LastErrorText() override { return Reason; }

 private:
  std::string Reason;
};

std::string DlError(const std::string& fallback) {
  const char* reason = ::dlerror();
  return reason != nullptr ? reason : fallback;
}

// The module's spooler; a reason to refuse it is thrown.
std::unique_ptr<TSpooler> Load(const std::string& path) {
  if (!std::filesystem::path(path).is_absolute()) {
    throw std::runtime_error(
        FormatText(Translate("SpoolerLoader", "путь \"%1\" не абсолютный"), {path}));
  }
  // The module stays loaded: libcups keeps state of its own until the process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw std::runtime_error(DlError(path));
  using TVersion = int (*)();
  auto* version = reinterpret_cast<TVersion>(::dlsym(module, "DotfontCupsModuleVersion"));
  if (version == nullptr) {
    throw std::runtime_error(FormatText(Translate("SpoolerLoader", "модуль %1 другой сборки: %2"),
                                        {path, DlError(path)}));
  }
  if (version() != CupsModuleVersion()) {
    throw std::runtime_error(
        FormatText(Translate("SpoolerLoader", "модуль %1 другой сборки (версия %2, нужна %3)"),
                   {path, std::to_string(version()), std::to_string(CupsModuleVersion())}));
  }
  using TNewSpooler = TSpooler* (*)(TTranslator);
  auto* newSpooler = reinterpret_cast<TNewSpooler>(::dlsym(module, "DotfontNewCupsSpooler"));
  if (newSpooler == nullptr) throw std::runtime_error(DlError(path));
  const std::string failed =
      FormatText(Translate("SpoolerLoader", "модуль %1 не создал службу печати"), {path});
  TSpooler* spooler = nullptr;
  try {
    spooler = newSpooler(CurrentTranslator());
  } catch (const std::exception& e) {
    throw std::runtime_error(failed + ": " + e.what());
  } catch (...) {
    throw std::runtime_error(failed);
  }
  if (spooler == nullptr) throw std::runtime_error(failed);
  return std::unique_ptr<TSpooler>(spooler);
}

}  // namespace

int CupsModuleVersion() { return DOTFONT_CUPS_MODULE_VERSION; }

std::vector<std::string> CupsModulePaths() {
  return {DOTFONT_CUPS_MODULE_INSTALLED, DOTFONT_CUPS_MODULE_BUILT};
}

std::unique_ptr<TSpooler> LoadCupsSpooler(const std::string& modulePath) {
  std::string path = modulePath;
  if (path.empty()) {
    const std::vector<std::string> paths = CupsModulePaths();
    path = paths.front();
    std::error_code error;
    for (const std::string& candidate : paths) {
      if (std::filesystem::exists(candidate, error)) {
        path = candidate;
        break;
      }
    }
  }
  try {
    return Load(path);
  } catch (const std::runtime_error& e) {
    return std::make_unique<TUnavailableSpooler>(FormatText(
        Translate("SpoolerLoader", "Не удалось загрузить модуль печати: %1"), {e.what()}));
  }
}
