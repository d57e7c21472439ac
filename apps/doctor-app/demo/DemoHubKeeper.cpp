#include "demo/DemoHubKeeper.h"

#include <algorithm>
#include <cstdio>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "services/im/LoopbackHub.h"

namespace {

namespace fs = std::filesystem;
using services::im::MessageRecord;

constexpr const char* kExtension = ".json";

base::Value valueOf(const std::string& username, const MessageRecord& message) {
  base::Value bodies = base::Value::array();
  for (const auto& body : message.bodies) bodies.push_back(body.toValue());
  return {{"username", username},     {"messageId", message.messageId}, {"from", message.from},
          {"to", message.to},         {"timestamp", message.timestamp}, {"isGroup", message.isGroup},
          {"bodies", std::move(bodies)}, {"ext", message.ext}};
}

MessageRecord recordOf(const base::Value& value) {
  MessageRecord message;
  message.messageId = base::stringMember(value, "messageId");
  message.from = base::stringMember(value, "from");
  message.to = base::stringMember(value, "to");
  message.timestamp = base::integerValue(base::member(value, "timestamp"));
  message.isGroup = base::boolValue(base::member(value, "isGroup"));
  for (const auto& body : base::member(value, "bodies"))
    if (auto read = services::im::MessageBody::fromValue(body)) message.bodies.push_back(std::move(*read));
  message.ext = base::member(value, "ext");
  return message;
}

// The number a kept file is named by, or 0 for a file of another name.
std::uint64_t numberOf(const fs::path& file) {
  const std::string name = file.filename().string();
  if (!name.ends_with(kExtension) || name.size() == std::string(kExtension).size()) return 0;
  const std::string digits = name.substr(0, name.size() - std::string(kExtension).size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return static_cast<std::uint64_t>(base::integerValue(digits));
}

}  // namespace

std::shared_ptr<DemoHubKeeper> DemoHubKeeper::install(services::im::LoopbackHub& hub, const fs::path& home,
                                                      const std::function<void(const std::string&)>& open,
                                                      std::function<bool(const std::string&)> keeps,
                                                      Acknowledged acknowledged) {
  auto keeper = std::shared_ptr<DemoHubKeeper>(new DemoHubKeeper(home / kFolder));
  std::vector<std::pair<std::uint64_t, fs::path>> files;
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(keeper->folder_, failed))
    if (const auto number = numberOf(entry.path())) files.emplace_back(number, entry.path());
  std::sort(files.begin(), files.end());
  std::map<std::string, std::vector<MessageRecord>> byAccount;
  for (const auto& [number, file] : files) {
    keeper->next_ = number + 1;
    const base::Value value = base::parseJson(base::files::read(file).value_or(""));
    const std::string username = base::stringMember(value, "username");
    if (username.empty()) {
      base::logWarning() << "demo: " << file.filename().string() << " is no message the hub kept";
      continue;
    }
    byAccount[username].push_back(recordOf(value));
    keeper->files_[{username, byAccount[username].back().messageId}] = file;
  }
  for (auto& [username, messages] : byAccount) {
    open(username);
    if (auto error = hub.restoreUnacknowledged(username, std::move(messages)))
      base::logError() << "demo: what the hub kept for " << username << " is lost: " << error->description;
  }
  // The hub holds its keeper as long as it runs.
  hub.setKeeper({[keeper, keeps](const std::string& username, const MessageRecord& message) {
                   if (keeps(username)) keeper->keep(username, message);
                 },
                 [keeper, acknowledged](const std::string& username, const std::vector<std::string>& messageIds) {
                   keeper->drop(username, messageIds);
                   if (acknowledged) acknowledged(*keeper, username);
                 }});
  return keeper;
}

bool DemoHubKeeper::holds(const std::string& username, const std::string& messageId) const {
  std::lock_guard lock(mutex_);
  return files_.contains({username, messageId});
}

void DemoHubKeeper::keep(const std::string& username, const MessageRecord& message) {
  std::lock_guard lock(mutex_);
  if (files_.contains({username, message.messageId})) return;
  char name[32];
  std::snprintf(name, sizeof name, "%020llu", static_cast<unsigned long long>(next_++));
  const fs::path file = folder_ / (std::string(name) + kExtension);
  // The service's disk, not the phone's: it keeps what the phone could not.
  base::storage::Elsewhere service;
  if (!base::files::writeAtomically(file, valueOf(username, message).dump(-1, ' ', false, base::Value::error_handler_t::replace))) {
    base::logError() << "demo: the hub could not keep a message for " << username;
    return;
  }
  files_[{username, message.messageId}] = file;
}

void DemoHubKeeper::drop(const std::string& username, const std::vector<std::string>& messageIds) {
  std::lock_guard lock(mutex_);
  for (const auto& id : messageIds) {
    auto found = files_.find({username, id});
    if (found == files_.end()) continue;
    base::files::remove(found->second);
    files_.erase(found);
  }
}
