/*
 * Takes a save through one path: the button is disabled, the text is checked against limits chosen
 * by flag_, and it then goes either straight to resumeBlock_ or first through MineApi::editInfo. A
 * failed check ends in showRefusal(), which keeps the page open, and success in finish(), which
 * hands the text on and pops the page. The starting text and the flag must be set before the view
 * loads, because viewDidLoad() copies the text into the editor once.
 */
#include "Mine/PersonalProfileController.h"

#include "Account/PersonalInfo.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Tool/BasicFunctions.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringZV.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIViewControllerDismissKeyboard.h"
#include "base/Dispatch.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TextView.h"

namespace {

namespace personalProfileTexts = MineTexts::PersonalProfile;

constexpr double kMinimumProfileLength = 20;
constexpr double kMaximumLength = 200;
constexpr double kMessageSeconds = 0.5;
constexpr const char* kBoldOpen = "<b>";
constexpr const char* kBoldClose = "</b>";

constexpr double kMargin = 10;
constexpr double kTextHeight = 200;
constexpr double kHintHeight = 20;

void hideLater() {
  base::dispatch::after(kMessageSeconds, [] { HudHelper::hideHUD(); });
}

}  // namespace

void PersonalProfileController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  UIViewControllerDismissKeyboard::setupForDismissKeyboard(*this);
  const double width = ui::Screen::main().bounds().size.width;
  tvProfile_ = ui::TextView::create({kMargin, kMargin, width - 2 * kMargin, kTextHeight});
  tvProfile_->setText(profile_);
  view()->addSubview(tvProfile_);
  lbWords_ = ui::Label::create({kMargin, kMargin * 2 + kTextHeight, width - 2 * kMargin, kHintHeight});
  lbWords_->setFont(ui::Font::systemFont(13));
  lbWords_->setTextColor(ui::Color::grayColor());
  if (flag_ == kHonourFlag) lbWords_->setText(personalProfileTexts::kHonourHint);
  view()->addSubview(lbWords_);

  auto self = selfAs<PersonalProfileController>();
  saveButton_ = UIBarButtonItemZV::buttonWithNorImage("save_btn", "", self, &PersonalProfileController::saveAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(saveButton_));
}

// For "x<b>abc</b>y", open is 1, start is 4 and close is 7, so substr(4, 3) gives "abc". The
// closing mark is searched from the beginning of the text, so in "</b>a<b>c</b>" it is found at 0,
// before start, and the text comes back whole.
std::string PersonalProfileController::reduceBoldMarks(const std::string& text) {
  const auto open = text.find(kBoldOpen);
  if (open == std::string::npos) return text;
  const auto close = text.find(kBoldClose);
  const auto start = open + std::char_traits<char>::length(kBoldOpen);
  if (close == std::string::npos || close < start) return text;
  return text.substr(start, close - start);
}

// saveAction() has already disabled the button, so a refusal has to enable it again or the user
// could not retry.
void PersonalProfileController::showRefusal(const std::string& text) {
  HudHelper::showError(text);
  hideLater();
  saveButton_->setEnabled(true);
}

void PersonalProfileController::finish(const std::string& text) {
  if (resumeBlock_) resumeBlock_(text);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void PersonalProfileController::saveAction() {
  saveButton_->setEnabled(false);
  std::string text = tvProfile_->text();
  if (flag_ == kHonourFlag) {
    // An honour has no minimum length; it only has to be non-empty and within the maximum.
    if (NSStringZV::empty(text)) return showRefusal(personalProfileTexts::kEmptyHonourText);
    if (chineseTextLength(text) > kMaximumLength) return showRefusal(personalProfileTexts::kLongHonourText);
    if (resumeBlock_) return finish(text);
    saveButton_->setEnabled(true);
    return;
  }

  if (NSStringZV::empty(text)) return showRefusal(personalProfileTexts::kEmptyProfileText);
  // The marks are cut before the length is measured, so they do not count towards it, and the
  // editor is updated to show exactly what will be saved.
  const std::string reduced = reduceBoldMarks(text);
  if (reduced != text) {
    text = reduced;
    tvProfile_->setText(text);
  }
  const double length = chineseTextLength(text);
  // Both limits are inclusive: a length of exactly 20 or 200 passes.
  if (length > kMaximumLength || length < kMinimumProfileLength)
    return showRefusal(personalProfileTexts::kProfileLengthText);
  if (flag_ == kCertifyProfileFlag) {
    if (resumeBlock_) return finish(text);
    saveButton_->setEnabled(true);
    return;
  }

  addLoading();
  // The page may be gone when the answer arrives, so it is held weakly. The text is captured by
  // value, so later typing cannot change what is recorded and handed back.
  std::weak_ptr<PersonalProfileController> weak = weakSelf<PersonalProfileController>();
  base::Value fields = base::Value::object();
  fields["synopsis"] = text;
  MineApi::editInfo(
      fields, [text](PersonalInfo& record) { record.synopsis = text; },
      [weak, text](const ApiAnswer<std::monostate>& answer) {
        auto self = weak.lock();
        if (!self) return;
        self->removeLoading();
        self->saveButton_->setEnabled(true);
        if (answer.isAccepted()) return self->finish(text);
        HudHelper::showMessage(
            answer.textOr(personalProfileTexts::kRefusedText, personalProfileTexts::kNetworkFailureText));
        hideLater();
      });
}
