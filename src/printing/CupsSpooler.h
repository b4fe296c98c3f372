#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CupsQueues.h"
#include "Spooler.h"

// Whether an IPP status is one of the successful ones (0x0000..0x00FF):
// successful-ok and its variants, such as ignored-or-substituted-attributes.
bool IsSuccessfulIppStatus(int status);

// The spooler on CUPS: a job is created by StartDocPrinter with the
// destination's options, its one raw document is streamed between
// StartPagePrinter and EndDocPrinter. Every call uses a connection of its own
// that gives up when the scheduler does not answer within a few seconds.
class TCupsSpooler : public TSpooler {
 public:
  TCupsSpooler();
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
  std::string LastErrorText() override { return ErrorText; }
  TPrintQueues* Queues() override { return &PrintQueues; }

 private:
  class TConnection;

  struct TOpenPrinter {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Options;
    std::unique_ptr<TConnection> Connection;
    std::string DocName;
    int JobId = 0;
    bool DocumentStarted = false;
    bool WriteFailed = false;
  };

  TOpenPrinter* Find(THandle handle);
  // Starts a call on the printer's connection; false, with the reason, once
  // the scheduler has stopped answering on it.
  bool Begin(TOpenPrinter& printer);
  void CancelJob(TOpenPrinter& printer);

  std::map<THandle, TOpenPrinter> Printers;
  THandle NextHandle = 1;
  std::string ErrorText;
  TCupsQueues PrintQueues;
};
