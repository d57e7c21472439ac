#pragma once
// A stack of screens under a navigation bar: push, pop, pop to one or to the root, or set
// the whole stack. Animated changes take 0.35 seconds of the run-loop clock, during which
// touches are refused; a screen that leaves the stack is released when its change ends.
// Pushing a screen already shown somewhere, or popping the root, is refused with a log line.

#include <memory>
#include <vector>

#include "ui/Geometry.h"
#include "ui/ViewController.h"

namespace base {
class Timer;
}

namespace ui {

class GestureRecognizer;
class NavigationBar;
class ScreenEdgePanGestureRecognizer;

class NavigationController : public ViewController {
 public:
  static constexpr double kTransitionDuration = 0.35;

  static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr);
  NavigationController();
  ~NavigationController() override;

  // The stack, root first.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
  std::shared_ptr<ViewController> topViewController() const;
  // What the user sees of the stack: a screen presented over it, or its top.
  std::shared_ptr<ViewController> visibleViewController() const;

  virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
  // The screen popped, or nothing when the stack holds only its root.
  virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  // The screens popped above `controller`; nothing when it is not in the stack.
  virtual std::vector<std::shared_ptr<ViewController>> popToViewController(
      const std::shared_ptr<ViewController>& controller, bool animated);
  virtual std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

  std::shared_ptr<NavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  // The swipe from the left edge that pops the top screen; its enabled flag and delegate are the screens' to set.
  std::shared_ptr<GestureRecognizer> interactivePopGestureRecognizer();

  // The stack's tab item is its root's.
  std::shared_ptr<TabBarItem> tabBarItem() override;
  void loadView() override;
  void viewWillLayoutSubviews() override;

 protected:
  std::vector<std::shared_ptr<ViewController>> childrenForAppearance() override;

 private:
  struct Transition;

  // Moves from the current top to the new stack: views, bar, appearance, release.
  void changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated);
  void finishTransition();
  Rect frameForChild(const ViewController& child);
  // Puts a child's view under the bar.
  void installView(ViewController& child);
  void edgeSwipe();
  void barChanged();

  std::shared_ptr<NavigationBar> bar_;
  std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
  bool barHidden_ = false;
  std::unique_ptr<Transition> transition_;
  std::shared_ptr<ViewController> shownTop_;  // the top whose view is in place
};

}  // namespace ui
