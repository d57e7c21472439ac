/*
 * Shows the phone number stored for the doctor and leads on to two other pages, phone binding and
 * the address book search. viewDidLoad builds the layout once with an empty number label, and
 * viewDidAppear fills that label from the stored record. The binding page saves the record before
 * it pops itself, so coming back here shows the new number without any message between the two
 * pages.
 */
#include "Account/BindSuccessViewController.h"

#include "Account/AccountFormView.h"
#include "Account/AccountTexts.h"
#include "Account/BindPhoneViewController.h"
#include "Account/DoctorInfo.h"
#include "Contacts/ContactsScreens.h"
#include "Tool/UIColorExtension.h"
#include "services/Analytics.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace bindSuccessTexts = AccountTexts::BindSuccess;

constexpr double kContentHeight = 674;

std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, const char* title) {
  auto button = ui::Button::create(ui::Button::Type::Custom, frame);
  button->setTitle(std::string(title), ui::Control::Normal);
  button->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  // A colour string that cannot be read gives a gray button, which keeps the white title legible.
  button->setBackgroundColor(
      UIColorExtension::colorWithHexString(AccountFormView::kAccentColor).value_or(ui::Color::grayColor()));
  button->setCornerRadius(4);
  return button;
}

}  // namespace

void BindSuccessViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(bindSuccessTexts::kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const auto screen = ui::Screen::main().bounds().size;
  auto scroll = ui::ScrollView::create({0, 0, screen.width, screen.height});
  scroll->setBounces(false);
  root->addSubview(scroll);
  scrollview_ = scroll;
  // The content keeps its fixed height whatever the screen. On a screen 568 high it is 106 taller
  // than the scroll view's frame, so the page scrolls.
  contentView_ = ui::View::create({0, 0, screen.width, kContentHeight});
  scroll->addSubview(contentView_);
  scroll->setContentSize({screen.width, kContentHeight});

  auto caption = ui::Label::create({20, 100, screen.width - 40, 20});
  caption->setTextAlignment(ui::TextAlignment::Center);
  caption->setText("您已绑定手机号");
  contentView_->addSubview(caption);
  auto phone = ui::Label::create({20, 130, screen.width - 40, 30});
  phone->setTextAlignment(ui::TextAlignment::Center);
  phone->setFont(ui::Font::systemFont(20));
  contentView_->addSubview(phone);
  // Held weakly, as the content view owns the label through its subviews.
  phoneLabel_ = phone;

  auto self = selfAs<BindSuccessViewController>();
  auto change = makeButton({20, 190, screen.width - 40, 44}, bindSuccessTexts::kChangePhoneTitle);
  change->addTarget(self, &BindSuccessViewController::onclickChangePhoneBtn, ui::Control::TouchUpInside);
  contentView_->addSubview(change);
  // The first button ends at 190 + 44 = 234, which leaves a gap of 12 above this one. Moving or
  // resizing either means adjusting these numbers by hand.
  auto addressBook = makeButton({20, 246, screen.width - 40, 44}, bindSuccessTexts::kAddressBookTitle);
  addressBook->addTarget(self, &BindSuccessViewController::onclickPhoneAddressBtn, ui::Control::TouchUpInside);
  contentView_->addSubview(addressBook);
}

void BindSuccessViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // The lock fails if the label is gone, and the update is then skipped.
  if (auto label = phoneLabel_.lock()) label->setText(DoctorInfo::doctorInfo().phone);
}

void BindSuccessViewController::onclickChangePhoneBtn() {
  services::Analytics::shared()->event("phonenumber");
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<BindPhoneViewController>(), true);
}

void BindSuccessViewController::onclickPhoneAddressBtn() {
  services::Analytics::shared()->event("addressbook");
  auto friends = ContactsScreens::friendAddressBookState();
  if (auto navigation = navigationController()) navigation->pushViewController(friends, true);
}
