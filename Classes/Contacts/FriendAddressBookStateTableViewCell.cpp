/*
 * Shows one address-book person with either a button or a label, and carries out the button's
 * action. loadData() turns the mode and the person's state into what is visible, so setType() has
 * to be called before it. A tap then goes by the button's title: the add title pushes the friend
 * request, the other one sends an invitation. Cells are reused, so an invitation is tracked by its
 * phone number and not by the row.
 */
#include "Contacts/FriendAddressBookStateTableViewCell.h"

#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsKeys.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/InputAuthViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/ScreenMessage.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace friendAddressBookStateTexts = ContactsTexts::FriendAddressBookState;

namespace {
// The list screen returns the same 44 as its row height; the button is centred by this value.
constexpr double kRowHeight = 44;
constexpr double kStateWidth = 60;
constexpr double kButtonHeight = 30;
}  // namespace

FriendAddressBookStateTableViewCell::FriendAddressBookStateTableViewCell()
    : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  const double width = ui::Screen::main().bounds().width();
  nameLabel_ = ui::Label::create({15, 0, width - kStateWidth - 35, kRowHeight});
  nameLabel_->setFont(ui::Font::systemFont(16));
  contentView()->addSubview(nameLabel_);
  // Button and label share this frame, since loadData() hides one of them. On a 320-wide screen it
  // starts at x 250 and y 7, leaving 10 to the right edge and 10 to the name, which ends at 240.
  const ui::Rect right{width - kStateWidth - 10, (kRowHeight - kButtonHeight) / 2, kStateWidth, kButtonHeight};
  stateButton_ = ui::Button::create(ui::Button::Type::Custom, right);
  stateButton_->setTitleColor(ui::Color::whiteColor());
  stateButton_->setBackgroundColor(ui::Color::rgb255(53, 184, 127));
  // The button lives and dies with the cell.
  stateButton_->addAction([this](ui::Control&) { onclickButton(*stateButton_); },
                          ui::Control::TouchUpInside);
  contentView()->addSubview(stateButton_);
  stateLabel_ = ui::Label::create(right);
  stateLabel_->setFont(ui::Font::systemFont(14));
  stateLabel_->setTextColor(ui::Color::grayColor());
  stateLabel_->setTextAlignment(ui::TextAlignment::Center);
  contentView()->addSubview(stateLabel_);
}

// Outside mode 0 only NotInvited gets a button, so Doctor (state 0) is "添加" in mode 0 but a plain
// label in mode 1. In mode 0 a number outside the enum falls to the default and is shown like
// Invited.
FriendAddressBookStateTableViewCell::Shown FriendAddressBookStateTableViewCell::shownFor(int type, int state) {
  if (type != 0) {
    if (state == FriendAddressBookModel::NotInvited) return {friendAddressBookStateTexts::kInvite, true};
    return {friendAddressBookStateTexts::kInvited, false};
  }
  switch (state) {
    case FriendAddressBookModel::Doctor:
      return {friendAddressBookStateTexts::kAdd, true};
    case FriendAddressBookModel::NotInvited:
      return {friendAddressBookStateTexts::kInvite, true};
    case FriendAddressBookModel::Friend:
      return {friendAddressBookStateTexts::kAdded, false};
    default:
      return {friendAddressBookStateTexts::kInvited, false};
  }
}

void FriendAddressBookStateTableViewCell::loadData(const FriendAddressBookModel& model) {
  friendAddressBookModel_ = model;
  nameLabel_->setText(model.name);
  const Shown shown = shownFor(type_, model.state);
  stateButton_->setHidden(!shown.button);
  stateLabel_->setHidden(shown.button);
  if (shown.button) {
    stateButton_->setTitle(shown.text);
    // Keeps the button disabled when the row is reloaded during its own invitation. The empty test
    // matters for a contact without a number, which would otherwise equal an idle inviting_.
    stateButton_->setEnabled(inviting_.empty() || inviting_ != model.phoneNo);
  } else {
    stateLabel_->setText(shown.text);
  }
}

void FriendAddressBookStateTableViewCell::onclickButton(ui::Button& sender) {
  if (!sender.isEnabled()) return;
  services::Analytics::shared()->event(ContactsKeys::kAddressBookButtonEvent);
  if (sender.currentTitle() != friendAddressBookStateTexts::kAdd) {
    invite();
    return;
  }
  auto screen = CommonTool::findNearsetViewController(stateButton_);
  // The filter's results lie over the screen, in its navigation stack's own view.
  auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(screen);
  if (!navigation && screen) navigation = screen->navigationController();
  if (!navigation) return;
  navigation->pushViewController(
      InputAuthViewController::initWithNibName("InputAuthViewController", "", friendAddressBookModel_.pid), true);
}

void FriendAddressBookStateTableViewCell::invite() {
  const std::string number = friendAddressBookModel_.phoneNo;
  inviting_ = number;
  stateButton_->setEnabled(false);
  std::weak_ptr<FriendAddressBookStateTableViewCell> weak = weakSelf<FriendAddressBookStateTableViewCell>();
  ContactsApi::invitefriend(number, [weak, number](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // The cell may show someone else by now. If it invited A, was reused and then invited B, the
    // answer for A finds B in inviting_ and leaves B's button disabled.
    if (self->inviting_ == number) {
      self->inviting_.clear();
      if (self->friendAddressBookModel_.phoneNo == number) self->stateButton_->setEnabled(true);
    }
    if (ScreenMessage::showNotAccepted(answer)) return;
    self->showMessage(friendAddressBookStateTexts::kInviteSent);
    if (self->invited_) self->invited_();
  });
}

void FriendAddressBookStateTableViewCell::showMessage(const std::string& text) { ScreenMessage::showMessage(text); }
