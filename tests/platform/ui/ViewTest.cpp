/*
 * Exercises the view tree: editing it, walking it, geometry, hit testing, layout and animation.
 * Changes to the tree and to model values show at once, while layout waits for a turn of the run
 * loop and animation completions wait for the clock. The tests therefore act, check what must hold
 * immediately, and then turn the loop or advance the manual clock to see the rest. Views own their
 * subviews and refer to their superview without owning it, which several tests prove by letting
 * references go.
 */
#include "ui/View.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/RunLoop.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/BottomEdgeView.h"
#include "ui/Button.h"
#include "ui/LayoutConstraint.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

using ui::Rect;
using ui::View;

// Members are built in this order and destroyed in reverse, so the sandbox and the manual clock
// are in place before the harness starts and outlast it.
struct ViewTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
};

// Gives the children's tags from back to front, the order in which subviews are kept, so one
// comparison checks both membership and stacking.
std::vector<int> tags(const View& view) {
  std::vector<int> out;
  for (auto& child : view.subviews()) out.push_back(child->tag());
  return out;
}

std::shared_ptr<View> tagged(int tag, Rect frame = {}) {
  auto view = View::create(frame);
  view->setTag(tag);
  return view;
}

TEST_F(ViewTest, SubviewsCanBeAddedInsertedReorderedAndMoved) {
  auto parent = View::create();
  auto a = tagged(1), b = tagged(2), c = tagged(3), d = tagged(4);
  parent->addSubview(a);
  parent->addSubview(b);
  parent->addSubview(c);
  parent->insertSubview(d, 1);
  EXPECT_EQ(tags(*parent), (std::vector{1, 4, 2, 3}));
  // Front is the end of the list: this gives 4, 2, 3, 1, and sending c to the back then gives 3,
  // 4, 2, 1.
  parent->bringSubviewToFront(a);
  parent->sendSubviewToBack(c);
  EXPECT_EQ(tags(*parent), (std::vector{3, 4, 2, 1}));
  b->removeFromSuperview();
  EXPECT_EQ(tags(*parent), (std::vector{3, 4, 1}));
  EXPECT_EQ(b->superview(), nullptr);

  auto other = View::create();
  other->addSubview(a);
  EXPECT_EQ(tags(*parent), (std::vector{3, 4})) << "adding elsewhere takes it from its old superview";
  EXPECT_EQ(a->superview(), other);
  // An index past the end means the end, so c goes from first to last and is not listed twice.
  parent->insertSubview(c, 99);
  EXPECT_EQ(tags(*parent), (std::vector{4, 3})) << "re-inserting moves within the same superview";
}

// The list of subviews a caller gets is its own, so a walk over it may change the tree: take
// views out, add others, move them elsewhere, or call what does.
TEST_F(ViewTest, AWalkOverTheSubviewsMayRemoveAddAndMoveViews) {
  auto parent = View::create();
  auto other = View::create();
  for (int tag = 1; tag <= 5; ++tag) parent->addSubview(tagged(tag));
  std::vector<int> walked;
  for (const auto& child : parent->subviews()) {
    walked.push_back(child->tag());
    if (child->tag() % 2 == 1)
      child->removeFromSuperview();
    else if (child->tag() == 2)
      parent->insertSubview(tagged(12), 0);
    else
      other->addSubview(child);
  }
  EXPECT_EQ(walked, (std::vector{1, 2, 3, 4, 5})) << "the walk sees the list as it stood";
  EXPECT_EQ(tags(*parent), (std::vector{12, 2}));
  EXPECT_EQ(tags(*other), (std::vector{4}));
}

// A view that changes the tree when it leaves its superview.
struct Leaving : View {
  std::function<void()> onLeave;
  void didMoveToSuperview() override {
    // The hook runs on arriving as well as on leaving; only a missing superview marks a departure.
    // An empty onLeave is skipped, since calling an empty std::function throws.
    if (!superview() && onLeave) onLeave();
  }
};

