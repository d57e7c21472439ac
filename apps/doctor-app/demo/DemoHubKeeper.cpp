/*
 * Mirrors the hub's unacknowledged messages on disk, one JSON file each, with an index from
 * account and message id to file. At a start the folder is scanned, sorted by number and read
 * back, and each account's messages are handed to the hub; only then are the callbacks set through
 * which the hub keeps and drops messages. The index and the next number are shared by those
 * callbacks under one mutex. The files that messages name take a separate path that touches
 * neither.
 */
#include "demo/DemoHubKeeper.h"

#include <algorithm>
#include <cstdio>

#include "base/CheckedNumber.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "base/Value.h"
#include "services/im/LoopbackHub.h"

namespace {

namespace fs = std::filesystem;
using services::im::MessageRecord;

constexpr const char* kExtension = ".json";

// The account is stored beside the message because the file's name carries nothing but a number.
// recordOf() reads back the other fields, and install() reads the account.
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
  // A body that fromValue() cannot read is left out, and the rest of the message is still
  // restored.
  for (const auto& body : base::member(value, "bodies"))
    if (auto read = services::im::MessageBody::fromValue(body)) message.bodies.push_back(std::move(*read));
  message.ext = base::member(value, "ext");
  return message;
}

// The number a kept file is named by, or 0 for a file of another name.
std::uint64_t numberOf(const fs::path& file) {
  const std::string name = file.filename().string();
  // The length test turns away a bare ".json": its empty run of digits would pass the all_of
  // below.
  if (!name.ends_with(kExtension) || name.size() == std::string(kExtension).size()) return 0;
  const std::string digits = name.substr(0, name.size() - std::string(kExtension).size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  return base::checkedNumber<std::uint64_t>(digits, base::NumberReading::Integer).value_or(0);
}

// The name of the kept file of a number: as many digits as the largest takes, so that names sort as numbers.
std::string nameOf(std::uint64_t number) {
  // The largest 64-bit number has 20 digits, so 7 becomes "00000000000000000007.json" and sorts
  // before 10.
  char name[32];
  std::snprintf(name, sizeof name, "%020llu", static_cast<unsigned long long>(number));
  return std::string(name) + kExtension;
}

// From this number on, a start numbers the kept files again: half the range is left for a run.
constexpr std::uint64_t kRenumberFrom = std::uint64_t{1} << 63;

}  // namespace

std::shared_ptr<DemoHubKeeper> DemoHubKeeper::install(services::im::LoopbackHub& hub, const fs::path& home,
                                                      const std::function<void(const std::string&)>& open,
                                                      std::function<bool(const std::string&)> keeps,
                                                      Acknowledged acknowledged) {
  // The constructor is private, so std::make_shared could not call it.
  auto keeper = std::shared_ptr<DemoHubKeeper>(new DemoHubKeeper(home / kFolder));
  std::vector<std::pair<std::uint64_t, fs::path>> files;
  std::error_code failed;
  // With the error code given, a folder that cannot be opened yields no entries instead of
  // throwing, as on a first run.
  for (const auto& entry : fs::directory_iterator(keeper->folder_, failed))
    if (const auto number = numberOf(entry.path())) files.emplace_back(number, entry.path());
  // Pairs compare by number first, so the messages are restored in the order they came and the
  // last entry holds the largest number.
  std::sort(files.begin(), files.end());
  if (!files.empty() && files.back().first >= kRenumberFrom) keeper->renumber(files);
  std::map<std::string, std::vector<MessageRecord>> byAccount;
  for (const auto& [number, file] : files) {
    // Set before the file is read, so that even a file without a usable message keeps its number
    // and is not written over. The files are sorted, so this ends one past the largest.
    keeper->next_ = number + 1;
    const base::Value value = base::parseJson(base::files::read(file).value_or(""));
    const std::string username = base::stringMember(value, "username");
    if (username.empty()) {
      base::logWarning() << "demo: " << file.filename().string() << " is no message the hub kept";
      continue;
    }
    MessageRecord message = recordOf(value);
    // A copy a renumbering cut short left behind its message's first file.
    if (keeper->files_.contains({username, message.messageId})) {
      base::files::remove(file);
      continue;
    }
    // The id is used as the key before the message is moved away on the next line.
    keeper->files_[{username, message.messageId}] = file;
    byAccount[username].push_back(std::move(message));
  }
  for (auto& [username, messages] : byAccount) {
    open(username);
    // An account the hub refuses is logged and the others still get theirs; its files are not
    // removed here.
    if (auto error = hub.restoreUnacknowledged(username, std::move(messages)))
      base::logError() << "demo: what the hub kept for " << username << " is lost: " << error->description;
  }
  // The hub holds its keeper as long as it runs.
  hub.setKeeper({[keeper, keeps](const std::string& username, const MessageRecord& message) {
                   return !keeps(username) || keeper->keep(username, message);
                 },
                 [keeper, acknowledged](const std::string& username, const std::vector<std::string>& messageIds) {
                   // The files go first, so the listener sees the state after the acknowledgement.
                   // drop() has released the mutex by then, which lets the listener call holds().
                   keeper->drop(username, messageIds);
                   if (acknowledged) acknowledged(*keeper, username);
                 },
                 [keeper](const std::string& name, const std::string& bytes) { return keeper->keepFile(name, bytes); },
                 [keeper](const std::string& name) { return keeper->file(name); }});
  return keeper;
}

