#include "Account/PersonalInfo.h"

#include "Account/AccountKeys.h"
#include "Account/RecordArchive.h"
#include "Account/SessionEndMark.h"
#include "Account/UserInfoTool.h"
#include "base/SandboxScoped.h"

namespace {
std::filesystem::path recordPath() { return RecordArchive::documentPath(AccountKeys::kPersonalInfoFile); }

// The profile of this run when its file could not be written: what the service took shows
// until the application ends, whatever the file still holds.
std::optional<PersonalInfo>& heldRecord() {
  static base::SandboxScoped<std::optional<PersonalInfo>> held;
  return *held.get([] { return std::make_shared<std::optional<PersonalInfo>>(); });
}
}  // namespace

void PersonalInfo::encodeWithCoder(base::Coder& coder) const { RecordArchive::encodeFields(*this, coder); }

std::shared_ptr<PersonalInfo> PersonalInfo::initWithCoder(const base::Coder& coder) {
  auto info = std::make_shared<PersonalInfo>();
  RecordArchive::decodeFields(*info, coder);
  return info;
}

PersonalInfo PersonalInfo::personalInfo() {
  // A session whose end is under way, or was begun and not finished, has no record any more,
  // whatever of its files is still to go.
  if (SessionEndMark::stands()) return {};
  if (const auto& held = heldRecord()) return *held;
  return RecordArchive::load<PersonalInfo>(recordPath());
}

bool PersonalInfo::savePersonalInfoWithDict(const base::Value& dict) const {
  return savePersonalInfo(base::kv::from<PersonalInfo>(dict));
}

bool PersonalInfo::savePersonalInfo(const PersonalInfo& info) const {
  if (RecordArchive::save(info, recordPath())) {
    heldRecord().reset();
    return true;
  }
  const int failure = errno;
  heldRecord() = info;
  errno = failure;
  return false;
}

bool PersonalInfo::removePersonInfo() {
  heldRecord().reset();
  return UserInfoTool::deleteFilePath(recordPath().string());
}
