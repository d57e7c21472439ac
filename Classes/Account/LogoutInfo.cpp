#include "Account/LogoutInfo.h"

#include <utility>

#include "Account/AccountKeys.h"
#include "Account/DoctorInfo.h"
#include "Account/RecordArchive.h"
#include "Tool/NSStringExtension.h"
#include "base/FirstFailure.h"
#include "base/SecureStore.h"

namespace {
const std::string kPasswordSecret(AccountKeys::kRememberedPassword);
const std::string kPendingSecret(AccountKeys::kPendingLogin);

std::filesystem::path recordPath() { return RecordArchive::documentPath(AccountKeys::kLogoutFile); }
}  // namespace

void LogoutInfo::encodeWithCoder(base::Coder& coder) const {
  if (!iconData.empty()) coder.encode("iconData", iconData);
  coder.encode("phone", phone);
}

std::shared_ptr<LogoutInfo> LogoutInfo::initWithCoder(const base::Coder& coder) {
  auto info = std::make_shared<LogoutInfo>();
  info->iconData = coder.decodeBytes("iconData");
  info->phone = coder.decodeString("phone");
  return info;
}

LogoutInfo LogoutInfo::logoutInfo() {
  auto stored = base::KeyedArchiver::unarchiveObjectWithFile<LogoutInfo>(recordPath());
  LogoutInfo info;
  if (stored) {
    info = std::move(*stored);
  } else {
    // A file lost or damaged (cut short, overwritten, a folder or a link in its place) must
    // not sign the doctor out: while the doctor's record stands it holds the phone, and the
    // password lives apart in the secure store, so the silent log-in still has both.
    info.phone = DoctorInfo::doctorInfo().phone;
    if (info.phone.empty()) return {};
  }
  auto& secrets = base::SecureStore::shared();
  const auto password = secrets.get(kPasswordSecret);
  info.password = password.value_or("");
  info.passwordLost = !password && secrets.secretsLost();
  return info;
}

bool LogoutInfo::saveLogoutInfoWithDict(const base::Value& dict) const {
  auto info = base::kv::from<LogoutInfo>(dict);
  const base::Value& icon = base::member(dict, "iconData");
  if (base::isData(icon)) info.iconData.assign(icon.get_binary().begin(), icon.get_binary().end());
  return saveLogoutInfo(info);
}

bool LogoutInfo::saveLogoutInfo(const LogoutInfo& info) const {
  auto& secrets = base::SecureStore::shared();
  // The file and the password are two writes, and the process may end between them: the
  // password of another phone goes first, so no read finds one log-in's phone with another's
  // password (it finds none, and the log-in screen asks for it).
  const auto stored = base::KeyedArchiver::unarchiveObjectWithFile<LogoutInfo>(recordPath());
  if (stored && stored->phone != info.phone && !secrets.remove(kPasswordSecret)) return false;
  // Only what changed is written: every signed-in start renews its session with this record, and
  // one that ends at any of its writes must find it whole at the next.
  base::FirstFailure kept;
  const bool filed = (stored && stored->phone == info.phone && stored->iconData == info.iconData) ||
                     kept.note(RecordArchive::save(info, recordPath()));
  // A file that stands readable keeps its own phone, and no password of another goes with it;
  // one that cannot be read leaves the phone to the doctor's record, and the password is his.
  if (!filed && stored) return kept.answer();
  const auto password = secrets.get(kPasswordSecret);
  if (info.password.empty() ? !password : password == info.password) return kept.answer();
  kept.note(info.password.empty() ? secrets.remove(kPasswordSecret) : secrets.set(kPasswordSecret, info.password));
  return kept.answer();
}

