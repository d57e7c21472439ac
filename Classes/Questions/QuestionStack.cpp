/*
 * Looks up a screen's place in its navigation stack, then either has the home directly beneath it
 * recount or pops past the screen's opener; when the stack no longer has the expected shape,
 * nothing happens.
 */
#include "Questions/QuestionStack.h"

#include <algorithm>

#include "Questions/QuestionAreaViewController.h"
#include "Questions/QuestionColumnsScreen.h"
#include "Questions/QuestionsKeys.h"
#include "Tool/ScreenStack.h"
#include "base/NotificationCenter.h"
#include "ui/NavigationController.h"

namespace QuestionStack {

void recountRejectedOnHomeBeneath(const ui::ViewController& screen) {
  if (auto home = std::dynamic_pointer_cast<QuestionAreaViewController>(ScreenStack::screenBeneath(screen)))
    home->reloadMyReplyBadge();
}

std::shared_ptr<ui::ViewController> leaveForOpenersParent(ui::ViewController& screen,
                                                          const std::shared_ptr<ui::ViewController>& opener) {
  auto navigation = screen.navigationController();
  if (!navigation || !opener) return nullptr;
  const auto& stack = navigation->viewControllers();
  auto self = std::find_if(stack.begin(), stack.end(), [&screen](const auto& c) { return c.get() == &screen; });
  // The search ends at the screen itself, so an opener that is gone or stands above it comes back
  // as `self` and is refused below.
  auto from = std::find(stack.begin(), self, opener);
  if (self == stack.end() || from == self) return nullptr;
  // With home, list, detail and this screen stacked and the detail as opener, the landing is the
  // list.
  auto landing = from == stack.begin() ? *from : *(from - 1);
  navigation->popToViewController(landing, true);
  if (std::dynamic_pointer_cast<QuestionColumnsScreen>(landing))
    base::NotificationCenter::defaultCenter().post(QuestionsKeys::kReload);
  return landing;
}

}  // namespace QuestionStack
