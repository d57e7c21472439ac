#include "ui/PageControl.h"

#include <algorithm>

#include "ui/InspectorLine.h"
#include "ui/Touch.h"

namespace ui {

std::shared_ptr<PageControl> PageControl::create(Rect frame) { return std::make_shared<PageControl>(frame); }

PageControl::PageControl(Rect frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
}

void PageControl::setCurrentPage(int page) { current_ = std::clamp(page, 0, std::max(0, pages_ - 1)); }

Size PageControl::sizeForNumberOfPages(int pages) const {
  return {pages > 0 ? pages * 14.0 - 7 : 0, 37};
}

Size PageControl::sizeThatFits(Size) const { return sizeForNumberOfPages(pages_); }

void PageControl::tapped(const Touch& touch) {
  if (pages_ < 2) return;
  Point p = touch.locationIn(this);
  Size dots = sizeForNumberOfPages(pages_);
  double left = (bounds().width() - dots.width) / 2;
  double currentCenter = left + current_ * 14.0 + 3.5;
  int next = p.x < currentCenter ? current_ - 1 : current_ + 1;
  next = std::clamp(next, 0, pages_ - 1);
  if (next == current_) return;
  current_ = next;
  sendActionsForControlEvents(ValueChanged);
}

void PageControl::inspect(InspectorLine& line) const {
  line.value("page", std::to_string(current_ + (pages_ > 0 ? 1 : 0)) + "/" + std::to_string(pages_));
  Control::inspect(line);
}

}  // namespace ui
