#pragma once
// The one way screens show a message or an answer that was not accepted: the alert "提示"
// with the text and "确定", and its network-failure form, "网络连接异常", shown only while no
// other alert stands, so two requests failing together leave one alert, not a stack of them.
// Each variant says what it does with an empty text; a screen picks the one its page's rule
// names: showMessage and showNotAccepted show the alert with an empty message,
// showMessageIfAny and showNotAcceptedQuietly show nothing.

#include <memory>
#include <string>

#include "Tool/ApiAnswer.h"

namespace ui {
class AlertView;
}

class ScreenMessage {
 public:
  // Title "提示", the text as message, the one button "确定", no delegate.
  static std::shared_ptr<ui::AlertView> showMessage(const std::string& text);
  // The same alert, but nothing for an empty text.
  static void showMessageIfAny(const std::string& text);
  // A failure's text when no alert stands (CommonTool::backAlertViewNumber() is 0); whether it
  // showed.
  static bool showFailure(const std::string& text);
  // showFailure with "网络连接异常".
  static bool showNetworkFailure();
  // What an answer that was not accepted tells the user, the common way: a refusal's text,
  // or the network alert of a failure. False, and nothing shown, for an accepted answer.
  template <typename T>
  static bool showNotAccepted(const ApiAnswer<T>& answer) {
    if (answer.isAccepted()) return false;
    if (answer.isRefused())
      showMessage(answer.text());
    else
      showNetworkFailure();
    return true;
  }
  // The same, except that a refusal without words shows nothing (and still counts as not
  // accepted).
  template <typename T>
  static bool showNotAcceptedQuietly(const ApiAnswer<T>& answer) {
    if (answer.isAccepted()) return false;
    if (answer.isRefused())
      showMessageIfAny(answer.text());
    else
      showNetworkFailure();
    return true;
  }
};