TEST_F(ViewTest, RemovingAllSubviewsEmptiesTheViewWhateverTheirLeavingDoes) {
  auto parent = View::create();
  auto first = std::make_shared<Leaving>();
  auto partner = tagged(2), last = tagged(3);
  // Removing the first view takes out the second while removeAllSubviews is still at work, so the
  // method has to cope with its list shrinking under it and still reach the last one.
  first->onLeave = [&] { partner->removeFromSuperview(); };
  parent->addSubview(first);
  parent->addSubview(partner);
  parent->addSubview(last);
  // Holds the three views strongly, so each can be asked for its superview after the parent has
  // let go.
  const auto before = parent->subviews();
  parent->removeAllSubviews();
  EXPECT_TRUE(parent->subviews().empty());
  for (const auto& view : before) EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(before.size(), 3u) << "a list taken before stays as it was";

  auto elsewhere = View::create();
  // This time the second view gains a new superview in the middle of the removal. Removing it
  // blindly when its turn comes would tear it out of the view it has just joined.
  first->onLeave = [&] { elsewhere->addSubview(partner); };
  parent->addSubview(first);
  parent->addSubview(partner);
  parent->removeAllSubviews();
  EXPECT_TRUE(parent->subviews().empty());
  EXPECT_EQ(partner->superview(), elsewhere) << "a view moved away before its turn stays where it went";
}

TEST_F(ViewTest, AViewCannotBeAddedIntoItsOwnSubtree) {
  auto top = tagged(1), middle = tagged(2), bottom = tagged(3);
  top->addSubview(middle);
  middle->addSubview(bottom);
  // Top already holds bottom through middle, so this would close a ring of owning pointers:
  // nothing in it would be released, and a walk up the tree would not end. The call has to leave
  // the tree as it was.
  bottom->addSubview(top);
  // Adding a view to itself is the shortest such ring and is refused in the same way.
  middle->addSubview(middle);
  EXPECT_EQ(top->superview(), nullptr);
  EXPECT_TRUE(bottom->subviews().empty());
  EXPECT_EQ(tags(*middle), (std::vector{3}));
}

TEST_F(ViewTest, ViewWithTagSearchesItselfThenDepthFirst) {
  auto root = tagged(5);
  auto first = tagged(1), nested = tagged(7), second = tagged(7);
  root->addSubview(first);
  first->addSubview(nested);
  // Both nested and second carry tag 7. Nested lies deeper but in the earlier branch, so a
  // depth-first search meets it first, where a level-by-level search would return second.
  root->addSubview(second);
  EXPECT_EQ(root->viewWithTag(5), root);
  EXPECT_EQ(root->viewWithTag(7), nested);
  EXPECT_EQ(root->viewWithTag(9), nullptr);
}

TEST_F(ViewTest, TreesHoldNoCyclesAndAreReleasedWithTheirTop) {
  // Declared outside the block so that they can be asked after the strong references end. If a
  // child owned its superview, each pair would keep itself alive and none of these would expire.
  std::weak_ptr<View> weakTop, weakChild, weakGrandchild;
  {
    auto top = View::create();
    auto child = View::create();
    auto grandchild = View::create();
    top->addSubview(child);
    child->addSubview(grandchild);
    weakTop = top;
    weakChild = child;
    weakGrandchild = grandchild;
  }
  EXPECT_TRUE(weakTop.expired());
  EXPECT_TRUE(weakChild.expired());
  EXPECT_TRUE(weakGrandchild.expired());
}

// Walks up the tree (ancestry, coordinates, window, visibility) follow the superview a view
// has now: none once it is removed or its superview has ended, the new one once it moves.
TEST_F(ViewTest, WalksUpTheTreeFollowTheSuperviewAViewHasNow) {
  auto first = View::create(Rect{100, 0, 200, 200});
  auto second = View::create(Rect{0, 50, 200, 200});
  auto child = View::create(Rect{10, 10, 20, 20});
  auto screen = ui::ViewController::create();
  app.host(screen);
  screen->view()->addSubview(first);
  screen->view()->addSubview(second);
  first->addSubview(child);
  const View* root = screen->view().get();
  ASSERT_TRUE(child->isDescendantOf(*first));
  // Origins add up on the way to the root: 100 + 10 across and 0 + 10 down. Under the second view
  // the same child gives 0 + 10 and 50 + 10.
  EXPECT_EQ(child->convertPointTo({0, 0}, root), (ui::Point{110, 10}));

  second->addSubview(child);
  EXPECT_FALSE(child->isDescendantOf(*first));
  EXPECT_TRUE(child->isDescendantOf(*second));
  EXPECT_EQ(child->convertPointTo({0, 0}, root), (ui::Point{10, 60}));
  EXPECT_EQ(child->convertPointFrom({10, 60}, root), (ui::Point{0, 0}));

  second->setHidden(true);
  // The child itself is not hidden; a hidden superview is enough to make it invisible.
  EXPECT_FALSE(child->isVisibleInWindow());
  child->removeFromSuperview();
  EXPECT_FALSE(child->isDescendantOf(*second));
  // With no superview the child is its own top, so its frame origin of (10, 10) is not added.
  EXPECT_EQ(child->convertPointTo({0, 0}, nullptr), (ui::Point{0, 0}));

  // A view held on after its superview has ended is a top of its own.
  auto grandchild = View::create(Rect{5, 5, 10, 10});
  {
    auto holder = View::create(Rect{300, 300, 50, 50});
    holder->addSubview(grandchild);
    screen->view()->addSubview(holder);
    EXPECT_EQ(grandchild->window(), app.window());
    // The screen drops its reference here, leaving the local one as the last, so the holder ends
    // at the closing brace. The grandchild outlives it and must then report no superview instead
    // of reaching for a view that is gone.
    holder->removeFromSuperview();
  }
  EXPECT_EQ(grandchild->superview(), nullptr);
  EXPECT_EQ(grandchild->window(), nullptr);
  EXPECT_FALSE(grandchild->isVisibleInWindow());
  EXPECT_FALSE(grandchild->isDescendantOf(*app.window()));
  EXPECT_EQ(grandchild->convertPointTo({0, 0}, nullptr), (ui::Point{0, 0}));
}

