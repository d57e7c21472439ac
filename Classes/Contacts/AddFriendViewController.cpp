/*
 * Turns a typed account name into a one-row table and, from that row, into a friend request.
 * searchAction tests the name and stores it in dataSource_ without asking the server whether the
 * account exists. A tap on the row tests it against the buddy list and opens an alert for a
 * message, and the alert's answer sends the request. selectedIndexPath_ carries the chosen row
 * across the alert, and sending_ keeps a second request from starting before the first is
 * answered.
 */
#include "Contacts/AddFriendViewController.h"

#include <algorithm>

#include "Contacts/AddFriendCell.h"
#include "Contacts/ApplyViewController.h"
#include "Contacts/ContactsKeys.h"
#include "Tool/NSStringExtension.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/LocalizedStrings.h"
#include "services/im/Client.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

namespace stringsKeys = ContactsKeys::Strings;

namespace {

constexpr double kBandGrey = 0.88;
constexpr double kFieldInset = 10;
constexpr double kFieldHeight = 40;
constexpr double kFieldFontSize = 15;
constexpr const char* kBackImage = "back.png";
constexpr const char* kContactImage = "chatListCellHead.png";
// Between the own name and the typed message: the full-width colon.
constexpr const char* kMessageColon = "\xEF\xBC\x9A";

std::shared_ptr<services::im::Client> imClient() { return services::im::Client::shared(); }

std::string text(const char* key) { return base::localizedString(key); }

}  // namespace

AddFriendViewController::AddFriendViewController(ui::TableView::Style style) : ui::TableViewController(style) {}

void AddFriendViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto self = selfAs<AddFriendViewController>();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(text(stringsKeys::kAddFriendTitle));
  auto table = tableView();
  table->setBackgroundColor(ui::Color::whiteColor());
  table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  const double width = table->bounds().width();
  // The grey header is only a backdrop for the text field, which is added to the view and not to
  // the header. Its height of 60 is the field's 40 plus an inset of 10 above and below, so a
  // change to one of these constants needs a look at the others.
  headerView_ = ui::View::create({0, 0, width, kHeaderHeight});
  headerView_->setBackgroundColor(ui::Color::white(kBandGrey));
  table->setTableHeaderView(headerView_);
  auto footer = ui::View::create();
  footer->setBackgroundColor(ui::Color::white(kBandGrey));
  table->setTableFooterView(footer);

  auto search = ui::Button::create(ui::Button::Type::Custom, {0, 0, 60, 44});
  search->setTitle(text(stringsKeys::kSearch));
  search->setTitleColor(ui::Color::rgb255(32, 134, 158));
  search->setTitleColor(ui::Color::whiteColor(), ui::Control::Highlighted);
  search->addTarget(self, &AddFriendViewController::searchAction, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(search));
  auto back = ui::Button::create(ui::Button::Type::Custom, {0, 0, 44, 44});
  back->setImage(ui::Image::named(kBackImage));
  back->addTarget(self, &AddFriendViewController::back, ui::Control::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::createWithCustomView(back));

  textField_ = ui::TextField::create({kFieldInset, kFieldInset, view()->bounds().width() - 2 * kFieldInset, kFieldHeight});
  textField_->setBorderColor(ui::Color::lightGrayColor());
  textField_->setBorderWidth(0.5);
  textField_->setCornerRadius(3);
  // An empty view 5 wide serves as left padding, so the text does not touch the border. The mode
  // Always keeps it there whether or not the field is being edited.
  textField_->setLeftView(ui::View::create({0, 0, 5, 30}));
  textField_->setLeftViewMode(ui::TextField::ViewMode::Always);
  textField_->setContentVerticalAlignment(ui::Control::VerticalAlignment::Center);
  textField_->setClearButtonMode(ui::TextField::ViewMode::WhileEditing);
  textField_->setFont(ui::Font::systemFont(kFieldFontSize));
  textField_->setBackgroundColor(ui::Color::whiteColor());
  textField_->setPlaceholder(text(stringsKeys::kInputName));
  textField_->setReturnKeyType(ui::ReturnKeyType::Done);
  // Handed over as a weak pointer: the controller owns the field, and a strong pointer back would
  // keep both alive for good.
  textField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
  view()->addSubview(textField_);
}

void AddFriendViewController::back() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void AddFriendViewController::showPrompt(const std::string& title, const std::string& message) const {
  // The alert gets an empty delegate, so closing it never reaches clickedButtonAtIndex, which
  // would take the OK button for consent to send.
  ui::AlertView::create(title, message, {}, text(stringsKeys::kOk))->show();
}

// Runs the tests that need no buddy list, in order: blank name, own name, application already
// received. Each early return leaves dataSource_ alone, so the row of an earlier search stays on
// screen. The buddy list is looked at only when the row is tapped.
void AddFriendViewController::searchAction() {
  textField_->resignFirstResponder();
  // An account's name is a key: blanks a keyboard or a paste left around it name no account, and
  // one typed in full width names the account its ASCII form names.
  const std::string name = NSStringExtension::trim(textField_->text());
  // A field holding nothing but blanks is empty after the trim and ends here without an alert.
  if (NSStringZV::empty(name)) return;
  const std::string own = imClient()->loginUsername();
  if (!own.empty() && name == own) {
    showPrompt(text(stringsKeys::kPrompt), text(stringsKeys::kNotAddSelf));
    return;
  }
  // Looks for an application that came from this account. Entries with a style other than 0 are
  // not friend applications and are passed over, even if the name matches.
  for (const auto& apply : ApplyViewController::shareController()->dataSource()) {
    if (apply.style != 0 || apply.applicantUsername != name) continue;
    showPrompt(text(stringsKeys::kPrompt), base::localizedStringWithArgument(stringsKeys::kRepeatInvite, name));
    return;
  }
  // Replaces the list instead of adding to it, so the table shows one row at most.
  dataSource_ = {name};
  tableView()->reloadData();
}

