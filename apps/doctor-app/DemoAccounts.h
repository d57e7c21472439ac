#pragma once
// The accounts of the embedded demo server: the demo doctor (phone "13800000000",
// password "demo1234") and whoever registers while the app runs. Answers the account
// commands as the API server does (passwords decrypted with the demo's private key; the
// one SMS code it sends is "123456") and opens each doctor's account on the in-process
// IM hub. Accounts live in memory for the app's run.

#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
namespace services::im {
class LoopbackHub;
}

class DemoAccounts {
 public:
  static constexpr const char* kPhone = "13800000000";
  static constexpr const char* kPassword = "demo1234";
  static constexpr const char* kSmsCode = "123456";
  static constexpr const char* kRefusalText = "手机号或密码错误";
  static constexpr const char* kLoginRoute = "club/doctorApp.interface.php?command=login";
  static constexpr const char* kSendCodeRoute = "club/doctorApp.interface.php?command=sendCode";
  static constexpr const char* kRegisterRoute = "club/doctorApp.interface.php?command=register";
  static constexpr const char* kBackPwdRoute = "club/doctorApp.interface.php?command=backPwd";
  static constexpr const char* kBindPhoneRoute = "club/doctorApp.interface.php?command=bindPhone";
  static constexpr const char* kInfoRoute = "club/doctorApp.interface.php?command=info";
  static constexpr const char* kDoctorCertifyRoute = "club/doctorApp.interface.php?command=job_rz";
  static constexpr const char* kStudentCertifyRoute = "club/doctorApp.interface.php?command=yixue_rz";

  // Answers the account routes of `server` and opens the demo doctor's IM account on
  // `hub`; false when the demo's private key cannot be read.
  static bool install(net::DemoServer& server, services::im::LoopbackHub& hub);

  // The replies to each command's parameters. They run on the server's thread and share
  // the accounts under a lock.
  // The doctor for a known phone and its password, else a refusal with a `msg`.
  static base::Value loginReply(const net::form::Pairs& parameters, const std::string& privateKeyPEM);
  // Code 0 for a valid phone; registration refuses a phone already taken.
  static base::Value sendCodeReply(const net::form::Pairs& parameters);
  // A new account for a free valid phone with the SMS code; its IM account opens on `hub`.
  static base::Value registerReply(const net::form::Pairs& parameters, const std::string& privateKeyPEM,
                                   services::im::LoopbackHub& hub);
  // `edit` "0": a new password for a known phone with the SMS code; "1": for the account
  // `userid` when `oldpwd` is its password.
  static base::Value backPwdReply(const net::form::Pairs& parameters, const std::string& privateKeyPEM);
  // The phone of the account `userid`, with the SMS code.
  static base::Value bindPhoneReply(const net::form::Pairs& parameters);
  // `status` "get": the personal record of the account `userid`; "edit": the fields sent
  // written into it.
  static base::Value infoReply(const net::form::Pairs& parameters);
  // A doctor's ("job_rz") or student's ("yixue_rz") certification: the account is then
  // under review.
  static base::Value certifyReply(const net::form::Pairs& parameters, bool student);

  // The demo doctor's record as the log-in reply's `data` carries it.
  static base::Value doctor();
};
