#pragma once
// An on/off switch, 51 by 31 points; a tap flips it and sends value-changed.

#include <memory>
#include <optional>

#include "ui/Control.h"

namespace ui {

class Switch : public Control {
 public:
  static std::shared_ptr<Switch> create(Rect frame = {});
  explicit Switch(Rect frame = {});

  bool isOn() const { return on_; }
  // Changing it in code sends nothing, as on the phone.
  void setOn(bool on, bool animated = false);
  const std::optional<Color>& onTintColor() const { return onTint_; }
  void setOnTintColor(std::optional<Color> color) { onTint_ = std::move(color); }

  void setFrame(const Rect& frame) override;
  Size sizeThatFits(Size size) const override { (void)size; return {51, 31}; }
  void inspect(InspectorLine& line) const override;

 protected:
  void tapped(const Touch& touch) override;

 private:
  bool on_ = false;
  std::optional<Color> onTint_;
};

}  // namespace ui