// Being in the buddy list is not enough: an entry marked NotFollowed does not count as a friend.
// Such an entry is left for hasSendBuddyRequest to judge.
bool AddFriendViewController::didBuddyExist(const std::string& username) const {
  const auto buddies = imClient()->buddyList();
  return std::any_of(buddies.begin(), buddies.end(), [&](const services::im::Buddy& buddy) {
    return buddy.username == username && buddy.followState != services::im::FollowState::NotFollowed;
  });
}

// Picks out the NotFollowed entries that still wait for approval, so no single entry satisfies
// both this and didBuddyExist. An entry that is NotFollowed and not pending satisfies neither, and
// a new application to that account may go out.
bool AddFriendViewController::hasSendBuddyRequest(const std::string& username) const {
  const auto buddies = imClient()->buddyList();
  return std::any_of(buddies.begin(), buddies.end(), [&](const services::im::Buddy& buddy) {
    return buddy.username == username && buddy.followState == services::im::FollowState::NotFollowed &&
           buddy.isPendingApproval;
  });
}

// The row is not passed along, because the alert's callback gets only the alert and a button
// index. didSelectRowAtIndexPath therefore has to set selectedIndexPath_ before calling this.
void AddFriendViewController::showMessageAlertView() {
  auto alert = ui::AlertView::create("", text(stringsKeys::kSaySomething),
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<AddFriendViewController>()),
                                     text(stringsKeys::kCancel), {text(stringsKeys::kOk)});
  alert->setAlertViewStyle(ui::AlertView::Style::PlainTextInput);
  alert->show();
}

void AddFriendViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  if (buttonIndex == alert.cancelButtonIndex()) return;
  // Index 0 is the one input field of the PlainTextInput style.
  const std::string typed = alert.textAtIndex(0);
  const std::string own = imClient()->loginUsername();
  // Only an empty input takes the stock invitation, which names the sender; blanks count as typed
  // text. With the own name "did_7" and the input "Hello", the message is "did_7", the full-width
  // colon, then "Hello".
  const std::string message = typed.empty() ? base::localizedStringWithArgument(stringsKeys::kSomebodyInvite, own)
                                            : own + kMessageColon + typed;
  sendFriendApplyAtIndexPath(selectedIndexPath_, message);
}

// Repeats the row tests of the tap, because the alert stood open in between and the list or
// sending_ may have changed. A negative row turns into a huge std::size_t, so it fails the range
// test as well as its own. With one name in the list, row 0 passes and row 1 is dropped without a
// message.
void AddFriendViewController::sendFriendApplyAtIndexPath(const ui::IndexPath& path, const std::string& message) {
  const auto row = static_cast<std::size_t>(path.row);
  if (sending_ || path.row < 0 || row >= dataSource_.size() || dataSource_[row].empty()) return;
  const std::string name = dataSource_[row];
  // Set before the request goes out, so that the callback's reset comes after it even if the
  // answer arrives at once.
  sending_ = true;
  UIViewControllerHUD::showHudInView(*this, view(), text(stringsKeys::kSendApply));
  // The request may outlast the screen. The callback holds it weakly, so a closed screen is
  // neither kept alive nor touched.
  std::weak_ptr<AddFriendViewController> weak = weakSelf<AddFriendViewController>();
  imClient()->addBuddy(name, message, [weak](std::optional<services::im::Error> error) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the outcome is looked at: after a failure the row has to take taps again for
    // another try.
    self->sending_ = false;
    UIViewControllerHUD::hideHud(*self);
    if (error) {
      UIViewControllerHUD::showHint(*self, text(stringsKeys::kSendApplyFail));
      return;
    }
    UIViewControllerHUD::showHint(*self, text(stringsKeys::kSendApplySuccess));
    // Only a successful request closes the screen; a failed one leaves the name and its row in
    // place.
    self->back();
  });
}

bool AddFriendViewController::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

int AddFriendViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(dataSource_.size()); }

std::shared_ptr<ui::TableViewCell> AddFriendViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& path) {
  // The cast gives null both when no cell waits for reuse and when the waiting one has another
  // type, and either way a new cell is made. A reused cell still holds its old content, so image
  // and text are set on each pass.
  auto cell = std::dynamic_pointer_cast<AddFriendCell>(table.dequeueReusableCell(AddFriendCell::kReuseIdentifier));
  if (!cell) cell = AddFriendCell::create(ui::TableViewCell::Style::Default, AddFriendCell::kReuseIdentifier);
  cell->imageView()->setImage(ui::Image::named(kContactImage));
  cell->textLabel()->setText(dataSource_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> AddFriendViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void AddFriendViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Comes before the tests, so that the highlight fades even when the tap is then ignored.
  table.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  if (sending_ || path.row < 0 || row >= dataSource_.size()) return;
  selectedIndexPath_ = path;
  const std::string name = dataSource_[row];
  // Friendship is tested before a pending application, and the message alert opens only when
  // neither is found. Both tests read the client's list anew, so they reflect its state at the tap
  // and not at the search.
  if (didBuddyExist(name)) {
    showPrompt(base::localizedStringWithArgument(stringsKeys::kRepeat, name), "");
  } else if (hasSendBuddyRequest(name)) {
    showPrompt(base::localizedStringWithArgument(stringsKeys::kRepeatApply, name), "");
  } else {
    showMessageAlertView();
  }
}
