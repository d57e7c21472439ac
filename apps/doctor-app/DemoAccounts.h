#pragma once
// The demo doctor of the embedded demo server: the log-in reply for phone "13800000000"
// and password "demo1234", checked as the API server checks it (the password decrypted
// with the demo's private key), and the doctor's account on the in-process IM hub.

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
  static constexpr const char* kRefusalText = "手机号或密码错误";
  static constexpr const char* kLoginRoute = "club/doctorApp.interface.php?command=login";

  // Answers the log-in route of `server` and opens the doctor's IM account on `hub`;
  // false when the demo's private key cannot be read.
  static bool install(net::DemoServer& server, services::im::LoopbackHub& hub);

  // The reply to a log-in request's parameters: the doctor for the right phone and
  // password, else a refusal with a `msg`.
  static base::Value loginReply(const net::form::Pairs& parameters, const std::string& privateKeyPEM);
  // The doctor's record as the log-in reply's `data` carries it.
  static base::Value doctor();
};
