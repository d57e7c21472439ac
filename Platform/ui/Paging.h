#pragma once
// A view that shows one page at a time and moves by swipes (a paging scroll view).

namespace ui {

class Paging {
 public:
  virtual ~Paging() = default;
  virtual int numberOfPages() const = 0;
  virtual int currentPage() const = 0;
  // Moves to `page` (0-based) as a swipe would, with the calls a swipe makes; false when out of range.
  virtual bool swipeToPage(int page) = 0;
};

}  // namespace ui
