/*
 * Checks how a scroll view moves and what it tells its delegate. A recorder set as the delegate
 * logs the calls with the offset at that moment, so a test can compare the final offset as well as
 * the order of events. drag plays a finger: it takes the finger's travel and whether it ends in a
 * flick, and the offset moves the other way, so a travel of -100 raises it by 100. The end of an
 * animation is reported only once the manual clock has been advanced.
 */
#include <gtest/gtest.h>

#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Keyboard.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// Records the delegate calls in order, with the offset at each.
struct Recorder : ui::ScrollViewDelegate {
  std::vector<std::string> calls;
  // The view offered for zooming. While it is null there is nothing to zoom and a pinch is
  // refused.
  std::shared_ptr<ui::View> zoomed;
  void note(const std::string& name, ui::ScrollView& v) {
    // An entry reads name@x,y, such as endDecel@375,0, and the tests compare these strings
    // exactly, so a change of format breaks them.
    calls.push_back(name + "@" + ui::formatNumber(v.contentOffset().x) + "," + ui::formatNumber(v.contentOffset().y));
  }
  void scrollViewDidScroll(ui::ScrollView& v) override { note("scroll", v); }
  void scrollViewWillBeginDragging(ui::ScrollView& v) override { note("willDrag", v); }
  void scrollViewDidEndDragging(ui::ScrollView& v, bool decelerate) override {
    note(decelerate ? "endDrag+decel" : "endDrag", v);
  }
  void scrollViewWillBeginDecelerating(ui::ScrollView& v) override { note("willDecel", v); }
  void scrollViewDidEndDecelerating(ui::ScrollView& v) override { note("endDecel", v); }
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& v) override { note("endAnimation", v); }
  std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return zoomed; }
  void scrollViewDidZoom(ui::ScrollView& v) override { note("zoom" + ui::formatNumber(v.zoomScale()), v); }
  void scrollViewDidEndZooming(ui::ScrollView& v, ui::View*, double scale) override {
    note("endZoom" + ui::formatNumber(scale), v);
  }
  void scrollViewDidScrollToTop(ui::ScrollView& v) override { note("top", v); }
  // Only the calls other than didScroll.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    // rfind from position 0 can match only at the very start, so the test below checks a prefix
    // and does not search the whole entry.
    for (const auto& c : calls)
      if (c.rfind("scroll@", 0) != 0) out.push_back(c);
    return out;
  }
};

struct ScrollViewTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  // The view is 375 by 500, so a page is 375 wide and content 1000 high can scroll by 500.
  std::shared_ptr<ui::ScrollView> scroll = ui::ScrollView::create({0, 64, 375, 500});

  void SetUp() override {
    app.host(screen);
    scroll->setDelegate(recorder);
    screen->view()->addSubview(scroll);
  }
};

TEST_F(ScrollViewTest, APagingFlickEndsOnTheNextPageBoundaryWithDidEndDecelerating) {
  scroll->setPagingEnabled(true);
  scroll->setContentSize({375 * 4, 500});
  // The finger covers less than half a page, yet the flick carries the view on to the next
  // boundary at 375.
  ASSERT_TRUE(scroll->drag({-100, 0}, true));
  EXPECT_EQ(scroll->contentOffset(), (ui::Point{375, 0}));
  EXPECT_EQ(recorder->events(),
            (std::vector<std::string>{"willDrag@0,0", "endDrag+decel@100,0", "willDecel@100,0", "endDecel@375,0"}));
  EXPECT_EQ(recorder->calls.back(), "endDecel@375,0");
  // The final offset is reported as a scroll before the end is announced, so a delegate that reads
  // it in either call sees 375.
  EXPECT_EQ(recorder->calls[recorder->calls.size() - 2], "scroll@375,0");
  EXPECT_EQ(scroll->currentPage(), 1);
}

TEST_F(ScrollViewTest, APagingDragWithoutAFlickSettlesOnTheNearestPage) {
  scroll->setPagingEnabled(true);
  scroll->setContentSize({375 * 4, 500});
  scroll->setContentOffset({375, 0});
  struct Case {
    // finger is the travel of the drag; settlesAt is the x offset expected after starting from
    // 375.
    double finger;
    double settlesAt;
  };
  // Halfway points are 187.5 and 562.5. From 375, a travel of -100 gives 475 and falls back to
  // 375; -200 gives 575 and goes on to 750; 150 gives 225 and returns to 375; 250 gives 125 and
  // goes to 0.
  for (const Case& c : {Case{-100, 375}, Case{-200, 750}, Case{150, 375}, Case{250, 0}}) {
    scroll->setContentOffset({375, 0});
    // Cleared after the offset is put back, so a scroll entry from that move does not mix with
    // those of the drag.
    recorder->calls.clear();
    scroll->drag({c.finger, 0}, false);
    EXPECT_EQ(scroll->contentOffset().x, c.settlesAt) << "finger " << c.finger;
    EXPECT_EQ(recorder->calls.back(), "endDecel@" + ui::formatNumber(c.settlesAt) + ",0");
  }
  // At the last page a flick onwards stays there.
  scroll->setContentOffset({375 * 3, 0});
  scroll->drag({-100, 0}, true);
  EXPECT_EQ(scroll->contentOffset().x, 375 * 3);
}

