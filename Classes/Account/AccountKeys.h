#pragma once
// Names of the signed-in doctor's files and small session state, shared by the records,
// the log-in sequence and the screens that sign in and out.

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
// Secure-store entry: the remembered log-in's password, kept for the log-in screen when a
// session ends.
inline constexpr std::string_view kRememberedPassword = "logout.password";
// Secure-store entry: the phone and password the remembered log-in holds once the service takes a
// change of the account that waits for its answer (LogoutInfo::pendingChange).
inline constexpr std::string_view kPendingLogin = "logout.pending";
// User default: the phone or user name typed at log-in.
inline constexpr std::string_view kPhone = "phone";
// Boolean user default named by the doctor's pid followed by this: the expert
// verification was submitted.
inline constexpr std::string_view kCheckingSuffix = "checking";

// User default: YES right after an explicit log-in; the next tab shell of the same run then skips
// the silent re-login, and removes it (one an earlier run left is no log-in of this run).
inline constexpr std::string_view kLoginState = "loginState";
// User default an earlier version set while a session ended; a start that finds it finishes the
// end as it finishes one the mark below stands for.
inline constexpr std::string_view kSessionEnding = "sessionEnding";
// File in Library/, empty, standing from the moment a session begins to end until all it held is
// dropped (SessionEndMark.h).
inline constexpr std::string_view kSessionEndingFile = "SessionEnding";
// The same for an end the doctor did not ask for, which keeps what he typed for him.
inline constexpr std::string_view kUnaskedSessionEndingFile = "UnaskedSessionEnding";
// User default: YES while the application runs for a visitor.
inline constexpr std::string_view kIsTourist = "isTourist";
// User default: the push service's registration identifier, written at start-up and sent
// with the log-in.
inline constexpr std::string_view kPushRegistrationID = "PushRegistrationID";
// Boolean user default named by this followed by the doctor's pid: the doctor's group was
// set up on the server.
inline constexpr std::string_view kInitDoctorGroupPrefix = "isInitDoctorGroup";

// User default holding its own name: written when a new doctor leaves the profile that
// follows the registration; the next tab shell opens on "我的" once and removes it.
inline constexpr std::string_view kRegister = "register";

}  // namespace AccountKeys
