/*
 * Draws a half-transparent box with a picture and a hint line, and switches the hint as the finger
 * moves on the record button. A press or a drag back in shows the plain hint, a drag out the red
 * one, and either release clears the recording flag.
 */
#include "Messaging/DXRecordView.h"

#include "base/LocalizedStrings.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr const char* kUpCancel = "message.toolBar.record.upCancel";
constexpr const char* kLoosenCancel = "message.toolBar.record.loosenCancel";
}  // namespace

std::shared_ptr<DXRecordView> DXRecordView::create(ui::Rect frame) { return std::make_shared<DXRecordView>(frame); }

DXRecordView::DXRecordView(ui::Rect frame) : ui::View(frame) {
  const ui::Rect b = bounds();
  // A separate view carries the transparency: alpha on the overlay itself would fade the picture
  // and text too.
  auto background = ui::View::create(b);
  background->setBackgroundColor(ui::Color::grayColor());
  background->setCornerRadius(5);
  background->setClipsToBounds(true);
  background->setAlpha(0.6);
  addSubview(background);
  recordAnimationView_ = ui::ImageView::create({10, 0, b.width() - 20, b.height() - 10});
  recordAnimationView_->setImage(ui::Image::named("VoiceSearchFeedback001"));
  addSubview(recordAnimationView_);
  // In a 140 by 140 overlay the line covers y 110 to 135, over the foot of the picture, which ends
  // at 130; being added later keeps it in front.
  textLabel_ = ui::Label::create({5, b.height() - 30, b.width() - 10, 25});
  textLabel_->setTextAlignment(ui::TextAlignment::Center);
  textLabel_->setBackgroundColor(ui::Color::clearColor());
  textLabel_->setFont(ui::Font::systemFont(13));
  textLabel_->setTextColor(ui::Color::whiteColor());
  textLabel_->setCornerRadius(5);
  textLabel_->setClipsToBounds(true);
  textLabel_->setText(base::localizedString(kUpCancel));
  addSubview(textLabel_);
}

// A release outside leaves the red hint behind, so a new press restores the plain one.
void DXRecordView::recordButtonTouchDown() {
  textLabel_->setText(base::localizedString(kUpCancel));
  textLabel_->setBackgroundColor(ui::Color::clearColor());
  recording_ = true;
}

void DXRecordView::recordButtonTouchUpInside() { recording_ = false; }

void DXRecordView::recordButtonTouchUpOutside() { recording_ = false; }

void DXRecordView::recordButtonDragInside() {
  textLabel_->setText(base::localizedString(kUpCancel));
  textLabel_->setBackgroundColor(ui::Color::clearColor());
}

void DXRecordView::recordButtonDragOutside() {
  textLabel_->setText(base::localizedString(kLoosenCancel));
  textLabel_->setBackgroundColor(ui::Color::redColor());
}
