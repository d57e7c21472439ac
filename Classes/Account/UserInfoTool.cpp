/*
 * Deletes a file only after its path equals, character for character, one of three record paths
 * that are rebuilt from the documents folder on each call.
 */
#include "Account/UserInfoTool.h"

#include "Account/AccountKeys.h"
#include "Account/RecordArchive.h"
#include "base/Files.h"

bool UserInfoTool::deleteFilePath(const std::string& path) {
  if (!isExitFileName(path)) return false;
  return base::files::exists(path) && base::files::remove(path);
}

bool UserInfoTool::isExitFileName(const std::string& path) {
  for (auto name : {AccountKeys::kUserInfoFile, AccountKeys::kPersonalInfoFile, AccountKeys::kClinicInfoFile})
    if (path == RecordArchive::documentPath(name).string()) return true;
  return false;
}