bool DemoHubKeeper::holds(const std::string& username, const std::string& messageId) const {
  std::lock_guard lock(mutex_);
  return files_.contains({username, messageId});
}

bool DemoHubKeeper::keep(const std::string& username, const MessageRecord& message) {
  std::lock_guard lock(mutex_);
  // A message handed over twice keeps its first file and number, and the second call still reports
  // success.
  if (files_.contains({username, message.messageId})) return true;
  // The number wraps to 0 after the largest one. Since numberOf() uses 0 for foreign names, a file
  // numbered so would be ignored at the next start.
  if (next_ == 0) {
    base::logError() << "demo: the hub has no number left for a message for " << username;
    return false;
  }
  const fs::path file = folder_ / nameOf(next_);
  // The service's disk, not the phone's: it keeps what the phone could not.
  base::storage::Elsewhere service;
  // Invalid UTF-8 in a message is replaced in the dump, which would otherwise throw and leave the
  // message unkept.
  if (!base::files::writeAtomically(file, valueOf(username, message).dump(-1, ' ', false, base::Value::error_handler_t::replace))) {
    base::logError() << "demo: the hub could not keep a message for " << username << "; it is held back";
    return false;
  }
  // Number and index move on only once the file is written, so a failed attempt leaves its number
  // for the next message.
  ++next_;
  files_[{username, message.messageId}] = file;
  return true;
}

bool DemoHubKeeper::keepFile(const std::string& name, const std::string& bytes) const {
  // A name that is not of the hub's own form is refused before it becomes part of a path. No lock
  // is taken, as nothing but the folder's path is read from this object.
  if (!services::im::LoopbackHub::isFileName(name)) return false;
  const fs::path file = folder_ / kFilesFolder / name;
  // The name is made of the bytes: a file written whole under it holds them already.
  if (base::files::standsAsFile(file)) return true;
  base::storage::Elsewhere service;
  if (!base::files::createDirectories(file.parent_path()) || !base::files::writeAtomically(file, bytes)) {
    base::logError() << "demo: the hub could not keep the file " << name;
    return false;
  }
  return true;
}

std::optional<std::string> DemoHubKeeper::file(const std::string& name) const {
  if (!services::im::LoopbackHub::isFileName(name)) return std::nullopt;
  return base::files::read(folder_ / kFilesFolder / name);
}

void DemoHubKeeper::renumber(std::vector<std::pair<std::uint64_t, fs::path>>& files) {
  base::storage::Elsewhere service;
  std::uint64_t number = 0;
  // Files numbered 1, 2^63 and 2^63+4 end as 1, 2 and 3: the first is left alone, the others are
  // copied and their old names removed.
  for (auto& [old, file] : files) {
    // Each new number is at most its old one, and every lower old one has moved already: its name is free.
    if (++number == old) continue;
    const fs::path renamed = folder_ / nameOf(number);
    const auto bytes = base::files::read(file);
    if (!bytes || !base::files::writeAtomically(renamed, *bytes) || !base::files::remove(file)) {
      base::logError() << "demo: the hub's kept messages could not be numbered again from " << file.filename().string();
      // Stopping here leaves a usable list: the entries already moved carry their new numbers, the
      // rest their old and larger ones, so the order holds.
      return;
    }
    // The caller's list is updated in place, because install() goes on to read the files by these
    // names and takes the next number from them.
    old = number;
    file = renamed;
  }
}

void DemoHubKeeper::drop(const std::string& username, const std::vector<std::string>& messageIds) {
  std::lock_guard lock(mutex_);
  for (const auto& id : messageIds) {
    auto found = files_.find({username, id});
    // Ids without a kept file, such as those of accounts that are not kept, are passed over.
    if (found == files_.end()) continue;
    base::files::remove(found->second);
    files_.erase(found);
  }
}
