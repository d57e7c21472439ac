#pragma once
// The red count on a column of the question area's bar: a 20-point disc with a number.

#include <memory>

#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class BadgeView : public ui::View {
 public:
  static constexpr double kSide = 20;
  static constexpr double kFontSize = 10;

  static std::shared_ptr<BadgeView> create(ui::Rect frame);
  explicit BadgeView(ui::Rect frame);

  // Writes the number.
  void loadDate(int number);
  const std::shared_ptr<ui::Label>& badgeLabel() const { return badgeLabel_; }

 private:
  std::shared_ptr<ui::ImageView> redImageView_;
  std::shared_ptr<ui::Label> badgeLabel_;
};
