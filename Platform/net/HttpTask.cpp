/*
 * Keeps the state of one request, which leaves running once, by cancel or by complete; whichever
 * comes second returns at its first check.
 */
#include "net/HttpTask.h"

#include <atomic>

namespace net {

namespace {
std::atomic<std::uint64_t> nextIdentifier{1};
}

std::shared_ptr<HttpTask> HttpTask::create(std::string method, std::string url, CancelHook onCancel) {
  return std::shared_ptr<HttpTask>(new HttpTask(nextIdentifier++, std::move(method), std::move(url), std::move(onCancel)));
}

HttpTask::HttpTask(std::uint64_t identifier, std::string method, std::string url, CancelHook onCancel)
    : identifier_(identifier), method_(std::move(method)), url_(std::move(url)), onCancel_(std::move(onCancel)) {}

// The state changes before the hook runs, so a cancel or complete made from inside the hook does
// nothing.
void HttpTask::cancel() {
  if (state_ != State::running) return;
  state_ = State::cancelled;
  error_ = Error::cancelledError();
  if (auto hook = std::move(onCancel_)) hook(*this);
}

void HttpTask::complete(Response response, std::optional<Error> error) {
  if (state_ != State::running) return;
  state_ = State::completed;
  response_ = std::move(response);
  error_ = std::move(error);
  // Releases whatever the hook captured, as it can no longer be called.
  onCancel_ = nullptr;
}

}  // namespace net