// A view that also answers for something else, as cells and bars do.
struct Answerer {
  virtual ~Answerer() = default;
  virtual int answer() const = 0;
};
// Answerer is a second base, so its part of the object lies at a different address from the View
// part. Getting from one to the other takes a typed conversion, which is why selfAs names the
// class wanted.
struct AnsweringView : View, Answerer {
  int answer() const override { return 42; }
};

TEST_F(ViewTest, AViewHandsItselfOutAsItsOwnClassStronglyOrWeakly) {
  auto made = std::make_shared<AnsweringView>();
  auto parent = View::create();
  parent->addSubview(made);
  std::shared_ptr<AnsweringView> self = parent->subviews().front()->selfAs<AnsweringView>();
  EXPECT_EQ(self, made);
  std::shared_ptr<Answerer> answerer = self;
  EXPECT_EQ(answerer->answer(), 42);

  // A weak reference adds no ownership. After the three resets below, the parent's list of
  // subviews holds the only strong one, and the view ends together with the parent.
  std::weak_ptr<AnsweringView> weak = made->weakSelf<AnsweringView>();
  self.reset();
  answerer.reset();
  made.reset();
  EXPECT_FALSE(weak.expired()) << "its superview still holds it";
  parent.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(ViewTest, FrameFollowsCentreBoundsAndTransform) {
  auto parent = View::create({0, 0, 300, 300});
  auto view = View::create({10, 20, 100, 50});
  parent->addSubview(view);
  // The centre is the origin plus half the size: 10 + 50 and 20 + 25.
  EXPECT_EQ(view->center(), (ui::Point{60, 45}));
  EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));
  view->setTransform(ui::Transform::scale(2, 2));
  // Doubling 100 by 50 gives 200 by 100; around the centre (60, 45) the origin becomes 60 - 100
  // and 45 - 50. Bounds stay in the view's own coordinates, so the transform does not touch them.
  EXPECT_EQ(view->frame(), (Rect{-40, -5, 200, 100})) << "scaled about the centre";
  EXPECT_EQ(view->bounds(), (Rect{0, 0, 100, 50}));
  EXPECT_EQ(view->convertPointTo({0, 0}, parent.get()), (ui::Point{-40, -5}));
  // A rotation combined with a shift shows that converting back undoes the whole transform. The
  // comparison allows a tiny error because sines and cosines of this angle are not exact in
  // floating point.
  view->setTransform(ui::Transform::rotation(M_PI / 2).translated(5, 0));
  for (ui::Point p : {ui::Point{0, 0}, ui::Point{30, 7}, ui::Point{100, 50}}) {
    ui::Point there = view->convertPointTo(p, parent.get());
    ui::Point back = view->convertPointFrom(there, parent.get());
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
  }
}

