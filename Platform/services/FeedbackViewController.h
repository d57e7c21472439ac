#pragma once
// The feedback service's own screen, shown inside a navigation bar titled "意见反馈" whose
// "关闭" closes it: the user writes in a text view and sends; what is sent is kept by the
// feedback service, the text view is emptied and a presented screen closes. What the phone's
// storage cannot keep stays in the text view, and the screen says why.

#include <memory>

#include "ui/ViewController.h"

namespace ui {
class Button;
class TextView;
}

namespace services {

class FeedbackViewController : public ui::ViewController {
 public:
  static constexpr const char* kTitle = "意见反馈";
  static constexpr const char* kSendTitle = "发送";
  static constexpr const char* kCloseTitle = "关闭";
  static constexpr const char* kBlankText = "请输入反馈内容";
  // Feedback the phone's storage could not keep: no room for it, a condition that lasts until
  // someone changes it (read-only, rights refused, something else where its file goes), or one
  // that may pass.
  static constexpr const char* kNoRoomText = "手机存储空间已满,反馈无法保存";
  static constexpr const char* kLastingText = "手机存储无法写入,反馈无法保存";
  static constexpr const char* kNotNowText = "手机存储暂时无法写入,请稍后重新发送";

  static std::shared_ptr<FeedbackViewController> create() { return std::make_shared<FeedbackViewController>(); }

  void viewDidLoad() override;
  // Sends what the text view holds; false (and the text and the screen stay) when there is
  // nothing to send, or it cannot be kept, each told briefly.
  bool send();
  // Closes the screen where it was presented.
  void close();

  std::shared_ptr<ui::TextView> textView() const { return textView_; }
  std::shared_ptr<ui::Button> sendButton() const { return sendButton_; }

 private:
  // A word that goes by itself: the doctor may write and send at once.
  void tellBriefly(const char* text);

  std::shared_ptr<ui::TextView> textView_;
  std::shared_ptr<ui::Button> sendButton_;
};

}  // namespace services
