#include "Messaging/MessagingScreens.h"

#include "Messaging/ChatViewController.h"
#include "Messaging/ChooseFriendViewController.h"
#include "Messaging/EMCDDeviceManager.h"
#include "Messaging/ImName.h"
#include "Messaging/MessageReadManager.h"
#include "Messaging/MessageSettingViewController.h"
#include "Messaging/MessageViewController.h"
#include "Messaging/MessagingApi.h"
#include "Messaging/MessagingTexts.h"
#include "Tool/AllocDeallocViewController.h"
#include "base/Files.h"

namespace MessagingScreens {

std::shared_ptr<ui::ViewController> messageTab() {
  return AllocDeallocViewController::create<MessageViewController>();
}

void addUnreadBadge(const std::shared_ptr<ui::ViewController>& tab) {
  if (auto messages = std::dynamic_pointer_cast<MessageViewController>(tab)) messages->addBadgeButton();
}

void observe(const std::shared_ptr<ui::ViewController>& tab, UnreadCounter& counter) {
  if (auto messages = std::dynamic_pointer_cast<MessageViewController>(tab)) messages->observe(counter);
}

std::shared_ptr<ui::ViewController> chat(const std::string& chatter, const std::string& realName,
                                         const std::string& avatar) {
  auto chat = AllocDeallocViewController::create<ChatViewController>(chatter, false);
  chat->setToUserRealName(realName);
  chat->setToUserAvatar(avatar);
  return chat;
}

bool isChat(const std::shared_ptr<ui::ViewController>& screen) {
  return std::dynamic_pointer_cast<ChatViewController>(screen) != nullptr;
}

std::shared_ptr<ui::ViewController> chooseFriendToShare(const std::string& imageUrl, const std::string& title,
                                                        const std::string& url, const std::string& shareId) {
  auto chooser = AllocDeallocViewController::create<ChooseFriendViewController>();
  chooser->setImageUrl(imageUrl);
  chooser->setTitleStr(title);
  chooser->setShareUrl(url);
  chooser->setShareId(shareId);
  return chooser;
}

std::string doctorImName(const std::string& pid) { return ImName::doctor(pid); }

const char* notKeptText(base::storage::WriteFault storage) {
  // No room, or a condition that lasts, in the words of the store's own notice.
  return base::storage::wordsFor(storage, MessagingTexts::Notice::kStoreFullText,
                                 MessagingTexts::Notice::kStoreLastingText, MessagingTexts::Chat::kNotKeptNotNowText);
}

void loadFriends(ApiDone<std::vector<FriendModel>> done) { MessagingApi::getRelation(std::move(done)); }

bool forgetRecordings() { return base::files::remove(EMCDDeviceManager::voiceFolder()); }

void forgetShownMedia() { MessageReadManager::defaultManager()->forget(); }

std::shared_ptr<ui::ViewController> messageSetting() {
  return AllocDeallocViewController::create<MessageSettingViewController>();
}

}  // namespace MessagingScreens