// A row made 44 high and then sized by its table: the line at its bottom follows the edge.
TEST_F(ViewTest, AViewHeldAtTheBottomEdgeFollowsItAsTheSuperviewChangesHeight) {
  auto row = View::create({0, 0, 375, 44});
  // Starts 0.5 above the bottom of the 44-high row, at 43.5. Keeping that distance gives 225 - 0.5
  // = 224.5, and later 70 - 0.5 = 69.5.
  auto bottom = ui::BottomEdgeView::create({0, 43.5, 475, 0.5});
  auto top = View::create({0, 0, 475, 0.5});
  row->addSubview(bottom);
  row->addSubview(top);
  row->setFrame({0, 100, 375, 225});
  EXPECT_EQ(bottom->frame(), (Rect{0, 224.5, 475, 0.5}));
  EXPECT_EQ(top->frame(), (Rect{0, 0, 475, 0.5})) << "a plain view keeps its place";
  // Changing the bounds alters the height without going through setFrame, so the edge view has to
  // follow on this route too.
  row->setBounds({0, 0, 300, 70});
  EXPECT_EQ(bottom->frame(), (Rect{0, 69.5, 475, 0.5}));
  row->setFrame({20, 0, 320, 70});  // moved and narrowed, as high as before
  EXPECT_EQ(bottom->frame(), (Rect{0, 69.5, 475, 0.5}));
}

TEST_F(ViewTest, HitTestingSkipsWhatAFingerCannotTouch) {
  struct Case {
    const char* what;
    std::function<void(View&)> change;
    bool hitsChild;
  };
  // The two alpha rows bracket the cutoff: 0.005 counts as untouchable and 0.02 as touchable, so
  // the limit lies somewhere between them.
  const std::vector<Case> cases = {
      {"plain", [](View&) {}, true},
      {"hidden", [](View& v) { v.setHidden(true); }, false},
      {"transparent", [](View& v) { v.setAlpha(0.005); }, false},
      {"faint but visible", [](View& v) { v.setAlpha(0.02); }, true},
      {"not interactive", [](View& v) { v.setUserInteractionEnabled(false); }, false},
      {"moved away", [](View& v) { v.setFrame({200, 200, 10, 10}); }, false},
  };
  for (const auto& c : cases) {
    auto root = View::create({0, 0, 100, 100});
    auto child = View::create({10, 10, 50, 50});
    root->addSubview(child);
    c.change(*child);
    // The point lies inside the child's original frame, which spans 10 to 60 both ways. When a row
    // makes the child unreachable, the touch falls through to the root instead of being lost.
    auto hit = root->hitTest({20, 20});
    EXPECT_EQ(hit == child, c.hitsChild) << c.what;
    EXPECT_NE(hit, nullptr) << c.what << ": the root still takes it";
  }
  // A subview sticking out of its superview cannot be touched there.
  auto root = View::create({0, 0, 100, 100});
  auto small = View::create({0, 0, 20, 20});
  auto outside = View::create({30, 30, 10, 10});
  root->addSubview(small);
  small->addSubview(outside);
  // The point is inside the inner view (30 to 40) but outside its superview (0 to 20). The search
  // does not go down into a view that misses the point, so the root takes it.
  EXPECT_EQ(root->hitTest({35, 35}), root);
  // The frontmost sibling wins.
  auto below = View::create({0, 0, 100, 100}), above = View::create({0, 0, 100, 100});
  root->addSubview(below);
  root->addSubview(above);
  EXPECT_EQ(root->hitTest({50, 50}), above);
}

// Counts its layout passes and reads the constraint's constant during each one, so a changed
// constant shows in the child's frame only after another pass. The child is created here but joins
// the tree only when the test adds it.
struct CountingView : View {
  using View::View;
  int layouts = 0;
  std::shared_ptr<ui::LayoutConstraint> leading;
  std::shared_ptr<View> child = View::create({0, 0, 10, 10});
  void layoutSubviews() override {
    ++layouts;
    if (leading) child->setFrame({leading->constant(), 0, 10, 10});
  }
};

TEST_F(ViewTest, LayoutRunsOncePerTurnOfTheLoopAndReadsConstraintConstants) {
  auto controller = ui::ViewController::create();
  auto window = app.host(controller);
  auto view = std::make_shared<CountingView>(Rect{0, 0, 100, 100});
  view->addSubview(view->child);
  view->leading = ui::LayoutConstraint::create(view, 12);
  controller->view()->addSubview(view);
  // Adding the child and joining the window may both ask for layout, yet one turn of the loop
  // makes a single pass.
  base::RunLoop::main().runPending();
  EXPECT_EQ(view->layouts, 1);
  EXPECT_EQ(view->child->frame().x(), 12);

  // A new constant, an explicit request and a new size are three reasons for layout that must
  // merge into one pass.
  view->leading->setConstant(30);
  view->setNeedsLayout();
  view->setFrame({0, 0, 120, 100});
  EXPECT_EQ(view->layouts, 1) << "nothing happens before the loop turns";
  base::RunLoop::main().runPending();
  EXPECT_EQ(view->layouts, 2);
  EXPECT_EQ(view->child->frame().x(), 30);
  view->leading->setConstant(30);
  base::RunLoop::main().runPending();
  EXPECT_EQ(view->layouts, 2) << "an unchanged constant asks for nothing";
}

