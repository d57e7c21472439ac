/*
 * Builds the contacts screens for other subsystems and hands them back as plain ui::ViewController
 * pointers, so callers need none of the concrete classes. Calls that act on an existing tab cast
 * it back to NameCardViewController first. Friend sorting, incoming requests and the doctor lookup
 * are passed straight on to the class that owns them, and no state is kept here.
 */
#include "Contacts/ContactsScreens.h"

#include <algorithm>


#include "Contacts/AddNewFriendViewController.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/ApplyViewController.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Contacts/InputAuthViewController.h"
#include "Contacts/InviteFriendViewController.h"
#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/NameCardTableViewCell.h"
#include "Contacts/NameCardViewController.h"
#include "Contacts/QRCodeViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "ui/TableView.h"

namespace ContactsScreens {

std::shared_ptr<ui::ViewController> nameCardTab() {
  return AllocDeallocViewController::create<NameCardViewController>();
}

void addUnreadBadge(const std::shared_ptr<ui::ViewController>& tab) {
  // A null tab or a controller of another class fails the cast, and the call then does nothing.
  if (auto cards = std::dynamic_pointer_cast<NameCardViewController>(tab)) cards->addBadgeButton();
}

void reloadFriends(const std::shared_ptr<ui::ViewController>& tab) {
  if (auto cards = std::dynamic_pointer_cast<NameCardViewController>(tab)) cards->getFriendArray();
}

std::shared_ptr<ui::ViewController> nameCardInfo(FriendModel model) {
  auto card = AllocDeallocViewController::create<NameCardInfoViewController>();
  card->setModel(std::move(model));
  return card;
}

std::shared_ptr<ui::ViewController> doctorCard(const std::string& pid, bool isFriend) {
  // Both cards are loaded by id and marked as opened from the doctor group; isFriend decides just
  // the class. The caller finds it out first, for instance with isDoctorBuddy.
  if (isFriend) {
    auto card = AllocDeallocViewController::create<NameCardInfoViewController>();
    card->setIsDcotorGroup(true);
    card->setPid(pid);
    return card;
  }
  auto card = AllocDeallocViewController::create<SearchFriendInfoViewController>();
  card->setIsDcotorGroup(true);
  card->setPid(pid);
  return card;
}

bool isDoctorBuddy(const std::vector<std::string>& buddies, const std::string& pid) {
  // The whole name must match: pid "42" is found as "did_42", not as "42" or "did_421".
  const std::string name = "did_" + pid;
  return std::find(buddies.begin(), buddies.end(), name) != buddies.end();
}

std::shared_ptr<ui::ViewController> addNewFriend() {
  return AllocDeallocViewController::create<AddNewFriendViewController>();
}

std::shared_ptr<ui::ViewController> inputAuth(const std::string& pid) {
  auto request = InputAuthViewController::initWithNibName({}, {}, pid);
  request->setIsSelfPerson(false);
  return request;
}

std::shared_ptr<ui::ViewController> inviteFriend() {
  return AllocDeallocViewController::create<InviteFriendViewController>();
}

std::shared_ptr<ui::ViewController> qrCode() { return AllocDeallocViewController::create<QRCodeViewController>(); }

std::shared_ptr<ui::ViewController> friendAddressBookState() {
  return AllocDeallocViewController::create<FriendAddressBookStateViewController>();
}

void addFriendRequest(const base::Value& apply) { ApplyViewController::shareController()->addNewApply(apply); }

std::vector<std::vector<FriendModel>> sortFriends(const std::vector<FriendModel>& friends) {
  return NameCardViewController::sortDataArray(friends);
}

std::shared_ptr<ui::TableViewCell> friendCell(ui::TableView& table, const FriendModel& model) {
  auto cell = std::dynamic_pointer_cast<NameCardTableViewCell>(
      table.dequeueReusableCell(NameCardTableViewCell::kReuseIdentifier));
  // The cast also gives null when the table has no cell to reuse, so a new one is made. loadData
  // then runs for new and reused cells alike, replacing the former friend's data.
  if (!cell) cell = NameCardTableViewCell::create();
  cell->loadData(model);
  return cell;
}

void doctorRow(const std::string& doctorId, ApiDone<DoctorCardModel> done) {
  ContactsApi::doctorRow(doctorId, std::move(done));
}

}  // namespace ContactsScreens
