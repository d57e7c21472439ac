#pragma once
// The accounts of the embedded demo server: five demo doctors, two medical students and
// whoever registers. Answers the account commands as the API server does (passwords decrypted
// with the demo's private key; the one SMS code it sends is "123456") and opens each doctor's
// account on the in-process IM hub under "did_" and the doctor's id when the doctor
// registers or logs in, as the application signs in to IM only after that. Accounts, personal
// records and certification states are kept in the demo's store, so a doctor registered
// in one run logs in again in the next; passwords are kept as salted hashes only.

#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/PasswordHash.h"
#include "base/Value.h"
#include "net/FormEncoding.h"

class DemoStore;

namespace net {
class DemoServer;
}
namespace services::im {
class LoopbackHub;
}

class DemoAccounts {
 public:
  // Certified, with its clinic services open.
  static constexpr const char* kPhone = "13800000000";
  // Certified, with its clinic services not yet open.
  static constexpr const char* kClosedClinicPhone = "13800000001";
  // Not yet certified: "我的" → "专业认证" starts the certification.
  static constexpr const char* kUncertifiedPhone = "13800000002";
  // A certified expert: "我的" → "我的钱包" shows his balance.
  static constexpr const char* kExpertPhone = "13800000003";
  // A medical student whose certification was refused: "专业认证" reads "认证失败".
  static constexpr const char* kRefusedStudentPhone = "13800000004";
  static constexpr const char* kRefusedStudentPid = "10093";
  // A certified medical student: "专业认证" leads on to the doctor's certification.
  static constexpr const char* kCertifiedStudentPhone = "13800000005";
  static constexpr const char* kCertifiedStudentPid = "10094";
  // An expert not yet verified: "专业认证" asks for the numbers the verification calls.
  static constexpr const char* kUnverifiedExpertPhone = "13800000006";
  static constexpr const char* kUnverifiedExpertPid = "10095";
  static constexpr const char* kPassword = "demo1234";
  static constexpr const char* kSmsCode = "123456";
  static constexpr const char* kRefusalText = "手机号或密码错误";
  static constexpr const char* kRegisteredText = "该手机号已注册";
  static constexpr const char* kBoundElsewhereText = "该手机号已被其他账号绑定";
  // A binding's code asked for a phone an account holds: the request names no account, so the
  // words hold whether it is the asker's own or another's.
  static constexpr const char* kBoundText = "该手机号已被绑定";
  // A binding of the phone the account holds already: nothing to change.
  static constexpr const char* kAlreadyYoursText = "该手机号已是您绑定的手机号";
  // What a code is asked for ("sendCode" `from`).
  static constexpr const char* kCodeForRegistration = "regis";
  static constexpr const char* kCodeForBinding = "bind";
  // The application's convention for doctors' IM user names: this and the doctor's id.
  static constexpr const char* kImPrefix = "did_";
  static constexpr const char* kImPasswordPrefix = "demo-im-";
  static constexpr const char* kStoreSection = "accounts";

  static constexpr const char* kLoginRoute = "club/doctorApp.interface.php?command=login";
  static constexpr const char* kSendCodeRoute = "club/doctorApp.interface.php?command=sendCode";
  static constexpr const char* kRegisterRoute = "club/doctorApp.interface.php?command=register";
  static constexpr const char* kBackPwdRoute = "club/doctorApp.interface.php?command=backPwd";
  static constexpr const char* kBindPhoneRoute = "club/doctorApp.interface.php?command=bindPhone";
  static constexpr const char* kInfoRoute = "club/doctorApp.interface.php?command=info";
  static constexpr const char* kDoctorCertifyRoute = "club/doctorApp.interface.php?command=job_rz";
  static constexpr const char* kStudentCertifyRoute = "club/doctorApp.interface.php?command=yixue_rz";

  // The demo doctors, then what `store` kept, with IM accounts on `hub`;
  // `privateKeyPEM` decrypts the passwords sent, `demoPersonal` is the first demo
  // doctor's personal record. With `apiKey`, a command about an account that signs its id
  // (bindPhone, info, job_rz, yixue_rz) is refused (DemoSign::refusal()) unless its sign is
  // that of the id and the values it signs; without one (a piece tried alone), signs go unchecked.
  static std::shared_ptr<DemoAccounts> create(std::shared_ptr<DemoStore> store, std::string privateKeyPEM,
                                              base::Value demoPersonal, std::shared_ptr<services::im::LoopbackHub> hub,
                                              std::string apiKey = {});

