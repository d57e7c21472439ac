/*
 * Shows one doctor's card and lets the user write to him, see his posts or end the friendship. The
 * doctor comes either from model_ or from pid_, and doctorId and imName hide that choice from the
 * server and IM calls. viewDidLoad builds the views and starts getUserInfo, whose answer goes
 * through fill. A deletion runs from action sheet to alert to removeFriend, then friendDel, with
 * deleting_ set from the first request until the failure or the last answer.
 */
#include "Contacts/NameCardInfoViewController.h"

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Circle/CircleScreens.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Messaging/MessagingScreens.h"
#include "Tool/ScreenMessage.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "services/im/Client.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace nameCardInfoTexts = ContactsTexts::NameCardInfo;

namespace {

constexpr const char* kImPrefix = "did_";
constexpr const char* kRightImage = "questionAreaHomeRightBg";
constexpr double kRightButtonSide = 30;

}  // namespace

// isDcotorGroup_ decides which source counts, so it has to be set before the view loads; the other
// source is ignored even when filled.
std::string NameCardInfoViewController::doctorId() const { return isDcotorGroup_ ? pid_ : model_.userId; }

// Opened by id there is no stored IM name, so it is built from the id: pid_ "42" gives "did_42".
std::string NameCardInfoViewController::imName() const { return isDcotorGroup_ ? kImPrefix + pid_ : model_.username; }

bool NameCardInfoViewController::isVisitor() const { return DoctorIdenTool::doctorOrStudent() == 0; }

void NameCardInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(nameCardInfoTexts::kTitle);
  auto self = selfAs<NameCardInfoViewController>();
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().width();

  // The card's views come into being here, so the button's target can be attached only afterwards.
  card_.layout(root);
  card_.dynamicButton->addTarget(self, &NameCardInfoViewController::onclickUserCenter, ui::Control::TouchUpInside);

  sendMsgBtn_ = ui::Button::create(ui::Button::Type::Custom, {15, DoctorCardViews::kMainButtonTop, width - 30, 44});
  sendMsgBtn_->setTitle(std::string(nameCardInfoTexts::kSendMessage));
  sendMsgBtn_->addTarget(self, &NameCardInfoViewController::onclickSendMsgButton, ui::Control::TouchUpInside);
  root->addSubview(sendMsgBtn_);

  getUserInfo();
  // The signed-in doctor's own card offers neither a message to himself nor a friendship to end.
  if (doctorId() == DoctorInfo::doctorInfo().pid) {
    sendMsgBtn_->setHidden(true);
    navigationItem()->setRightBarButtonItem(nullptr);
  } else {
    sendMsgBtn_->setHidden(false);
    auto right = ui::Button::create(ui::Button::Type::Custom, {0, 0, kRightButtonSide, kRightButtonSide});
    right->setBackgroundImage(ui::Image::named(kRightImage));
    right->addTarget(self, &NameCardInfoViewController::RightDown, ui::Control::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(right));
  }
}

void NameCardInfoViewController::getUserInfo() {
  addLoading();
  // Held weakly, so that a request under way does not keep a closed screen alive; its answer is
  // then dropped.
  std::weak_ptr<NameCardInfoViewController> weak = weakSelf<NameCardInfoViewController>();
  ContactsApi::doctorRow(doctorId(), [weak](const ApiAnswer<DoctorCardModel>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    if (answer.isAccepted())
      self->fill(answer.value());
    else
      ScreenMessage::showNotAccepted(answer);
  });
}

void NameCardInfoViewController::fill(const DoctorCardModel& card) {
  std::string nameLine;
  // A doctor without a nickname is shown by his id instead, and nameStr_ keeps its earlier value,
  // so the id never passes for a name in the chat or posts title.
  if (card.nickname.empty()) {
    nameLine = base::text::format(nameCardInfoTexts::kUnnamedFormat, doctorId().c_str(), card.job.c_str());
  } else {
    nameLine = base::text::format(nameCardInfoTexts::kNameFormat, card.nickname.c_str(), card.job.c_str());
    nameStr_ = card.nickname;
  }
  // Kept for the chat opened by id, where model_ has no picture to give.
  imageUrl_ = card.photo;
  card_.fill(card, nameLine);
}

