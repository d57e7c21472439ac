#pragma once
// The header row of a fee package on the price page: the package's name and an arrow that
// points up while its fees are folded open.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class SetPriceHeadTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "SetPriceHeadTableViewCell";

  SetPriceHeadTableViewCell();

  std::shared_ptr<ui::Label> headLabel() const { return headLabel_; }
  std::shared_ptr<ui::ImageView> stateImageView() const { return stateImageView_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> headLabel_;
  std::shared_ptr<ui::ImageView> stateImageView_;
};
