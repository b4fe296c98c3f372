#pragma once

#include "PrintQueues.h"
#include "ThreadErrors.h"

// The queues of CUPS, managed as lpadmin and lpinfo do: over IPP, so a user
// of the lpadmin group needs no sudo. No password is asked for: a refusal
// says who may manage printers. Every call has a connection of its own that
// gives up when the scheduler stays silent.
class TCupsQueues : public TPrintQueues {
 public:
  bool AddModifyPrinter(const std::string& name, const TQueueSetup& setup) override;
  std::optional<TQueueInfo> FindQueue(const std::string& name) override;
  bool SetDefaultPrinter(const std::string& name) override;
  std::vector<TDevice> GetDevices() override;
  std::string FilterFolder() override;
  std::string LastErrorText() override { return Errors.Get(); }

 private:
  TThreadErrors Errors;
};
