/*
 * Shows one applicant with an accept and an ignore button, and sends the choice to the IM service.
 * Both buttons lead to answer(), which locks them, makes the call and, on success, removes the
 * stored application and shows a hint. Ignoring then closes the page at once, while accepting
 * first sends a greeting and closes when that is done. After an error the page stays and the
 * buttons work again.
 */
#include "Contacts/ApplyFriendWaitConfirmViewController.h"

#include "Contacts/ContactsTexts.h"
#include "Contacts/FriendGreeting.h"
#include "Contacts/InvitationManager.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/Text.h"
#include "services/im/Client.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

namespace contactsApplyTexts = ContactsTexts::Apply;

// Reads model_ once to fill the labels, so the model has to be set before the view loads; later
// changes to it do not show.
void ApplyFriendWaitConfirmViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(contactsApplyTexts::kConfirmTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().width();
  auto self = selfAs<ApplyFriendWaitConfirmViewController>();

  photoImageView_ = ui::ImageView::create({15, 15, 60, 60});
  loader_.setImageWithURL(photoImageView_, model_.photo, ui::Image::named("doctor_defaultImage"));
  root->addSubview(photoImageView_);
  nameLabel_ = ui::Label::create({90, 20, width - 105, 22});
  nameLabel_->setFont(ui::Font::boldSystemFont(16));
  // Without a nickname the user id stands in for it, in a format of its own, so the line still
  // tells who applied.
  nameLabel_->setText(
      model_.nickname.empty()
          ? base::text::format(contactsApplyTexts::kUnnamedFormat, model_.userid.c_str(), model_.job.c_str())
          : base::text::format(contactsApplyTexts::kPairFormat, model_.nickname.c_str(), model_.job.c_str()));
  root->addSubview(nameLabel_);
  infoLabel_ = ui::Label::create({90, 48, width - 105, 20});
  infoLabel_->setFont(ui::Font::systemFont(14));
  infoLabel_->setTextColor(ui::Color::grayColor());
  infoLabel_->setText(
      base::text::format(contactsApplyTexts::kPairFormat, model_.subject.c_str(), model_.hospital.c_str()));
  root->addSubview(infoLabel_);
  reasonLabel_ = ui::Label::create({15, 95, width - 30, 60});
  reasonLabel_->setNumberOfLines(0);
  reasonLabel_->setText(model_.reason);
  root->addSubview(reasonLabel_);

  acceptButton_ = ui::Button::create(ui::Button::Type::Custom, {15, 170, width - 30, 44});
  acceptButton_->setTitle(std::string(contactsApplyTexts::kAccept));
  acceptButton_->addTarget(self, &ApplyFriendWaitConfirmViewController::onclickAcceptButton, ui::Control::TouchUpInside);
  root->addSubview(acceptButton_);
  ignoreButton_ = ui::Button::create(ui::Button::Type::Custom, {15, 224, width - 30, 44});
  ignoreButton_->setTitle(std::string(contactsApplyTexts::kIgnore));
  ignoreButton_->addTarget(self, &ApplyFriendWaitConfirmViewController::onclickIgnoreButton, ui::Control::TouchUpInside);
  root->addSubview(ignoreButton_);
}

void ApplyFriendWaitConfirmViewController::onclickAcceptButton() { answer(true); }

void ApplyFriendWaitConfirmViewController::onclickIgnoreButton() { answer(false); }

// The two buttons change together, which lets answer() read the state of both from acceptButton_
// alone. The disabled state doubles as the mark of a call under way.
void ApplyFriendWaitConfirmViewController::setButtonsEnabled(bool enabled) {
  acceptButton_->setEnabled(enabled);
  ignoreButton_->setEnabled(enabled);
}

void ApplyFriendWaitConfirmViewController::answer(bool accept) {
  if (!acceptButton_->isEnabled()) return;
  // One tap makes one answer: the buttons wait for the IM service.
  setButtonsEnabled(false);
  // The service may answer after the page is closed. The weak pointer lets the page go, and the
  // callback then ends at once.
  std::weak_ptr<ApplyFriendWaitConfirmViewController> weak = weakSelf<ApplyFriendWaitConfirmViewController>();
  auto done = [weak, accept](std::optional<services::im::Error> error) {
    auto self = weak.lock();
    if (!self) return;
    if (error) {
      // Nothing has been removed at this point, so the same application can be answered again.
      self->setButtonsEnabled(true);
      return;
    }
    // Removed only after the service has confirmed, for an accepted and an ignored application
    // alike; removed earlier, it would be lost if the call failed. The buttons stay disabled from
    // here on, as the page is about to close.
    InvitationManager::sharedInstance()->removeInvitation(self->entity_,
                                                          services::im::Client::shared()->loginUsername());
    UIViewControllerHUD::showHint(*self, accept ? contactsApplyTexts::kAccepted : contactsApplyTexts::kIgnored);
    // Only this page goes, while it still stands on top.
    auto leave = [weak] {
      // Locked afresh, because after an acceptance this runs only when the greeting is done, and
      // the page may be gone by then.
      auto screen = weak.lock();
      auto navigation = screen ? screen->navigationController() : nullptr;
      // A pop removes whatever page is on top. Without the comparison, a user who had moved on in
      // the meantime would lose another page.
      if (navigation && navigation->topViewController() == screen) navigation->popViewControllerAnimated(true);
    };
    // Accepted: back once the friendship is kept, so the list shown next holds the new friend.
    if (accept)
      FriendGreeting::sendTextMessage(contactsApplyTexts::kGreeting, self->model_, leave);
    else
      leave();
  };
  // Both calls share the same callback; the captured accept flag is what tells it which hint to
  // show and whether to greet.
  auto client = services::im::Client::shared();
  if (accept)
    client->acceptBuddyRequest(model_.huanxin_userid, done);
  else
    client->declineBuddyRequest(model_.huanxin_userid, "", done);
}
