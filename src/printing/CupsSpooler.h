#pragma once

#include <map>

#include "Spooler.h"

// The spooler on CUPS: a job is created by StartDocPrinter, its one raw
// document is streamed between StartPagePrinter and EndDocPrinter.
class TCupsSpooler : public TSpooler {
 public:
  TCupsSpooler() = default;
  TCupsSpooler(const TCupsSpooler&) = delete;
  TCupsSpooler& operator=(const TCupsSpooler&) = delete;
  ~TCupsSpooler() override;

  bool OpenPrinter(const std::string& printerName, THandle& handle) override;
  std::uint32_t StartDocPrinter(THandle handle, const TDocInfo1& docInfo) override;
  bool StartPagePrinter(THandle handle) override;
  bool WritePrinter(THandle handle, const void* data, std::size_t count,
                    std::size_t& written) override;
  bool EndPagePrinter(THandle handle) override;
  bool EndDocPrinter(THandle handle) override;
  bool ClosePrinter(THandle handle) override;
  TPrinterList GetPrinterList() override;

 private:
  struct TOpenPrinter {
    std::string Name;
    std::string DocName;
    int JobId = 0;
    bool DocumentStarted = false;
    bool WriteFailed = false;
  };

  TOpenPrinter* Find(THandle handle);
  void CancelJob(TOpenPrinter& printer);

  std::map<THandle, TOpenPrinter> Printers;
  THandle NextHandle = 1;
};
