#pragma once
// A button of the circle's publish panel: a 22-point icon centred 8 points below the top and
// the title, centred in the system font of 14, in a 30-point band under it.

#include <memory>

#include "ui/Button.h"

class YCButton : public ui::Button {
 public:
  static std::shared_ptr<YCButton> create(ui::Rect frame);
  explicit YCButton(ui::Rect frame);

  ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
  ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
};