  // Reads the demo's private key and the demo doctor's record from the server's folder,
  // then creates the accounts and answers the account routes of `server` with them; null
  // when the key cannot be read.
  static std::shared_ptr<DemoAccounts> install(net::DemoServer& server, std::shared_ptr<services::im::LoopbackHub> hub,
                                               std::shared_ptr<DemoStore> store);

  // The replies to each command's parameters. They run on the server's threads.
  // The doctor whose phone or account name (`username`, "demo_doctor") was typed as `phone`,
  // with its password, else a refusal with a `msg`.
  base::Value loginReply(const net::form::Pairs& parameters);
  // Code 0 for a valid phone; a registration's or a binding's code is refused for a phone an
  // account holds, each in its own words.
  base::Value sendCodeReply(const net::form::Pairs& parameters);
  // A new account for a valid phone no account holds, with the SMS code, with its IM account.
  base::Value registerReply(const net::form::Pairs& parameters);
  // `edit` "0": a new password for the account holding the phone, with the SMS code; "1": for
  // the account `userid` when `oldpwd` is its password.
  base::Value backPwdReply(const net::form::Pairs& parameters);
  // The phone of the account `userid`, with the SMS code; a phone another account holds is
  // refused.
  base::Value bindPhoneReply(const net::form::Pairs& parameters);
  // `status` "get": the personal record of the account `userid`; "edit": the fields sent
  // written into it.
  base::Value infoReply(const net::form::Pairs& parameters);
  // A doctor's ("job_rz") or student's ("yixue_rz") certification: the account is then
  // under review.
  base::Value certifyReply(const net::form::Pairs& parameters, bool student);

  // The doctor's and the personal record of the account `pid`; nothing for no account.
  struct Records {
    base::Value doctor;
    base::Value personal;
  };
  std::optional<Records> recordsOf(const std::string& pid);

  // The IM user name of the doctor `pid`.
  static std::string imUsername(const std::string& pid) { return kImPrefix + pid; }
  // The password of that IM account, which the log-in reply gives the doctor.
  static std::string imPassword(const std::string& pid) { return kImPasswordPrefix + pid; }
  // Opens the IM account of the doctor `pid` on the hub when it has none, as the doctor's
  // first log-in does; messages can then wait there for the doctor.
  void openImAccount(const std::string& pid);

  // Points exchange: whether the parameter `name` decrypts to the password of the account `pid`.
  bool sentPasswordMatches(const net::form::Pairs& parameters, const std::string& name, const std::string& pid);

 private:
  struct Account {
    // Nothing for a demo doctor whose password is still the demo's: hashed only when the
    // account is kept in the store, so that logging in to it hashes nothing.
    std::optional<base::PasswordHash> password;
    base::Value doctor;
    base::Value personal = base::Value::object();
    // Registered or changed: kept in the store. A demo doctor as it first stands is not,
    // so that a newer demo brings its newer data.
    bool kept = true;
  };

  DemoAccounts(std::shared_ptr<DemoStore> store, std::string privateKeyPEM,
               std::shared_ptr<services::im::LoopbackHub> hub, std::string apiKey);
  // Whether the request's sign is that of `values` (the account's id first), or signs go unchecked.
  bool signs(const net::form::Pairs& parameters, std::initializer_list<std::string_view> values) const;
  void load(base::Value demoPersonal);
  // Writes `changed` (marked kept) to the store in place of `slot`, with `nextPid`, and takes
  // them on once written; false, and nothing changed, when they cannot be kept: the route
  // answers DemoStore::notKept(). Called with the lock held.
  bool keep(Account& slot, Account changed, int nextPid);
  Account* withPid(const std::string& pid);
  // The account holding `phone`: the one registered with it, or the one it is bound to now.
  Account* holder(const std::string& phone);
  // The account whose phone or account name is `name`, as a log-in types either.
  const Account* withLogin(const std::string& name);
  // The account's hash, made from the demo password the first time; null when no hash can be had.
  const base::PasswordHash* passwordOf(Account& account);
  // Whether `offered` is the account's password: one derivation for a hashed password, none
  // for the demo's own.
  static bool passwordMatches(const Account& account, const std::string& offered);
  std::optional<std::string> decrypt(const net::form::Pairs& parameters, const std::string& name) const;

  std::shared_ptr<DemoStore> store_;
  std::string privateKeyPEM_;
  std::shared_ptr<services::im::LoopbackHub> hub_;
  std::string apiKey_;
  std::mutex mutex_;
  std::map<std::string, Account> byPhone_;
  std::optional<base::PasswordHash> demoPassword_;
  int nextPid_;
};
