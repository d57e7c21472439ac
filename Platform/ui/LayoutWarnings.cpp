#include "ui/LayoutWarnings.h"

#include <algorithm>
#include <cmath>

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
  if (auto button = dynamic_cast<const Button*>(&view)) return automation::showsContent(*button);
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

// Whether the view, or a view holding it, stands moved across or against an edge of the
// window though it would fit in it, with `view` within it: a bar or panel parked just beyond
// the window waiting to slide in, or the screen's content slid aside by an open drawer. What
// it holds comes into sight when it slides back.
bool slidAside(const View& view, const Window& window) {
  const Rect edges = window.bounds();
  for (const View* at = &view; at && at != &window; at = at->superview().get()) {
    const Rect frame = at->convertRectTo(at->bounds(), nullptr);
    const bool fits = frame.width() <= edges.width() && frame.height() <= edges.height();
    const bool atTheEdge = frame.minX() <= edges.maxX() && frame.maxX() >= edges.minX() &&
                           frame.minY() <= edges.maxY() && frame.maxY() >= edges.minY();
    const bool moved = frame.intersection(edges) != frame;
    if (fits && atTheEdge && moved && overlaps(view.convertRectTo(view.bounds(), at), at->bounds())) return true;
  }
  return false;
}

bool inSight(const View& view, const Window& window) {
  const View* subject = &view;
  for (;;) {
    auto scroller = nearestScroller(*subject);
    if (!scroller)
      return overlaps(subject->convertRectTo(subject->bounds(), nullptr), window.bounds()) ||
             slidAside(*subject, window);
    auto scroll = std::dynamic_pointer_cast<ScrollView>(scroller);
    if (scroll && !overlaps(subject->convertRectTo(subject->bounds(), scroll.get()), reachableArea(*scroll)))
      return false;
    subject = scroller.get();
  }
}

// Whether the line runs along an edge of the area, in the direction the line runs.
bool alongEdge(const Rect& line, const Rect& area) {
  if (line.height() <= kLineThickness)
    return std::abs(line.midY() - area.minY()) <= kLineThickness || std::abs(line.midY() - area.maxY()) <= kLineThickness;
  return std::abs(line.midX() - area.minX()) <= kLineThickness || std::abs(line.midX() - area.maxX()) <= kLineThickness;
}

// Whether `line` (the window's coordinates, drawn by `lineView`) crosses the part of a drawn
// text one can see: the text is cut off at the edges of the lists it scrolls in below
// `holder`, and a line along such an edge is one the list's content scrolls under.
bool crossesWhatIsSeen(const Rect& line, const View& lineView, const View& text, Rect seen, const View& holder) {
  for (auto up = text.superview(); up && up.get() != &holder; up = up->superview()) {
    auto scroll = dynamic_cast<const ScrollView*>(up.get());
    if (!scroll || lineView.isDescendantOf(*scroll)) continue;
    const Rect area = scroll->convertRectTo(scroll->bounds(), nullptr);
    if (alongEdge(line, area)) return false;
    seen = seen.intersection(area);
  }
  return overlaps(line, seen);
}

}  // namespace

std::optional<Rect> drawnTextRect(const View& view) {
  const Label* label = dynamic_cast<const Label*>(&view);
  Rect area = view.bounds();
  // A button draws its title with its title label, in the rectangle it lays that label out in.
  if (auto button = dynamic_cast<const Button*>(&view)) {
    if (button->currentTitle().empty()) return std::nullopt;
    label = button->titleLabel().get();
    area = button->titleRectForContentRect(button->contentRectForBounds(area));
  }
  if (!label || label->text().empty()) return std::nullopt;
  const Size size = label->textRectForBounds(area, label->numberOfLines()).size;
  const double width = std::min(size.width, area.width()), height = std::min(size.height, area.height());
  double x = area.minX();
  if (label->textAlignment() == TextAlignment::Center) x += (area.width() - width) / 2;
  if (label->textAlignment() == TextAlignment::Right) x += area.width() - width;
  const Rect drawn{x, area.minY() + (area.height() - height) / 2, width, height};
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
      if (text.view->isDescendantOf(*holder) && crossesWhatIsSeen(line, *view, *text.view, text.drawn, *holder))
        out.push_back({view, text.view});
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
