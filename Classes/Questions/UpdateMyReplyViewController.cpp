/*
 * Lets the doctor edit a reply and sends the new text to the server. The setters must run before
 * the view loads, because viewDidLoad copies the old text into the text view. A tap on the button
 * checks the input, raises sending_ and calls QuestionsApi::editReply, whose answer comes back to
 * submitted. There an accepted edit refreshes the screens that show the reply and closes this one.
 */
#include "Questions/UpdateMyReplyViewController.h"

#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "Tool/UIViewControllerHUD.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"

namespace {

namespace updateMyReplyTexts = QuestionsTexts::UpdateMyReply;

constexpr double kMargin = 15;
constexpr double kTextHeight = 200;
constexpr double kButtonHeight = 44;

}  // namespace

void UpdateMyReplyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(updateMyReplyTexts::kTitle);
  view()->setBackgroundColor(ui::Color::white(0.95));
  const double width = view()->bounds().width();
  textview_ = PlaceholderTextView::create({kMargin, kMargin, width - 2 * kMargin, kTextHeight});
  textview_->setFont(ui::Font::systemFont(14));
  textview_->setBackgroundColor(ui::Color::whiteColor());
  // placeHolder_ is read only here; setting it later does not change the text on screen.
  textview_->setText(QuestionTextLayout::withoutBold(placeHolder_));
  view()->addSubview(textview_);
  auto submit = ScreenButtons::filledButton(
      updateMyReplyTexts::kSubmitTitle,
      {kMargin, textview_->frame().maxY() + 2 * kMargin, width - 2 * kMargin, kButtonHeight},
      QuestionTextLayout::accent());
  submit->addTarget(selfAs<UpdateMyReplyViewController>(), &UpdateMyReplyViewController::onclickSubmitButton,
                    ui::Control::TouchUpInside);
  view()->addSubview(submit);
}

void UpdateMyReplyViewController::onclickSubmitButton() {
  // Ignores further taps while an edit is under way, so one edit is not sent twice.
  if (sending_) return;
  const std::string text = textview_->text();
  if (isEmpty(text)) {
    ScreenMessage::showMessageIfAny(updateMyReplyTexts::kUnchanged);
    return;
  }
  // The edit names the reply, which only a loaded question gives.
  if (questionId_.empty() || rid_.empty()) {
    ScreenMessage::showMessageIfAny(QuestionsTexts::Detail::kNotLoaded);
    return;
  }
  // Raised only after the checks, since an early return would otherwise leave the button dead.
  sending_ = true;
  // The request does not keep the screen alive. If the doctor has left before the answer comes, an
  // accepted edit still refreshes the lists, and a refused one passes without a message.
  std::weak_ptr<UpdateMyReplyViewController> weak = weakSelf<UpdateMyReplyViewController>();
  QuestionsApi::editReply(questionId_, rid_, tag_, text,
                          [weak](const ApiAnswer<std::monostate>& answer) {
                            if (auto screen = weak.lock()) return screen->submitted(answer);
                            if (answer.isAccepted())
                              base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
                          });
}

void UpdateMyReplyViewController::submitted(const ApiAnswer<std::monostate>& answer) {
  // Lowered before the answer is judged: after a refusal the screen stays open with its text, and
  // the doctor can submit again.
  sending_ = false;
  if (ScreenMessage::showNotAcceptedQuietly(answer)) return;
  UIViewControllerHUD::showHint(*this, updateMyReplyTexts::kUpdated);
  // The detail this editor was opened from shows the new reply.
  if (auto navigation = navigationController()) {
    const auto& stack = navigation->viewControllers();
    // Starts at 1 because the screen below is read at i - 1. In a stack of list, detail, editor
    // the match is i = 2 and the detail at 1 reloads; another kind of screen there is left alone.
    for (std::size_t i = 1; i < stack.size(); ++i)
      if (stack[i].get() == this) {
        if (auto detail = std::dynamic_pointer_cast<QuestionAreaInfoViewController>(stack[i - 1]))
          detail->getQuestionInfo();
        break;
      }
  }
  base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
  // Comes last, because the search above needs this screen still on the stack.
  ScreenStack::popIfOnTop(*this);
}
