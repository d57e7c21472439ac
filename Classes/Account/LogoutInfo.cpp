#include "Account/LogoutInfo.h"

#include <utility>

#include "Account/AccountKeys.h"
#include "Account/DoctorInfo.h"
#include "Account/RecordArchive.h"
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

// The pair as one secret: the phone's length in digits, ":", the phone, then the password, so that
// neither needs escaping and the password goes as typed.
std::string pairOf(const LogoutInfo& info) { return std::to_string(info.phone.size()) + ":" + info.phone + info.password; }

std::optional<LogoutInfo> pairFrom(std::string_view kept) {
  const auto colon = kept.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::size_t length = 0;
  for (const char digit : kept.substr(0, colon)) {
    if (digit < '0' || digit > '9' || length > kept.size()) return std::nullopt;
    length = length * 10 + static_cast<std::size_t>(digit - '0');
  }
  const std::string_view rest = kept.substr(colon + 1);
  if (length > rest.size()) return std::nullopt;
  LogoutInfo info;
  info.phone = std::string(rest.substr(0, length));
  info.password = std::string(rest.substr(length));
  return info;
}

}  // namespace

std::optional<LogoutInfo> LogoutInfo::pendingChange() {
  const auto kept = base::SecureStore::shared().get(kPendingSecret);
  if (!kept) return std::nullopt;
  return pairFrom(*kept);
}

bool LogoutInfo::keepPendingChange(const LogoutInfo& next) {
  return base::SecureStore::shared().set(kPendingSecret, pairOf(next));
}

bool LogoutInfo::settleTakenChange(const LogoutInfo& next) {
  // The remembered log-in first: a process that ends before the change's own secret goes still
  // finds the change waiting, and the next log-in settles it.
  if (!next.saveLogoutInfo(next)) return false;
  return dropPendingChange();
}

bool LogoutInfo::dropPendingChange() {
  auto& secrets = base::SecureStore::shared();
  return !secrets.get(kPendingSecret) || secrets.remove(kPendingSecret);
}
