#pragma once
// Told when the user selects an item of a tab bar.

namespace ui {

class TabBar;
class TabBarItem;

class TabBarDelegate {
 public:
  virtual ~TabBarDelegate() = default;
  virtual void didSelectItem(TabBar&, TabBarItem&) {}
};

}  // namespace ui
