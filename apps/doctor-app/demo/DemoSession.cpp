/*
 * Decides whether a request's id belongs to a doctor, and wraps route handlers so that they run
 * only when it does.
 */
#include "demo/DemoSession.h"

#include <utility>

#include "demo/DemoAccounts.h"
#include "demo/DemoText.h"

namespace {

// What the application sends for nobody signed in.
constexpr const char* kVisitor = "0";

using DemoText::parameter;

}  // namespace

DemoSession::DemoSession(std::shared_ptr<DemoAccounts> accounts) : accounts_(std::move(accounts)) {}

bool DemoSession::isDoctor(const std::string& pid) const {
  if (pid.empty() || pid == kVisitor) return false;
  // Without accounts, an id that passed the visitor test is accepted unchecked.
  return !accounts_ || accounts_->recordsOf(pid).has_value();
}

std::optional<std::string> DemoSession::doctor(const net::form::Pairs& parameters, std::string_view key) const {
  std::string pid = parameter(parameters, key);
  if (!isDoctor(pid)) return std::nullopt;
  return pid;
}

base::Value DemoSession::refusal(int code) { return {{"code", code}, {"msg", kLogInFirst}}; }

net::DemoServer::Handler DemoSession::guarded(std::string key, net::DemoServer::Handler handler, int code) const {
  // The session is captured by copy, sharing the accounts, so the returned handler can outlive
  // this object.
  return [session = *this, key = std::move(key), handler = std::move(handler), code](const net::form::Pairs& parameters) {
    return session.doctor(parameters, key) ? handler(parameters) : refusal(code);
  };
}