TEST_F(ScrollViewTest, SwipeToPageAndTheConsolePageCommandGoThroughTheSameDrag) {
  scroll->setPagingEnabled(true);
  scroll->setContentSize({375 * 5, 500});
  // The command counts pages from 0 and the dump from 1, so page 3 shows as 4/5. With five pages
  // the last is 4, which is why page 5 is refused below.
  ASSERT_TRUE(ui::automation::page(3));
  EXPECT_EQ(scroll->contentOffset().x, 375 * 3);
  EXPECT_EQ(recorder->events().back(), "endDecel@1125,0");
  EXPECT_NE(app.dump().find("ScrollView (0,64,375,500) page=4/5 offset=1125,0"), std::string::npos) << app.dump();
  EXPECT_TRUE(ui::automation::page(1));
  EXPECT_EQ(scroll->currentPage(), 1);
  EXPECT_FALSE(ui::automation::page(5));
}

TEST_F(ScrollViewTest, DraggingPastTheTopSpringsBackAndABounceLessViewStaysInside) {
  scroll->setContentSize({375, 1000});
  // Pulling down by 80 from the top takes the offset to -80. Letting go counts as decelerating
  // even without a flick, since the view has to travel back to 0.
  scroll->drag({0, 80}, false);
  EXPECT_EQ(recorder->events(),
            (std::vector<std::string>{"willDrag@0,0", "endDrag+decel@0,-80", "willDecel@0,-80", "endDecel@0,0"}));
  recorder->calls.clear();
  // Without bounces the offset is held at 0 during the drag, so there is no way back to travel and
  // no decelerating calls follow.
  scroll->setBounces(false);
  scroll->drag({0, 80}, false);
  EXPECT_EQ(recorder->events(), (std::vector<std::string>{"willDrag@0,0", "endDrag@0,0"}));
  // A flick glides on and stops at the end of the content.
  scroll->drag({0, -300}, true);
  // The drag alone reaches 300; the glide takes it further, up to the limit of 1000 - 500.
  EXPECT_EQ(scroll->contentOffset().y, 500);
}

TEST_F(ScrollViewTest, InsetsWidenTheOffsetsAllowed) {
  scroll->setContentSize({375, 1000});
  // The first value is the top inset and the third the bottom one: 64 extends the range above the
  // content and 49 below it.
  scroll->setContentInset({64, 0, 49, 0});
  EXPECT_EQ(scroll->minimumContentOffset(), (ui::Point{0, -64}));
  EXPECT_EQ(scroll->maximumContentOffset(), (ui::Point{0, 1000 + 49 - 500}));
  scroll->setContentOffset({0, -64});
  // The range from -64 to 549 is 613 points long, so this drag would run far past the end if it
  // were not held.
  scroll->drag({0, -2000}, true);
  EXPECT_EQ(scroll->contentOffset().y, 549);
}

TEST_F(ScrollViewTest, AnimatedOffsetsTakeEffectAtOnceAndReportTheEndOfTheAnimation) {
  scroll->setContentSize({375, 1000});
  scroll->setContentOffset({0, 200}, true);
  EXPECT_EQ(scroll->contentOffset().y, 200);
  // The offset is final already, but the end is not reported until the duration has passed on the
  // clock; the offset alone does not tell that the animation is over.
  EXPECT_EQ(recorder->events(), std::vector<std::string>{});
  clock.advance(ui::ScrollView::kAnimationDuration);
  EXPECT_EQ(recorder->events(), (std::vector<std::string>{"endAnimation@0,200"}));
}

