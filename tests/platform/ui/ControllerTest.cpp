/*
 * Drives navigation, tab and modal containers through a hosted window and checks the order of
 * appearance calls, the resulting view tree and who still holds a screen afterwards. Logging
 * screens append to one log in the fixture, so calls from different screens form a single
 * sequence, and take() empties it between steps. Time moves when a test advances the manual clock,
 * so an animated transition can be examined before and after its end. Tests of release drop their
 * own strong pointers and then watch weak ones.
 */
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include "base/Cause.h"
#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarControllerDelegate.h"
#include "ui/TabBarItem.h"
#include "ui/Window.h"

namespace {

using Log = std::vector<std::string>;

// A screen that writes its life cycle into a shared log.
struct Screen : ui::ViewController {
  // The parameter hides the member of the same name and has been moved from by the time the body
  // runs, so the title is taken from this->name. Tests use that title to find things by their
  // text, as in app.tap("B").
  Screen(std::string name, Log& log) : name(std::move(name)), log(log) { setTitle(this->name); }
  std::string name;
  Log& log;
  int memoryWarnings = 0;
  void viewDidLoad() override { log.push_back(name + ".load"); }
  void viewWillAppear(bool) override { log.push_back(name + ".willAppear"); }
  void viewDidAppear(bool) override { log.push_back(name + ".didAppear"); }
  void viewWillDisappear(bool) override { log.push_back(name + ".willDisappear"); }
  void viewDidDisappear(bool) override { log.push_back(name + ".didDisappear"); }
  void didReceiveMemoryWarning() override { ++memoryWarnings; }
};

// Members are built in declaration order: the sandbox and the manual clock stand before the
// harness starts, and they are torn down after it.
struct ControllerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  Log log;
  std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log); }
  // Hands over the entries so far and leaves an empty log, so the next expectation sees just the
  // calls made since. Calling it without using the result discards set-up noise such as the first
  // load.
  Log take() { return std::exchange(log, {}); }
};

