#pragma once
// The message alert of the screens that talk to the server, and its network-failure
// form: a failed request shows "网络连接异常" only while no other alert stands, so two
// requests failing together leave one alert, not a stack of them.

#include <memory>
#include <string>

namespace ui {
class AlertView;
}

class ScreenMessage {
 public:
  static constexpr const char* kNetworkFailureText = "网络连接异常";

  // Title "提示", the text as message, the one button "确定", no delegate.
  static std::shared_ptr<ui::AlertView> showMessage(const std::string& text);
  // "网络连接异常" when no alert stands (CommonTool::backAlertViewNumber() is 0); whether it showed.
  static bool showNetworkFailure();
};
