#pragma once

#include <memory>
#include <string>

#include "Spooler.h"

// The spooler on CUPS is a module of its own (dotfont-cups), loaded with the
// first print or printer question: a user who only draws never pays for
// libcups. The module makes its spooler with this function.
extern "C" TSpooler* DotfontNewCupsSpooler();

// Where the module is: where an install puts it, relative to the executable,
// or else next to the executable, as in the build tree.
std::string CupsModulePath();

// Loads the module on first use and passes every call on to its spooler. A
// module that cannot be loaded fails every call, and LastErrorText says why.
class TLazySpooler : public TSpooler {
 public:
  // An empty path stands for CupsModulePath().
  explicit TLazySpooler(std::string modulePath = {});
  TLazySpooler(const TLazySpooler&) = delete;
  TLazySpooler& operator=(const TLazySpooler&) = delete;
  ~TLazySpooler() override;

  bool OpenPrinter(const std::string& printerName, THandle& handle) override;
  std::uint32_t StartDocPrinter(THandle handle, const TDocInfo1& docInfo) override;
  bool StartPagePrinter(THandle handle) override;
  bool WritePrinter(THandle handle, const void* data, std::size_t count,
                    std::size_t& written) override;
  bool EndPagePrinter(THandle handle) override;
  bool EndDocPrinter(THandle handle) override;
  bool ClosePrinter(THandle handle) override;
  TPrinterList GetPrinterList() override;
  std::string LastErrorText() override;

 private:
  // The module's spooler, or nullptr when the module cannot be loaded.
  TSpooler* Loaded();

  std::string ModulePath;
  bool Tried = false;
  std::string LoadError;
  std::unique_ptr<TSpooler> Spooler;
};
