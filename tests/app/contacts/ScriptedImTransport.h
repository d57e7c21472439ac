#pragma once
// A road to the in-process IM hub that a test can steer: it records the friend
// applications sent, can answer the buddy list, a removal, a block or an application with
// an error or another list, and can hold an application's answer until the test lets it go.
// Everything else goes to the hub as it is.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/RunLoop.h"
#include "services/im/Transport.h"

namespace contacts_test {

class ScriptedImTransport : public services::im::Transport {
 public:
  using Error = services::im::Error;

  explicit ScriptedImTransport(std::shared_ptr<services::im::Transport> hub) : hub_(std::move(hub)) {}

  // The list fetchBuddies answers instead of the hub's.
  std::optional<std::vector<services::im::Buddy>> buddies;
  // Errors the next calls answer with, by call ("removeBuddy", "blockUser", "addBuddy").
  std::map<std::string, Error> failures;
  // While set, an application's answer waits for release().
  bool holdApplications = false;
  // The applications sent: user name and message.
  std::vector<std::pair<std::string, std::string>> applications;

  void release() {
    auto waiting = std::move(held_);
    held_.clear();
    for (auto& answer : waiting) answer();
  }
  std::size_t heldCount() const { return held_.size(); }

  void setListener(std::weak_ptr<services::im::TransportListener> listener) override {
    hub_->setListener(std::move(listener));
  }
  void login(const std::string& appKey, const std::string& username, const std::string& password,
             const std::string& deviceToken, Done done) override {
    hub_->login(appKey, username, password, deviceToken, std::move(done));
  }
  void logoff(bool unbind, Done done) override { hub_->logoff(unbind, std::move(done)); }
  void bindDeviceToken(const std::string& token, Done done) override { hub_->bindDeviceToken(token, std::move(done)); }
  void acknowledge(const std::vector<std::string>& messageIds, Done done) override {
    hub_->acknowledge(messageIds, std::move(done));
  }
  void send(const services::im::MessageRecord& message, Done done) override { hub_->send(message, std::move(done)); }
  void upload(const std::string& localPath, Progress progress,
              std::function<void(std::string, std::optional<Error>)> done) override {
    hub_->upload(localPath, std::move(progress), std::move(done));
  }
  void download(const std::string& remotePath, const std::string& localPath, Progress progress, Done done) override {
    hub_->download(remotePath, localPath, std::move(progress), std::move(done));
  }
  void fetchBuddies(std::function<void(std::vector<services::im::Buddy>, std::optional<Error>)> done) override {
    if (!buddies) return hub_->fetchBuddies(std::move(done));
    base::RunLoop::main().post([done = std::move(done), list = *buddies] { done(list, std::nullopt); });
  }
  void addBuddy(const std::string& username, const std::string& message, Done done) override {
    applications.emplace_back(username, message);
    Done answer = done;
    if (holdApplications) {
      answer = [this, done](std::optional<Error> error) { held_.push_back([done, error] { done(error); }); };
    }
    if (!fail("addBuddy", answer)) hub_->addBuddy(username, message, std::move(answer));
  }
  void acceptBuddy(const std::string& username, Done done) override { hub_->acceptBuddy(username, std::move(done)); }
  void declineBuddy(const std::string& username, const std::string& reason, Done done) override {
    hub_->declineBuddy(username, reason, std::move(done));
  }
  void removeBuddy(const std::string& username, Done done) override {
    if (!fail("removeBuddy", done)) hub_->removeBuddy(username, std::move(done));
  }
  void blockUser(const std::string& username, Done done) override {
    if (!fail("blockUser", done)) hub_->blockUser(username, std::move(done));
  }
  void fetchGroups(std::function<void(std::vector<services::im::Group>, std::optional<Error>)> done) override {
    hub_->fetchGroups(std::move(done));
  }
  void leaveGroup(const std::string& groupId, Done done) override { hub_->leaveGroup(groupId, std::move(done)); }
  void updatePushOptions(const services::im::PushOptions& options, const std::vector<std::string>& ignored,
                         Done done) override {
    hub_->updatePushOptions(options, ignored, std::move(done));
  }
  void offerCall(const std::string& callee, const std::string& callId, Done done) override {
    hub_->offerCall(callee, callId, std::move(done));
  }
  void answerCall(const std::string& callId, Done done) override { hub_->answerCall(callId, std::move(done)); }
  void endCall(const std::string& callId, services::im::CallReason reason, Done done) override {
    hub_->endCall(callId, reason, std::move(done));
  }

 private:
  // Answers the call with its scripted error, on the main run loop, as the hub would.
  bool fail(const std::string& call, const Done& done) {
    auto found = failures.find(call);
    if (found == failures.end()) return false;
    const Error error = found->second;
    failures.erase(found);
    base::RunLoop::main().post([done, error] { done(error); });
    return true;
  }

  std::shared_ptr<services::im::Transport> hub_;
  std::vector<std::function<void()>> held_;
};

}  // namespace contacts_test
