#pragma once
// Names of the signed-in doctor's files and small session state, shared by the records
// and by the screens that sign in and out.

#include <string_view>

namespace AccountKeys {

// Record files in the documents folder.
inline constexpr std::string_view kUserInfoFile = "userInfo.arch";
inline constexpr std::string_view kPersonalInfoFile = "personalInfo.arch";
inline constexpr std::string_view kClinicInfoFile = "clinicInfo.arch";
inline constexpr std::string_view kLogoutFile = "logout.arch";

// The password typed at log-in. It is a secret, so it lives in base::SecureStore under
// this key and never in the user defaults.
inline constexpr std::string_view kPassword = "pwd";
// User default: the phone or user name typed at log-in.
inline constexpr std::string_view kPhone = "phone";
// Boolean user default named by the doctor's pid followed by this: the expert
// verification was submitted.
inline constexpr std::string_view kCheckingSuffix = "checking";

}  // namespace AccountKeys
