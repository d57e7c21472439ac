/*
 * Lays an overlay over a view, with a spinner or custom view above up to two labels, and fades it
 * in and out. Changes of mode, text or custom view go through refreshContent(), which rebuilds the
 * subviews; layoutSubviews() then stacks them and works out the bezel around them. The shown flag
 * follows what was last asked for, not how far a fade has got. A delayed hide is a run loop timer
 * that ends in the plain hide, and a hide that runs its course ends in done().
 */
#include "ui/ProgressHUD.h"

#include <algorithm>
#include <cmath>

#include "base/Activity.h"
#include "base/Clock.h"
#include "base/RunLoop.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"
#include "ui/ShownText.h"

namespace ui {

std::shared_ptr<ProgressHUD> ProgressHUD::create(const std::shared_ptr<View>& view) {
  auto hud = std::make_shared<ProgressHUD>(view ? view->bounds() : Rect{});
  // The content goes in after make_shared has returned, since weak_from_this() is still expired
  // inside the constructor.
  hud->refreshContent();
  return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated) {
  if (!view) return nullptr;
  auto hud = create(view);
  view->addSubview(hud);
  hud->show(animated);
  return hud;
}

std::vector<std::shared_ptr<ProgressHUD>> ProgressHUD::allHUDsForView(const std::shared_ptr<View>& view) {
  std::vector<std::shared_ptr<ProgressHUD>> result;
  if (!view) return result;
  for (auto& child : view->subviews())
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(child)) result.push_back(hud);
  return result;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<View>& view) {
  // Searched from the back, so that of several shown overlays the last in subview order is found.
  auto all = allHUDsForView(view);
  // One fading out has been hidden already.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->isShown()) return *it;
  return nullptr;
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<View>& view, bool animated) {
  auto hud = HUDForView(view);
  if (!hud) return false;
  // Overrides the overlay's own setting, so one hidden this way always leaves the view when it is
  // done.
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(animated);
  return true;
}

ProgressHUD::ProgressHUD(Rect frame)
    : View(frame),
      indicator_(ActivityIndicatorView::create(ActivityIndicatorView::Style::WhiteLarge)),
      label_(Label::create()),
      detailsLabel_(Label::create()) {
  setAlpha(0);
  label_->setTextAlignment(TextAlignment::Center);
  label_->setTextColor(Color::whiteColor());
  label_->setFont(labelFont_);
  detailsLabel_->setTextAlignment(TextAlignment::Center);
  detailsLabel_->setTextColor(Color::whiteColor());
  detailsLabel_->setFont(Font::boldSystemFont(12));
  detailsLabel_->setNumberOfLines(0);
}

// Stops a waiting timer along with the overlay it was meant for.
ProgressHUD::~ProgressHUD() { cancelDelayedHide(); }

void ProgressHUD::setMode(Mode mode) {
  mode_ = mode;
  refreshContent();
}

void ProgressHUD::setLabelText(std::string text) {
  labelText_ = shownText(std::move(text));
  refreshContent();
}

void ProgressHUD::setDetailsLabelText(std::string text) {
  detailsText_ = shownText(std::move(text));
  refreshContent();
}

void ProgressHUD::setLabelFont(Font font) {
  labelFont_ = std::move(font);
  label_->setFont(labelFont_);
  setNeedsLayout();
}

void ProgressHUD::setCustomView(std::shared_ptr<View> view) {
  // The old view must come off while customView_ still points to it, because refreshContent() sees
  // just the new one.
  if (customView_) customView_->removeFromSuperview();
  customView_ = std::move(view);
  refreshContent();
}

void ProgressHUD::refreshContent() {
  // Taking all parts off first and adding back the ones in use gives the same subview order
  // whichever setter was called.
  indicator_->removeFromSuperview();
  if (customView_) customView_->removeFromSuperview();
  label_->removeFromSuperview();
  detailsLabel_->removeFromSuperview();
  if (mode_ == Mode::Indeterminate) {
    indicator_->startAnimating();
    addSubview(indicator_);
  } else if (mode_ == Mode::CustomView && customView_) {
    addSubview(customView_);
  }
  label_->setText(labelText_);
  detailsLabel_->setText(detailsText_);
  if (!labelText_.empty()) addSubview(label_);
  if (!detailsText_.empty()) addSubview(detailsLabel_);
  setNeedsLayout();
}

