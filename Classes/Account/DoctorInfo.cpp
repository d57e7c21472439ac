#include "Account/DoctorInfo.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <utility>

#include "Account/AccountKeys.h"
#include "Account/LoginNotKept.h"
#include "Account/RecordArchive.h"
#include "Account/SessionEndMark.h"
#include "Tool/ApiSession.h"
#include "base/FileVersion.h"
#include "base/Files.h"
#include "base/FirstFailure.h"
#include "base/Log.h"
#include "base/SandboxScoped.h"
#include "base/SecureStore.h"
#include "base/UserDefaults.h"

namespace {
constexpr std::string_view kImPasswordField = "huanxin_password";
const std::string kImPasswordSecret = "userInfo.huanxin_password";

std::filesystem::path recordPath() { return RecordArchive::documentPath(AccountKeys::kUserInfoFile); }

// The record as last decoded (its IM password aside), with the version of the file it came
// from: screens read the record many times a second, and a file found unchanged is not
// decoded again. A save forgets it, so the next read decodes what was written. Each thread
// keeps its own.
struct DecodedRecord {
  std::filesystem::path path;
  base::files::Version version;
  DoctorInfo info;
};

std::optional<DecodedRecord>& decodedRecord() {
  thread_local std::optional<DecodedRecord> record;
  return record;
}

// The record of this run when its file could not be written (a folder in its place, a
// read-only Documents): the doctor stays signed in until the application ends, and is told
// so once, whichever save found it.
struct HeldRecord {
  std::optional<DoctorInfo> record;
};

HeldRecord& held() {
  static base::SandboxScoped<HeldRecord> held;
  return *held.get([] { return std::make_shared<HeldRecord>(); });
}

std::optional<DoctorInfo>& heldRecord() { return held().record; }

// Whether the record's file stood at its last read and did not read: it went aside then (the
// archive reader never leaves such a file to be written over), so the log-in screen says why
// the doctor is signed out until a record is saved or removed.
bool& foundUnreadable() {
  static base::SandboxScoped<bool> found;
  return *found.get([] { return std::make_shared<bool>(false); });
}

void tellNotKept() {
  const int error = errno;
  base::logError() << "doctor record: it could not be written; it is held for this run";
  LoginNotKept::tell(error);
}

// The API clients read the signed-in doctor through Tool; this record is where he or she is
// kept, so the reader is installed with it, before anything can send.
[[maybe_unused]] const bool kPidReaderInstalled = [] {
  ApiSession::setPidReader([] { return DoctorInfo::doctorInfo().pid; });
  return true;
}();
}  // namespace

void DoctorInfo::encodeWithCoder(base::Coder& coder) const {
  RecordArchive::encodeFields(*this, coder, kImPasswordField);
}

std::shared_ptr<DoctorInfo> DoctorInfo::initWithCoder(const base::Coder& coder) {
  auto info = std::make_shared<DoctorInfo>();
  RecordArchive::decodeFields(*info, coder);
  return info;
}

DoctorInfo DoctorInfo::doctorInfo() {
  // A session whose end is under way, or was begun and not finished, has nobody signed in,
  // whatever of its records is still to go.
  if (SessionEndMark::stands()) return {};
  if (const auto& held = heldRecord()) return *held;
  const auto path = recordPath();
  auto& record = decodedRecord();
  const auto version = base::files::version(path);
  if (!version) {
    record.reset();
    return {};
  }
  if (!record || record->version != *version || record->path != path) {
    auto stored = base::KeyedArchiver::unarchiveObjectWithFile<DoctorInfo>(path);
    if (!stored) {
      record.reset();
      foundUnreadable() = true;
      return {};
    }
    record = DecodedRecord{path, *version, std::move(*stored)};
  }
  DoctorInfo info = record->info;
  info.huanxin_password = base::SecureStore::shared().get(kImPasswordSecret).value_or("");
  return info;
}

bool DoctorInfo::saveDoctorInfoWithDict(const base::Value& dict) const {
  auto info = base::kv::from<DoctorInfo>(dict);
  if (!info.xiaozhan.is_object()) info.xiaozhan = nullptr;
  return saveUserInfo(info);
}

bool DoctorInfo::saveUserInfo(const DoctorInfo& info) const { return keep(info, true); }

bool DoctorInfo::saveChange(const DoctorInfo& info) const {
  // Only a file that holds this doctor keeps his log-in whatever becomes of the change.
  const auto path = recordPath();
  const auto stored =
      base::files::version(path) ? base::KeyedArchiver::unarchiveObjectWithFile<DoctorInfo>(path) : nullptr;
  const bool signedIn = !info.pid.empty() && stored && stored->pid == info.pid;
  return keep(info, !signedIn);
}

bool DoctorInfo::keep(const DoctorInfo& info, bool tellLogIn) const {
  const auto notKept = [&] {
    const int failure = errno;
    heldRecord() = info;
    errno = failure;
    if (tellLogIn) tellNotKept();
    errno = failure;
    return false;
  };
  decodedRecord().reset();
  if (!RecordArchive::save(info, recordPath())) return notKept();
  heldRecord().reset();
  foundUnreadable() = false;
  auto& secrets = base::SecureStore::shared();
  if (info.huanxin_password.empty() ? secrets.remove(kImPasswordSecret)
                                    : secrets.set(kImPasswordSecret, info.huanxin_password))
    return true;
  // The file holds the record without its IM password: the run goes on with the whole record,
  // so its chat logs in; a later start finds the password missing and has it brought again.
  return notKept();
}

bool DoctorInfo::recordUnreadable() {
  if (heldRecord()) return false;
  const auto path = recordPath();
  if (base::files::version(path)) return !base::KeyedArchiver::unarchiveObjectWithFile<DoctorInfo>(path);
  return foundUnreadable();
}

std::string DoctorInfo::pidOfRecord() {
  if (const auto& held = heldRecord()) return held->pid;
  return pidKept();
}

std::string DoctorInfo::pidKept() {
  const auto path = recordPath();
  if (!base::files::version(path)) return {};
  const auto stored = base::KeyedArchiver::unarchiveObjectWithFile<DoctorInfo>(path);
  return stored ? stored->pid : std::string();
}

bool DoctorInfo::forgetSecrets() {
  auto& secrets = base::SecureStore::shared();
  base::FirstFailure gone;
  gone.note(secrets.remove(std::string(AccountKeys::kPassword)));
  base::UserDefaults::standard().removeObjectForKey(AccountKeys::kPhone);
  gone.note(secrets.remove(kImPasswordSecret));
  return gone.answer();
}

bool DoctorInfo::removeDoctorInfo() {
  heldRecord().reset();
  foundUnreadable() = false;
  base::FirstFailure gone;
  gone.note(forgetSecrets());
  decodedRecord().reset();
  const auto path = recordPath();
  gone.note(base::files::remove(path));
  gone.note(base::files::removeCopiesOf(path));
  return gone.answer();
}

XiaoZhan DoctorInfo::xiaoZhan() const { return base::kv::from<XiaoZhan>(xiaozhan); }
