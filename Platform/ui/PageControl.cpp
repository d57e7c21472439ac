/*
 * Keeps the current page within the page count and turns taps into single steps. Sizing and hit
 * testing share dotWidth() and sizeForNumberOfPages(), so a tap is judged against the same row
 * that was measured.
 */
#include "ui/PageControl.h"

#include <algorithm>

#include "ui/Image.h"
#include "ui/InspectorLine.h"
#include "ui/Touch.h"

namespace ui {

std::shared_ptr<PageControl> PageControl::create(Rect frame) { return std::make_shared<PageControl>(frame); }

PageControl::PageControl(Rect frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
  pages_ = std::max(0, pages);
  // Going from 5 pages to 3 moves current page 4 to 2; with no pages it is 0.
  current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
}

void PageControl::setCurrentPage(int page) { current_ = std::clamp(page, 0, std::max(0, pages_ - 1)); }

namespace {
constexpr double kDot = 7;
constexpr double kGap = 7;
}  // namespace

double PageControl::dotWidth() const {
  double width = kDot;
  for (const auto& image : {indicatorImage_, currentImage_})
    if (image && !image->isEmpty()) width = std::max(width, image->size().width);
  return width;
}

Size PageControl::sizeForNumberOfPages(int pages) const {
  // The last dot has no gap after it: 5 plain dots take 5 * 14 - 7 = 63.
  return {pages > 0 ? pages * (dotWidth() + kGap) - kGap : 0, 37};
}

Size PageControl::sizeThatFits(Size) const { return sizeForNumberOfPages(pages_); }

void PageControl::tapped(const Touch& touch) {
  if (pages_ < 2) return;
  Point p = touch.locationIn(this);
  Size dots = sizeForNumberOfPages(pages_);
  double left = (bounds().width() - dots.width) / 2;
  // In a control 200 wide with 5 plain dots and page 2 current, the row starts at 68.5 and this
  // centre is 100.
  double currentCenter = left + current_ * (dotWidth() + kGap) + dotWidth() / 2;
  int next = p.x < currentCenter ? current_ - 1 : current_ + 1;
  next = std::clamp(next, 0, pages_ - 1);
  // A tap past either end changes nothing and sends no event.
  if (next == current_) return;
  current_ = next;
  sendActionsForControlEvents(ValueChanged);
}

void PageControl::inspect(InspectorLine& line) const {
  line.image("dot", indicatorImage_);
  line.image("currentDot", currentImage_);
  line.value("page", std::to_string(current_ + (pages_ > 0 ? 1 : 0)) + "/" + std::to_string(pages_));
  Control::inspect(line);
}

}  // namespace ui