void ProgressHUD::layoutSubviews() {
  // Follows the parent's size on each layout, so the frame given at creation need not be right.
  if (auto parent = superview()) setFrame(parent->bounds());
  std::vector<std::shared_ptr<View>> parts;
  if (mode_ == Mode::Indeterminate) parts.push_back(indicator_);
  if (mode_ == Mode::CustomView && customView_) parts.push_back(customView_);
  // Leaves two margins on either side: a width of 320 and a margin of 20 give 240. A very narrow
  // view makes this negative, hence the lower bound of 0 where it is used.
  double maxWidth = bounds().width() - 4 * margin_;
  if (!labelText_.empty()) {
    Size size = label_->sizeThatFits({});
    // The label is measured freely and then cut to the limit, whereas the details are measured
    // within the limit.
    label_->setFrame({{0, 0}, {std::min(size.width, std::max(0.0, maxWidth)), size.height}});
    parts.push_back(label_);
  }
  if (!detailsText_.empty()) {
    Size size = detailsLabel_->sizeThatFits({std::max(0.0, maxWidth), 0});
    detailsLabel_->setFrame({{0, 0}, size});
    parts.push_back(detailsLabel_);
  }
  double width = 0, height = 0;
  for (auto& part : parts) {
    width = std::max(width, part->frame().width());
    height += part->frame().height();
  }
  // Padding goes between parts only. The test also guards the unsigned subtraction, which would
  // wrap round with no parts.
  if (parts.size() > 1) height += kPadding * (parts.size() - 1);
  // Centres the stack as one block: content 100 high in a view of 400 starts at 150, before the
  // offset is added.
  double y = std::round((bounds().height() - height) / 2) + yOffset_;
  double centerX = std::round(bounds().width() / 2) + xOffset_;
  for (auto& part : parts) {
    Rect f = part->frame();
    part->setFrame({std::round(centerX - f.width() / 2), y, f.width(), f.height()});
    y += f.height() + kPadding;
  }
  double bezelWidth = width + 2 * margin_, bezelHeight = height + 2 * margin_;
  // Uses the same centre and offsets as the parts, so the bezel surrounds them by one margin.
  bezel_ = {std::round(centerX - bezelWidth / 2), std::round((bounds().height() - bezelHeight) / 2) + yOffset_,
            bezelWidth, bezelHeight};
}

void ProgressHUD::show(bool animated) {
  // An overlay shown again must not be closed by a timer left from an earlier delayed hide.
  cancelDelayedHide();
  shown_ = true;
  setNeedsLayout();
  if (animated) {
    setAlpha(0);
    View::animate(kAnimationDuration, [this] { setAlpha(1); });
  } else {
    setAlpha(1);
  }
}

void ProgressHUD::hide(bool animated) {
  cancelDelayedHide();
  // A second hide stops here, so done() does not run again for an overlay already on its way out.
  if (!shown_) return;
  shown_ = false;
  if (!animated) {
    setAlpha(0);
    done();
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  View::animate(
      kAnimationDuration, [this] { setAlpha(0); },
      [weak](bool) {
        auto self = std::static_pointer_cast<ProgressHUD>(weak.lock());
        // If show() was called during the fade, the overlay is wanted again and must stay in
        // place.
        if (self && !self->shown_) self->done();
      });
}

namespace {

bool briefOnTheRealClock = false;

}  // namespace

void ProgressHUD::setBriefOnTheRealClock(bool brief) { briefOnTheRealClock = brief; }

void ProgressHUD::hide(bool animated, double delay) {
  // Even with no delay the hide still goes through the timer, so it does not happen within this
  // call. A manual clock keeps the full delay.
  if (briefOnTheRealClock && !base::Clock::current().isManual()) delay = 0;
  cancelDelayedHide();
  // An overlay that goes by itself is a brief message: it is kept on record, as it may
  // have closed before anyone looks at the screen again.
  std::string picture;
  if (auto icon = std::dynamic_pointer_cast<ImageView>(customView_); icon && mode_ == Mode::CustomView && icon->image())
    picture = icon->image()->name();
  // The main label stands for the message, and the details step in when it is empty. With neither
  // text nor a picture name, nothing is recorded.
  std::string text = labelText_.empty() ? detailsText_ : labelText_;
  if (!text.empty() || !picture.empty()) Application::shared().noteBriefMessage({std::move(text), std::move(picture)});
  // The timer holds the overlay weakly, so a waiting hide does not keep it alive.
  std::weak_ptr<View> weak = weak_from_this();
  // Held while the hide is pending. It is released by cancelDelayedHide(), which the timer's own
  // call to hide() reaches first.
  pendingHide_ = base::activity::begin(base::activity::Kind::Clock);
  delayedHide_ = base::RunLoop::main().scheduleTimer(base::seconds(delay), false, [weak, animated] {
    if (auto self = std::static_pointer_cast<ProgressHUD>(weak.lock())) self->hide(animated);
  });
}

void ProgressHUD::cancelDelayedHide() {
  if (delayedHide_) delayedHide_->invalidate();
  delayedHide_.reset();
  pendingHide_.reset();
}

void ProgressHUD::done() {
  // Leaving the superview may drop the last reference, and completion_ is still needed after that.
  auto keep = weak_from_this().lock();
  if (removeOnHide_) removeFromSuperview();
  // Moved into a local first, so the function being run stays intact even if it sets a new
  // completion on this overlay.
  if (auto completion = std::move(completion_)) completion();
}

void ProgressHUD::inspect(InspectorLine& line) const {
  if (dimBackground_) line.state("dimmed");
}

}  // namespace ui
