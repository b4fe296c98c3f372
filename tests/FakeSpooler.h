#pragma once

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Spooler.h"

// The driver's name of a PPD, as the print service gives it (its NickName).
inline std::string QueueModelOf(const std::string& ppd) {
  const std::string key = "*NickName: \"";
  const auto start = ppd.find(key);
  if (start == std::string::npos) return {};
  return ppd.substr(start + key.size(), ppd.find('"', start + key.size()) - start - key.size());
}

// Queues of a print service that keep what they were asked for, and fail the
// operations named in FailAt ("AddModify", "Find", "SetDefault", "Devices"),
// giving the reason that Reasons holds for the operation, if any.
class TFakeQueues : public TPrintQueues {
 public:
  struct Queue {
    std::string Name;
    std::string DeviceUri;
    std::string Ppd;
    bool Shared = false;
  };

  std::vector<TDevice> Devices{{"usb://EPSON/LX-300+?serial=42", "EPSON LX-300+ USB #1"},
                               {"socket", "AppSocket/HP JetDirect"}};
  std::set<std::string> FailAt;
  std::map<std::string, std::string> Reasons;
  std::vector<Queue> Added;
  std::vector<std::string> Defaults;
  // The printer list that a queue joins when it is made.
  TPrinterList* List = nullptr;

  // The queues there are besides those added; FindQueue looks them up, and Added.
  std::vector<TQueueInfo> Existing;

  bool AddModifyPrinter(const std::string& name, const TQueueSetup& setup) override {
    if (!Step("AddModify")) return false;
    Added.push_back({name, setup.DeviceUri, setup.Ppd, setup.Shared});
    if (List != nullptr &&
        std::find(List->Printers.begin(), List->Printers.end(), name) == List->Printers.end()) {
      List->Printers.push_back(name);
    }
    return true;
  }
  bool SetDefaultPrinter(const std::string& name) override {
    if (!Step("SetDefault")) return false;
    Defaults.push_back(name);
    return true;
  }
  std::optional<TQueueInfo> FindQueue(const std::string& name) override {
    if (!Step("Find")) return std::nullopt;
    const auto same = [&name](const std::string& other) {
      return std::equal(name.begin(), name.end(), other.begin(), other.end(),
                        [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    };
    for (auto queue = Added.rbegin(); queue != Added.rend(); ++queue) {
      if (same(queue->Name)) return TQueueInfo{queue->Name, QueueModelOf(queue->Ppd)};
    }
    for (const TQueueInfo& queue : Existing) {
      if (same(queue.Name)) return queue;
    }
    return std::nullopt;
  }
  std::vector<TDevice> GetDevices() override {
    return Step("Devices") ? Devices : std::vector<TDevice>{};
  }
  // Where the service runs filters from; empty, as for a service elsewhere:
  // nothing to check.
  std::string Filters;
  std::string FilterFolder() override { return Filters; }
  std::string LastErrorText() override { return LastReason; }

 private:
  bool Step(const std::string& name) {
    const bool failed = FailAt.count(name) > 0;
    LastReason = failed ? Reasons[name] : "";
    return !failed;
  }
  std::string LastReason;
};

// A spooler that logs its calls, keeps what was written per job, and fails
// the operations named in FailAt ("List" for the printer list), giving the
// reason that Reasons holds for the operation, if any.
class TFakeSpooler : public TSpooler {
 public:
  struct Job {
    std::string DocName;
    std::string Datatype;
    std::string Data;
  };

  TPrinterList List{{"Epson LX-300 on LPT1:"}, 0};
  std::set<std::string> FailAt;
  std::map<std::string, std::string> Reasons;
  bool ShortWrite = false;
  // While set, a write waits, as a print service that takes its time: for
  // the test to see what the page does meanwhile.
  std::atomic<bool> Slow = false;
  std::vector<std::string> Calls;
  std::vector<std::string> Opened;
  std::vector<Job> Jobs;

  // An empty name is the list's current printer, as the spooler finds it.
  bool OpenPrinter(std::string& name, THandle& handle) override {
    if (name.empty()) {
      LastFailed = FailAt.count("List") > 0;
      if (LastFailed) {
        LastReason = Reasons["List"];
        return false;
      }
      const bool any = List.PrinterIndex >= 0 &&
                       static_cast<std::size_t>(List.PrinterIndex) < List.Printers.size();
      if (!any) return false;
      name = List.Printers[static_cast<std::size_t>(List.PrinterIndex)];
      name.erase(std::min(name.find(" on "), name.size()));
    }
    Opened.push_back(name);
    handle = 42;
    return Step("Open");
  }
  std::uint32_t StartDocPrinter(THandle handle, const TDocInfo1& doc) override {
    if (!Step("StartDoc") || handle != 42) return 0;
    Jobs.push_back({doc.DocName, doc.Datatype, {}});
    return static_cast<std::uint32_t>(Jobs.size());
  }
  bool StartPagePrinter(THandle) override { return Step("StartPage"); }
  bool WritePrinter(THandle, const void* data, std::size_t count, std::size_t& written) override {
    written = 0;
    while (Slow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!Step("Write")) return false;
    written = ShortWrite ? count - 1 : count;
    Jobs.back().Data.append(static_cast<const char*>(data), written);
    return true;
  }
  bool EndPagePrinter(THandle) override { return Step("EndPage"); }
  bool EndDocPrinter(THandle) override { return Step("EndDoc"); }
  bool ClosePrinter(THandle) override { return Step("Close"); }
  TPrinterList GetPrinterList() override {
    LastFailed = FailAt.count("List") > 0;
    if (LastFailed) LastReason = Reasons["List"];
    return LastFailed ? TPrinterList{} : List;
  }
  std::string LastErrorText() override { return LastFailed ? LastReason : ""; }

  TFakeQueues PrintQueues;
  bool HasQueues = true;
  TPrintQueues* Queues() override {
    PrintQueues.List = &List;
    return HasQueues ? &PrintQueues : nullptr;
  }

 private:
  bool Step(const std::string& name) {
    Calls.push_back(name);
    LastFailed = FailAt.count(name) > 0;
    if (LastFailed) LastReason = Reasons[name];
    return !LastFailed;
  }
  bool LastFailed = false;
  std::string LastReason;
};
