#pragma once
// A cell of the share sheet: the target's icon, centred and unscaled, in the upper part,
// its title in small type below.

#include <memory>

#include "ui/Button.h"

class ShareButtom : public ui::Button {
 public:
  static std::shared_ptr<ShareButtom> create(ui::Rect frame);
  explicit ShareButtom(ui::Rect frame);

  // Whatever rectangle is asked about: the icon from 10 points down over six tenths of the
  // height, the title in the last four tenths.
  ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
  ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};
