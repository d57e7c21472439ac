#pragma once
// A request in flight, as its starter sees it: cancel it, or read how it ended.
// Lives on the main thread; a cancelled task reports nothing more.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/Error.h"
#include "net/Response.h"

namespace net {

class HttpTask {
 public:
  enum class State { running, completed, cancelled };

  // `onCancel` stops the work behind the task; a task answered without the network has none.
  using CancelHook = std::function<void(HttpTask&)>;
  static std::shared_ptr<HttpTask> create(std::string method, std::string url, CancelHook onCancel = {});

  std::uint64_t identifier() const { return identifier_; }
  const std::string& method() const { return method_; }
  const std::string& url() const { return url_; }
  State state() const { return state_; }

  // Stops the request; none of its callbacks runs afterwards. Does nothing once it ended.
  void cancel();

  // How it ended: the response (status 0 when none arrived) and the error, if any.
  // A cancelled task reads the cancelled error.
  const Response& response() const { return response_; }
  const std::optional<Error>& error() const { return error_; }

  // Records the outcome (called by whoever runs the task, before its callbacks).
  void complete(Response response, std::optional<Error> error);

 private:
  HttpTask(std::uint64_t identifier, std::string method, std::string url, CancelHook onCancel);

  std::uint64_t identifier_;
  std::string method_;
  std::string url_;
  CancelHook onCancel_;
  State state_ = State::running;
  Response response_;
  std::optional<Error> error_;
};

}  // namespace net
