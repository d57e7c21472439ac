#include "Account/ClinicInfo.h"

#include "Account/AccountKeys.h"
#include "Account/RecordArchive.h"
#include "Account/SessionEndMark.h"
#include "Account/UserInfoTool.h"

namespace {
std::filesystem::path recordPath() { return RecordArchive::documentPath(AccountKeys::kClinicInfoFile); }
}  // namespace

void ClinicInfo::encodeWithCoder(base::Coder& coder) const { RecordArchive::encodeFields(*this, coder); }

std::shared_ptr<ClinicInfo> ClinicInfo::initWithCoder(const base::Coder& coder) {
  auto info = std::make_shared<ClinicInfo>();
  RecordArchive::decodeFields(*info, coder);
  return info;
}

ClinicInfo ClinicInfo::clinicInfo() {
  // A session whose end is under way, or was begun and not finished, has no record any more,
  // whatever of its files is still to go.
  if (SessionEndMark::stands()) return {};
  return RecordArchive::load<ClinicInfo>(recordPath());
}

bool ClinicInfo::saveClinicInfoWithDict(const base::Value& dict) const {
  return saveClinicInfo(base::kv::from<ClinicInfo>(dict));
}

bool ClinicInfo::saveClinicInfo(const ClinicInfo& info) const { return RecordArchive::save(info, recordPath()); }

void ClinicInfo::removeClinicInfo() { UserInfoTool::deleteFilePath(recordPath().string()); }
