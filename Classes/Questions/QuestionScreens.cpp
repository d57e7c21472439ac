/*
 * Shared helpers for reporting an answer that was not accepted, making buttons and moving through
 * the navigation stack. The stack helpers find a screen by identity in the stack as it is at the
 * time of the call, so a late reply acts on where the doctor is now.
 */
#include "Questions/QuestionScreens.h"

#include <algorithm>

#include "Questions/QuestionAreaViewController.h"
#include "Questions/QuestionColumnsScreen.h"
#include "Questions/QuestionsKeys.h"
#include "Tool/ScreenMessage.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"

namespace QuestionScreens {

void showMessage(const std::string& text) {
  if (!text.empty()) ScreenMessage::showMessage(text);
}

// A failure is looked at before a refusal. True means the answer is dealt with and the caller
// should stop, even when a refusal had no words and nothing was shown.
bool showNotAcceptedAnswer(bool failed, bool refused, const std::string& text) {
  if (failed) {
    ScreenMessage::showNetworkFailure();
    return true;
  }
  if (!refused) return false;
  showMessage(text);
  return true;
}

std::shared_ptr<ui::Button> filledButton(const std::string& title, const ui::Rect& frame, const ui::Color& background,
                                         const ui::Color& titleColor) {
  auto button = ui::Button::create(ui::Button::Type::Custom, frame);
  button->setTitle(title);
  button->setTitleColor(titleColor);
  button->setBackgroundColor(background);
  button->setCornerRadius(5);
  return button;
}

std::shared_ptr<ui::Button> barPictureButton(const char* image) {
  constexpr double kSide = 30;
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, kSide, kSide});
  button->setBackgroundImage(ui::Image::named(image));
  return button;
}

bool popIfOnTop(ui::ViewController& screen) {
  auto navigation = screen.navigationController();
  if (!navigation || navigation->topViewController().get() != &screen) return false;
  navigation->popViewControllerAnimated(true);
  return true;
}

std::shared_ptr<ui::ViewController> screenBeneath(const ui::ViewController& screen) {
  auto navigation = screen.navigationController();
  if (!navigation) return nullptr;
  const auto& stack = navigation->viewControllers();
  // Starts at 1 because the root has nothing beneath it. In a stack of home, list and detail,
  // asking for detail gives list.
  for (std::size_t i = 1; i < stack.size(); ++i)
    if (stack[i].get() == &screen) return stack[i - 1];
  return nullptr;
}

void recountRejectedOnHomeBeneath(const ui::ViewController& screen) {
  // A null screen or one of another type makes the cast null, and nothing is recounted.
  if (auto home = std::dynamic_pointer_cast<QuestionAreaViewController>(screenBeneath(screen)))
    home->reloadMyReplyBadge();
}

std::shared_ptr<ui::ViewController> leaveForOpenersParent(ui::ViewController& screen,
                                                          const std::shared_ptr<ui::ViewController>& opener) {
  auto navigation = screen.navigationController();
  if (!navigation || !opener) return nullptr;
  const auto& stack = navigation->viewControllers();
  auto self = std::find_if(stack.begin(), stack.end(), [&screen](const auto& c) { return c.get() == &screen; });
  // Searches just the part below `screen`, so an opener that is missing or stands higher ends at
  // `self` and is turned away by the next check.
  auto from = std::find(stack.begin(), self, opener);
  if (self == stack.end() || from == self) return nullptr;
  // With list, detail and report on the stack and detail as opener, this is list; with detail as
  // the root, it is detail itself. Holding a shared pointer keeps the landing screen usable after
  // the pop.
  auto landing = from == stack.begin() ? *from : *(from - 1);
  navigation->popToViewController(landing, true);
  if (std::dynamic_pointer_cast<QuestionColumnsScreen>(landing))
    base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
  return landing;
}

}  // namespace QuestionScreens