namespace {

// The change as one secret: "@", then its pid, the phone or name its account's log-in went by and
// its phone, each as its length in digits, ":" and itself, then the password, so that nothing
// needs escaping and the password goes as typed. An earlier version kept the phone and the
// password alone, without the "@": a change that names no doctor, asked by its own phone.
constexpr char kNamesItsAccount = '@';

void put(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

std::string secretOf(const WaitingChange& change) {
  std::string out(1, kNamesItsAccount);
  put(out, change.pid);
  put(out, change.askedBy);
  put(out, change.phone);
  return out + change.password;
}

// The field at the front of `kept`, taken off it; nothing when it does not read.
std::optional<std::string> take(std::string_view& kept) {
  const auto colon = kept.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::size_t length = 0;
  for (const char digit : kept.substr(0, colon)) {
    if (digit < '0' || digit > '9' || length > kept.size()) return std::nullopt;
    length = length * 10 + static_cast<std::size_t>(digit - '0');
  }
  const std::string_view rest = kept.substr(colon + 1);
  if (length > rest.size()) return std::nullopt;
  kept = rest.substr(length);
  return std::string(rest.substr(0, length));
}

std::optional<WaitingChange> changeFrom(std::string_view kept) {
  WaitingChange change;
  const bool named = kept.starts_with(kNamesItsAccount);
  if (named) {
    kept.remove_prefix(1);
    auto pid = take(kept);
    auto askedBy = pid ? take(kept) : std::nullopt;
    if (!askedBy) return std::nullopt;
    change.pid = std::move(*pid);
    change.askedBy = std::move(*askedBy);
  }
  auto phone = take(kept);
  if (!phone) return std::nullopt;
  change.phone = std::move(*phone);
  change.password = std::string(kept);
  if (!named) change.askedBy = change.phone;
  return change;
}

bool samePhone(std::string_view a, std::string_view b) {
  const std::string trimmed = NSStringExtension::trim(a);
  return !trimmed.empty() && trimmed == NSStringExtension::trim(b);
}

}  // namespace

bool WaitingChange::isFor(const std::string& by, const std::string& recordPid, const std::string& boundPhone) const {
  if (!samePhone(by, askedBy) && !samePhone(by, phone)) return false;
  if (recordPid.empty()) return true;
  if (!pid.empty()) return pid == recordPid;
  // One that names no doctor is the records' account's only by the phone they have bound.
  return samePhone(boundPhone, askedBy) || samePhone(boundPhone, phone);
}

bool WaitingChange::sameAccount(const WaitingChange& other) const {
  return pid == other.pid && (!pid.empty() || samePhone(askedBy, other.askedBy));
}

std::optional<WaitingChange> LogoutInfo::pendingChange() {
  const auto kept = base::SecureStore::shared().get(kPendingSecret);
  if (!kept) return std::nullopt;
  return changeFrom(*kept);
}

std::optional<WaitingChange> LogoutInfo::pendingChangeFor(const std::string& phone) {
  auto change = pendingChange();
  if (!change) return std::nullopt;
  const std::string pid = DoctorInfo::pidOfRecord();
  const std::string bound = pid.empty() ? std::string() : DoctorInfo::doctorInfo().phone;
  // A log-in that lost its phone too goes by the phone the records have bound.
  const std::string by = NSStringExtension::trim(phone).empty() ? bound : phone;
  if (!change->isFor(by, pid, bound)) return std::nullopt;
  return change;
}

bool LogoutInfo::keepPendingChange(const WaitingChange& change) {
  return base::SecureStore::shared().set(kPendingSecret, secretOf(change));
}

LogoutInfo::Settled LogoutInfo::settleTakenChange(const WaitingChange& change) {
  const auto waiting = pendingChange();
  if (!waiting || !waiting->sameAccount(change)) return Settled::NotWaiting;
  // The remembered log-in first: a process that ends before the change's own secret goes still
  // finds the change waiting, and the next log-in settles it.
  if (!change.saveLogoutInfo(change)) return Settled::NotSaved;
  return dropPendingChange(change) ? Settled::Done : Settled::NotDropped;
}

bool LogoutInfo::dropPendingChange() {
  auto& secrets = base::SecureStore::shared();
  return !secrets.get(kPendingSecret) || secrets.remove(kPendingSecret);
}

bool LogoutInfo::dropPendingChange(const WaitingChange& change) {
  auto& secrets = base::SecureStore::shared();
  const auto kept = secrets.get(kPendingSecret);
  return !kept || *kept != secretOf(change) || secrets.remove(kPendingSecret);
}
