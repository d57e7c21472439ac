#pragma once
// A screen: owns its root view (loaded on first access), hears the appearance calls in
// the phone's order, and sits in containers (navigation stacks, tab bars) or is presented
// modally. Controllers are shared objects; a controller popped, dismissed or replaced is
// released as soon as its transition ends, so a late reply finds no screen.
//
// Appearance order (will/did, "animated" as asked):
//   push B over A:          A willDisappear, B willAppear … A didDisappear, B didAppear
//   pop B back to A:        B willDisappear, A willAppear … B didDisappear, A didAppear
//   present B over A:       A willDisappear, B willAppear … B didAppear, A didDisappear
//   dismiss B back to A:    B willDisappear, A willAppear … A didAppear, B didDisappear
//   tab switch A to B:      B willAppear, A willDisappear, A didDisappear, B didAppear
//   window root A to B:     A willDisappear, B willAppear, A didDisappear, B didAppear
// Containers pass the calls on to the child on screen (the top of a stack, the selected tab).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/SharedSelf.h"

namespace ui {

class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;
class View;
class Window;

// Which edges of the screen a controller's view reaches under the bars.
enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8,
                           RectEdgeAll = 15 };

// A screen hands itself to targets, delegates and late replies through selfAs<T>() and
// weakSelf<T>().
class ViewController : public SharedSelf<ViewController> {
 public:
  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
  static constexpr double kPresentationDuration = 0.4;

  static std::shared_ptr<ViewController> create();
  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The root view: loadView and viewDidLoad run once, on the first access.
  std::shared_ptr<View> view();
  bool isViewLoaded() const { return view_ != nullptr; }
  // Sets the root view (what loadView does).
  void setView(std::shared_ptr<View> view);

  // Makes a plain view the size of the screen; override to build another.
  virtual void loadView();
  // The life cycle: the screen's own loading, which runs under no cause (base::cause), whatever
  // brought the screen up.
  virtual void viewDidLoad() {}
  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  // Around the root view's layoutSubviews.
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}

  // The title, shown by the navigation bar and the tab bar item.
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  std::shared_ptr<NavigationItem> navigationItem();
  virtual std::shared_ptr<TabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<TabBarItem> item);
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
  unsigned edgesForExtendedLayout() const { return extendedEdges_; }
  void setEdgesForExtendedLayout(unsigned edges) { extendedEdges_ = edges; }

  // Relations.
  std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
  // The nearest navigation or tab controller above this one.
  std::shared_ptr<NavigationController> navigationController() const;
  std::shared_ptr<TabBarController> tabBarController() const;
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
  void addChildViewController(const std::shared_ptr<ViewController>& child);
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
  virtual void didMoveToParentViewController(ViewController* /*parent*/) {}

  // Modal presentation over the whole window. The presenting controller is the outermost
  // container of this one; presenting while it already presents, or from a screen not in a
  // window, is refused with a log line; so is dismissing when nothing is presented.
  void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                             std::function<void()> completion = {});
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
  std::shared_ptr<ViewController> presentedViewController() const;
  std::shared_ptr<ViewController> presentingViewController() const;

  // Appearance, for containers that move children on and off the screen.
  Appearance appearance() const { return appearance_; }
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();

 protected:
  // The children that hear this controller's appearance calls: by default every child
  // whose view is inside this controller's view.
  virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance();
  // Moves appearance from `from` to `to` inside this container according to its own state;
  // returns whether the end calls are still due (the container is on screen).
  bool beginChildSwap(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                      bool animated, bool incomingFirst = false);

 private:
  friend class Window;
  struct ModalTransition;

  std::shared_ptr<ViewController> outermost();
  void finishModalTransition();
  void dismissPresented(bool animated, std::function<void()> completion);

  std::shared_ptr<View> view_;
  bool loadingView_ = false;
  std::string title_;
  std::shared_ptr<NavigationItem> navigationItem_;
  std::shared_ptr<TabBarItem> tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  unsigned extendedEdges_ = RectEdgeAll;
  std::weak_ptr<ViewController> parent_;
  std::vector<std::shared_ptr<ViewController>> children_;
  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  std::unique_ptr<ModalTransition> modal_;
  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;

  friend class NavigationController;
  friend class TabBarController;
};

}  // namespace ui
