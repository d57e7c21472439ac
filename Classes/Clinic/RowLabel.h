#pragma once
// The one-line labels of the clinic's list rows: the system font of one size in one colour.

#include <memory>

#include "ui/Label.h"

namespace RowLabel {

inline std::shared_ptr<ui::Label> create(double size, const ui::Color& color) {
  auto label = ui::Label::create();
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(color);
  return label;
}

}  // namespace RowLabel
