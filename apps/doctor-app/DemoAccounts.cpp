/*
 * Keeps the demo's doctors in one in-memory registry and answers the account commands from it. The
 * install step reads the demo's private key, gives the server one callback per route and opens the
 * demo doctor's IM account on the hub. Each callback checks the request's form pairs, reads or
 * changes an account while holding the registry's lock, and returns an object whose code is 0 when
 * accepted and 1 when refused. Passwords arrive encrypted and are compared or stored only after
 * decryption. Registration also opens an IM account under the name and password that the new
 * doctor's record carries.
 */
#include "DemoAccounts.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "base/Files.h"
#include "base/Log.h"
#include "base/Rsa.h"
#include "base/Text.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"

namespace {

// Both prefixes are joined with a pid: 20001 gives "demo_doctor_20001" and "demo-im-20001". The
// doctor's record and the hub account must be built from the same pair, or the credentials in a
// log-in reply would match no hub account.
constexpr const char* kImPrefix = "demo_doctor_";
constexpr const char* kImPasswordPrefix = "demo-im-";
constexpr const char* kDemoPid = "10086";
// Registered accounts count up from here, above the demo doctor's 10086, so their pids stay
// distinct from it.
constexpr int kFirstNewPid = 20001;
constexpr const char* kStudentIden = "1";

// Log-in returns `doctor` and the info command returns `personal`; a write to one does not show in
// the other. Accounts are brace-initialised, so the order of the members matters.
struct Account {
  std::string password;
  base::Value doctor;
  // The personal record ("info"): the demo doctor's from its reply file, a new account's
  // empty but for the phone.
  base::Value personal = base::Value::object();
};

// Every account by the phone it logs in with; filled with the demo doctor on first use.
class Registry {
 public:
  // The local static is built once, even when two threads call first together, and its constructor
  // adds the demo doctor before a caller can look.
  static Registry& shared() {
    static Registry registry;
    return registry;
  }
  // Guards the map, the accounts in it and `nextPid`. Hold it from the lookup to the last use of
  // what was found.
  std::mutex mutex;
  std::map<std::string, Account> byPhone;
  int nextPid = kFirstNewPid;

  // Searches account by account, because the map is keyed by phone; null when the pid is unknown.
  // The caller must already hold the mutex: locking it again in here would deadlock. The pointer
  // stays good when other accounts are added, since a std::map does not move its elements.
  Account* withPid(const std::string& pid) {
    for (auto& [phone, account] : byPhone)
      if (base::stringMember(account.doctor, "pid") == pid) return &account;
    return nullptr;
  }

