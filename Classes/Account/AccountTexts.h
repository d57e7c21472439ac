#pragma once
// The texts the account screens and the log-in sequence show, where more than one of them
// shows the same text. A screen's own texts stay in its source.

namespace AccountTexts {

// Log-in: the phone (or user name) or the password left blank.
inline constexpr const char* kNoPhoneText = "请输入手机号/用户名";
inline constexpr const char* kNoPasswordText = "请输入密码";
// A password whose UTF-8 form does not fit in one block of the RSA key cannot be sent.
inline constexpr const char* kPasswordTooLongText = "密码过长";
// The log-in request found no server.
inline constexpr const char* kRequestFailedText = "网络连接失败";
// The IM log-in failed, or the server's acceptance carried no doctor.
inline constexpr const char* kLoginFailedText = "登陆失败,请重新登陆";

}  // namespace AccountTexts
