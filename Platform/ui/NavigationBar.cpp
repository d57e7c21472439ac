/*
 * Keeps a bar's views in step with its list of items and places them. A change of the list, or of
 * an item in it, ends in itemsChanged(), which takes the old views out, collects those of the last
 * item and asks for layout; layoutSubviews() then sets their frames. The bar must be owned by a
 * shared_ptr before it gets items, since the items and the back button's action hold weak
 * references made from it.
 */
#include "ui/NavigationBar.h"

#include <algorithm>

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InspectorLine.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace ui {

NavigationBar::Appearance& NavigationBar::appearance() {
  static Appearance settings;
  return settings;
}

void NavigationBar::resetAppearance() { appearance() = Appearance{}; }

std::shared_ptr<NavigationBar> NavigationBar::create(Rect frame) { return std::make_shared<NavigationBar>(frame); }

NavigationBar::NavigationBar(Rect frame) : View(frame), titleLabel_(Label::create()) {
  const auto& settings = appearance();
  backgroundImage_ = settings.backgroundImage;
  shadowImage_ = settings.shadowImage;
  titleShadowOffset_ = settings.titleShadowOffset;
  barTintColor_ = settings.barTintColor;
  // An unset tint is not passed on, so the view keeps the tint it already has.
  if (settings.tintColor) setTintColor(settings.tintColor);
  titleLabel_->setTextAlignment(TextAlignment::Center);
  setTitleTextAttributes(settings.titleTextAttributes);
}

// Font and colour are worked out afresh on each call, so an attribute left out goes back to bold
// 17 or black rather than keeping its last value.
void NavigationBar::setTitleTextAttributes(TextAttributes attributes) {
  titleAttributes_ = std::move(attributes);
  titleLabel_->setFont(titleAttributes_.font.value_or(Font::boldSystemFont(17)));
  titleLabel_->setTextColor(titleAttributes_.foregroundColor.value_or(Color::blackColor()));
  setNeedsLayout();
}

std::shared_ptr<NavigationItem> NavigationBar::backItem() const {
  return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

bool NavigationBar::showsBackButton() const {
  auto top = topItem();
  return backItem() && top && !top->hidesBackButton() && top->leftBarButtonItems().empty();
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool) {
  // Old items are detached before the new ones are attached: an item in both lists would otherwise
  // lose its bar and its later changes would not show.
  for (auto& item : items_) item->bar_.reset();
  items_ = std::move(items);
  for (auto& item : items_) item->bar_ = std::static_pointer_cast<NavigationBar>(weak_from_this().lock());
  itemsChanged();
}

void NavigationBar::itemsChanged() {
  for (auto& view : shown_) view->removeFromSuperview();
  shown_.clear();
  leftViews_.clear();
  rightViews_.clear();
  titleView_.reset();
  auto top = topItem();
  if (!top) {
    setNeedsLayout();
    return;
  }
  if (showsBackButton()) {
    if (!backButton_) {
      backButton_ = Button::create(Button::Type::System);
      backButton_->titleLabel()->setFont(Font::systemFont(17));
      backButton_->setAccessibilityLabel(kDefaultBackTitle);
      // The bar owns the button and the button its action, so a strong reference here would be a
      // cycle that keeps the bar alive.
      std::weak_ptr<NavigationBar> weak = std::static_pointer_cast<NavigationBar>(weak_from_this().lock());
      backButton_->addAction(
          [weak](Control&) {
            auto bar = weak.lock();
            auto controller = bar ? bar->controller_.lock() : nullptr;
            if (controller) controller->popViewControllerAnimated(true);
          },
          Control::TouchUpInside);
    }
    auto back = backItem();
    // The back item's own button title wins over its screen title; if the chosen one is empty, the
    // default is used.
    std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
    backButton_->setTitle(title.empty() ? std::string(kDefaultBackTitle) : title);
    backButton_->sizeToFit();
    leftViews_.push_back(backButton_);
  }
  for (auto& item : top->leftBarButtonItems()) leftViews_.push_back(item->view());
  for (auto& item : top->rightBarButtonItems()) rightViews_.push_back(item->view());
  if (top->titleView()) {
    titleView_ = top->titleView();
  } else {
    titleLabel_->setText(top->title());
    titleView_ = titleLabel_;
  }
  for (auto& view : leftViews_) shown_.push_back(view);
  shown_.push_back(titleView_);
  for (auto& view : rightViews_) shown_.push_back(view);
  for (auto& view : shown_) addSubview(view);
  setNeedsLayout();
}

// Left views run rightwards and right views leftwards, so the first right item stands at the edge.
// In a bar 320 wide with a left view of 50 and a right view of 40, left ends at 66 and right at
// 264. A title of 100 is centred at x 110; one of 240 is cut to 198 and moved from 61 to 66.
void NavigationBar::layoutSubviews() {
  double height = bounds().height();
  double left = kMargin;
  for (auto& view : leftViews_) {
    Rect f = view->frame();
    view->setFrame({left, (height - f.height()) / 2, f.width(), f.height()});
    left += f.width() + kMargin;
  }
  double right = bounds().width() - kMargin;
  for (auto& view : rightViews_) {
    Rect f = view->frame();
    right -= f.width();
    view->setFrame({right, (height - f.height()) / 2, f.width(), f.height()});
    right -= kMargin;
  }
  if (!titleView_) return;
  if (titleView_ == titleLabel_) titleLabel_->sizeToFit();
  Rect f = titleView_->frame();
  // Centred on the bar when the buttons leave room, else in the room they leave.
  double width = std::min(f.width(), std::max(0.0, right - left));
  double x = (bounds().width() - width) / 2;
  // The inner max keeps the upper bound from falling below left when the buttons leave no room, as
  // std::clamp needs ordered bounds.
  x = std::clamp(x, left, std::max(left, right - width));
  titleView_->setFrame({x, (height - f.height()) / 2, width, f.height()});
}

void NavigationBar::inspect(InspectorLine& line) const { line.image("background", backgroundImage_); }

}  // namespace ui
