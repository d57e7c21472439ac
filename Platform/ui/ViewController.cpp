/*
 * Gives a screen its view on first use, sends it appearance calls, keeps it in a tree of
 * controllers and presents one screen over another. Appearance is a four-state machine: a begin
 * call moves it to Appearing or Disappearing, an end call completes it, and both go on to children
 * whose views are in place. Modal state sits on the outermost parent, so a nested screen acts for
 * its whole container. A presentation or dismissal starts at once, waits in modal_ and ends in
 * finishModalTransition, called by a timer, directly when not animated, or by the next modal
 * request.
 */
#include "ui/ViewController.h"

#include <algorithm>

#include "base/Activity.h"
#include "base/Cause.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

// A modal presentation or dismissal under way; it keeps the controllers that leave until it ends.
struct ViewController::ModalTransition {
  bool presenting = true;
  // True when the leaving screen was fully Appeared at the start; only then are begin calls sent,
  // and end calls must match them.
  bool callbacks = false;
  bool animated = false;
  // The presented screen when presenting, the topmost one leaving when dismissing; the
  // other side is the controller that holds the transition.
  std::shared_ptr<ViewController> other;
  std::vector<std::shared_ptr<ViewController>> leaving;  // views leave the window at the end
  std::shared_ptr<View> hiddenView;                      // the view covered for good when presenting
  std::function<void()> completion;
  // This token and busy are set only for animated transitions and are let go with the struct,
  // after completion has run.
  std::shared_ptr<void> ignoreTouches;
  std::shared_ptr<void> busy;
  std::shared_ptr<base::Timer> timer;
};

std::shared_ptr<ViewController> ViewController::create() { return std::make_shared<ViewController>(); }

ViewController::ViewController() = default;

ViewController::~ViewController() {
  if (modal_ && modal_->timer) modal_->timer->invalidate();
}

std::shared_ptr<View> ViewController::view() {
  // The flag stops a loadView that itself asks for view() from loading again; such a call gets
  // whatever is set so far, possibly null.
  if (!view_ && !loadingView_) {
    loadingView_ = true;
    loadView();
    if (!view_) setView(View::create(Screen::main().bounds()));
    loadingView_ = false;
    // A screen's own loading is no cause's: what it asks for, it asks for itself.
    base::cause::Scope none(base::cause::kNone);
    viewDidLoad();
  }
  return view_;
}

// Unhooks the old view so that its layout no longer calls this controller. After a null view the
// next view() loads afresh.
void ViewController::setView(std::shared_ptr<View> view) {
  if (view_) view_->controller_.reset();
  view_ = std::move(view);
  if (view_) view_->controller_ = weak_from_this();
}

void ViewController::loadView() { setView(View::create(Screen::main().bounds())); }

void ViewController::setTitle(std::string title) {
  title_ = title;
  navigationItem()->setTitle(title);
  tabBarItem()->setTitle(std::move(title));
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = NavigationItem::create(title_);
  return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
  if (!tabBarItem_) tabBarItem_ = TabBarItem::create(title_);
  return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  for (auto parent = parent_.lock(); parent; parent = parent->parent_.lock())
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(parent)) return nav;
  return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
  for (auto parent = parent_.lock(); parent; parent = parent->parent_.lock())
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent)) return tabs;
  return nullptr;
}

// Moves only the controller, not its view. The parent owns the child and the child knows it
// weakly; this runs just the will-move hook, and removal just the did-move hook.
void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
  if (!child || child.get() == this) return;
  if (child->parent_.lock().get() == this) return;
  if (child->parent_.lock()) child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  child->parent_ = weak_from_this();
  children_.push_back(child);
}

void ViewController::removeFromParentViewController() {
  auto parent = parent_.lock();
  if (!parent) return;
  auto keep = shared_from_this();
  std::erase_if(parent->children_, [this](const std::shared_ptr<ViewController>& c) { return c.get() == this; });
  parent_.reset();
  didMoveToParentViewController(nullptr);
}

