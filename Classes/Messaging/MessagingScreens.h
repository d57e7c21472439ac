#pragma once
// What other subsystems may open of the messages: the messages tab's root, a chat, and the
// friend chooser that shares a page into a chat; with the message extension every writer of
// a message fills in, the unread counter the tab bar watches, and the doctor's friends.

#include <memory>
#include <string>
#include <vector>

#include "Contacts/ContactsScreens.h"
#include "Messaging/MessageExtension.h"
#include "Messaging/UnreadCounter.h"
#include "Tool/ApiAnswer.h"
#include "base/Storage.h"

namespace ui {
class ViewController;
}

namespace MessagingScreens {

// The messages tab's root.
std::shared_ptr<ui::ViewController> messageTab();
// The tab's badge of unread messages; the tab must stand in the tab bar.
void addUnreadBadge(const std::shared_ptr<ui::ViewController>& tab);
// The tab's list follows `counter`.
void observe(const std::shared_ptr<ui::ViewController>& tab, UnreadCounter& counter);

// The chat with the IM user `chatter`, showing the peer's `realName` and `avatar`.
std::shared_ptr<ui::ViewController> chat(const std::string& chatter, const std::string& realName = {},
                                         const std::string& avatar = {});
// Whether `screen` is a chat.
bool isChat(const std::shared_ptr<ui::ViewController>& screen);
// The doctor's friends, to share the page at `url` (its title, id and picture address) with one.
std::shared_ptr<ui::ViewController> chooseFriendToShare(const std::string& imageUrl, const std::string& title,
                                                        const std::string& url, const std::string& shareId);

// The IM user name of the doctor `pid`, as the buddy list holds a doctor who is a friend.
std::string doctorImName(const std::string& pid);

// The doctor's friends, as the server has them.
void loadFriends(ApiDone<std::vector<FriendModel>> done);

// The message settings.
std::shared_ptr<ui::ViewController> messageSetting();
// What the doctor is told of a message that the phone's storage could not keep, and so was not
// sent (the IM client's StoreFailure), by what the storage said.
const char* notKeptText(base::storage::WriteFault storage);

// The voice recordings the chat's recorder left go with the doctor's session; whether none is left.
bool forgetRecordings();
// The chat's pictures and voice held in memory for its picture browser and player go with the
// doctor's session.
void forgetShownMedia();

}  // namespace MessagingScreens
