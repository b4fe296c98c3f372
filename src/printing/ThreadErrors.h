#pragma once

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// Why the last call failed, kept for each thread: jobs and queue calls may
// run on threads of their own, and one's reason must not become another's.
class TThreadErrors {
 public:
  void Set(std::string text) {
    const std::lock_guard lock(Mutex);
    if (text.empty()) {
      Errors.erase(std::this_thread::get_id());
    } else {
      Errors[std::this_thread::get_id()] = std::move(text);
    }
  }

  std::string Get() const {
    const std::lock_guard lock(Mutex);
    const auto it = Errors.find(std::this_thread::get_id());
    return it == Errors.end() ? std::string() : it->second;
  }

 private:
  mutable std::mutex Mutex;
  std::map<std::thread::id, std::string> Errors;
};
