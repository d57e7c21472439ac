#include "Messaging/ChatViewController.h"

#include <utility>

#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "ui/NavigationItem.h"

ChatViewController::ChatViewController(std::string chatter, bool isGroup)
    : chatter_(std::move(chatter)),
      isChatGroup_(isGroup),
      conversation_(services::im::Client::shared()->conversationForChatter(chatter_, isGroup)) {
  if (conversation_) conversation_->markAllMessagesAsRead(true);
}

void ChatViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  navigationItem()->setTitle(toUserRealName_);
}
