#pragma once
// The top row of the former services home: the doctor's day and the circle, side by side.
// Its button opens the doctor's-day column on the stack of the screen that shows the row.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class ServiceTopTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ServiceTopTableViewCell";
  static constexpr double kHeight = 94;

  ServiceTopTableViewCell();

  // Lays the row out in code: 94 high and the screen's width, the two blocks a quarter of
  // the width each, a one-point line between them.
  void initContentView();
  // Pushes the doctor's-day column.
  void onclickButton();

 private:
  struct Block {
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> label;
  };
  Block doctorDay_;
  Block circle_;
  std::shared_ptr<ui::ImageView> line_;
  std::shared_ptr<ui::Button> button_;
};