TEST_F(ControllerTest, PushAndPopFollowThePhonesOrderAndFinishOnTheClock) {
  auto a = screen("A");
  auto nav = ui::NavigationController::create(a);
  app.host(nav);
  EXPECT_EQ(take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));

  auto b = screen("B");
  nav->pushViewController(b, true);
  EXPECT_EQ(take(), (Log{"B.load", "A.willDisappear", "B.willAppear"}));
  EXPECT_EQ(nav->topViewController(), b);
  clock.advance(0.3);
  EXPECT_TRUE(log.empty()) << "the push is still sliding";
  EXPECT_FALSE(app.tap("A")) << "touches wait for the transition";
  // 0.3 and 0.05 add up to 0.35 seconds, by which the slide must be over; the two steps pin its
  // end to the span between them.
  clock.advance(0.05);
  EXPECT_EQ(take(), (Log{"A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(a->view()->superview(), nullptr) << "the covered screen leaves the tree";

  EXPECT_EQ(nav->popViewControllerAnimated(true), b);
  EXPECT_EQ(take(), (Log{"B.willDisappear", "A.willAppear"}));
  clock.advance(nav->kTransitionDuration);
  EXPECT_EQ(take(), (Log{"B.didDisappear", "A.didAppear"}));

  // The test has held b since it was popped, so its loaded view is still there and no B.load is
  // expected.
  nav->pushViewController(b, false);
  EXPECT_EQ(take(), (Log{"A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}))
      << "without animation everything happens at once; the view loads only once";
}

// What a screen asks for as it loads and appears, it asks for itself, whatever brought it up: its
// life cycle runs under no cause (base::cause), while the code that pushed it, and the push's
// own finishing on the clock, go on under theirs.
TEST_F(ControllerTest, AScreensOwnLoadingRunsUnderNoCauseWhateverBroughtItUp) {
  struct Noting : ui::ViewController {
    std::vector<base::cause::Id> causes;
    void viewDidLoad() override { causes.push_back(base::cause::current()); }
    void viewWillAppear(bool) override { causes.push_back(base::cause::current()); }
    void viewDidAppear(bool) override { causes.push_back(base::cause::current()); }
    void viewWillDisappear(bool) override { causes.push_back(base::cause::current()); }
    void viewDidDisappear(bool) override { causes.push_back(base::cause::current()); }
  };
  auto a = std::make_shared<Noting>();
  auto nav = ui::NavigationController::create(a);
  app.host(nav);
  auto b = std::make_shared<Noting>();
  const base::cause::Id tap = base::cause::make();
  base::cause::Id finished = base::cause::kNone;
  {
    base::cause::Scope scope(tap);
    nav->pushViewController(b, true);
    EXPECT_EQ(base::cause::current(), tap);
    // Scheduled under the tap but run after the scope has closed, so finding the tap again shows
    // that a delayed block takes its cause along from where it was queued.
    base::dispatch::after(ui::ViewController::kPresentationDuration, [&] { finished = base::cause::current(); });
  }
  clock.advance(1);
  EXPECT_EQ(finished, tap);
  {
    base::cause::Scope scope(tap);
    nav->popViewControllerAnimated(true);
  }
  clock.advance(1);
  // b counts 5: one load, two calls for appearing, two for leaving. a counts 7: three when hosted,
  // two when b covers it and two more when b is popped.
  EXPECT_EQ(b->causes, std::vector<base::cause::Id>(5, base::cause::kNone)) << "loaded, came, went";
  EXPECT_EQ(a->causes, std::vector<base::cause::Id>(7, base::cause::kNone));
}

// Presenting and pushing start alike but end differently: here the arriving screen hears didAppear
// before the leaving one hears didDisappear, while a push reports the leaving screen first.
// Dismissing keeps the arriving screen first as well.
TEST_F(ControllerTest, PresentAndDismissFollowThePhonesOrder) {
  auto a = screen("A");
  auto window = app.host(a);
  take();
  auto b = screen("B");
  int completions = 0;
  a->presentViewController(b, true, [&] { ++completions; });
  EXPECT_EQ(take(), (Log{"B.load", "A.willDisappear", "B.willAppear"}));
  EXPECT_EQ(a->presentedViewController(), b);
  EXPECT_EQ(b->presentingViewController(), a);
  clock.advance(ui::ViewController::kPresentationDuration);
  EXPECT_EQ(take(), (Log{"B.didAppear", "A.didDisappear"}));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(a->view()->superview(), nullptr);
  EXPECT_EQ(b->view()->superview(), window);

  b->dismissViewControllerAnimated(true, [&] { ++completions; });
  EXPECT_EQ(take(), (Log{"B.willDisappear", "A.willAppear"}));
  EXPECT_EQ(a->view()->superview(), window) << "the screen below is back at once, under the leaving one";
  clock.advance(ui::ViewController::kPresentationDuration);
  EXPECT_EQ(take(), (Log{"A.didAppear", "B.didDisappear"}));
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(a->presentedViewController(), nullptr);
  EXPECT_EQ(b->view()->superview(), nullptr);
}

TEST_F(ControllerTest, APresentedStackIsPresentedByTheOutermostContainerAndDismissedFromInside) {
  auto a = screen("A");
  auto nav = ui::NavigationController::create(a);
  app.host(nav);
  auto c = screen("C");
  auto modal = ui::NavigationController::create(c);
  // a asks, but it sits inside nav, so nav becomes the presenter. In the same way c finds its
  // presenter through modal, the stack that holds it.
  a->presentViewController(modal, false);
  EXPECT_EQ(nav->presentedViewController(), modal);
  EXPECT_EQ(c->presentingViewController(), nav);
  EXPECT_EQ(app.topViewController(), c);
  EXPECT_EQ(app.presentedControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{modal}));
  take();
  // c was not presented itself, it is just the root inside modal; the call still takes the whole
  // stack down. Without animation the four calls keep the order of an animated dismissal.
  c->dismissViewControllerAnimated(false);
  EXPECT_EQ(take(), (Log{"C.willDisappear", "A.willAppear", "A.didAppear", "C.didDisappear"}));
  EXPECT_TRUE(app.presentedControllers().empty());
}

TEST_F(ControllerTest, SwitchingTabsShowsTheNewTabFirst) {
  auto a = screen("A"), b = screen("B");
  auto tabs = ui::TabBarController::create();
  tabs->setViewControllers({ui::NavigationController::create(a), ui::NavigationController::create(b)});
  app.host(tabs);
  EXPECT_EQ(take(), (Log{"A.load", "A.willAppear", "A.didAppear"}));
  tabs->setSelectedIndex(1);
  // A tab switch nests the leaving screen's two calls between the arriving one's: B.willAppear,
  // then both of A's, then B.didAppear. B loads here and not at hosting, because its tab is chosen
  // for the first time.
  EXPECT_EQ(take(), (Log{"B.load", "B.willAppear", "A.willDisappear", "A.didDisappear", "B.didAppear"}));
  tabs->setSelectedIndex(7);
  EXPECT_EQ(tabs->selectedIndex(), 1) << "an index out of range is ignored";
  tabs->setSelectedIndex(0);
  EXPECT_EQ(take(), (Log{"A.willAppear", "B.willDisappear", "B.didDisappear", "A.didAppear"}));
}

struct TabDelegate : ui::TabBarControllerDelegate {
  std::vector<std::string> calls;
  bool allow = true;
  bool shouldSelectViewController(ui::TabBarController&, ui::ViewController& c) override {
    calls.push_back("should " + c.tabBarItem()->title());
    return allow;
  }
  void didSelectViewController(ui::TabBarController&, ui::ViewController& c) override {
    calls.push_back("did " + c.tabBarItem()->title());
  }
};

TEST_F(ControllerTest, TappingATabAsksTheDelegateAndHidesTheBarForPushedScreens) {
  auto a = screen("A"), b = screen("B");
  auto navB = ui::NavigationController::create(b);
  auto tabs = ui::TabBarController::create();
  tabs->setViewControllers({ui::NavigationController::create(a), navB});
  auto delegate = std::make_shared<TabDelegate>();
  tabs->setDelegate(delegate);
  app.host(tabs);
  delegate->allow = false;
  // True means that the tab could be touched, not that it was selected: the delegate refuses and
  // the index stays 0.
  ASSERT_TRUE(app.selectTab(1)) << app.lastError();
  EXPECT_EQ(tabs->selectedIndex(), 0);
  delegate->allow = true;
  ASSERT_TRUE(app.tap("B")) << app.lastError();
  EXPECT_EQ(tabs->selectedIndex(), 1);
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should B", "should B", "did B"}));

  auto detail = screen("Detail");
  detail->setHidesBottomBarWhenPushed(true);
  navB->pushViewController(detail, false);
  EXPECT_TRUE(tabs->tabBar()->isHidden());
  EXPECT_FALSE(app.selectTab(0)) << "no tab bar on screen";
  navB->popViewControllerAnimated(false);
  EXPECT_FALSE(tabs->tabBar()->isHidden());
}

TEST_F(ControllerTest, ReplacingTheRootReleasesTheOldStackAndItsPresentedScreens) {
  auto a = screen("A");
  auto window = app.host(ui::NavigationController::create(a));
  auto c = screen("C");
  a->presentViewController(c, false);
  std::weak_ptr<ui::ViewController> weakA = a, weakC = c;
  // The test gives up its own pointers, so whatever still keeps the two screens alive hangs from
  // the window and must go with the old root.
  a.reset();
  c.reset();
  take();
  window->setRootViewController(screen("B"));
  // A is missing because it had already left the screen when C covered it; C was the visible one,
  // so C hears that it goes.
  EXPECT_EQ(take(), (Log{"B.load", "C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));
  EXPECT_TRUE(weakA.expired());
  EXPECT_TRUE(weakC.expired());
  EXPECT_EQ(window->subviews().size(), 1u);
}

// A screen that starts a timer and a "request" that report back to it later.
struct Busy : Screen {
  using Screen::Screen;
  // Must be set before the view loads, since viewDidLoad copies the pointer into both callbacks.
  // It points at the test's counter and not at a member, so counting needs no living screen.
  int* late = nullptr;
  void viewDidLoad() override {
    Screen::viewDidLoad();
    std::weak_ptr<Busy> weak = weakSelf<Busy>();
    // The weak pointer is captured instead of this. A strong one would hold the screen for the
    // full 60 seconds, and a bare this would dangle once the screen is gone.
    base::RunLoop::main().scheduleTimer(base::seconds(60), false, [weak, counter = late] {
      if (weak.lock()) ++*counter;
    });
    base::dispatch::after(5.0, [weak, counter = late] {
      if (weak.lock()) ++*counter;
    });
    auto button = ui::Button::create(ui::Button::Type::Custom, {0, 100, 100, 40});
    // The screen owns its view, the view owns the button, and the button is given the screen as
    // target. If the control kept that target strongly, the three would hold each other and the
    // expiry checks below would fail. The bar button item could close the same loop.
    button->addTarget(selfAs<Busy>(), &Busy::tapped, ui::Control::TouchUpInside);
    view()->addSubview(button);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::create("Save"));
    navigationItem()->rightBarButtonItem()->addTarget(selfAs<Busy>(), &Busy::tapped);
  }
  void tapped() {}
};

TEST_F(ControllerTest, PoppedDismissedAndReplacedScreensAreReleasedDespitePendingWork) {
  int late = 0;
  auto makeBusy = [&](const std::string& name) {
    auto busy = std::make_shared<Busy>(name, log);
    busy->late = &late;
    return busy;
  };
  auto nav = ui::NavigationController::create(screen("Root"));
  auto window = app.host(nav);

  auto pushed = makeBusy("Pushed");
  std::weak_ptr<ui::ViewController> weakPushed = pushed;
  nav->pushViewController(pushed, true);
  pushed.reset();
  clock.advance(0.5);
  nav->popViewControllerAnimated(true);
  EXPECT_FALSE(weakPushed.expired()) << "kept until it has slid away";
  clock.advance(0.35);
  EXPECT_TRUE(weakPushed.expired());

  auto presented = makeBusy("Presented");
  std::weak_ptr<ui::ViewController> weakPresented = presented;
  nav->presentViewController(presented, true);
  presented.reset();
  clock.advance(0.5);
  nav->dismissViewControllerAnimated(true);
  clock.advance(0.4);
  EXPECT_TRUE(weakPresented.expired());

  auto root = makeBusy("Root2");
  std::weak_ptr<ui::ViewController> weakRoot = root;
  window->setRootViewController(root);
  root.reset();
  // No time passes between the two root changes, so the release must not wait for the clock.
  window->setRootViewController(screen("Other"));
  EXPECT_TRUE(weakRoot.expired());

  // 120 seconds runs past both the 5-second delay and the 60-second timer that a busy screen
  // starts, so a reply that still found its screen would be counted.
  clock.advance(120);
  EXPECT_EQ(late, 0) << "the late replies found no screen";
}

// A screen that is also something else's delegate, as most screens are: its second base
// sits at another address than the controller part.
struct HeardListener {
  virtual ~HeardListener() = default;
  virtual std::string heard() const = 0;
};
struct ListeningScreen : ui::ViewController, HeardListener {
  std::string heard() const override { return "heard"; }
};

TEST_F(ControllerTest, AScreenHandsItselfOutAsItsOwnClassAndAsItsDelegateInterfaces) {
  auto made = std::make_shared<ListeningScreen>();
  std::shared_ptr<ui::ViewController> asController = made;
  std::shared_ptr<ListeningScreen> self = asController->selfAs<ListeningScreen>();
  EXPECT_EQ(self, made);
  // Converting to the second base shifts the pointer to the HeardListener part. The virtual call
  // below works only if selfAs gave the address of the full object.
  std::shared_ptr<HeardListener> listener = self;
  EXPECT_EQ(listener->heard(), "heard");

  std::weak_ptr<ListeningScreen> weak = made->weakSelf<ListeningScreen>();
  EXPECT_EQ(weak.lock(), made);
  // Four strong pointers share the object: self, listener, asController and made. The weak one
  // must expire once the last of them is reset.
  self.reset();
  listener.reset();
  asController.reset();
  made.reset();
  EXPECT_TRUE(weak.expired()) << "the weak form keeps nothing alive";
}

TEST_F(ControllerTest, WrongRequestsAreIgnoredAsThePhoneSurvivesThem) {
  auto a = screen("A"), b = screen("B");
  auto nav = ui::NavigationController::create(a);
  app.host(nav);
  take();
  EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
  EXPECT_EQ(nav->viewControllers().size(), 1u);
  // The first push counts; the repeat of b and the push of a, already the root, are dropped, so
  // the stack stays at 2 instead of growing to 4.
  nav->pushViewController(b, false);
  nav->pushViewController(b, false);
  nav->pushViewController(a, false);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  EXPECT_TRUE(nav->popToViewController(screen("Stranger"), false).empty());

  bool completed = false;
  b->dismissViewControllerAnimated(true, [&] { completed = true; });
  EXPECT_FALSE(completed) << "nothing was presented";
  auto c = screen("C"), d = screen("D");
  b->presentViewController(c, false);
  // b's requests go to nav, which is already presenting c, so d gets no presenter and is still
  // free for the attempt from loose below.
  b->presentViewController(d, false);
  EXPECT_EQ(nav->presentedViewController(), c) << "a second present while presenting is refused";
  EXPECT_EQ(d->presentingViewController(), nullptr);
  auto loose = screen("Loose");
  loose->presentViewController(d, false);
  EXPECT_EQ(d->presentingViewController(), nullptr) << "a screen not in a window presents nothing";
}

TEST_F(ControllerTest, PopToRootAndSetViewControllersKeepOnlyTheNewStack) {
  auto a = screen("A"), b = screen("B"), c = screen("C");
  auto nav = ui::NavigationController::create(a);
  app.host(nav);
  nav->pushViewController(b, false);
  nav->pushViewController(c, false);
  take();
  // The screens come back from the lower to the upper, b before c. b was covered by c at the time,
  // so the log has no calls for it.
  auto popped = nav->popToRootViewControllerAnimated(false);
  EXPECT_EQ(popped, (std::vector<std::shared_ptr<ui::ViewController>>{b, c}));
  EXPECT_EQ(take(), (Log{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
  EXPECT_EQ(b->parentViewController(), nullptr);

  // The same two screens return in the other order, so b is now on top and the one to appear,
  // while c goes underneath without a call. Neither loads again.
  nav->setViewControllers({c, b}, false);
  EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{c, b}));
  EXPECT_EQ(take(), (Log{"A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
  EXPECT_EQ(a->parentViewController(), nullptr);
  EXPECT_EQ(b->navigationController(), nav);
}

// Puts its own item where the back button would be, and has to do the popping itself when that
// item is touched. Its viewDidLoad leaves out the base call, so this screen writes no load entry.
struct LeftItemScreen : Screen {
  using Screen::Screen;
  int backs = 0;
  void viewDidLoad() override {
    auto item = ui::BarButtonItem::create(ui::Image::withPixels(2, 2, std::vector<std::uint8_t>(16, 0)));
    item->addTarget(selfAs<LeftItemScreen>(), &LeftItemScreen::comeBack);
    navigationItem()->setLeftBarButtonItem(item);
  }
  void comeBack() {
    ++backs;
    navigationController()->popViewControllerAnimated(true);
  }
};

TEST_F(ControllerTest, BackUsesTheLeftButtonOrElseTheBackButtonAndTheEdgeSwipe) {
  auto nav = ui::NavigationController::create(screen("Home"));
  app.host(nav);
  EXPECT_FALSE(app.back()) << "the root has no way back";
  nav->pushViewController(screen("Detail"), false);
  auto bar = nav->navigationBar();
  EXPECT_TRUE(bar->showsBackButton());
  EXPECT_EQ(bar->backButton()->currentTitle(), "Home");
  EXPECT_TRUE(app.back()) << app.lastError();
  clock.advance(0.35);
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  auto custom = std::make_shared<LeftItemScreen>("Custom", log);
  nav->pushViewController(custom, false);
  EXPECT_FALSE(bar->showsBackButton());
  // The same call now has to find the left item: backs at 1 shows that the screen's own handler
  // ran and did the pop.
  EXPECT_TRUE(app.back()) << app.lastError();
  clock.advance(0.35);
  EXPECT_EQ(custom->backs, 1);
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  nav->pushViewController(screen("Swiped"), false);
  ASSERT_TRUE(ui::automation::drag({5, 300}, {200, 300}, 5, 0.3));
  clock.advance(0.35);
  EXPECT_EQ(nav->viewControllers().size(), 1u) << "the swipe from the left edge pops";
  nav->pushViewController(screen("Kept"), false);
  // The drag is still delivered and returns true, but with the recogniser off it no longer pops,
  // so Home and Kept make 2.
  nav->interactivePopGestureRecognizer()->setEnabled(false);
  ASSERT_TRUE(ui::automation::drag({5, 300}, {200, 300}, 5, 0.3));
  clock.advance(0.35);
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ControllerTest, TheBarShowsTheTopItemWithTheLookSetForAllBars) {
  // The look is set before the navigation controller exists, so its bar can take it up from the
  // start. 4 by 4 pixels at 4 bytes each need 64 bytes.
  auto background = ui::Image::withPixels(4, 4, std::vector<std::uint8_t>(64, 9));
  ui::NavigationBar::appearance().backgroundImage = background;
  ui::NavigationBar::appearance().titleTextAttributes.foregroundColor = ui::Color::whiteColor();
  ui::NavigationBar::appearance().titleTextAttributes.font = ui::Font::systemFont(20);
  auto home = screen("Home");
  auto nav = ui::NavigationController::create(home);
  app.host(nav);
  auto bar = nav->navigationBar();
  EXPECT_EQ(bar->backgroundImage(), background);
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 20, 375, 44}));
  EXPECT_EQ(bar->titleLabel()->text(), "Home");
  EXPECT_EQ(bar->titleLabel()->font(), ui::Font::systemFont(20));
  EXPECT_EQ(bar->titleLabel()->textColor(), ui::Color::whiteColor());
  // Changes to the item reach a bar that is already showing, without another push. A title view
  // then takes the label's place, and the label leaves the bar altogether.
  home->navigationItem()->setTitle("Renamed");
  EXPECT_EQ(bar->titleLabel()->text(), "Renamed");
  auto titleView = ui::View::create({0, 0, 100, 30});
  home->navigationItem()->setTitleView(titleView);
  EXPECT_EQ(titleView->superview(), bar);
  EXPECT_EQ(bar->titleLabel()->superview(), nullptr);
}

TEST_F(ControllerTest, MemoryWarningsReachEveryScreenInTheWindows) {
  auto a = screen("A"), b = screen("B"), c = screen("C");
  auto tabs = ui::TabBarController::create();
  tabs->setViewControllers({ui::NavigationController::create(a), ui::NavigationController::create(b)});
  app.host(tabs);
  // c covers the tabs and b's tab was never chosen, so the warning has to travel along children
  // and presented screens, not along what is visible. A count of exactly 1 also rules out reaching
  // a screen by two paths.
  tabs->presentViewController(c, false);
  ui::Application::shared().receiveMemoryWarning();
  EXPECT_EQ(a->memoryWarnings, 1);
  EXPECT_EQ(b->memoryWarnings, 1) << "a tab not shown hears it too";
  EXPECT_EQ(c->memoryWarnings, 1);
}

}  // namespace
