#include "DemoAccounts.h"


#include <memory>
#include <optional>

#include "base/Rsa.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "net/DemoServer.h"
#include "services/im/LoopbackHub.h"

namespace {

constexpr const char* kImUsername = "demo_doctor_10086";
constexpr const char* kImPassword = "demo-im-10086";

std::string parameter(const net::form::Pairs& parameters, const std::string& name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}


}  // namespace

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
          {"pid", "10086"},
          {"phone", kPhone},
          {"unreplySubject", "0"},
          {"huanxin_username", kImUsername},
          {"huanxin_password", kImPassword},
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
  const bool accepted = parameter(parameters, "phone") == kPhone &&
                        base::rsa::decryptBase64(parameter(parameters, "password"), privateKeyPEM) == kPassword;
  if (!accepted) return {{"code", 1}, {"msg", kRefusalText}};
  return {{"code", 0}, {"msg", "登录成功"}, {"data", doctor()}};
}

bool DemoAccounts::install(net::DemoServer& server, services::im::LoopbackHub& hub) {
  auto pem = base::files::read(server.folder() / "demo-only-rsa-private.pem");
  if (!pem) {
    base::logError() << "demo: cannot read the demo's private key";
    return false;
  }
  // The server calls this on its own thread: it uses nothing but the key text it holds.
  server.answer(kLoginRoute, [key = *pem](const net::form::Pairs& parameters) { return loginReply(parameters, key); });
  if (!hub.hasAccount(kImUsername)) {
    if (auto error = hub.createAccount(kImUsername, kImPassword)) {
      base::logError() << "demo: the doctor's IM account was not opened";
      return false;
    }
  }
  return true;
}
