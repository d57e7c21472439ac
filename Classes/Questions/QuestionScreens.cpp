#include "Questions/QuestionScreens.h"

#include "Tool/ScreenMessage.h"
#include "ui/NavigationController.h"

namespace QuestionScreens {

void showMessage(const std::string& text) {
  if (!text.empty()) ScreenMessage::showMessage(text);
}

bool showNotAcceptedAnswer(bool failed, bool refused, const std::string& text) {
  if (failed) {
    ScreenMessage::showNetworkFailure();
    return true;
  }
  if (!refused) return false;
  showMessage(text);
  return true;
}

bool popIfOnTop(ui::ViewController& screen) {
  auto navigation = screen.navigationController();
  if (!navigation || navigation->topViewController().get() != &screen) return false;
  navigation->popViewControllerAnimated(true);
  return true;
}

}  // namespace QuestionScreens
