#pragma once
// A button whose title, in the system font of 14 points, stands in a fixed area 85 points
// wide and 16 high, 10 points below the button's top, whatever the button's size.

#include <memory>

#include "ui/Button.h"

class PraiseButton : public ui::Button {
 public:
  static std::shared_ptr<PraiseButton> create(ui::Rect frame = {});
  explicit PraiseButton(ui::Rect frame = {});

  ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
