#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "CupsQueues.h"
#include "Lpoptions.h"
#include "Spooler.h"
#include "ThreadErrors.h"

class TCupsConnection;

// The spooler on CUPS. OpenPrinter looks the destination up, its options
// included, on a connection of the job's own; StartDocPrinter creates the job
// on it with those options, and its one raw document is streamed between
// StartPagePrinter and EndDocPrinter. Every call gives up when the scheduler
// does not answer within two seconds, and a whole job within five; none
// falls back on the library's shared connection. Jobs may run on threads of
// their own.
class TCupsSpooler : public TSpooler {
 public:
  TCupsSpooler();
  TCupsSpooler(const TCupsSpooler&) = delete;
  TCupsSpooler& operator=(const TCupsSpooler&) = delete;
  ~TCupsSpooler() override;

  bool OpenPrinter(std::string& printerName, THandle& handle) override;
  std::uint32_t StartDocPrinter(THandle handle, const TDocInfo1& docInfo) override;
  bool StartPagePrinter(THandle handle) override;
  bool WritePrinter(THandle handle, const void* data, std::size_t count,
                    std::size_t& written) override;
  bool EndPagePrinter(THandle handle) override;
  bool EndDocPrinter(THandle handle) override;
  bool ClosePrinter(THandle handle) override;
  TPrinterList GetPrinterList() override;
  std::string LastErrorText() override;
  TPrintQueues* Queues() override { return &PrintQueues; }

 private:
  // A printer opened for a job; only the thread that opened it uses it.
  struct TOpenPrinter {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Options;
    std::unique_ptr<TCupsConnection> Connection;
    std::string DocName;
    int JobId = 0;
    bool DocumentStarted = false;
    bool WriteFailed = false;
  };

  TOpenPrinter* Find(THandle handle);
  std::unique_ptr<TOpenPrinter> CurrentPrinter(TCupsConnection& connection,
                                               std::string& printerName);
  std::unique_ptr<TOpenPrinter> NamedPrinter(TCupsConnection& connection, const std::string& name,
                                             const std::string& instance, TLocalOptions local);
  // Starts a call on the printer's connection; false, with the reason, once
  // the scheduler has stopped answering on it.
  bool Begin(TOpenPrinter& printer);
  void CancelJob(TOpenPrinter& printer);
  void SetError(std::string text);

  // Guards the printers, not the calls: a job's calls never wait for another thread's.
  std::mutex Mutex;
  std::map<THandle, std::unique_ptr<TOpenPrinter>> Printers;
  THandle NextHandle = 1;
  TThreadErrors Errors;
  TCupsQueues PrintQueues;
};
