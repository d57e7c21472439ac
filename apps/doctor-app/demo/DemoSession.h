#pragma once
// Who a request to the demo is made for, as the service tells it: the doctor whose id the
// request names (`userid`, `uid`, `did` or `id`, as each command has it), when an account of
// the demo has that id; a command that signs the id has its sign checked by its piece first,
// as the service checks it. Nobody else is signed in: a visitor ("0", or nothing) and an id no account has are answered with the
// log-in's refusal, "请先登录", in the code the route refuses with. What a doctor's own data
// makes is kept and answered for the doctor this names alone.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "net/DemoServer.h"
#include "net/FormEncoding.h"

class DemoAccounts;

class DemoSession {
 public:
  static constexpr const char* kLogInFirst = "请先登录";

  // A piece of the demo tried alone, without accounts: every id but a visitor's is a doctor.
  DemoSession() = default;
  explicit DemoSession(std::shared_ptr<DemoAccounts> accounts);

  // Whether `pid` is a doctor signed in: an account's id, never a visitor's.
  bool isDoctor(const std::string& pid) const;
  // The doctor the parameter `key` names, or nothing for a visitor or an unknown id.
  std::optional<std::string> doctor(const net::form::Pairs& parameters, std::string_view key = "userid") const;
  // The log-in's refusal in the route's `code`.
  static base::Value refusal(int code = 1);
  // `handler`, run only for a request of a doctor signed in (named by the parameter `key`); any
  // other is answered with the log-in's refusal in `code`.
  net::DemoServer::Handler guarded(std::string key, net::DemoServer::Handler handler, int code = 1) const;

 private:
  std::shared_ptr<DemoAccounts> accounts_;
};
