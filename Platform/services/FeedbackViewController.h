#pragma once
// The feedback service's own screen: the user writes in a text view and sends; what
// is sent is kept by the feedback service and the text view is emptied.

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

  static std::shared_ptr<FeedbackViewController> create() { return std::make_shared<FeedbackViewController>(); }

  void viewDidLoad() override;
  // Sends what the text view holds; false (and the text stays) when there is nothing to send.
  bool send();

  std::shared_ptr<ui::TextView> textView() const { return textView_; }
  std::shared_ptr<ui::Button> sendButton() const { return sendButton_; }

 private:
  std::shared_ptr<ui::TextView> textView_;
  std::shared_ptr<ui::Button> sendButton_;
};

}  // namespace services