TEST_F(ViewTest, AnimationsApplyAtOnceAndCompleteOnTheClockNestedAndChained) {
  auto view = View::create({0, 0, 10, 10});
  auto owner = View::create();
  // The owner holds the view as a subview, so it is part of a tree while it animates, though in no
  // window.
  owner->addSubview(view);
  std::vector<std::string> done;
  View::animate(
      0.3,
      [&] {
        view->setAlpha(0.5);
        // The nested block also runs immediately, which is why the frame has changed before the
        // clock moves. It starts at the same instant as the outer one but has its own duration, so
        // it ends at 0.1.
        View::animate(0.1, [&] { view->setFrame({5, 5, 10, 10}); }, [&](bool) { done.push_back("inner"); });
      },
      [&](bool finished) {
        EXPECT_TRUE(finished);
        done.push_back("outer");
        // Started from the outer completion at 0.3, so its 0.2 seconds count from there and it
        // ends at 0.5.
        View::animate(0.2, [&] { view->setAlpha(1); }, [&](bool) { done.push_back("chained"); });
      });
  EXPECT_EQ(view->alpha(), 0.5) << "the model value changes at once";
  EXPECT_EQ(view->frame().x(), 5);
  EXPECT_TRUE(view->isAnimating());
  EXPECT_TRUE(done.empty());
  clock.advance(0.1);
  EXPECT_EQ(done, (std::vector<std::string>{"inner"}));
  // Brings the clock to 0.29, just short of the outer end; the next 0.01 reaches 0.3.
  clock.advance(0.19);
  EXPECT_EQ(done.size(), 1u);
  clock.advance(0.01);
  EXPECT_EQ(done, (std::vector<std::string>{"inner", "outer"}));
  // The chained animation has only just begun, but its block has already set the final value.
  EXPECT_EQ(view->alpha(), 1);
  clock.advance(0.2);
  EXPECT_EQ(done, (std::vector<std::string>{"inner", "outer", "chained"}));
  EXPECT_FALSE(view->isAnimating());
}

TEST_F(ViewTest, ATapDuringAnAnimationIsIgnored) {
  auto controller = ui::ViewController::create();
  app.host(controller);
  auto button = ui::Button::create(ui::Button::Type::Custom, {20, 100, 100, 40});
  button->setTitle("Go");
  int taps = 0;
  button->addAction([&](ui::Control&) { ++taps; }, ui::Control::TouchUpInside);
  controller->view()->addSubview(button);
  View::animate(0.3, [&] { button->setFrame({20, 200, 100, 40}); });
  // The button is on its way to a new frame, so the harness refuses the tap and says why, and the
  // action does not run.
  EXPECT_FALSE(app.tap("Go"));
  EXPECT_NE(app.lastError().find("moving"), std::string::npos) << app.lastError();
  EXPECT_EQ(taps, 0);
  // Once the full duration has passed the same tap goes through, so the animation blocks touches
  // only while it runs.
  clock.advance(0.3);
  EXPECT_TRUE(app.tap("Go")) << app.lastError();
  EXPECT_EQ(taps, 1);
}

TEST_F(ViewTest, AnAnimationAllowingInteractionNeitherBlocksTapsNorKeepsTheApplicationBusy) {
  auto controller = ui::ViewController::create();
  app.host(controller);
  auto button = ui::Button::create(ui::Button::Type::Custom, {20, 100, 100, 40});
  button->setTitle("Go");
  int taps = 0;
  bool finished = false;
  button->addAction([&](ui::Control&) { ++taps; }, ui::Control::TouchUpInside);
  controller->view()->addSubview(button);
  // The option keeps this animation out of isAnimating and isBusy, the two checks that follow. The
  // new alpha still applies at once, and the completion still waits the whole two seconds.
  View::animate(2.0, 0, View::AnimationOptionAllowUserInteraction, [&] { button->setAlpha(0.5); },
                [&](bool) { finished = true; });
  EXPECT_EQ(button->alpha(), 0.5);
  EXPECT_FALSE(button->isAnimating());
  EXPECT_FALSE(ui::Application::shared().isBusy());
  EXPECT_TRUE(app.tap("Go")) << app.lastError();
  EXPECT_EQ(taps, 1);
  clock.advance(2.0);
  EXPECT_TRUE(finished) << "it still ends on the clock";
}

}  // namespace
