#pragma once
// The one-to-one chat with a peer of the IM service. For now the screen opens only: it
// takes the conversation with the peer, marks it read and keeps the peer's name (its
// title) and avatar for the messages it will send; the history and the input bar follow.
//
// Every opener makes it with the chatter, then sets the peer's name and avatar and the
// title, then pushes it.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace services::im {
class Conversation;
}

class ChatViewController : public BasicViewController {
 public:
  // The conversation for (chatter, isGroup), all of it marked read.
  ChatViewController(std::string chatter, bool isGroup);

  const std::string& chatter() const { return chatter_; }
  bool isChatGroup() const { return isChatGroup_; }
  const std::shared_ptr<services::im::Conversation>& conversation() const { return conversation_; }
  const std::string& toUserRealName() const { return toUserRealName_; }
  void setToUserRealName(std::string name) { toUserRealName_ = std::move(name); }
  const std::string& toUserAvatar() const { return toUserAvatar_; }
  void setToUserAvatar(std::string avatar) { toUserAvatar_ = std::move(avatar); }

  void viewDidLoad() override;

 private:
  std::string chatter_;
  bool isChatGroup_;
  std::shared_ptr<services::im::Conversation> conversation_;
  std::string toUserRealName_;
  std::string toUserAvatar_;
};
