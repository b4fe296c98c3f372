/*
 * Loads the print module and has it make a spooler. Load throws when a step fails; LoadCupsSpooler
 * turns that into a spooler whose operations all fail with the stored reason, so callers learn of
 * the failure when they print.
 */
#include "SpoolerLoader.h"

#include <exception>
#include <stdexcept>

#include "ModuleLoader.h"
#include "Translate.h"

namespace {

// Stands in for a module that cannot be loaded.
class TUnavailableSpooler : public TSpooler {
 public:
  explicit TUnavailableSpooler(std::string reason) : Reason(std::move(reason)) {}

  // Name and handle stay untouched. For an empty name, the reason in LastErrorText is what tells
  // this failure from having no current printer.
  bool OpenPrinter(std::string&, THandle&) override { return false; }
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

// The module's spooler; a reason to refuse it is thrown.
std::unique_ptr<TSpooler> Load(const std::string& path) {
  void* module = LoadModule(path);
  using TNewSpooler = TSpooler* (*)(TTranslator);
  // The cast is unchecked: TNewSpooler must match the declaration of DotfontNewCupsSpooler in the
  // header.
  auto* newSpooler =
      reinterpret_cast<TNewSpooler>(ModuleSymbol(module, path, "DotfontNewCupsSpooler"));
  const std::string failed =
      FormatText(Translate("SpoolerLoader", "модуль %1 не создал службу печати"), {path});
  TSpooler* spooler = nullptr;
  try {
    spooler = newSpooler(CurrentTranslator());
  } catch (const std::exception& e) {
    // Whatever the module throws becomes a runtime_error, the one type LoadCupsSpooler catches.
    throw std::runtime_error(failed + ": " + e.what());
  } catch (...) {
    throw std::runtime_error(failed);
  }
  if (spooler == nullptr) throw std::runtime_error(failed);
  // The caller owns the spooler. Nothing here unloads the module, since the spooler's code, its
  // destructor included, lives in it.
  return std::unique_ptr<TSpooler>(spooler);
}

}  // namespace

std::unique_ptr<TSpooler> LoadCupsSpooler(const std::string& modulePath) {
  const std::string path = modulePath.empty() ? ModulePath(CupsModuleName) : modulePath;
  try {
    return Load(path);
  } catch (const std::runtime_error& e) {
    return std::make_unique<TUnavailableSpooler>(FormatText(
        Translate("SpoolerLoader", "Не удалось загрузить модуль печати: %1"), {e.what()}));
  }
}
