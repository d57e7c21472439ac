#include "Account/UserInfoTool.h"

#include <filesystem>
#include <system_error>

#include "Account/AccountKeys.h"
#include "Account/RecordArchive.h"

bool UserInfoTool::deleteFilePath(const std::string& path) {
  if (!isExitFileName(path)) return false;
  std::error_code error;
  return std::filesystem::remove(path, error);
}

bool UserInfoTool::isExitFileName(const std::string& path) {
  for (auto name : {AccountKeys::kUserInfoFile, AccountKeys::kPersonalInfoFile, AccountKeys::kClinicInfoFile})
    if (path == RecordArchive::documentPath(name).string()) return true;
  return false;
}
