/*
 * Sends a friend request as a chain of steps: RightDown checks the greeting and looks up the
 * doctor's IM user name, addFriend records the request on the API server, and sendToIm sends the
 * IM request with the greeting. Each step starts only when the one before it succeeded. The send
 * button stays disabled along the chain and is enabled again where a step fails. The callbacks
 * hold the screen weakly, so once it is gone the next answer ends the chain.
 */
#include "Contacts/InputAuthViewController.h"

#include <algorithm>

#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/QRCodeViewController.h"
#include "Messaging/MessagingScreens.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/ScreenMessage.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "services/im/Client.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace inputAuthTexts = ContactsTexts::InputAuth;

// The first two arguments are ignored. The pid is set before the screen is returned, since the
// friend check and both server requests read toPid_.
std::shared_ptr<InputAuthViewController> InputAuthViewController::initWithNibName(const std::string&,
                                                                                  const std::string&,
                                                                                  const std::string& pid) {
  auto screen = AllocDeallocViewController::create<InputAuthViewController>();
  screen->toPid_ = pid;
  return screen;
}

void InputAuthViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  friendListArray_.clear();
  setTitle(inputAuthTexts::kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::rgb255(240, 240, 240));
  auto self = selfAs<InputAuthViewController>();

  authTextField_ = ui::TextField::create({10, 15, root->bounds().width() - 20, 40});
  authTextField_->setBackgroundColor(ui::Color::whiteColor());
  authTextField_->setPlaceholder(inputAuthTexts::kPlaceholder);
  root->addSubview(authTextField_);

  sendButton_ = ui::Button::create(ui::Button::Type::Custom, {0, 0, 40, 30});
  sendButton_->setTitle(std::string(inputAuthTexts::kSend));
  sendButton_->addTarget(self, &InputAuthViewController::RightDown, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(sendButton_));

  auto tap = ui::TapGestureRecognizer::create();
  std::weak_ptr<InputAuthViewController> weak = self;
  // The view holds the recognizer and the recognizer this action, so a strong capture of the
  // screen would keep it alive in a cycle.
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto screen = weak.lock()) screen->view()->endEditing(true);
  });
  root->addGestureRecognizer(tap);

  getFriendList();
}

void InputAuthViewController::getFriendList() {
  addLoading();
  std::weak_ptr<InputAuthViewController> weak = weakSelf<InputAuthViewController>();
  MessagingScreens::loadFriends([weak](const ApiAnswer<std::vector<FriendModel>>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // The loading sign goes before the answer is examined, so a refusal removes it too.
    self->removeLoading();
    if (answer.isRefused()) {
      ScreenMessage::showMessage(answer.text());
      return;
    }
    // Only the identifiers are kept, as RightDown needs nothing more to compare with toPid_.
    for (const auto& colleague : answer.value()) self->friendListArray_.push_back(colleague.userId);
  });
}

// The button sits inside the bar item as its custom view, and both are switched together. The
// button's enabled state doubles as the mark of a request under way, which RightDown tests.
void InputAuthViewController::setSending(bool sending) {
  sendButton_->setEnabled(!sending);
  if (auto item = navigationItem()->rightBarButtonItem()) item->setEnabled(!sending);
}

void InputAuthViewController::RightDown() {
  // One request at a time: the button waits until this one has ended, however it ends.
  if (!sendButton_->isEnabled()) return;
  const std::string greeting = authTextField_->text();
  if (CommonTool::isBlankString(greeting)) {
    ScreenMessage::showMessage(inputAuthTexts::kBlank);
    return;
  }
  if (std::find(friendListArray_.begin(), friendListArray_.end(), toPid_) != friendListArray_.end()) {
    ScreenMessage::showMessage(inputAuthTexts::kAlreadyFriend);
    return;
  }
  // The length counts UTF-16 units: a common Chinese character is 1, most emoji are 2 or more. A
  // greeting of exactly kMaxGreetingLength units passes.
  if (base::text::utf16Length(greeting) > kMaxGreetingLength) {
    ScreenMessage::showMessage(inputAuthTexts::kTooLong);
    return;
  }
  // Set only after the checks, so a greeting turned down above leaves the button ready for another
  // try.
  setSending(true);
  std::weak_ptr<InputAuthViewController> weak = weakSelf<InputAuthViewController>();
  ContactsApi::addDocUser(toPid_, [weak](const ApiAnswer<std::string>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // A look-up that came to nothing leaves the screen as it was, to be tried again.
    if (!answer.isAccepted()) {
      self->setSending(false);
      return;
    }
    self->addFriend(answer.value());
  });
}

void InputAuthViewController::addFriend(const std::string& username) {
  setSending(true);
  std::weak_ptr<InputAuthViewController> weak = weakSelf<InputAuthViewController>();
  ContactsApi::friendAdd(toPid_, [weak, username](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // A failure has no server text to show, so it gets a fixed message, unlike the refusal below.
    if (answer.isFailed()) {
      self->setSending(false);
      ScreenMessage::showMessage(inputAuthTexts::kNetworkFailed);
      return;
    }
    // A request the server turned down is not sent to the colleague either.
    if (answer.isRefused()) {
      self->setSending(false);
      ScreenMessage::showMessage(answer.text());
      return;
    }
    self->sendToIm(username);
  });
}

void InputAuthViewController::sendToIm(const std::string& username) {
  std::weak_ptr<InputAuthViewController> weak = weakSelf<InputAuthViewController>();
  services::im::Client::shared()->addBuddy(username, authTextField_->text(),
                                           [weak](std::optional<services::im::Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (error) {
      HudHelper::showError(inputAuthTexts::kSendFailed);
      // The error stays up for kResultSeconds, and the button is enabled only then. The HUD is
      // hidden outside the weak check, so it goes away even if the screen has been closed
      // meanwhile.
      base::dispatch::after(kResultSeconds, [weak] {
        HudHelper::hideHUD();
        if (auto screen = weak.lock()) screen->setSending(false);
      });
      return;
    }
    // The circle marks the asked doctor's posts by the "pid" the notice carries.
    if (!self->isSelfPerson_)
      base::NotificationCenter::defaultCenter().post(inputAuthTexts::kAddFriendNotification, nullptr,
                                                     base::Value{{"pid", self->toPid_}});
    HudHelper::showSuccess(inputAuthTexts::kSent);
    // After a success the button is not enabled again: the screen leaves by itself once the
    // message has been shown.
    base::dispatch::after(kResultSeconds, [weak] {
      HudHelper::hideHUD();
      if (auto screen = weak.lock()) screen->comeBack();
    });
  });
}

void InputAuthViewController::comeBack() {
  auto navigation = navigationController();
  if (!navigation) return;
  // From the scanner, going back lands on the stack's root: the scanner is not shown again.
  const auto& stack = navigation->viewControllers();
  // The size test comes first because the last test reads the entry below the top. With root,
  // scanner and this screen on the stack, the size is 3 and entry 1 is the scanner, so everything
  // above the root is popped; with a doctor list in its place only this screen is.
  if (stack.size() >= 2 && stack[stack.size() - 1].get() == this &&
      std::dynamic_pointer_cast<QRCodeViewController>(stack[stack.size() - 2])) {
    navigation->popToRootViewControllerAnimated(true);
    return;
  }
  navigation->popViewControllerAnimated(true);
}
