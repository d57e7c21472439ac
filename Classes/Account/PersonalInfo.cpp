#include "Account/PersonalInfo.h"

#include "Account/AccountKeys.h"
#include "Account/RecordArchive.h"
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

PersonalInfo PersonalInfo::personalInfo() { return RecordArchive::load<PersonalInfo>(recordPath()); }

bool PersonalInfo::savePersonalInfoWithDict(const base::Value& dict) const {
  return savePersonalInfo(base::kv::from<PersonalInfo>(dict));
}

bool PersonalInfo::savePersonalInfo(const PersonalInfo& info) const { return RecordArchive::save(info, recordPath()); }

bool PersonalInfo::removePersonInfo() { return UserInfoTool::deleteFilePath(recordPath().string()); }
