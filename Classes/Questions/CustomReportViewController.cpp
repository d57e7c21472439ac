/*
 * Takes a written reason for reporting a question and sends it with the question's id.
 * onclickReportButton checks the text and the id first, then sends; reported handles the answer
 * and, on acceptance, leaves through the opener remembered in viewWillAppear. sending_ lets one
 * report be under way at a time. The question id must be set before the doctor presses the button,
 * or the report is refused on the spot.
 */
#include "Questions/CustomReportViewController.h"

#include "Questions/QuestionStack.h"
#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/BasicFunctions.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "Tool/ToolTexts.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace customReportTexts = QuestionsTexts::CustomReport;

constexpr double kMargin = 15;
constexpr double kTextTop = 20;
constexpr double kTextHeight = 160;
constexpr double kPictureSide = 44;
constexpr double kButtonHeight = 44;
// The least length of a reason, in Chinese characters.
constexpr double kShortestReason = 5;

}  // namespace

void CustomReportViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(customReportTexts::kTitle);
  view()->setBackgroundColor(ui::Color::white(0.95));
  auto self = selfAs<CustomReportViewController>();
  const double width = view()->bounds().width();

  textView_ = PlaceholderTextView::create({kMargin, kTextTop, width - 2 * kMargin, kTextHeight});
  textView_->setFont(ui::Font::systemFont(15));
  textView_->setBackgroundColor(ui::Color::whiteColor());
  textView_->setPlaceholder(customReportTexts::kPlaceholder);
  view()->addSubview(textView_);
  auto imageView = ui::ImageView::create(
      {width - kMargin - kPictureSide, textView_->frame().maxY() + kMargin, kPictureSide, kPictureSide});
  imageView->setImage(ui::Image::named(customReportTexts::kPicture));
  imageView->setUserInteractionEnabled(true);
  view()->addSubview(imageView);

  const double buttonTop = imageView->frame().maxY() + kMargin;
  // Three margins frame the two equal buttons: at a width of 320 each is 137.5 wide, the second
  // starts at 167.5 and ends at 305, 15 from the edge.
  const double buttonWidth = (width - 3 * kMargin) / 2;
  auto report = ScreenButtons::filledButton(
      customReportTexts::kReportTitle, {kMargin, buttonTop, buttonWidth, kButtonHeight}, QuestionTextLayout::accent());
  report->addTarget(self, &CustomReportViewController::onclickReportButton, ui::Control::TouchUpInside);
  view()->addSubview(report);
  auto cancel = ScreenButtons::filledButton(customReportTexts::kCancelTitle,
                                            {2 * kMargin + buttonWidth, buttonTop, buttonWidth, kButtonHeight},
                                            ui::Color::grayColor());
  cancel->addTarget(self, &CustomReportViewController::onclickCancelButton, ui::Control::TouchUpInside);
  view()->addSubview(cancel);

  // A clear strip along the top that closes the keyboard.
  auto closeBtn = ui::Button::create(ui::Button::Type::Custom, {0, -10, ui::Screen::main().bounds().width(), 26});
  // The strip runs from -10 to 16 and so ends 4 points above the text view, without covering it.
  closeBtn->setAccessibilityLabel(customReportTexts::kCloseKeyboard);
  closeBtn->addTarget(self, &CustomReportViewController::closeButton, ui::Control::TouchUpInside);
  view()->addSubview(closeBtn);
  view()->bringSubviewToFront(closeBtn);

  auto tap = ui::TapGestureRecognizer::create();
  // Without this the tap that closes the keyboard would also cancel the touch on the button
  // beneath it.
  tap->setCancelsTouchesInView(false);
  // The view holds the recognizer and the recognizer holds this action; a strong reference would
  // keep the screen alive through its own view.
  std::weak_ptr<CustomReportViewController> weak = self;
  tap->addAction([weak](ui::GestureRecognizer&) {
    if (auto screen = weak.lock()) screen->closeButton();
  });
  view()->addGestureRecognizer(tap);
}

void CustomReportViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // The stack is looked at while this screen stands on its opener. Later appearances keep the
  // first find unless that screen is gone.
  if (opener_.expired()) opener_ = ScreenStack::screenBeneath(*this);
}

// Shared by the clear strip and the tap on the view.
void CustomReportViewController::closeButton() { view()->endEditing(true); }

void CustomReportViewController::onclickCancelButton() { comeBack(); }

void CustomReportViewController::onclickReportButton() {
  if (sending_) return;
  const std::string reason = textView_->text();
  const char* refusal = nullptr;
  // The first check that fails gives the message. An empty reason is tested before the length, as
  // it would otherwise be called too short. With letters counted as half, nine letters make 4.5
  // and are refused, while ten make 5 and pass.
  if (isEmpty(reason))
    refusal = customReportTexts::kEmpty;
  else if (chineseTextLength(reason) < kShortestReason)
    refusal = customReportTexts::kTooShort;
  else if (questionId_.empty())
    refusal = QuestionsTexts::Detail::kNotLoaded;
  if (refusal) {
    ScreenMessage::showMessage(refusal);
    return;
  }
  // Set after the checks, so a refused text doesn't block the next press; reported clears it.
  sending_ = true;
  std::weak_ptr<CustomReportViewController> weak = weakSelf<CustomReportViewController>();
  QuestionsApi::report(questionId_, reason, [weak](const ApiAnswer<std::monostate>& answer) {
    if (auto screen = weak.lock()) screen->reported(answer);
  });
}

void CustomReportViewController::reported(const ApiAnswer<std::monostate>& answer) {
  // Cleared for each outcome: after a failure or a refusal the screen stays, with the text still
  // in place, and the doctor can send again.
  sending_ = false;
  if (answer.isFailed()) {
    // Said at once, whatever alert stands.
    ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    return;
  }
  // A refusal without words still shows its alert here, empty.
  if (ScreenMessage::showNotAccepted(answer)) return;
  ScreenMessage::showMessage(customReportTexts::kReported);
  // opener_ is weak, so the pointer passed here is null if the opener no longer exists.
  QuestionStack::leaveForOpenersParent(*this, opener_.lock());
}