void NameCardInfoViewController::presentLogin() {
  auto login = AccountScreens::visitorLogin();
  if (auto navigation = navigationController())
    navigation->presentViewController(ui::NavigationController::create(login), true);
}

void NameCardInfoViewController::onclickSendMsgButton() {
  if (isVisitor()) return presentLogin();
  // By id, the name and picture are those fill has kept, and they are empty until the server's row
  // arrives; from a list they come with the model at once.
  auto chat = MessagingScreens::chat(imName(), isDcotorGroup_ ? nameStr_ : model_.realname,
                                     isDcotorGroup_ ? imageUrl_ : model_.avatarImageUrl);
  if (auto navigation = navigationController()) navigation->pushViewController(chat, true);
}

void NameCardInfoViewController::onclickUserCenter() {
  auto posts = CircleScreens::doctorPosts(doctorId(), isDcotorGroup_ ? nameStr_ : model_.realname);
  if (auto navigation = navigationController()) navigation->pushViewController(posts, true);
}

void NameCardInfoViewController::RightDown() {
  if (isVisitor()) return presentLogin();
  ui::ActionSheet::create("", std::weak_ptr<ui::ActionSheetDelegate>(selfAs<NameCardInfoViewController>()),
                          ContactsTexts::kCancel, "", {nameCardInfoTexts::kDeleteFriend})
      ->showInView(view());
}

void NameCardInfoViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // Recognised by its title rather than its index, so the cancel button and a dismissal both end
  // here.
  if (sheet.buttonTitleAtIndex(buttonIndex) != nameCardInfoTexts::kDeleteFriend) return;
  auto alert = ui::AlertView::create(ContactsTexts::kAlertTitle, nameCardInfoTexts::kDeleteWarning,
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<NameCardInfoViewController>()),
                                     ContactsTexts::kCancel, {ContactsTexts::kAlertButton});
  alert->setTag(kDeleteAlertTag);
  alert->show();
}

void NameCardInfoViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  // Index 0 is the cancel button and 1 the confirming one. The tag ties the answer to the deletion
  // alert.
  if (alert.tag() != kDeleteAlertTag || buttonIndex != 1 || deleting_) return;
  removeFriend();
}

void NameCardInfoViewController::removeFriend() {
  deleting_ = true;
  addLoading();
  // Copied into the callback, so the conversation removed later is that of the buddy removed,
  // whatever the card's fields hold by then.
  const std::string name = imName();
  std::weak_ptr<NameCardInfoViewController> weak = weakSelf<NameCardInfoViewController>();
  auto client = services::im::Client::shared();
  client->removeBuddy(name, true, [weak, name](std::optional<services::im::Error> error) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    if (error) {
      // The friendship stands: the conversation stays with it.
      self->deleting_ = false;
      ScreenMessage::showMessage(nameCardInfoTexts::kDeleteFailed);
      return;
    }
    // The conversation goes only after the IM service has ended the friendship, and the server is
    // told last. deleting_ stays set across both steps.
    services::im::Client::shared()->removeConversationByChatter(name, true, true);
    self->friendDel();
  });
}

void NameCardInfoViewController::friendDel() {
  std::weak_ptr<NameCardInfoViewController> weak = weakSelf<NameCardInfoViewController>();
  ContactsApi::friendDel(doctorId(), [weak](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared whatever the answer, so a refused deletion can be confirmed again.
    self->deleting_ = false;
    if (ScreenMessage::showNotAccepted(answer)) return;
    ScreenMessage::showMessage(nameCardInfoTexts::kDeleted);
    auto navigation = self->navigationController();
    if (!navigation) return;
    // Opened by id, the card returns to the screen that pushed it; from a list it goes back to the
    // root of the stack.
    if (self->isDcotorGroup_)
      navigation->popViewControllerAnimated(true);
    else
      navigation->popToRootViewControllerAnimated(true);
  });
}

void NameCardInfoViewController::comeBack() {
  // Posted before the base class leaves, while this screen is still in place.
  base::NotificationCenter::defaultCenter().post(CircleScreens::kDismissPhotoNotification);
  BasicViewController::comeBack();
}
