#pragma once
// A tab bar laid over the tab shell's own bar, as a badge finds it in the shell's views:
// it hands out the button of a tab for the badge to sit on.

#include <memory>

namespace ui {
class View;
}

class TabButtonHost {
 public:
  virtual ~TabButtonHost() = default;
  // The button of tab `index`, or nothing.
  virtual std::shared_ptr<ui::View> tabButtonAt(int index) const = 0;
};