TEST_F(ScrollViewTest, AFingerDragThroughTheWindowScrollsOnlyAlongTheAxisThatScrolls) {
  scroll->setContentSize({375, 2000});
  ASSERT_TRUE(ui::automation::drag({100, 400}, {100, 200}, 5, 0.5));
  EXPECT_EQ(recorder->events().front(), "willDrag@0,0");
  // The finger moves 200 points; the bound leaves 10 for what recognising the drag may use up.
  EXPECT_GE(scroll->contentOffset().y, 190);
  // A sideways drag does not move content that only scrolls vertically.
  double before = scroll->contentOffset().y;
  recorder->calls.clear();
  // The finger also drifts 2 points down. Even that must not scroll, because the drag as a whole
  // runs sideways.
  ASSERT_TRUE(ui::automation::drag({300, 300}, {100, 302}, 5, 0.5));
  EXPECT_TRUE(recorder->events().empty());
  EXPECT_EQ(scroll->contentOffset().y, before);
}

TEST_F(ScrollViewTest, DraggingDismissesTheKeyboardWhenAskedTo) {
  scroll->setContentSize({375, 2000});
  auto field = ui::TextField::create({10, 10, 200, 30});
  screen->view()->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  // The first drag is made in the default mode and leaves the field focused, so the dismissal
  // after the next one is due to the mode set in between.
  scroll->drag({0, -50}, false);
  EXPECT_TRUE(field->isFirstResponder());
  scroll->setKeyboardDismissMode(ui::ScrollView::KeyboardDismissMode::OnDrag);
  scroll->drag({0, -50}, false);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isShown());
}

TEST_F(ScrollViewTest, ZoomingScalesTheDelegatesViewWithinTheLimits) {
  recorder->zoomed = ui::View::create({0, 0, 300, 200});
  scroll->addSubview(recorder->zoomed);
  scroll->setContentSize({300, 200});
  scroll->setMaximumZoomScale(3);
  scroll->setZoomScale(2);
  EXPECT_EQ(scroll->contentSize(), (ui::Size{600, 400}));
  EXPECT_EQ(recorder->zoomed->frame(), (ui::Rect{0, 0, 600, 400}));
  scroll->setZoomScale(10);
  EXPECT_EQ(scroll->zoomScale(), 3);
  recorder->calls.clear();
  // Filling the view with a rectangle 50 wide and 50 high would take a scale of 7.5 across or 10
  // down; both exceed the limit, so it stays at 3.
  scroll->zoomToRect({100, 50, 50, 50}, false);
  EXPECT_EQ(scroll->zoomScale(), 3);
  // The rectangle's centre (125, 75) at scale 3 sits in the middle, within the content.
  EXPECT_EQ(scroll->contentOffset(), (ui::Point{375 - 187.5, 0}));
  ASSERT_TRUE(scroll->pinch(0.1));
  EXPECT_EQ(scroll->zoomScale(), 1);
  // At scale 1 the content of 300 by 200 fits inside the view, so the offset has to be back at 0,0
  // when the end is reported.
  EXPECT_EQ(recorder->events().back(), "endZoom1@0,0");
  // Nothing zooms without a view for it.
  recorder->zoomed.reset();
  EXPECT_FALSE(scroll->pinch(2));
}

TEST_F(ScrollViewTest, TheStatusBarTapScrollsTheOnlyScrollsToTopViewBackUp) {
  scroll->setContentSize({375, 2000});
  scroll->setContentOffset({0, 700});
  ASSERT_TRUE(ui::ScrollView::tapStatusBar());
  EXPECT_EQ(scroll->contentOffset().y, 0);
  // Scrolling to the top runs as an animation: the offset is 0 at once, but the top call comes
  // only after the duration.
  clock.advance(ui::ScrollView::kAnimationDuration);
  EXPECT_EQ(recorder->events().back(), "top@0,0");
  // Two candidates: neither moves, as on the phone.
  auto other = ui::ScrollView::create({0, 0, 100, 100});
  other->setContentSize({100, 500});
  screen->view()->addSubview(other);
  scroll->setContentOffset({0, 700});
  EXPECT_FALSE(ui::ScrollView::tapStatusBar());
  // With this view out of the running, the first is again the only candidate and the tap is
  // accepted.
  other->setScrollsToTop(false);
  EXPECT_TRUE(ui::ScrollView::tapStatusBar());
}

TEST_F(ScrollViewTest, ADisabledScrollViewRefusesDragsAndPages) {
  scroll->setPagingEnabled(true);
  scroll->setContentSize({375 * 3, 500});
  // Paging and content for three pages are in place, so the disabled state is the only reason left
  // for the refusals below.
  scroll->setScrollEnabled(false);
  EXPECT_FALSE(scroll->drag({-200, 0}));
  EXPECT_FALSE(scroll->swipeToPage(1));
  EXPECT_EQ(scroll->contentOffset().x, 0);
}

}  // namespace
