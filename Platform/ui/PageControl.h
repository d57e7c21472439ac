#pragma once
// The row of dots under paged content; a tap left or right of the current dot moves one
// page that way and sends value-changed.

#include <memory>
#include <optional>

#include "ui/Control.h"

namespace ui {

class PageControl : public Control {
 public:
  static std::shared_ptr<PageControl> create(Rect frame = {});
  explicit PageControl(Rect frame = {});

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return current_; }
  // Clamped to the pages; sends nothing.
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
  const std::optional<Color>& pageIndicatorTintColor() const { return indicatorTint_; }
  void setPageIndicatorTintColor(std::optional<Color> color) { indicatorTint_ = std::move(color); }
  const std::optional<Color>& currentPageIndicatorTintColor() const { return currentTint_; }
  void setCurrentPageIndicatorTintColor(std::optional<Color> color) { currentTint_ = std::move(color); }

  // 7 points between 7-point dots.
  Size sizeForNumberOfPages(int pages) const;
  Size sizeThatFits(Size size) const override;
  void inspect(InspectorLine& line) const override;

 protected:
  void tapped(const Touch& touch) override;

 private:
  int pages_ = 0;
  int current_ = 0;
  bool hidesForSinglePage_ = false;
  std::optional<Color> indicatorTint_;
  std::optional<Color> currentTint_;
};

}  // namespace ui
