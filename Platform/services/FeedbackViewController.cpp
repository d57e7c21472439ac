/*
 * Builds the feedback form in code and passes its text to the shared Feedback service. The close
 * item and the send button both lead back into this object through a weak pointer. A send either
 * stores the text, empties the field and closes the screen, or shows a short notice and leaves
 * both as they were.
 */
#include "services/FeedbackViewController.h"

#include <cerrno>

#include "base/Storage.h"
#include "base/Text.h"
#include "services/Feedback.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TextView.h"

namespace services {

namespace {
constexpr double kMargin = 10;
constexpr double kTextHeight = 160;
constexpr double kButtonHeight = 44;
constexpr double kBriefSeconds = 2;
}  // namespace

void FeedbackViewController::viewDidLoad() {
  setTitle(kTitle);
  // The controller owns the button and the button owns its action, so a strong capture would make
  // a cycle that never frees either.
  std::weak_ptr<FeedbackViewController> weak = std::static_pointer_cast<FeedbackViewController>(shared_from_this());
  auto closeItem = ui::BarButtonItem::create(kCloseTitle);
  closeItem->addAction([weak](ui::BarButtonItem&) {
    if (auto self = weak.lock()) self->close();
  });
  navigationItem()->setLeftBarButtonItem(closeItem);
  // The text view stands below the bar, not under it.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().width() - 2 * kMargin;

  textView_ = ui::TextView::create({kMargin, kMargin, width, kTextHeight});
  textView_->setBorderWidth(0.5);
  textView_->setBorderColor(ui::Color::lightGrayColor());
  root->addSubview(textView_);

  // The top edge is 2 * 10 + 160 = 180, one margin below the text view, which ends at 170.
  sendButton_ = ui::Button::create(ui::Button::Type::System, {kMargin, 2 * kMargin + kTextHeight, width, kButtonHeight});
  sendButton_->setTitle(std::string(kSendTitle));
  sendButton_->addAction([weak](ui::Control&) {
    if (auto self = weak.lock()) self->send();
  }, ui::Control::TouchUpInside);
  root->addSubview(sendButton_);
}

bool FeedbackViewController::send() {
  // Asking for the view loads it first if need be; until viewDidLoad has run, textView_ is null.
  view();
  // Blank text is caught here because Feedback::send also returns false for it, but without
  // setting errno, which the failure branch below reads.
  if (base::text::isBlank(textView_->text())) {
    tellBriefly(kBlankText);
    return false;
  }
  if (!Feedback::shared()->send(textView_->text())) {
    tellBriefly(base::storage::wordsFor(base::storage::writeFaultOf(errno), kNoRoomText, kLastingText, kNotNowText));
    return false;
  }
  textView_->setText("");
  close();
  return true;
}

void FeedbackViewController::tellBriefly(const char* text) {
  auto hud = ui::ProgressHUD::showHUDAddedTo(view(), true);
  hud->setUserInteractionEnabled(false);
  hud->setMode(ui::ProgressHUD::Mode::Text);
  hud->setLabelText(text);
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(true, kBriefSeconds);
}

void FeedbackViewController::close() {
  // Without a presenting controller there is nothing to dismiss, so a sent text is then just
  // cleared.
  if (presentingViewController()) dismissViewControllerAnimated(true);
}

}  // namespace services
