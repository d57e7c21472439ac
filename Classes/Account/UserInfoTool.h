#pragma once
// Deletes the session's record files at log-out, and refuses every other path, so a
// caller can never delete the remembered log-in ("logout.arch") or anything else.

#include <string>

class UserInfoTool {
 public:
  // Deletes the file when isExitFileName accepts the path; false when it does not, or
  // when there was no file to delete.
  static bool deleteFilePath(const std::string& path);
  // True for exactly the full paths of "userInfo.arch", "personalInfo.arch" and
  // "clinicInfo.arch" in the documents folder (compared as text).
  static bool isExitFileName(const std::string& path);
};
