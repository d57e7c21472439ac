#pragma once
// The row of dots under paged content; a tap left or right of the current dot moves one
// page that way and sends value-changed. Dots are drawn tinted, or with pictures: one for
// the other pages and one for the current page.

#include <memory>
#include <optional>

#include "ui/Control.h"

namespace ui {

class Image;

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
  // The picture of the other pages' dots and of the current page's dot; none draws the
  // tinted dot. A picture wider than a dot widens every dot's place.
  const std::shared_ptr<const Image>& pageIndicatorImage() const { return indicatorImage_; }
  void setPageIndicatorImage(std::shared_ptr<const Image> image) { indicatorImage_ = std::move(image); }
  const std::shared_ptr<const Image>& currentPageIndicatorImage() const { return currentImage_; }
  void setCurrentPageIndicatorImage(std::shared_ptr<const Image> image) { currentImage_ = std::move(image); }

  // 7 points between dots of 7 points, or of the widest dot picture.
  Size sizeForNumberOfPages(int pages) const;
  Size sizeThatFits(Size size) const override;
  void inspect(InspectorLine& line) const override;

 protected:
  void tapped(const Touch& touch) override;

 private:
  double dotWidth() const;

  int pages_ = 0;
  int current_ = 0;
  bool hidesForSinglePage_ = false;
  std::optional<Color> indicatorTint_;
  std::optional<Color> currentTint_;
  std::shared_ptr<const Image> indicatorImage_;
  std::shared_ptr<const Image> currentImage_;
};

}  // namespace ui
