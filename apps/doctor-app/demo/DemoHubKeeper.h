#pragma once
// What the demo's in-process IM hub keeps for an account until its client acknowledges it,
// kept in the home as a hosted service keeps it on its own disk: a file a message under
// `demo-im/`, numbered in the order the messages came, removed once acknowledged; and the files
// of messages (pictures, thumbnails, voices) under `demo-im/files/`, each by the name the hub
// made of its bytes, kept for good, since any message kept anywhere may name it. The hub ends
// with the process; the next run's hub is given them back. These writes stand for the
// service's disk, so a full phone does not stop them; a real disk that takes no file (full, or
// `demo-im/` not writable) does, and the hub then holds the message back (LoopbackHub::Keeper).
// The numbers stay within what reads back: a start that finds them past half the 64-bit range
// numbers the kept files again from 1, in their order.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/im/MessageRecord.h"

namespace services::im {
class LoopbackHub;
}

class DemoHubKeeper {
 public:
  static constexpr const char* kFolder = "demo-im";
  static constexpr const char* kFilesFolder = "files";
  using Acknowledged = std::function<void(const DemoHubKeeper& keeper, const std::string& username)>;

  // Gives `hub` back what was kept under `home`, opening first through `open` each account it
  // was kept for, and keeps there, from now on, what the hub keeps for the accounts `keeps`
  // names; `acknowledged` hears, with the hub's lock held, of each account that acknowledged
  // messages.
  static std::shared_ptr<DemoHubKeeper> install(services::im::LoopbackHub& hub, const std::filesystem::path& home,
                                                const std::function<void(const std::string& username)>& open,
                                                std::function<bool(const std::string& username)> keeps,
                                                Acknowledged acknowledged);

  // Whether a message of this id is kept for the account.
  bool holds(const std::string& username, const std::string& messageId) const;

 private:
  explicit DemoHubKeeper(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // Whether the message is kept (or was already).
  bool keep(const std::string& username, const services::im::MessageRecord& message);
  void drop(const std::string& username, const std::vector<std::string>& messageIds);
  // The bytes of a file of the service under its name, written once; whether they are kept.
  bool keepFile(const std::string& name, const std::string& bytes) const;
  std::optional<std::string> file(const std::string& name) const;
  // Names the kept files (by number, in their order) 1, 2, …, each copied before its old name
  // goes, so that an end halfway leaves every message under one name at least.
  void renumber(std::vector<std::pair<std::uint64_t, std::filesystem::path>>& files);

  mutable std::mutex mutex_;
  std::filesystem::path folder_;
  std::uint64_t next_ = 1;
  // By account and message id, the file that keeps it.
  std::map<std::pair<std::string, std::string>, std::filesystem::path> files_;
};
