/*
 * Shows one child controller's view at a time beneath a tab bar. The child list gives the tab
 * order, selected_ is an index into it, and shown_ is the child whose view is in place. Taps
 * arrive through didSelectItem(), where the delegate may refuse; selection in code skips the
 * delegate, and both end in select(). The bar is made in loadView(), so code that needs it asks
 * for the view first.
 */
#include "ui/TabBarController.h"

#include <algorithm>

#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarControllerDelegate.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"

namespace ui {

std::shared_ptr<TabBarController> TabBarController::create() { return std::make_shared<TabBarController>(); }

TabBarController::TabBarController() = default;

std::shared_ptr<TabBar> TabBarController::tabBar() {
  view();
  return tabBar_;
}

void TabBarController::loadView() {
  Rect bounds = Screen::main().bounds();
  auto root = View::create(bounds);
  tabBar_ = TabBar::create({0, bounds.height() - TabBar::kHeight, bounds.width(), TabBar::kHeight});
  tabBar_->setDelegate(std::static_pointer_cast<TabBarController>(shared_from_this()));
  root->addSubview(tabBar_);
  setView(root);
  // Children set before the view existed get their tab items here.
  refreshItems();
}

void TabBarController::viewWillLayoutSubviews() {
  Rect bounds = view()->bounds();
  tabBar_->setFrame({0, bounds.height() - TabBar::kHeight, bounds.width(), TabBar::kHeight});
  if (shown_ && shown_->isViewLoaded()) shown_->view()->setFrame(bounds);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  const auto& tabs = childViewControllers();
  return selected_ >= 0 && selected_ < static_cast<int>(tabs.size()) ? tabs[selected_] : nullptr;
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
  const auto& tabs = childViewControllers();
  auto it = std::find(tabs.begin(), tabs.end(), controller);
  if (it != tabs.end()) setSelectedIndex(static_cast<int>(it - tabs.begin()));
}

void TabBarController::refreshItems() {
  // Without a loaded view there is no bar to fill; loadView() calls this again.
  if (!tabBar_) return;
  std::vector<std::shared_ptr<TabBarItem>> items;
  for (auto& child : childViewControllers()) items.push_back(child->tabBarItem());
  tabBar_->setItems(std::move(items));
  if (auto selected = selectedViewController()) tabBar_->setSelectedItem(selected->tabBarItem());
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
  // A copy, because removing children changes the list during the loop.
  auto old = childViewControllers();
  for (auto& child : old)
    if (std::find(controllers.begin(), controllers.end(), child) == controllers.end()) {
      if (child == shown_) {
        // The shown child gets its disappearance calls around the removal of its view, while it
        // still has its parent.
        beginChildSwap(child, nullptr, false);
        if (child->isViewLoaded()) child->view()->removeFromSuperview();
        child->endAppearanceTransition();
        shown_.reset();
      }
      child->removeFromParentViewController();
    }
  for (auto& child : controllers)
    if (child && child->parentViewController().get() != this) addChildViewController(child);
  std::erase_if(controllers, [](const std::shared_ptr<ViewController>& c) { return !c; });
  // Sets the order of the tabs to that of the given list, whatever order adding the new children
  // left.
  children_ = controllers;
  view();
  refreshItems();
  // The selection is kept by position, not by controller. With index 2 selected and a new list of
  // two tabs, it falls back to 0; an empty list leaves -1.
  int index = selected_ >= 0 && selected_ < static_cast<int>(controllers.size()) ? selected_ : 0;
  selected_ = -1;
  if (!controllers.empty()) select(index);
}

void TabBarController::addTab(const std::shared_ptr<ViewController>& controller) {
  auto tabs = childViewControllers();
  tabs.push_back(controller);
  setViewControllers(std::move(tabs));
}

void TabBarController::setSelectedIndex(int index) {
  if (index < 0 || index >= static_cast<int>(childViewControllers().size())) return;
  select(index);
}

void TabBarController::select(int index) {
  auto to = childViewControllers()[index];
  selected_ = index;
  tabBar_->setSelectedItem(to->tabBarItem());
  // Choosing the shown tab again swaps no views, but its navigation stack may call for a different
  // bar visibility.
  if (to == shown_) {
    updateTabBarVisibility();
    return;
  }
  auto from = shown_;
  auto root = view();
  auto toView = to->view();
  toView->setFrame(root->bounds());
  const auto siblings = root->subviews();
  auto barAt = std::find(siblings.begin(), siblings.end(), tabBar_);
  // Inserting at the bar's own index puts the new view just beneath it: with the old view at 0 and
  // the bar at 1, the new view takes 1 and the bar moves to 2. If the bar is no longer in the
  // root, the view goes on top.
  root->insertSubview(toView, static_cast<std::size_t>(barAt - siblings.begin()));
  shown_ = to;
  bool callbacks = beginChildSwap(from, to, false, true);
  if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
  // The appearance calls are closed only if beginChildSwap() returned true, and only after the old
  // view has left, the old child first.
  if (callbacks) {
    if (from) from->endAppearanceTransition();
    to->endAppearanceTransition();
  }
  updateTabBarVisibility();
}

void TabBarController::didSelectItem(TabBar&, TabBarItem& item) {
  const auto& tabs = childViewControllers();
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i]->tabBarItem().get() != &item) continue;
    // Keeps the controller alive through the delegate calls, which may change the tabs.
    auto controller = tabs[i];
    auto delegate = delegate_.lock();
    if (delegate && !delegate->shouldSelectViewController(*this, *controller)) {
      // The bar marked the tapped item before asking, so a refusal puts the mark back on the
      // current tab.
      if (auto selected = selectedViewController()) tabBar_->setSelectedItem(selected->tabBarItem());
      return;
    }
    select(static_cast<int>(i));
    if (delegate) delegate->didSelectViewController(*this, *controller);
    return;
  }
}

std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearance() {
  if (shown_) return {shown_};
  return {};
}

void TabBarController::updateTabBarVisibility() {
  if (!tabBar_) return;
  bool hide = false;
  if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController())) {
    const auto& stack = nav->viewControllers();
    // Starts at 1 because the root screen was not pushed. One such screen anywhere above it hides
    // the bar, even with others on top of it.
    for (std::size_t i = 1; i < stack.size(); ++i)
      if (stack[i]->hidesBottomBarWhenPushed()) hide = true;
  }
  tabBar_->setHidden(hide);
}

}  // namespace ui
