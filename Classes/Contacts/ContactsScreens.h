#pragma once
// What other subsystems may open of the contacts: the contacts tab's root, a colleague's
// card, the ways to add friends, the address book's friends and the friend requests; with the
// friend that crosses with them, the friends' row and their order by name.

#include <memory>
#include <string>
#include <vector>

#include "Contacts/DoctorCardModel.h"
#include "Contacts/FriendModel.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

namespace ui {
class TableView;
class TableViewCell;
class ViewController;
}  // namespace ui

namespace ContactsScreens {

// The contacts tab's root.
std::shared_ptr<ui::ViewController> nameCardTab();
// The tab's badge of new friend requests; the tab must stand in the tab bar.
void addUnreadBadge(const std::shared_ptr<ui::ViewController>& tab);
// The tab reloads the doctor's friends.
void reloadFriends(const std::shared_ptr<ui::ViewController>& tab);

// The card of the colleague `model`.
std::shared_ptr<ui::ViewController> nameCardInfo(FriendModel model);
// The card of the doctor `pid`, by id: the friend's card when `isFriend` (the doctor is among
// the IM buddies as "did_" and the id), else the stranger's, with its friend request.
std::shared_ptr<ui::ViewController> doctorCard(const std::string& pid, bool isFriend);
// Whether the doctor `pid` is among the IM user names `buddies`.
bool isDoctorBuddy(const std::vector<std::string>& buddies, const std::string& pid);
// Adding a friend: by phone number or id, by QR code, from the address book.
std::shared_ptr<ui::ViewController> addNewFriend();
// A friend request to the doctor `pid`, announced to the lists once sent.
std::shared_ptr<ui::ViewController> inputAuth(const std::string& pid);
// Inviting colleagues.
std::shared_ptr<ui::ViewController> inviteFriend();
// The doctor's QR code.
std::shared_ptr<ui::ViewController> qrCode();
// Which of the address book's people are colleagues, friends or neither.
std::shared_ptr<ui::ViewController> friendAddressBookState();
// A friend request that came in (its "title", "username", "applyMessage", "applyStyle"),
// kept among the requests the tab shows.
void addFriendRequest(const base::Value& apply);

// The friends grouped under the index's letters by the pinyin of their names.
std::vector<std::vector<FriendModel>> sortFriends(const std::vector<FriendModel>& friends);
// The row of the friend `model` in `table`, reused where the table has one.
std::shared_ptr<ui::TableViewCell> friendCell(ui::TableView& table, const FriendModel& model);

// The card of the doctor `doctorId` as the server gives it ("doctor_row", through the shared
// client), `is_doctor` included: the circle asks it of the signed-in doctor before a post.
void doctorRow(const std::string& doctorId, ApiDone<DoctorCardModel> done);

}  // namespace ContactsScreens
