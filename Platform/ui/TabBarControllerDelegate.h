#pragma once
// Asked before, and told after, the user selects a tab.

namespace ui {

class TabBarController;
class ViewController;

class TabBarControllerDelegate {
 public:
  virtual ~TabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
  virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

}  // namespace ui
