#include "ui/LayoutWarnings.h"

#include <algorithm>

#include "ui/Application.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/CollectionViewCell.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui::automation {

namespace {

// A line is at most this thick.
constexpr double kLineThickness = 1;

bool overlaps(const Rect& a, const Rect& b) { return !a.intersection(b).isEmpty(); }

bool isLine(const View& view) {
  const Size size = view.bounds().size;
  const auto& colour = view.backgroundColor();
  return colour && !colour->isClear() && std::min(size.width, size.height) > 0 &&
         std::min(size.width, size.height) <= kLineThickness && std::max(size.width, size.height) > kLineThickness &&
         !drawnTextRect(view);
}

// The row holding the view, or else the view's superview.
std::shared_ptr<View> rowOrHolder(const View& view) {
  for (auto up = view.superview(); up; up = up->superview())
    if (dynamic_cast<const TableViewCell*>(up.get()) || dynamic_cast<const CollectionViewCell*>(up.get())) return up;
  return view.superview();
}

bool showsSomething(const View& view) {
  if (auto button = dynamic_cast<const Button*>(&view))
    return !button->currentTitle().empty() || button->currentImage() || button->currentBackgroundImage();
  if (auto label = dynamic_cast<const Label*>(&view)) return !label->text().empty();
  return false;
}

bool insidePullRefresh(View& view) {
  for (auto v = view.shared_from_this(); v; v = v->superview())
    if (v->pullRefresh()) return true;
  return false;
}

// The nearest view holding `view` that brings what it holds into sight: a scroll view, or a
// picker, which spins any of its rows into its middle.
std::shared_ptr<View> nearestScroller(const View& view) {
  for (auto up = view.superview(); up; up = up->superview())
    if (dynamic_cast<const ScrollView*>(up.get()) || dynamic_cast<const PickerView*>(up.get())) return up;
  return nullptr;
}

// Everything the scroll view shows at one offset or another that its content and insets
// allow, and where it stands now, in its own coordinates.
Rect reachableArea(const ScrollView& scroll) {
  const Point least = scroll.minimumContentOffset(), most = scroll.maximumContentOffset();
  const Rect now = scroll.bounds();
  const double minX = std::min(least.x, now.minX()), minY = std::min(least.y, now.minY());
  const double maxX = std::max(most.x + now.width(), now.maxX()), maxY = std::max(most.y + now.height(), now.maxY());
  return {minX, minY, maxX - minX, maxY - minY};
}

bool inSight(const View& view, const Window& window) {
  const View* subject = &view;
  for (;;) {
    auto scroller = nearestScroller(*subject);
    if (!scroller) return overlaps(subject->convertRectTo(subject->bounds(), nullptr), window.bounds());
    auto scroll = std::dynamic_pointer_cast<ScrollView>(scroller);
    if (scroll && !overlaps(subject->convertRectTo(subject->bounds(), scroll.get()), reachableArea(*scroll)))
      return false;
    subject = scroller.get();
  }
}

}  // namespace

std::optional<Rect> drawnTextRect(const View& view) {
  const Rect bounds = view.bounds();
  Rect drawn;
  if (auto button = dynamic_cast<const Button*>(&view)) {
    if (button->currentTitle().empty()) return std::nullopt;
    drawn = button->titleRectForContentRect(button->contentRectForBounds(bounds));
  } else if (auto label = dynamic_cast<const Label*>(&view)) {
    if (label->text().empty()) return std::nullopt;
    const Size size = label->textRectForBounds(bounds, label->numberOfLines()).size;
    const double width = std::min(size.width, bounds.width()), height = std::min(size.height, bounds.height());
    double x = bounds.minX();
    if (label->textAlignment() == TextAlignment::Center) x += (bounds.width() - width) / 2;
    if (label->textAlignment() == TextAlignment::Right) x += bounds.width() - width;
    drawn = {x, bounds.minY() + (bounds.height() - height) / 2, width, height};
  } else {
    return std::nullopt;
  }
  if (drawn.isEmpty()) return std::nullopt;
  return drawn;
}

std::vector<LineThroughText> linesThroughText() {
  struct Text {
    std::shared_ptr<View> view;
    Rect drawn;  // in the window's coordinates
  };
  const auto views = frontToBack();
  std::vector<Text> texts;
  for (const auto& view : views)
    if (auto drawn = drawnTextRect(*view)) texts.push_back({view, view->convertRectTo(*drawn, nullptr)});
  std::vector<LineThroughText> out;
  for (const auto& view : views) {
    if (!isLine(*view)) continue;
    auto holder = rowOrHolder(*view);
    if (!holder) continue;
    const Rect line = view->convertRectTo(view->bounds(), nullptr);
    for (const auto& text : texts)
      if (text.view->isDescendantOf(*holder) && overlaps(line, text.drawn)) out.push_back({view, text.view});
  }
  return out;
}

std::vector<std::shared_ptr<View>> outOfSight() {
  std::vector<std::shared_ptr<View>> out;
  auto window = Application::shared().keyWindow();
  if (!window) return out;
  for (const auto& view : frontToBack()) {
    if (view->bounds().isEmpty() || !showsSomething(*view) || insidePullRefresh(*view)) continue;
    if (!inSight(*view, *window)) out.push_back(view);
  }
  return out;
}

}  // namespace ui::automation