// Reads view_ directly so that asking loads no view. A child whose view is not loaded, or not
// inside this one, gets no calls.
std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() {
  std::vector<std::shared_ptr<ViewController>> result;
  if (!view_) return result;
  for (auto& child : children_)
    if (child->view_ && child->view_->isDescendantOf(*view_)) result.push_back(child);
  return result;
}

// A repeated begin is dropped for the children too, but a reversal is accepted: Appearing may turn
// to Disappearing without viewDidAppear having run.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  auto keep = shared_from_this();
  base::cause::Scope none(base::cause::kNone);
  if (appearing) {
    if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
    appearance_ = Appearance::Appearing;
    appearanceAnimated_ = animated;
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
    appearance_ = Appearance::Disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  for (auto& child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

// Without a begin call under way this does nothing, here or in the children.
void ViewController::endAppearanceTransition() {
  auto keep = shared_from_this();
  base::cause::Scope none(base::cause::kNone);
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  for (auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

// Returns true only when the container is fully shown: the children given have then been begun and
// the caller owes them the end calls. Otherwise nothing is left for the caller to finish.
bool ViewController::beginChildSwap(const std::shared_ptr<ViewController>& from,
                                    const std::shared_ptr<ViewController>& to, bool animated, bool incomingFirst) {
  switch (appearance_) {
    case Appearance::Appeared:
      if (incomingFirst && to) to->beginAppearanceTransition(true, animated);
      if (from) from->beginAppearanceTransition(false, animated);
      if (!incomingFirst && to) to->beginAppearanceTransition(true, animated);
      return true;
    case Appearance::Appearing:
      // This container's own end call will finish the incoming child.
      if (from) {
        from->beginAppearanceTransition(false, animated);
        from->endAppearanceTransition();
      }
      if (to) to->beginAppearanceTransition(true, animated);
      return false;
    case Appearance::Disappearing:
      // The outgoing child began to disappear with the container; it is ended now because the
      // container's end call reaches only children still in place. The incoming one gets no calls.
      if (from) from->endAppearanceTransition();
      return false;
    case Appearance::Disappeared:
      return false;
  }
  return false;
}

std::shared_ptr<ViewController> ViewController::outermost() {
  auto top = shared_from_this();
  while (auto parent = top->parent_.lock()) top = parent;
  return top;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  auto self = const_cast<ViewController*>(this)->outermost();
  return self->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  auto self = const_cast<ViewController*>(this)->outermost();
  return self->presenting_.lock();
}

// A refused request logs a warning and does not run completion.
void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
  if (!controller) return;
  auto presenter = outermost();
  // Settles a transition still running, so that a dismissal in flight clears presented_ before it
  // is tested.
  presenter->finishModalTransition();
  if (presenter->presented_) {
    base::logWarning() << "ui: present refused: the screen already presents another";
    return;
  }
  if (controller->parent_.lock() || controller->presenting_.lock() || controller == presenter) {
    base::logWarning() << "ui: present refused: the screen is already shown elsewhere";
    return;
  }
  auto window = presenter->view_ ? presenter->view_->window() : nullptr;
  // The view must be a direct child of the window; one already covered or nested elsewhere fails.
  if (!window || presenter->view_->superview() != window) {
    base::logWarning() << "ui: present refused: the presenting screen is not in a window";
    return;
  }
  // Linked before the view is loaded, so viewDidLoad can already ask for its presenter.
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  auto view = controller->view();
  view->setFrame(window->bounds());
  window->addSubview(view);

  auto transition = std::make_unique<ModalTransition>();
  transition->presenting = true;
  transition->animated = animated;
  transition->other = controller;
  transition->hiddenView = presenter->view_;
  transition->completion = std::move(completion);
  transition->callbacks = presenter->appearance_ == Appearance::Appeared;
  if (transition->callbacks) {
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
  }
  presenter->modal_ = std::move(transition);
  if (!animated) {
    presenter->finishModalTransition();
    return;
  }
  auto& t = *presenter->modal_;
  t.ignoreTouches = Application::shared().beginIgnoringInteractionEvents();
  t.busy = base::activity::begin(base::activity::Kind::Clock);
  std::weak_ptr<ViewController> weak = presenter;
  t.timer = base::RunLoop::main().scheduleTimer(base::seconds(kPresentationDuration), false, [weak] {
    if (auto self = weak.lock()) self->finishModalTransition();
  });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  auto self = outermost();
  self->finishModalTransition();
  if (self->presented_) {
    self->dismissPresented(animated, std::move(completion));
    return;
  }
  if (auto presenter = self->presenting_.lock()) {
    presenter->finishModalTransition();
    presenter->dismissPresented(animated, std::move(completion));
    return;
  }
  base::logWarning() << "ui: dismiss ignored: nothing is presented";
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
  auto presented = presented_;
  if (!presented) return;
  // Everything presented above is dismissed too; only the topmost is seen leaving.
  std::vector<std::shared_ptr<ViewController>> chain{presented};
  // If A presents B and B presents C, the chain on A is [B, C] and C is the top. Finishing each
  // link's transition first lets C reach Appeared for the test below.
  while (auto next = chain.back()->presented_) {
    chain.back()->finishModalTransition();
    chain.push_back(next);
  }
  auto top = chain.back();
  auto window = top->view_ ? top->view_->window() : nullptr;
  // This view left the window when it was covered. Inserting at the index of the top view puts it
  // just beneath: [C] becomes [A, C].
  if (window && view_ && !view_->superview()) {
    const auto siblings = window->subviews();
    auto it = std::find(siblings.begin(), siblings.end(), top->view_);
    window->insertSubview(view_, static_cast<std::size_t>(it - siblings.begin()));
  }

  auto transition = std::make_unique<ModalTransition>();
  transition->presenting = false;
  transition->animated = animated;
  transition->other = top;
  transition->leaving = chain;
  transition->completion = std::move(completion);
  transition->callbacks = top->appearance_ == Appearance::Appeared;
  // Screens between the two get no calls, as they disappeared when they were covered.
  if (transition->callbacks) {
    top->beginAppearanceTransition(false, animated);
    beginAppearanceTransition(true, animated);
  }
  modal_ = std::move(transition);
  if (!animated) {
    finishModalTransition();
    return;
  }
  modal_->ignoreTouches = Application::shared().beginIgnoringInteractionEvents();
  modal_->busy = base::activity::begin(base::activity::Kind::Clock);
  std::weak_ptr<ViewController> weak = shared_from_this();
  modal_->timer = base::RunLoop::main().scheduleTimer(base::seconds(kPresentationDuration), false, [weak] {
    if (auto self = weak.lock()) self->finishModalTransition();
  });
}

void ViewController::finishModalTransition() {
  if (!modal_) return;
  // Taken out first, so that a hook or completion that comes back here finds nothing and may start
  // a new transition.
  auto transition = std::move(modal_);
  auto keep = shared_from_this();
  // An early finish must stop the timer, or it could end a later transition too soon.
  if (transition->timer) transition->timer->invalidate();
  if (transition->presenting) {
    // The incoming screen first hears it has appeared, then the covered one that it has gone.
    if (transition->callbacks) {
      transition->other->endAppearanceTransition();
      endAppearanceTransition();
    }
    // If an end hook has already dismissed the screen in full, the presenter's view is needed
    // again and stays.
    if (transition->hiddenView && presented_ == transition->other) transition->hiddenView->removeFromSuperview();
  } else {
    if (transition->callbacks) {
      endAppearanceTransition();
      transition->other->endAppearanceTransition();
    }
    // Views go after the end calls, so the topmost screen's viewDidDisappear still finds its view
    // in the window. The vector keeps the controllers alive while the presented_ links are reset.
    for (auto& leaving : transition->leaving) {
      if (leaving->view_) leaving->view_->removeFromSuperview();
      leaving->presenting_.reset();
      leaving->presented_.reset();
    }
    presented_.reset();
  }
  // Runs last, with the links already settled, so it may present again.
  if (transition->completion) transition->completion();
}

}  // namespace ui
