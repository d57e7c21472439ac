/*
 * Shows one doctor's card and leads from it to a friend request or to the doctor's posts. The id
 * comes from either pid_ or model_, as isDcotorGroup_ decides, so the flag and its matching source
 * must be set before the view loads. Loading builds the views, then asks the service for the
 * record, and the answer fills the card later.
 */
#include "Contacts/SearchFriendInfoViewController.h"

#include "Account/DoctorInfo.h"
#include "Circle/CircleScreens.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/InputAuthViewController.h"
#include "Tool/ScreenMessage.h"
#include "base/NotificationCenter.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

namespace searchFriendInfoTexts = ContactsTexts::SearchFriendInfo;

void SearchFriendInfoViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(ContactsTexts::NameCardInfo::kTitle);
  auto self = selfAs<SearchFriendInfoViewController>();
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());

  card_.layout(root);
  card_.dynamicButton->addTarget(self, &SearchFriendInfoViewController::onclickUserCenter,
                                 ui::Control::TouchUpInside);
  addfriendBtn_ = ui::Button::create(ui::Button::Type::Custom,
                                     {15, DoctorCardViews::kMainButtonTop, root->bounds().width() - 30, 44});
  addfriendBtn_->setTitle(std::string(searchFriendInfoTexts::kAddFriend));
  addfriendBtn_->addTarget(self, &SearchFriendInfoViewController::onclickAddFriendButton,
                           ui::Control::TouchUpInside);
  root->addSubview(addfriendBtn_);

  getUserInfo();
  // Decided from the id alone, without waiting for the answer, so signed-in doctors are not
  // offered a request to themselves.
  addfriendBtn_->setHidden(doctorId() == DoctorInfo::doctorInfo().pid);
}

// The callback holds the screen weakly, so an answer that comes after the screen is gone is
// dropped. The loading sign goes before the answer is judged, so it also ends on a failure or
// refusal.
void SearchFriendInfoViewController::getUserInfo() {
  addLoading();
  std::weak_ptr<SearchFriendInfoViewController> weak = weakSelf<SearchFriendInfoViewController>();
  ContactsApi::doctorRow(doctorId(), [weak](const ApiAnswer<DoctorCardModel>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    // A refusal without a message says nothing worth an alert.
    if (!ScreenMessage::showNotAcceptedQuietly(answer)) self->fill(answer.value());
  });
}

// Keeps the nickname as well as showing it, because onclickUserCenter needs it when the doctor was
// opened by id.
void SearchFriendInfoViewController::fill(const DoctorCardModel& card) {
  nameStr_ = card.nickname;
  card_.fill(card, base::text::format(ContactsTexts::NameCardInfo::kNameFormat, card.nickname.c_str(), card.job.c_str()));
}

// Only the by-id path logs the event and marks the request with setIsSelfPerson; a doctor from a
// list goes straight to the request screen.
void SearchFriendInfoViewController::onclickAddFriendButton() {
  auto request = InputAuthViewController::initWithNibName("InputAuthViewController", "", doctorId());
  if (isDcotorGroup_) {
    services::Analytics::shared()->event(kAddFromIdEvent);
    request->setIsSelfPerson(true);
  }
  if (auto navigation = navigationController()) navigation->pushViewController(request, true);
}

// A doctor opened by id has no filled model_, so the title name is nameStr_, which stays empty
// until an accepted answer has run fill.
void SearchFriendInfoViewController::onclickUserCenter() {
  auto posts = CircleScreens::doctorPosts(doctorId(), isDcotorGroup_ ? nameStr_ : model_.realname);
  if (auto navigation = navigationController()) navigation->pushViewController(posts, true);
}

void SearchFriendInfoViewController::comeBack() {
  base::NotificationCenter::defaultCenter().post(CircleScreens::kDismissPhotoNotification);
  BasicViewController::comeBack();
}
