#include "Account/PersonalInfo.h"

#include "Account/AccountKeys.h"
#include "Account/RecordArchive.h"
#include "Account/SessionEndMark.h"
#include "Account/UserInfoTool.h"

namespace {
std::filesystem::path recordPath() { return RecordArchive::documentPath(AccountKeys::kPersonalInfoFile); }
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
  return RecordArchive::load<PersonalInfo>(recordPath());
}

bool PersonalInfo::savePersonalInfoWithDict(const base::Value& dict) const {
  return savePersonalInfo(base::kv::from<PersonalInfo>(dict));
}

bool PersonalInfo::savePersonalInfo(const PersonalInfo& info) const { return RecordArchive::save(info, recordPath()); }

bool PersonalInfo::removePersonInfo() { return UserInfoTool::deleteFilePath(recordPath().string()); }
