/*
 * Shows an introduction with two buttons and sends the doctor on according to the certification
 * state. The set button opens the push settings, explains that the service is not available, or
 * puts up a certification alert. The alert's tag carries the reason over to clickedButtonAtIndex,
 * which tells the alerts apart by nothing else and picks the screen to push from it. state_
 * matters only to certified doctors and experts.
 */
#include "Questions/QuestionAreaSettingViewController.h"

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Questions/QuestionAreaSecondViewController.h"
#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ServicePhones.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TextView.h"

namespace {

namespace settingIntroTexts = QuestionsTexts::SettingIntro;
namespace questionsKeys = QuestionsKeys;

constexpr double kMargin = 16;
constexpr double kTextHeight = 160;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 12;
constexpr double kLineSpacing = 5;
// The cancel title is given to the alert apart from the others and stands at index 0, so
// kCertifyGo, the first of the other titles, is 1.
constexpr int kGoIndex = 1;

void report(const char* event) { services::Analytics::shared()->event(event); }

}  // namespace

void QuestionAreaSettingViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(settingIntroTexts::kTitle);
  const double width = ui::Screen::main().bounds().width();
  textView_ = ui::TextView::create({kMargin, kMargin, width - 2 * kMargin, kTextHeight});
  textView_->setEditable(false);
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setLineSpacing(kLineSpacing);
  textView_->setText(settingIntroTexts::kIntroduction);
  view()->addSubview(textView_);

  // Two equal buttons share what the margins and the gap leave: on a width of 320 each gets (320 -
  // 32 - 12) / 2 = 138, the first from 16 to 154 and the second from 166 to 304.
  const double buttonWidth = (width - 2 * kMargin - kButtonGap) / 2;
  const double y = textView_->frame().maxY() + 2 * kMargin;
  auto set = ScreenButtons::filledButton(settingIntroTexts::kSetButton, {kMargin, y, buttonWidth, kButtonHeight},
                                           QuestionTextLayout::accent());
  set->addTarget(selfAs<QuestionAreaSettingViewController>(), &QuestionAreaSettingViewController::onclickSetButton,
                 ui::Control::TouchUpInside);
  view()->addSubview(set);
  auto cancel = ScreenButtons::filledButton(settingIntroTexts::kCancelButton,
                                              {kMargin + buttonWidth + kButtonGap, y, buttonWidth, kButtonHeight},
                                              ui::Color::white(0.9), ui::Color::grayColor());
  cancel->addTarget(selfAs<QuestionAreaSettingViewController>(),
                    &QuestionAreaSettingViewController::onclickCancelButton, ui::Control::TouchUpInside);
  view()->addSubview(cancel);
}

void QuestionAreaSettingViewController::onclickSetButton() {
  report(settingIntroTexts::kSetEvent);
  switch (DoctorIdenTool::backIden()) {
    case DoctorIdenTool::kDoctorCertified:
    case DoctorIdenTool::kExpertCertified:
      // Only this exact text blocks the settings; an empty or unknown state goes on to them.
      if (state_ == settingIntroTexts::kUnavailableState) {
        ScreenMessage::showMessage(settingIntroTexts::kUnavailableText + ServicePhones::customerService());
      } else if (auto navigation = navigationController()) {
        navigation->pushViewController(AllocDeallocViewController::create<QuestionAreaSecondViewController>(), true);
      }
      return;
    case DoctorIdenTool::kDoctorUnderReview:
    case DoctorIdenTool::kExpertVerificationSubmitted:
      return showCertificationAlert(questionsKeys::kUnderReviewAlertTag);
    case DoctorIdenTool::kExpertNotVerified:
      return showCertificationAlert(questionsKeys::kExpertVerifyAlertTag);
    // Any value of backIden() not named above lands here and is treated as not certified.
    default:
      return showCertificationAlert(questionsKeys::kCertifyAlertTag);
  }
}

// The wording is the same for all three reasons; only the tag differs.
void QuestionAreaSettingViewController::showCertificationAlert(int tag) {
  auto alert = ui::AlertView::create(settingIntroTexts::kCertifyTitle, settingIntroTexts::kCertifyText,
                                     std::weak_ptr<ui::AlertViewDelegate>(selfAs<QuestionAreaSettingViewController>()),
                                     settingIntroTexts::kCertifyCancel, {settingIntroTexts::kCertifyGo});
  alert->setTag(tag);
  alert->show();
}

void QuestionAreaSettingViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
  const int tag = alert.tag();
  const bool go = buttonIndex == kGoIndex;
  // Handled apart because this alert reports no event for either button, unlike the two below.
  if (tag == questionsKeys::kExpertVerifyAlertTag) {
    if (!go) return;
    if (auto navigation = navigationController())
      navigation->pushViewController(AccountScreens::expertCertify(), true);
    return;
  }
  // An alert with any other tag is ignored before anything is reported.
  if (tag != questionsKeys::kUnderReviewAlertTag && tag != questionsKeys::kCertifyAlertTag) return;
  if (!go) return report(settingIntroTexts::kCancelCertifyEvent);
  // Reported before the navigation controller is looked for, so the choice counts even when no
  // screen can be pushed.
  report(settingIntroTexts::kGoCertifyEvent);
  auto navigation = navigationController();
  if (!navigation) return;
  if (tag == questionsKeys::kUnderReviewAlertTag)
    navigation->pushViewController(AccountScreens::certifying(), true);
  else
    navigation->pushViewController(AccountScreens::certify(), true);
}
