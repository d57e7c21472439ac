/*
 * Draws the waiting text and a round button, and asks the server for the next phone question when
 * that button is touched. The touch sets `rushing_` and the loading sign, and the answer clears
 * both in `rushed`. An accepted question then takes one of two paths: its detail is pushed when
 * the view's screen is still on top of its navigation stack, or else the reload notice is posted.
 * A view that is gone by then takes the second path too.
 */
#include "Questions/PhoneReplyView.h"

#include "Questions/QuestionAreaInfoViewController.h"
#include "Questions/QuestionColumnsScreen.h"
#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/ScreenMessage.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"

namespace {

namespace phoneReplyTexts = QuestionsTexts::PhoneReply;

constexpr double kTextTop = 120;
constexpr double kButtonSide = 100;

}  // namespace

// The button is made here and not in the constructor, because the touch target needs the view as a
// shared object. A width of 320 puts the 100-wide button at x = 110, and half its side as corner
// radius makes it a circle.
std::shared_ptr<PhoneReplyView> PhoneReplyView::create(ui::Rect frame) {
  auto view = std::make_shared<PhoneReplyView>(frame);
  auto button = ui::Button::create(ui::Button::Type::Custom,
                                   {(frame.width() - kButtonSide) / 2, kTextTop + 50, kButtonSide, kButtonSide});
  button->setTitle(std::string(phoneReplyTexts::kRushTitle));
  button->setTitleColor(ui::Color::whiteColor());
  button->titleLabel()->setFont(ui::Font::boldSystemFont(20));
  button->setBackgroundColor(QuestionTextLayout::accent());
  button->setCornerRadius(kButtonSide / 2);
  button->addTarget(view, &PhoneReplyView::onclickRushQuestionButton, ui::Control::TouchUpInside);
  view->addSubview(button);
  return view;
}

PhoneReplyView::PhoneReplyView(ui::Rect frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  auto waiting = ui::Label::create({0, kTextTop, frame.width(), 30});
  waiting->setTextAlignment(ui::TextAlignment::Center);
  waiting->setFont(ui::Font::systemFont(16));
  waiting->setTextColor(QuestionTextLayout::greyText());
  waiting->setText(phoneReplyTexts::kWaitingText);
  addSubview(waiting);
}

void PhoneReplyView::addLoading() { ui::ProgressHUD::showHUDAddedTo(selfAs<ui::View>(), true); }

void PhoneReplyView::removeLoading() { ui::ProgressHUD::hideHUDForView(selfAs<ui::View>(), true); }

void PhoneReplyView::onclickRushQuestionButton() {
  // One phone question at a time: a second touch while the first is asked takes none.
  if (rushing_) return;
  rushing_ = true;
  addLoading();
  std::weak_ptr<PhoneReplyView> weak = weakSelf<PhoneReplyView>();
  // The request holds the view only weakly; a question won after the view is gone still belongs to
  // the doctor, so the reload is posted without it.
  QuestionsApi::rushPhoneQuestion([weak](const ApiAnswer<std::string>& answer) {
    if (auto view = weak.lock()) return view->rushed(answer);
    if (answer.isAccepted()) assigned();
  });
}

void PhoneReplyView::assigned() {
  // The server gave this doctor the question: the lists show it among the doctor's replies.
  base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
}

void PhoneReplyView::rushed(const ApiAnswer<std::string>& answer) {
  // Cleared before the early returns below, so a refusal leaves the button usable for another try.
  rushing_ = false;
  removeLoading();
  // A refusal without words still shows its alert here, empty.
  if (ScreenMessage::showNotAccepted(answer)) return;
  auto home = CommonTool::findNearsetViewController(selfAs<ui::View>());
  auto navigation = home ? home->navigationController() : nullptr;
  // The doctor has left the home meanwhile: nothing is pushed over another screen.
  if (!navigation || navigation->topViewController() != home) return assigned();
  auto columns = std::dynamic_pointer_cast<QuestionColumnsScreen>(home);
  auto detail = AllocDeallocViewController::create<QuestionAreaInfoViewController>();
  detail->setFromType(QuestionAreaInfoViewController::kWaiting);
  detail->setQuestionId(answer.value());
  detail->setColumnName(columns ? columns->indexName() : std::string());
  navigation->pushViewController(detail, true);
}
