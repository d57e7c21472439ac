/*
 * Shows the position in the pager and guards the delete button. The owner sets the flag first,
 * then the photos, which builds the bar, and then reports every index change. Each report replaces
 * the label and disables the button for a while; a tap on it asks for confirmation, and the answer
 * passes the current index to resumeBlock_.
 */
#include "Tool/PhotoBrowserToolbar.h"

#include <cstdio>

#include "Tool/BrowserPhotoItem.h"
#include "Tool/ToolTexts.h"
#include "base/Dispatch.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

namespace photoBrowserToolbarTexts = ToolTexts::PhotoBrowserToolbar;

constexpr double kSmallScreenHeight = 480;

}  // namespace

std::shared_ptr<PhotoBrowserToolbar> PhotoBrowserToolbar::create(ui::Rect frame) {
  return std::make_shared<PhotoBrowserToolbar>(frame);
}

PhotoBrowserToolbar::PhotoBrowserToolbar(ui::Rect frame) : View(frame) {}

void PhotoBrowserToolbar::setPhotos(std::shared_ptr<Photos> photos) {
  photos_ = std::move(photos);
  ui::Rect bar = bounds();
  auto background = ui::ImageView::create(bar);
  background->setImage(ui::Image::named(kBackground));
  addSubview(background);
  // In this mode saveImageBtn_ stays null, which is why the other methods test it before use.
  if (flag_ == kNoRemove) return;
  saveImageBtn_ = ui::Button::create(ui::Button::Type::Custom, {bar.width() - kButtonWidth, 0, kButtonWidth, bar.height()});
  saveImageBtn_->setTitle(std::string(photoBrowserToolbarTexts::kDeleteTitle));
  saveImageBtn_->setTitleColor(ui::Color::whiteColor());
  saveImageBtn_->setTitleColor(ui::Color::grayColor(), ui::Control::Highlighted);
  // It starts disabled; the first setCurrentPhotoIndex() with photos present starts the delay that
  // enables it.
  saveImageBtn_->setEnabled(false);
  saveImageBtn_->addTarget(selfAs<PhotoBrowserToolbar>(), &PhotoBrowserToolbar::removeImages,
                           ui::Control::TouchUpInside);
  addSubview(saveImageBtn_);
}

void PhotoBrowserToolbar::setCurrentPhotoIndex(unsigned index) {
  if (saveImageBtn_) saveImageBtn_->setEnabled(false);
  if (indexLabel_) {
    indexLabel_->removeFromSuperview();
    indexLabel_.reset();
  }
  if (!photos_ || photos_->empty()) return;
  currentPhotoIndex_ = index;
  indexLabel_ = ui::Label::create(bounds());
  indexLabel_->setFont(ui::Font::boldSystemFont(20));
  indexLabel_->setTextColor(ui::Color::whiteColor());
  indexLabel_->setTextAlignment(ui::TextAlignment::Center);
  indexLabel_->setBackgroundColor(ui::Color::clearColor());
  char text[64];
  // The index counts from 0 and the text from 1, so index 0 of three photos reads "1 / 3".
  std::snprintf(text, sizeof text, "%u / %ld", index + 1, static_cast<long>(photos_->size()));
  indexLabel_->setText(text);
  addSubview(indexLabel_);
  if (!saveImageBtn_) return;
  double delay = ui::Screen::main().bounds().height() == kSmallScreenHeight ? kEnableDelaySmallScreen : kEnableDelay;
  // Only the latest index change enables the button.
  unsigned round = ++enableRound_;
  std::weak_ptr<PhotoBrowserToolbar> weak = weakSelf<PhotoBrowserToolbar>();
  // If the index changes at 0 s and again at 0.4 s with a delay of 1 s, the first timer finds
  // round 2 instead of its own 1 and does nothing; the second enables the button at 1.4 s.
  base::dispatch::after(delay, [weak, round] {
    auto self = weak.lock();
    if (self && self->enableRound_ == round && self->saveImageBtn_) self->saveImageBtn_->setEnabled(true);
  });
}

void PhotoBrowserToolbar::removeImages() {
  std::shared_ptr<ui::AlertViewDelegate> self(shared_from_this(), this);
  ui::AlertView::create(photoBrowserToolbarTexts::kAlertTitle, photoBrowserToolbarTexts::kAlertMessage, self, "取消",
                        {"确定"})
      ->show();
}

void PhotoBrowserToolbar::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Button 1 is the confirming one, and any other index leaves the photos alone. The photo index
  // is read now, not when the alert was opened.
  if (buttonIndex == 1 && resumeBlock_) resumeBlock_(currentPhotoIndex_);
}
