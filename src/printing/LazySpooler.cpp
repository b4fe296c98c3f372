/*
 * Forwards each spooler call to an object made by a shared library, loaded when the first
 * forwarded call needs it. Loaded() makes one attempt and keeps either the spooler or the reason
 * for failure; the forwarding methods turn a null spooler into false, 0 or an empty list, and
 * LastErrorText reads whichever was kept.
 */
#include "LazySpooler.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

std::string CupsModulePath() {
  std::error_code error;
  const std::filesystem::path dir =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  const std::filesystem::path installed = dir / DOTFONT_CUPS_MODULE_DIR / DOTFONT_CUPS_MODULE;
  const std::filesystem::path built = dir / DOTFONT_CUPS_MODULE;
  // The copy beside the executable is taken only when the installed one is missing; with neither
  // present, the installed path is what dlopen gets.
  if (!std::filesystem::exists(installed, error) && std::filesystem::exists(built, error)) {
    return built.string();
  }
  return installed.lexically_normal().string();
}

TLazySpooler::TLazySpooler(std::string modulePath) : ModulePath(std::move(modulePath)) {}

// The module stays loaded: its spooler is destroyed here, and libcups keeps
// state of its own until the process ends.
TLazySpooler::~TLazySpooler() = default;

TSpooler* TLazySpooler::Loaded() {
  if (!Tried) {
    // Set before the attempt, so a failed load is not repeated and LoadError keeps its reason.
    Tried = true;
    if (ModulePath.empty()) ModulePath = CupsModulePath();
    using TNewSpooler = TSpooler* (*)();
    // RTLD_NOW resolves the module's functions here, so a missing one fails the load, not a later
    // print call.
    void* module = ::dlopen(ModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* newSpooler = module != nullptr
                           ? reinterpret_cast<TNewSpooler>(::dlsym(module, "DotfontNewCupsSpooler"))
                           : nullptr;
    if (newSpooler != nullptr) {
      Spooler.reset(newSpooler());
    } else {
      // Serves a failed dlopen and a failed dlsym alike; reading dlerror clears its message, so it
      // is called once.
      const char* reason = ::dlerror();
      LoadError = "Не удалось загрузить модуль печати: " +
                  std::string(reason != nullptr ? reason : ModulePath);
    }
  }
  return Spooler.get();
}

bool TLazySpooler::OpenPrinter(const std::string& printerName, THandle& handle) {
  TSpooler* spooler = Loaded();
  return spooler != nullptr && spooler->OpenPrinter(printerName, handle);
}

std::uint32_t TLazySpooler::StartDocPrinter(THandle handle, const TDocInfo1& docInfo) {
  TSpooler* spooler = Loaded();
  return spooler != nullptr ? spooler->StartDocPrinter(handle, docInfo) : 0;
}

bool TLazySpooler::StartPagePrinter(THandle handle) {
  TSpooler* spooler = Loaded();
  return spooler != nullptr && spooler->StartPagePrinter(handle);
}

bool TLazySpooler::WritePrinter(THandle handle, const void* data, std::size_t count,
                                std::size_t& written) {
  written = 0;
  TSpooler* spooler = Loaded();
  return spooler != nullptr && spooler->WritePrinter(handle, data, count, written);
}

bool TLazySpooler::EndPagePrinter(THandle handle) {
  TSpooler* spooler = Loaded();
  return spooler != nullptr && spooler->EndPagePrinter(handle);
}

bool TLazySpooler::EndDocPrinter(THandle handle) {
  TSpooler* spooler = Loaded();
  return spooler != nullptr && spooler->EndDocPrinter(handle);
}

bool TLazySpooler::ClosePrinter(THandle handle) {
  TSpooler* spooler = Loaded();
  return spooler != nullptr && spooler->ClosePrinter(handle);
}

TPrinterList TLazySpooler::GetPrinterList() {
  TSpooler* spooler = Loaded();
  return spooler != nullptr ? spooler->GetPrinterList() : TPrinterList{};
}

std::string TLazySpooler::LastErrorText() {
  // Does not go through Loaded(): asking for the error never triggers a load, and the text is
  // empty before the first attempt.
  return Spooler != nullptr ? Spooler->LastErrorText() : LoadError;
}
