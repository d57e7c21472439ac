/*
 * Shows a fixed table of invitation ways and acts on the row tapped. The constant kRows table
 * supplies each row's picture, text and analytics event, and RowIndex names the same positions for
 * the switch in didSelectRowAtIndexPath. Two rows end in shareInvitation with their share target,
 * the third pushes the address-book screen. Nothing is loaded, so the table needs no reload.
 */
#include "Contacts/InviteFriendViewController.h"

#include "Contacts/ContactsKeys.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Contacts/InviteFriendTableViewCell.h"
#include "base/Settings.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace inviteFriendTexts = ContactsTexts::InviteFriend;

namespace {

constexpr const char* kShareIcon = "default_share_icon";

struct Row {
  const char* picture;
  const char* text;
  const char* event;
};
// The order here is the order on screen and must match RowIndex: a row moved in one place alone
// would show one way of inviting and run another.
constexpr Row kRows[] = {
    {"inviteByWx", inviteFriendTexts::kWeChat, ContactsKeys::kInviteWeChatEvent},
    {"inviteByqq", inviteFriendTexts::kQQ, ContactsKeys::kInviteQQEvent},
    {"inviteByPhone", inviteFriendTexts::kPhone, ContactsKeys::kInvitePhoneEvent},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));
enum RowIndex { kWeChatRow = 0, kQQRow = 1, kPhoneRow = 2 };

}  // namespace

void InviteFriendViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(inviteFriendTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<InviteFriendViewController>();
  auto table = ui::TableView::create(view()->bounds());
  table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(table);
  tableView_ = table;
}

void InviteFriendViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The view's final size is known only at layout, so the frame set in viewDidLoad is renewed
  // here. The table is held weakly, since the view owns it.
  if (auto table = tableView_.lock()) table->setFrame(view()->bounds());
}

int InviteFriendViewController::numberOfRowsInSection(ui::TableView&, int) { return kRowCount; }

std::shared_ptr<ui::TableViewCell> InviteFriendViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<InviteFriendTableViewCell>(
      table.dequeueReusableCell(InviteFriendTableViewCell::kReuseIdentifier));
  // The reuse queue is empty at first, and a cell of another class fails the cast; both give a new
  // cell.
  if (!cell) cell = std::make_shared<InviteFriendTableViewCell>();
  const Row& row = kRows[path.row];
  cell->avatarImageView()->setImage(ui::Image::named(row.picture));
  cell->infoLabel()->setText(row.text);
  return cell;
}

std::optional<double> InviteFriendViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return InviteFriendTableViewCell::kRowHeight;
}

void InviteFriendViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.row < 0 || path.row >= kRowCount) return;
  // Counted on the tap, before it is known whether the invitation is sent.
  services::Analytics::shared()->event(kRows[path.row].event);
  switch (path.row) {
    case kWeChatRow:
      shareInvitation(services::Share::kWechatSession);
      break;
    case kQQRow:
      shareInvitation(services::Share::kQQ);
      break;
    case kPhoneRow:
      if (auto navigation = navigationController()) {
        auto addressBook = AllocDeallocViewController::create<FriendAddressBookStateViewController>();
        // The type is set before the push, so the screen already has it when its view loads.
        addressBook->setType(1);
        navigation->pushViewController(addressBook, true);
      }
      break;
  }
}

void InviteFriendViewController::shareInvitation(const char* target) {
  auto share = services::Share::shared();
  // The link travels with the target's data, not with the post: the message below carries just the
  // text and the icon. Both calls must name the same target.
  share->setTargetData(target, inviteFriendTexts::kShareTitle, base::Settings::shared().appStoreURL());
  share->post(target, {inviteFriendTexts::kShareText, ui::Image::named(kShareIcon), {}, {}},
              selfAs<InviteFriendViewController>(), nullptr);
}
