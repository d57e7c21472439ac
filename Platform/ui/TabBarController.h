#pragma once
// Screens side by side under a tab bar; one is selected and shown. The tab bar hides while
// the selected stack shows a screen pushed with hidesBottomBarWhenPushed.

#include <memory>
#include <vector>

#include "ui/TabBarDelegate.h"
#include "ui/ViewController.h"

namespace ui {

class TabBar;
class TabBarControllerDelegate;

class TabBarController : public ViewController, public TabBarDelegate {
 public:
  static std::shared_ptr<TabBarController> create();
  TabBarController();

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  // Replaces the tabs; the selection stays when its index still exists, else the first tab.
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
  // Adds one tab at the end (what adding a child does on the phone).
  void addTab(const std::shared_ptr<ViewController>& controller);
  int selectedIndex() const { return selected_; }
  // Selecting in code tells no delegate; an index out of range is ignored.
  void setSelectedIndex(int index);
  std::shared_ptr<ViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<ViewController>& controller);
  std::shared_ptr<TabBar> tabBar();
  void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }

  // Hides or shows the bar for what the selected stack now shows.
  void updateTabBarVisibility();

  void loadView() override;
  void viewWillLayoutSubviews() override;
  void didSelectItem(TabBar& bar, TabBarItem& item) override;

 protected:
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() override;

 private:
  void select(int index);
  void refreshItems();

  std::shared_ptr<TabBar> tabBar_;
  int selected_ = -1;
  std::shared_ptr<ViewController> shown_;
  std::weak_ptr<TabBarControllerDelegate> delegate_;
};

}  // namespace ui