 private:
  // The personal record is left out and starts empty; the install step fills it from the reply
  // file.
  Registry() { byPhone[DemoAccounts::kPhone] = {DemoAccounts::kPassword, DemoAccounts::doctor()}; }
};

// The first pair with the name wins. A missing parameter reads as an empty string, so callers
// cannot tell it from one sent empty.
std::string parameter(const net::form::Pairs& parameters, const std::string& name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// The length is tested first, so `front()` is not reached for an empty string. "13800000000"
// passes; a ten-digit number does not.
bool isValidPhone(const std::string& phone) {
  return base::text::utf16Length(phone) == 11 && phone.front() == '1';
}

base::Value refusal(const std::string& message) { return {{"code", 1}, {"msg", message}}; }
base::Value accepted(const std::string& message) { return {{"code", 0}, {"msg", message}}; }

// Callers must test the result before using it: an empty optional means the parameter could not be
// decrypted.
std::optional<std::string> decrypt(const net::form::Pairs& parameters, const std::string& name,
                                   const std::string& key) {
  return base::rsa::decryptBase64(parameter(parameters, name), key);
}

// An `iden` of "1" gives `isdoctor` 12; another value, or none, gives 1. The phone doubles as the
// username, and `approveid` stays empty until a certification is submitted.
base::Value newDoctor(const std::string& pid, const std::string& phone, const std::string& iden) {
  return {{"hosp_level", ""},
          {"hospital", ""},
          {"isdoctor", iden == kStudentIden ? 12 : 1},
          {"isjob", "0"},
          {"job", ""},
          {"photo", ""},
          {"realname", ""},
          {"subject", ""},
          {"synopsis", ""},
          {"approveid", ""},
          {"cored", 0},
          {"count", 0},
          {"medal", 0},
          {"pid", pid},
          {"phone", phone},
          {"unreplySubject", "0"},
          {"huanxin_username", kImPrefix + pid},
          {"huanxin_password", kImPasswordPrefix + pid},
          {"h_num", "0"},
          {"stat", 0},
          {"points", "0"},
          {"subjectName", ""},
          {"profession", ""},
          {"school", ""},
          {"username", phone},
          {"xiaozhan", {{"dati", 0}, {"yuyue", 0}, {"phone", 0}, {"family", 0}, {"iszj", 0}}}};
}

}  // namespace

// Builds a fresh value at each call, so changes to the registry's copy do not show here. The
// prefixes are wrapped in std::string because two plain character pointers cannot be joined with
// "+".
base::Value DemoAccounts::doctor() {
  return {{"hosp_level", "三级甲等"},
          {"hospital", "示例市第一人民医院"},
          {"isdoctor", 1},
          {"isjob", "1"},
          {"job", "主治医师"},
          {"photo", ""},
          {"realname", "王示例"},
          {"subject", "3"},
          {"synopsis", "擅长高血压、冠心病的诊治。"},
          {"approveid", "20150001"},
          {"cored", 120},
          {"count", 8},
          {"medal", 2},
          {"pid", kDemoPid},
          {"phone", kPhone},
          {"unreplySubject", "0"},
          {"huanxin_username", std::string(kImPrefix) + kDemoPid},
          {"huanxin_password", std::string(kImPasswordPrefix) + kDemoPid},
          {"h_num", "12"},
          {"stat", 1},
          {"points", "350"},
          {"subjectName", "心血管内科"},
          {"profession", "内科"},
          {"school", "示例医科大学"},
          {"username", "demo_doctor"},
          {"xiaozhan", {{"dati", 1}, {"yuyue", 1}, {"phone", 1}, {"family", 1}, {"iszj", 0}}}};
}

base::Value DemoAccounts::loginReply(const net::form::Pairs& parameters, const std::string& privateKeyPEM) {
  // Decrypted before the lock is taken, so that this slow step holds up no other request.
  const auto password = decrypt(parameters, "password", privateKeyPEM);
  auto& registry = Registry::shared();
  std::lock_guard lock(registry.mutex);
  auto found = registry.byPhone.find(parameter(parameters, "phone"));
  // An unknown phone, an unreadable password and a wrong one share a single refusal, so the reply
  // does not tell which it was. The test of `password` must come before it is dereferenced.
  if (found == registry.byPhone.end() || !password || *password != found->second.password)
    return refusal(kRefusalText);
  return {{"code", 0}, {"msg", "登录成功"}, {"data", found->second.doctor}};
}

base::Value DemoAccounts::sendCodeReply(const net::form::Pairs& parameters) {
  const std::string phone = parameter(parameters, "phone");
  if (!isValidPhone(phone)) return refusal("手机号格式不正确");
  // Only a request from registration is refused for a taken phone; resetting a password by code
  // needs a phone that is already registered.
  if (parameter(parameters, "from") == "regis") {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    if (registry.byPhone.contains(phone)) return refusal("该手机号已注册");
  }
  // Nothing is remembered about the code sent: the later commands compare with the constant
  // `kSmsCode`.
  return accepted("发送成功");
}

base::Value DemoAccounts::registerReply(const net::form::Pairs& parameters, const std::string& privateKeyPEM,
                                        services::im::LoopbackHub& hub) {
  const std::string phone = parameter(parameters, "phone");
  if (!isValidPhone(phone)) return refusal("手机号格式不正确");
  if (parameter(parameters, "code") != kSmsCode) return refusal("验证码错误");
  const auto password = decrypt(parameters, "password", privateKeyPEM);
  if (!password || password->empty()) return refusal("密码无法识别");
  // Declared outside the block because the hub call below needs it after the lock is released.
  std::string pid;
  {
    auto& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    // The check, the drawing of the pid and the insertion share one lock, so two requests for the
    // same phone cannot both succeed, and a refused one uses up no pid.
    if (registry.byPhone.contains(phone)) return refusal("该手机号已注册");
    pid = std::to_string(registry.nextPid++);
    registry.byPhone[phone] = {*password, newDoctor(pid, phone, parameter(parameters, "iden")), {{"phone", phone}}};
  }
  // A true result is an error. It is only logged: the account is already in the registry and the
  // registration is still accepted.
  if (hub.createAccount(kImPrefix + pid, kImPasswordPrefix + pid))
    base::logError() << "demo: the new doctor's IM account was not opened";
  return accepted("注册成功");
}

// Takes one of two ways after checking the new password, which both need. With `edit` "1" the
// account is found by `userid` and the old password proves the right to change it; with another
// value, or none, it is found by phone and the SMS code is the proof.
base::Value DemoAccounts::backPwdReply(const net::form::Pairs& parameters, const std::string& privateKeyPEM) {
  const auto newPassword = decrypt(parameters, "newpwd", privateKeyPEM);
  if (!newPassword || newPassword->empty()) return refusal("密码无法识别");
  auto& registry = Registry::shared();
  std::lock_guard lock(registry.mutex);
  if (parameter(parameters, "edit") == "1") {
    Account* account = registry.withPid(parameter(parameters, "userid"));
    if (!account) return refusal("用户不存在");
    // An empty optional equals no string, so an old password that cannot be decrypted is refused
    // just like a wrong one.
    if (decrypt(parameters, "oldpwd", privateKeyPEM) != account->password) return refusal("旧密码错误");
    account->password = *newPassword;
    return accepted("修改成功");
  }
  auto found = registry.byPhone.find(parameter(parameters, "phone"));
  if (found == registry.byPhone.end()) return refusal("该手机号未注册");
  if (parameter(parameters, "code") != kSmsCode) return refusal("验证码错误");
  found->second.password = *newPassword;
  return accepted("重置密码成功");
}

base::Value DemoAccounts::bindPhoneReply(const net::form::Pairs& parameters) {
  const std::string phone = parameter(parameters, "phone");
  if (!isValidPhone(phone)) return refusal("手机号格式不正确");
  if (parameter(parameters, "code") != kSmsCode) return refusal("验证码错误");
  auto& registry = Registry::shared();
  std::lock_guard lock(registry.mutex);
  Account* account = registry.withPid(parameter(parameters, "userid"));
  if (!account) return refusal("用户不存在");
  account->doctor["phone"] = phone;
  return accepted("绑定成功");
}

// A `status` other than "edit", even a missing one, reads the record. An edit adds names the
// record lacks, and a field sent empty overwrites the old value.
base::Value DemoAccounts::infoReply(const net::form::Pairs& parameters) {
  auto& registry = Registry::shared();
  std::lock_guard lock(registry.mutex);
  Account* account = registry.withPid(parameter(parameters, "userid"));
  if (!account) return refusal("用户不存在");
  if (parameter(parameters, "status") != "edit")
    return {{"code", 0}, {"msg", "获取成功"}, {"data", account->personal}};
  // An edit sends the changed fields beside the request's own keys.
  for (const auto& [key, value] : parameters)
    if (key != "command" && key != "status" && key != "userid" && key != "sign") account->personal[key] = value;
  return accepted("修改成功");
}

base::Value DemoAccounts::certifyReply(const net::form::Pairs& parameters, bool student) {
  auto& registry = Registry::shared();
  std::lock_guard lock(registry.mutex);
  Account* account = registry.withPid(parameter(parameters, "userid"));
  if (!account) return refusal("用户不存在");
  // Under review, as the records the app writes after the submission say.
  account->doctor["approveid"] = "0";
  // A student account moves from 12 to 13 and a doctor's from 1 to 0; the next log-in reply
  // carries the new value.
  account->doctor["isdoctor"] = student ? 13 : 0;
  if (!student) account->doctor["isjob"] = "0";
  // A submission without a photo keeps the one already in the personal record.
  const std::string photo = parameter(parameters, "photo");
  if (!photo.empty()) account->personal["photo"] = photo;
  return accepted("提交成功");
}

// Returns false also when the demo doctor's IM account cannot be opened; by then the routes are
// already answered.
bool DemoAccounts::install(net::DemoServer& server, services::im::LoopbackHub& hub) {
  auto pem = base::files::read(server.folder() / "demo-only-rsa-private.pem");
  if (!pem) {
    base::logError() << "demo: cannot read the demo's private key";
    return false;
  }
  // The server calls these on its own thread: they use the key text, the accounts under
  // their lock and the hub, which is safe from any thread.
  const std::string key = *pem;
  // The callbacks share ownership, so the hub lives as long as the server keeps them. The hub must
  // already be owned by a shared_ptr for this call to work.
  auto sharedHub = hub.shared_from_this();
  server.answer(kLoginRoute, [key](const net::form::Pairs& parameters) { return loginReply(parameters, key); });
  server.answer(kSendCodeRoute, [](const net::form::Pairs& parameters) { return sendCodeReply(parameters); });
  server.answer(kRegisterRoute, [key, sharedHub](const net::form::Pairs& parameters) {
    return registerReply(parameters, key, *sharedHub);
  });
  server.answer(kBackPwdRoute, [key](const net::form::Pairs& parameters) { return backPwdReply(parameters, key); });
  server.answer(kBindPhoneRoute, [](const net::form::Pairs& parameters) { return bindPhoneReply(parameters); });
  server.answer(kInfoRoute, [](const net::form::Pairs& parameters) { return infoReply(parameters); });
  server.answer(kDoctorCertifyRoute, [](const net::form::Pairs& parameters) { return certifyReply(parameters, false); });
  server.answer(kStudentCertifyRoute, [](const net::form::Pairs& parameters) { return certifyReply(parameters, true); });
  // The demo doctor's personal record is the one its reply file holds.
  if (auto file = net::DemoServer::replyFile(server.folder(), "club/doctorApp.interface.php", "command=info")) {
    if (auto text = base::files::read(*file)) {
      const base::Value reply = base::parseJson(*text);
      auto& registry = Registry::shared();
      std::lock_guard lock(registry.mutex);
      // Only an object is taken, because edits later write fields into it by name. Without the
      // file or its data the record stays empty and the install goes on.
      if (const base::Value& data = base::member(reply, "data"); data.is_object())
        registry.byPhone[kPhone].personal = data;
    }
  }
  const std::string imUser = std::string(kImPrefix) + kDemoPid;
  // Lets the install run again on a hub that already has the account.
  if (!hub.hasAccount(imUser)) {
    if (auto error = hub.createAccount(imUser, std::string(kImPasswordPrefix) + kDemoPid)) {
      base::logError() << "demo: the doctor's IM account was not opened";
      return false;
    }
  }
  return true;
}
