#pragma once
// What the cells of the weekly half-day grids share: a text filling the cell and the two
// one-point lines along its right and bottom edges that draw the grid.

#include <memory>

#include "ui/CollectionViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class TimeGridCell : public ui::CollectionViewCell {
 public:
  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
  std::shared_ptr<ui::ImageView> rightImageView() const { return rightImageView_; }
  std::shared_ptr<ui::ImageView> bottomImageView() const { return bottomImageView_; }

  void layoutSubviews() override;

 protected:
  explicit TimeGridCell(ui::Rect frame);

 private:
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::ImageView> rightImageView_;
  std::shared_ptr<ui::ImageView> bottomImageView_;
};
