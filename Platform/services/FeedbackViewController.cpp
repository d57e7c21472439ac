#include "services/FeedbackViewController.h"

#include "services/Feedback.h"
#include "ui/Button.h"
#include "ui/TextView.h"

namespace services {

namespace {
constexpr double kMargin = 10;
constexpr double kTextHeight = 160;
constexpr double kButtonHeight = 44;
}  // namespace

void FeedbackViewController::viewDidLoad() {
  setTitle(kTitle);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().width() - 2 * kMargin;

  textView_ = ui::TextView::create({kMargin, kMargin, width, kTextHeight});
  textView_->setBorderWidth(0.5);
  textView_->setBorderColor(ui::Color::lightGrayColor());
  root->addSubview(textView_);

  sendButton_ = ui::Button::create(ui::Button::Type::System, {kMargin, 2 * kMargin + kTextHeight, width, kButtonHeight});
  sendButton_->setTitle(std::string(kSendTitle));
  std::weak_ptr<FeedbackViewController> weak = std::static_pointer_cast<FeedbackViewController>(shared_from_this());
  sendButton_->addAction([weak](ui::Control&) {
    if (auto self = weak.lock()) self->send();
  }, ui::Control::TouchUpInside);
  root->addSubview(sendButton_);
}

bool FeedbackViewController::send() {
  view();
  if (!Feedback::shared()->send(textView_->text())) return false;
  textView_->setText("");
  return true;
}

}  // namespace services
