/*
 * Turns each change of the stack into one path: the push, pop and set methods check their input
 * and build the wanted list, and changeStack() applies it to the children, the bar and the views.
 * A Transition then holds what must last until the change ends, and finishTransition() ends it,
 * either at once or from a timer. shownTop_ links the two stages and also records the top while no
 * view is loaded, so that loadView() can install it later. The controller must be owned by a
 * shared_ptr before its stack changes.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "base/Activity.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenEdgePanGestureRecognizer.h"
#include "ui/Screen.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/View.h"

namespace ui {

// What one change keeps alive. The touch block and the busy mark are held as handles here, so they
// are let go together with the screens however the change ends.
struct NavigationController::Transition {
  std::shared_ptr<ViewController> from;
  std::shared_ptr<ViewController> to;
  std::vector<std::shared_ptr<ViewController>> leaving;  // released when the transition ends
  bool callbacks = false;
  std::shared_ptr<void> ignoreTouches;
  std::shared_ptr<void> busy;
  std::shared_ptr<base::Timer> timer;
};

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root) {
  auto nav = std::make_shared<NavigationController>();
  // The root is pushed here and not in the constructor because changeStack() calls
  // shared_from_this(), which needs an owner.
  if (root) nav->pushViewController(root, false);
  return nav;
}

NavigationController::NavigationController() = default;

NavigationController::~NavigationController() {
  if (transition_ && transition_->timer) transition_->timer->invalidate();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  const auto& stack = childViewControllers();
  return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

std::shared_ptr<TabBarItem> NavigationController::tabBarItem() {
  const auto& stack = childViewControllers();
  return stack.empty() ? ViewController::tabBarItem() : stack.front()->tabBarItem();
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
  // The bar is made in loadView(), so the view is asked for first.
  view();
  return bar_;
}

void NavigationController::loadView() {
  auto root = View::create(Screen::main().bounds());
  bar_ = NavigationBar::create();
  bar_->controller_ = std::static_pointer_cast<NavigationController>(shared_from_this());
  root->addSubview(bar_);
  popGesture_ = ScreenEdgePanGestureRecognizer::create();
  popGesture_->addTarget(std::static_pointer_cast<NavigationController>(shared_from_this()),
                         &NavigationController::edgeSwipe);
  root->addGestureRecognizer(popGesture_);
  setView(root);
  barChanged();
  // A stack filled before its view loaded has only recorded its top; its view is put in place now.
  if (shownTop_) installView(*shownTop_);
}

void NavigationController::installView(ViewController& child) {
  auto root = view();
  auto childView = child.view();
  childView->setFrame(frameForChild(child));
  // The child goes in at the bar's own index, which puts it just below the bar and so drawn under
  // it.
  const auto siblings = root->subviews();
  auto barAt = std::find(siblings.begin(), siblings.end(), bar_);
  root->insertSubview(childView, static_cast<std::size_t>(barAt - siblings.begin()));
}

std::shared_ptr<GestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
  view();
  return popGesture_;
}

void NavigationController::edgeSwipe() {
  if (popGesture_->state() != GestureRecognizer::State::Ended) return;
  // The size is checked here so that a swipe on the root does nothing, without the log line a
  // refused pop writes.
  if (childViewControllers().size() > 1 && popGesture_->translationInView(nullptr).x > 0) popViewControllerAnimated(true);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
  barHidden_ = hidden;
  if (bar_) bar_->setHidden(hidden);
  // The children's frames depend on the hidden flag, so they have to be laid out again.
  if (isViewLoaded()) view()->setNeedsLayout();
}

// A child that does not extend under the bar starts at the bar's lower edge. In a view of 320 by
// 568 with the bar at y 20 and 44 high, it gets y 64 and height 504, less the tab bar's height if
// one shows and the child does not extend under it.
Rect NavigationController::frameForChild(const ViewController& child) {
  Rect frame = view()->bounds();
  if (!(child.edgesForExtendedLayout() & RectEdgeTop) && !barHidden_) {
    double top = bar_->frame().maxY();
    frame = {frame.x(), top, frame.width(), frame.height() - top};
  }
  auto tabs = tabBarController();
  if (!(child.edgesForExtendedLayout() & RectEdgeBottom) && tabs && !tabs->tabBar()->isHidden())
    frame.size.height -= TabBar::kHeight;
  return frame;
}

void NavigationController::viewWillLayoutSubviews() {
  double top = Application::shared().isStatusBarHidden() ? 0 : 20;
  // The bar is placed first because frameForChild() reads its lower edge.
  bar_->setFrame({0, top, view()->bounds().width(), NavigationBar::kHeight});
  for (auto& child : childViewControllers())
    if (child->isViewLoaded() && child->view()->superview() == view()) child->view()->setFrame(frameForChild(*child));
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() {
  if (auto top = shownTop_) return {top};
  return {};
}

// Does nothing before the view loads; loadView() calls it again once there is a bar.
void NavigationController::barChanged() {
  if (!bar_) return;
  std::vector<std::shared_ptr<NavigationItem>> items;
  for (auto& child : childViewControllers()) items.push_back(child->navigationItem());
  bar_->setItems(std::move(items));
  if (auto tabs = tabBarController()) tabs->updateTabBarVisibility();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
  if (!controller) return;
  const auto& stack = childViewControllers();
  if (std::find(stack.begin(), stack.end(), controller) != stack.end()) {
    base::logWarning() << "ui: push ignored: the screen is already on the stack";
    return;
  }
  if (controller->parentViewController() || controller->presentingViewController() ||
      std::dynamic_pointer_cast<NavigationController>(controller)) {
    base::logWarning() << "ui: push ignored: the screen is shown elsewhere or is a stack itself";
    return;
  }
  // A copy, since stack refers to the live list of children, which changeStack() alters.
  auto next = stack;
  next.push_back(controller);
  changeStack(std::move(next), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  const auto& stack = childViewControllers();
  if (stack.size() < 2) {
    base::logWarning() << "ui: pop ignored: the stack holds only its root";
    return nullptr;
  }
  // Taken before the change, after which the live list no longer holds it.
  auto popped = stack.back();
  changeStack({stack.begin(), stack.end() - 1}, animated);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
  const auto& stack = childViewControllers();
  auto it = std::find(stack.begin(), stack.end(), controller);
  if (it == stack.end()) {
    base::logWarning() << "ui: pop ignored: the screen is not on the stack";
    return {};
  }
  // Copied before the change, which makes the iterator stale. It is empty when the controller is
  // already the top, and then nothing changes.
  std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
  if (popped.empty()) return {};
  changeStack({stack.begin(), it + 1}, animated);
  return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  const auto& stack = childViewControllers();
  if (stack.empty()) return {};
  return popToViewController(stack.front(), animated);
}

// Nulls and repeats are dropped and the first of equal screens keeps its place, so A, B, A becomes
// A, B with B on top. An empty list empties the stack.
void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
  std::vector<std::shared_ptr<ViewController>> accepted;
  for (auto& controller : controllers) {
    if (!controller || std::find(accepted.begin(), accepted.end(), controller) != accepted.end()) continue;
    auto parent = controller->parentViewController();
    if ((parent && parent.get() != this) || std::dynamic_pointer_cast<NavigationController>(controller)) {
      base::logWarning() << "ui: a screen shown elsewhere was left out of the stack";
      continue;
    }
    accepted.push_back(controller);
  }
  changeStack(std::move(accepted), animated);
}

// Going from A, B, C to A, D, the leaving screens are B and C, D is added as a child, and the
// views swap from C to D.
void NavigationController::changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated) {
  // A change still running is ended first, so its callbacks and view removal are done before the
  // next one starts.
  finishTransition();
  auto self = shared_from_this();
  auto from = shownTop_;
  auto to = stack.empty() ? nullptr : stack.back();
  // A copy, because removing children below alters the live list.
  auto old = childViewControllers();

  std::vector<std::shared_ptr<ViewController>> leaving;
  for (auto& controller : old)
    if (std::find(stack.begin(), stack.end(), controller) == stack.end()) leaving.push_back(controller);
  for (auto& controller : leaving) controller->removeFromParentViewController();
  for (auto& controller : stack)
    if (controller->parentViewController().get() != this) addChildViewController(controller);
  // The children in the stack's order.
  children_ = stack;
  for (auto& controller : stack) controller->didMoveToParentViewController(this);

  if (!isViewLoaded()) {
    // Nothing is on screen yet: the top's view loads with the stack's own view.
    shownTop_ = to;
    return;
  }
  barChanged();
  // With the same top, as when only a lower screen is removed, no views swap; the bar was still
  // rebuilt above because the back title may differ.
  if (from == to) return;
  if (to) installView(*to);
  shownTop_ = to;

  auto transition = std::make_unique<Transition>();
  transition->from = from;
  transition->to = to;
  transition->leaving = std::move(leaving);
  transition->callbacks = beginChildSwap(from, to, animated);
  transition_ = std::move(transition);
  // Without animation, or with no screen on one side, there is nothing to wait for.
  if (!animated || !from || !to) {
    finishTransition();
    return;
  }
  transition_->ignoreTouches = Application::shared().beginIgnoringInteractionEvents();
  transition_->busy = base::activity::begin(base::activity::Kind::Clock);
  // The timer holds the stack weakly, so a pending change does not keep it alive.
  std::weak_ptr<ViewController> weak = self;
  transition_->timer = base::RunLoop::main().scheduleTimer(base::seconds(kTransitionDuration), false, [weak] {
    if (auto nav = std::static_pointer_cast<NavigationController>(weak.lock())) nav->finishTransition();
  });
}

void NavigationController::finishTransition() {
  if (!transition_) return;
  // Moved out first, so a call back into here from the screens' callbacks finds no transition and
  // returns.
  auto transition = std::move(transition_);
  // Keeps the stack alive if a callback drops the last outside reference to it.
  auto keep = shared_from_this();
  if (transition->timer) transition->timer->invalidate();
  // The loaded check avoids loading a view only to remove it.
  if (transition->from && transition->from != shownTop_ && transition->from->isViewLoaded())
    transition->from->view()->removeFromSuperview();
  if (transition->callbacks) {
    if (transition->from) transition->from->endAppearanceTransition();
    if (transition->to) transition->to->endAppearanceTransition();
  }
}

}  // namespace ui
