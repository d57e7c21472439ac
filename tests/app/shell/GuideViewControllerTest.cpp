/*
 * Hosts the guide alone in a window and checks its layout, the decoding of its pictures and the
 * animation of its pages; the last two tests go through a real launch instead. A test calls
 * show(), moves with swipeTo() and finds views by text, type or resource name, on or off the
 * screen. Animations follow the manual clock: a step's end values are expected as soon as it
 * begins, and the clock is advanced to let the next step start. Decoding runs on other threads, so
 * those tests wait on the main run loop under a hang guard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "Account/LoginViewController.h"
#include "support/HangGuard.h"
#include "Shell/GuideViewController.h"
#include "Shell/ZVTabBarController.h"
#include "ShellFixture.h"
#include "Tool/UIColorExtension.h"
#include "Tool/ZVNavigationController.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "base/RunLoop.h"
#include "ui/Image.h"
#include "ui/ImageCodec.h"
#include "ui/ImagePipeline.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace {

// 22.5 degrees to each side, so the sign covers 45 degrees between its two ends.
constexpr double kSwing = std::numbers::pi / 8;

// The result is dereferenced directly, so the text has to be a colour the parser accepts.
ui::Color hex(const char* text) { return *UIColorExtension::colorWithHexString(text); }

// Searches depth first, testing the view itself before its children, and wants the whole text to
// match. The three searches below walk the same way, and all of them return null when nothing
// matches.
std::shared_ptr<ui::Label> labelWithText(const std::shared_ptr<ui::View>& root, const std::string& text) {
  if (auto label = std::dynamic_pointer_cast<ui::Label>(root); label && label->text() == text) return label;
  for (const auto& child : root->subviews())
    if (auto found = labelWithText(child, text)) return found;
  return nullptr;
}

std::shared_ptr<ui::Button> enterButton(const std::shared_ptr<ui::View>& root) {
  if (auto button = std::dynamic_pointer_cast<ui::Button>(root);
      button && button->titleForState(ui::Control::Normal) == "进入Calyra >>")
    return button;
  for (const auto& child : root->subviews())
    if (auto found = enterButton(child)) return found;
  return nullptr;
}

// The picture of that resource name in the tree, shown or not (the guide's pages lie side
// by side, most of them off the screen).
std::shared_ptr<ui::ImageView> pictureIn(const std::shared_ptr<ui::View>& root, const std::string& name) {
  if (auto image = std::dynamic_pointer_cast<ui::ImageView>(root);
      image && image->image() && image->image()->name() == name)
    return image;
  for (const auto& child : root->subviews())
    if (auto found = pictureIn(child, name)) return found;
  return nullptr;
}

// The test is a dynamic cast, so a view of a class derived from T is found too. With several
// matches, the first one in subview order wins.
template <typename T>
std::shared_ptr<T> firstIn(const std::shared_ptr<ui::View>& root) {
  if (auto found = std::dynamic_pointer_cast<T>(root)) return found;
  for (const auto& child : root->subviews())
    if (auto found = firstIn<T>(child)) return found;
  return nullptr;
}

// Members are destroyed in reverse order: the fixture's reference to the guide goes first, then
// the harness and the clock, and the sandbox goes last.
class GuidePagesTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<GuideViewController> guide;
  // Width and height of the screen last passed to show(), so that expected frames can be written
  // relative to the screen of the case.
  double W = 375;
  double H = 667;

  // The guide alone in a window on a screen of the given size.
  void show(ui::Size screen = {375, 667}) {
    W = screen.width;
    H = screen.height;
    // The size is set before the guide is created, so its layout meets the new screen from the
    // start. Calling show() again replaces the guide, which lets a test loop over several screens.
    ui::Screen::main().setSize(screen);
    guide = std::make_shared<GuideViewController>();
    harness.host(guide);
  }

  // A swipe that comes to rest on the page (0 to 3).
  void swipeTo(int page) {
    auto outcome = ui::automation::page(page);
    // A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    // At rest the offset is a whole number of screens, for example 2 * 375 = 750 for page 2.
    ASSERT_TRUE(outcome) << outcome.error;
    ASSERT_EQ(scrollView()->contentOffset().x, page * W);
  }

  // Numbers count from 1 here but from 0 in swipeTo(), so pageView(4) is the page that swipeTo(3)
  // reaches. The four pages have to be the first subviews of the scroll view, in order; at()
  // throws for a number outside the list.
  std::shared_ptr<ui::View> pageView(int number) const { return scrollView()->subviews().at(number - 1); }
  std::shared_ptr<ui::ScrollView> scrollView() const { return firstIn<ui::ScrollView>(guide->view()); }
  std::shared_ptr<ui::ImageView> picture(const std::string& name) const { return pictureIn(guide->view(), name); }
};

TEST_F(GuidePagesTest, FourPagesWithTheirTextsOnAPagingScrollView) {
  show();
  auto scroll = scrollView();
  EXPECT_EQ(scroll->frame(), ui::Rect(0, 0, W, H));
  // A content height of 0 leaves nothing to scroll vertically.
  EXPECT_EQ(scroll->contentSize(), (ui::Size{4 * W, 0}));
  EXPECT_TRUE(scroll->isPagingEnabled());
  EXPECT_FALSE(scroll->bounces());
  EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
  EXPECT_EQ(scroll->numberOfPages(), 4);

  const char* texts[4][2] = {{"每日签到赚积分", "让您每日轻松赚取积分"},
                             {"消息推送随时知", "患者提问、追问、签约就诊实时推送"},
                             {"医圈好友更精准", "搭建您专属的医生社交圈子"},
                             {"资讯分享易互动", "让医圈好友尽享资讯干货"}};
  for (int number = 1; number <= 4; ++number) {
    SCOPED_TRACE(number);
    auto page = std::dynamic_pointer_cast<ui::ImageView>(pageView(number));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->frame(), ui::Rect((number - 1) * W, 0, W, H));
    // A later background is filled in only after its page has come into view, so the swipe must
    // precede the wait below. Page 1 is on the screen from the start.
    if (number > 1) swipeTo(number - 1);
    ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return page->image() != nullptr; }, testing_support::hangGuard()));
    EXPECT_EQ(page->image()->name(), "welcome_" + std::to_string(number));
    EXPECT_EQ(page->image()->size(), (ui::Size{375, 667})) << "a picture of two pixels a point";
    EXPECT_FALSE(page->image()->isEmpty()) << "the background picture is a resource";
    auto title = labelWithText(page, texts[number - 1][0]);
    auto subtitle = labelWithText(page, texts[number - 1][1]);
    ASSERT_TRUE(title && subtitle);
    // The title ends at 81 + 30 = 111, which leaves 12 points above the subtitle at 123.
    EXPECT_EQ(title->frame(), ui::Rect(30, 81, W - 30, 30));
    EXPECT_EQ(subtitle->frame(), ui::Rect(30, 123, W - 30, 19));
    EXPECT_EQ(subtitle->textColor(), hex("#999999"));
  }
}

// Each background is a full-screen picture: only the first is decoded at launch (at once,
// as the first screen needs it); the next is decoded off the main thread once a swipe
// brings it into view, and arrives on the main run loop.
TEST_F(GuidePagesTest, OnlyTheFirstPageIsDecodedAtLaunchAndEachOtherWhenItComesIntoView) {
  show();
  auto background = [&](int number) { return std::dynamic_pointer_cast<ui::ImageView>(pageView(number))->image(); };
  ASSERT_TRUE(background(1));
  EXPECT_EQ(background(1)->name(), "welcome_1");
  for (int number = 2; number <= 4; ++number) EXPECT_FALSE(background(number)) << number;
  EXPECT_EQ(ui::ImagePipeline::shared()->decodesInFlight(), 0u);

  // The count is taken after the first page's picture is there, so the comparison below covers
  // only what the swipe sets off.
  const auto onMainThread = ui::codec::mainThreadDecodes();
  swipeTo(1);
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return background(2) != nullptr; }, testing_support::hangGuard()));
  EXPECT_EQ(background(2)->name(), "welcome_2");
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread) << "decoded off the main thread";
  EXPECT_FALSE(background(3));
  EXPECT_FALSE(background(4));
}

// The pictures of the later pages are laid out from the sizes their files give and
// decoded, off the main thread, once their page comes into view.
TEST_F(GuidePagesTest, LaterPagesPicturesAreDecodedWhenTheirPageComesIntoView) {
  ui::Image::clearCache();  // a launch: no picture decoded by an earlier guide
  show();
  auto yellow = picture("chat_yellow");
  auto circle = picture("doc_circle");
  auto book = picture("guide_book");
  auto notice = picture("notification_message");
  ASSERT_TRUE(yellow && circle && book && notice);
  // The image objects set at layout are kept for comparison. Decoding puts a different object into
  // the view while name and size stay the same, so a changed pointer is the sign that a picture
  // was decoded.
  const auto laidOutNotice = notice->image();
  const auto laidOutYellow = yellow->image();
  const auto laidOutCircle = circle->image();
  const auto laidOutBook = book->image();
  ASSERT_TRUE(laidOutYellow && laidOutCircle && laidOutBook);
  EXPECT_EQ(laidOutYellow->name(), "chat_yellow");
  EXPECT_EQ(yellow->frame().size, laidOutYellow->size());
  EXPECT_EQ(ui::ImagePipeline::shared()->decodesInFlight(), 0u);

  const auto onMainThread = ui::codec::mainThreadDecodes();
  swipeTo(1);
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return yellow->image() != laidOutYellow; }, testing_support::hangGuard()));
  EXPECT_EQ(yellow->image()->name(), "chat_yellow");
  EXPECT_EQ(yellow->image()->size(), laidOutYellow->size());
  EXPECT_FALSE(yellow->image()->rgba().empty());
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return notice->image() != laidOutNotice; }, testing_support::hangGuard()))
      << "decoded with its page";
  EXPECT_EQ(notice->image()->name(), "notification_message");
  EXPECT_EQ(ui::codec::mainThreadDecodes(), onMainThread) << "decoded off the main thread";
  // Checked after both pictures of page 2 have arrived, which gives decodes wrongly started for
  // other pages time to show up.
  EXPECT_EQ(circle->image(), laidOutCircle) << "page 3 is not in view yet";
  EXPECT_EQ(book->image(), laidOutBook);

  swipeTo(3);
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return book->image() != laidOutBook; }, testing_support::hangGuard()));
  EXPECT_EQ(book->image()->name(), "guide_book");
}

// A swipe across pages decodes the page it comes to rest on; the pages it passed have
// their backgrounds laid out, not decoded, and their pictures wait.
TEST_F(GuidePagesTest, ASwipeAcrossPagesDecodesOnlyThePageItShows) {
  ui::Image::clearCache();
  show();
  auto background = [&](int number) { return std::dynamic_pointer_cast<ui::ImageView>(pageView(number))->image(); };
  // Loads a picture by name and waits for it. The comparisons below are by pointer: a view whose
  // background was decoded holds the very object that this load returns, while a background that
  // is only laid out holds another one.
  auto decoded = [](const std::string& name) {
    std::shared_ptr<const ui::Image> image;
    ui::Image::loadNamed(name, [&](std::shared_ptr<const ui::Image> loaded) { image = std::move(loaded); });
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return image != nullptr; }, testing_support::hangGuard()));
    return image;
  };
  auto yellow = picture("chat_yellow");
  auto circle = picture("doc_circle");
  auto book = picture("guide_book");
  ASSERT_TRUE(yellow && circle && book);
  const auto laidOutYellow = yellow->image();
  const auto laidOutCircle = circle->image();
  const auto laidOutBook = book->image();

  swipeTo(3);
  // Every decode the swipe started has ended: the last page's.
  ASSERT_TRUE(base::RunLoop::main().runUntil(
      [&] {
        // The two pictures of the last page are not enough to wait for: a decode still running
        // could change an earlier page after the checks. A count of zero rules that out.
        return background(4) != nullptr && book->image() != laidOutBook &&
               ui::ImagePipeline::shared()->decodesInFlight() == 0;
      },
      testing_support::hangGuard()));
  EXPECT_EQ(yellow->image(), laidOutYellow);
  EXPECT_EQ(circle->image(), laidOutCircle);
  for (int number = 2; number <= 3; ++number) {
    SCOPED_TRACE(number);
    ASSERT_TRUE(background(number));
    EXPECT_EQ(background(number)->name(), "welcome_" + std::to_string(number));
    EXPECT_EQ(background(number)->size(), (ui::Size{375, 667}));
    EXPECT_NE(background(number), decoded("welcome_" + std::to_string(number))) << "laid out only";
  }
  EXPECT_EQ(background(4), decoded("welcome_4"));

  swipeTo(2);
  ASSERT_TRUE(base::RunLoop::main().runUntil([&] { return circle->image() != laidOutCircle; }, testing_support::hangGuard()));
  EXPECT_EQ(background(3), decoded("welcome_3")) << "decoded once its page shows";
}

TEST_F(GuidePagesTest, LayoutFollowsNarrowAndShortScreens) {
  // The text sizes follow the width and the sign follows the height. The 320 by 568 case tells
  // them apart: it has the small text of the narrow screen but the sign position and shadow gap of
  // the taller ones.
  struct Case {
    ui::Size screen;
    double titleSize, subtitleSize;
    // The sign's centre lies at 0.34 of a height of 480, which is 163.2, and at 0.3 of the other
    // heights, such as 170.4 for 568.
    double signCentreY, shadowGap;
  } cases[] = {
      {{320, 480}, 24, 15, 0.34 * 480, 5},
      {{320, 568}, 24, 15, 0.3 * 568, 12},
      {{375, 667}, 30, 19, 0.3 * 667, 12},
      {{414, 736}, 30, 19, 0.3 * 736, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    show(c.screen);
    auto title = labelWithText(guide->view(), "每日签到赚积分");
    auto subtitle = labelWithText(guide->view(), "让您每日轻松赚取积分");
    ASSERT_TRUE(title && subtitle);
    EXPECT_EQ(title->font().pointSize, c.titleSize);
    EXPECT_EQ(subtitle->font().pointSize, c.subtitleSize);
    // The title's size is also the left margin of both labels. At a width of 320 they start at 24
    // and are 296 wide; at 375 they start at 30 and are 345 wide.
    EXPECT_EQ(title->frame(), ui::Rect(c.titleSize, 81, W - c.titleSize, c.titleSize));
    EXPECT_EQ(subtitle->frame(), ui::Rect(c.titleSize, 123, W - c.titleSize, c.subtitleSize));

    // The sign hangs from the container's centre, 24 points below the sign's top.
    auto container = picture("sign")->superview();
    auto sign = picture("sign");
    EXPECT_EQ(container->center(), (ui::Point{0.5 * W, c.signCentreY}));
    EXPECT_EQ(container->bounds().width(), sign->frame().width());
    // The container turns about its centre, so its height is chosen to put that point near the
    // sign's top. For a sign 200 high, the container is 352 high with its centre at 176; the sign
    // runs from 152 to 352 and so ends at the container's bottom edge.
    EXPECT_EQ(container->bounds().height(), 2 * sign->frame().height() - 48);
    EXPECT_EQ(sign->frame().x(), 0);
    EXPECT_EQ(container->bounds().height() / 2 - sign->frame().y(), 24);
    auto shadow = picture("sign_shadow");
    // The shadow is measured from the container's bottom edge, which is its centre plus half its
    // height.
    EXPECT_EQ(shadow->frame().y() - (c.signCentreY + container->bounds().height() / 2), c.shadowGap);

    EXPECT_EQ(W - picture("picture_" + std::to_string(5))->frame().maxX(), c.subtitleSize)
        << "picture 5 keeps the subtitle size off the edge";
    EXPECT_EQ(W - picture("picture_" + std::to_string(2))->frame().maxX(), 8);
  }
}

TEST_F(GuidePagesTest, PicturesWaitOutsideTheScreenUntilTheirPageIsReached) {
  show();
  // A top edge at H puts a picture just below the screen, out of sight until its step lifts it.
  EXPECT_EQ(picture("chat_yellow")->frame().y(), H);
  EXPECT_EQ(picture("chat_yellow")->frame().maxX(), W - 3);
  EXPECT_EQ(picture("chat_cyan")->frame().origin, (ui::Point{3, H}));
  EXPECT_EQ(picture("notification_message")->frame().y(), H);
  EXPECT_EQ(picture("notification_message")->center().x, 0.5 * W);

  auto circle = picture("doc_circle");
  EXPECT_EQ(circle->frame().width(), W);
  EXPECT_EQ(circle->frame().maxY(), H);
  const auto pictureSize = circle->image()->size();
  EXPECT_DOUBLE_EQ(circle->frame().height(), W * pictureSize.height / pictureSize.width) << "proportions kept";
  // The zeros belong to pictures 2 and 5, which are placed from the right edge; the layout test
  // checks them there, and here only their vertical position counts.
  const double leftEdges[] = {35, 0, 89, 45, 0, 6};
  for (int number = 1; number <= 6; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(picture("picture_" + std::to_string(number))->frame().maxY(), 0) << "bottom on the screen's top edge";
    if (leftEdges[number - 1] > 0) {
      EXPECT_EQ(picture("picture_" + std::to_string(number))->frame().x(), leftEdges[number - 1]);
    }
  }
  // The card's start state is 10 by 5 points. Its origin is already the final one, since the third
  // page grows it from this corner.
  EXPECT_EQ(picture("guide_personal")->frame(), ui::Rect(127, circle->frame().y() + 110, 10, 5));

  auto book = picture("guide_book");
  EXPECT_EQ(book->center().x, 0.5 * W);
  EXPECT_EQ(book->frame().y(), 0.4 * H);
  const auto bookSize = book->bounds().size;
  EXPECT_EQ(picture("guide_left")->frame().size, (ui::Size{5, 5}));
  // The two page pictures are subviews of the book, so their centres are in its coordinates. In a
  // book 200 points wide they would lie at x = 54 and x = 112.
  EXPECT_EQ(picture("guide_left")->center(), (ui::Point{0.27 * bookSize.width, 0.66 * bookSize.height}));
  EXPECT_EQ(picture("guide_right")->center(), (ui::Point{0.56 * bookSize.width, 0.66 * bookSize.height}));
  EXPECT_EQ(picture("guide_left")->superview(), book);
}

TEST_F(GuidePagesTest, ThePageControlShowsTheNearestPageWhileDragging) {
  show();
  auto control = firstIn<ui::PageControl>(guide->view());
  EXPECT_EQ(control->numberOfPages(), 4);
  EXPECT_EQ(control->frame().size, (ui::Size{100, 35}));
  EXPECT_EQ(control->center(), (ui::Point{0.2 * W, 0.95 * H}));
  EXPECT_EQ(control->currentPageIndicatorTintColor(), hex("#4dc6c3"));
  EXPECT_EQ(control->pageIndicatorTintColor(), ui::Color::whiteColor());
  EXPECT_EQ(control->superview(), guide->view()) << "over the scroll view, not on a page";

  // A half rounds up: 0.5 gives page 1 and 2.5 gives page 3, where rounding to even would give 2.
  // The last case goes back, so the control has to follow both directions.
  struct Case {
    double offsetInPages;
    int page;
  } cases[] = {{0.4, 0}, {0.5, 1}, {1.49, 1}, {2.5, 3}, {0.2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offsetInPages);
    // The offset is set directly, without a swipe coming to rest, so the control must react to
    // scrolling itself.
    scrollView()->setContentOffset({c.offsetInPages * W, 0});
    EXPECT_EQ(control->currentPage(), c.page);
  }
}

TEST_F(GuidePagesTest, TheSignSwingsForAsLongAsTheGuideLives) {
  show();
  auto container = picture("sign")->superview();
  auto shadow = picture("sign_shadow");
  EXPECT_EQ(container->transform(), ui::Transform::rotation(-kSwing));
  // The shadow moves against the rotation: at a width of 375 its centre is at 243.75 when the sign
  // is at -kSwing and at 131.25 when it is at +kSwing, equally far from the middle of the screen.
  EXPECT_EQ(shadow->center().x, 0.65 * W);
  harness.advance(2.0);
  EXPECT_EQ(container->transform(), ui::Transform::rotation(kSwing));
  EXPECT_EQ(shadow->center().x, 0.35 * W);
  harness.advance(2.0);
  EXPECT_EQ(container->transform(), ui::Transform::rotation(-kSwing));

  // Other pages and a rest on page 1 leave the swing's rhythm alone.
  swipeTo(1);
  swipeTo(0);
  EXPECT_EQ(container->transform(), ui::Transform::rotation(-kSwing));
  harness.advance(2.0);
  EXPECT_EQ(container->transform(), ui::Transform::rotation(kSwing));

  // Every step holds the guide weakly: once it is released the chain stops.
  std::weak_ptr<GuideViewController> weak = guide;
  guide.reset();
  // The window held the other reference to the guide, as its root. The local container pointer
  // keeps that view alive, so its transform can still be read at the end.
  harness.window()->setRootViewController(ui::ViewController::create());
  harness.advance(2.0);
  harness.advance(2.0);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(container->transform(), ui::Transform::rotation(kSwing)) << "no step ran after the release";
}

TEST_F(GuidePagesTest, TheSecondPageRisesStepByStep) {
  struct Case {
    ui::Size screen;
    double yellowTop;
    // How far the notice ends below the screen's bottom edge. On the short screen its bottom comes
    // to rest at 480 + 100 = 580, so part of it stays out of sight.
    double noticeBelowBottom;
  } cases[] = {{{375, 667}, 271, 0}, {{320, 480}, 201, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.height);
    show(c.screen);
    swipeTo(1);
    auto yellow = picture("chat_yellow");
    auto cyan = picture("chat_cyan");
    auto notice = picture("notification_message");
    // The first step begins with the rest on the page, so its end position holds before the clock
    // is advanced; the other two steps follow at intervals of half a second.
    EXPECT_EQ(yellow->frame().y(), c.yellowTop);
    EXPECT_EQ(cyan->frame().y(), H) << "the next step waits for the first";
    harness.advance(0.5);
    EXPECT_EQ(cyan->frame().y(), yellow->frame().maxY() + 60);
    EXPECT_EQ(notice->frame().y(), H);
    harness.advance(0.5);
    EXPECT_EQ(notice->frame().maxY(), H + c.noticeBelowBottom);
  }
}

TEST_F(GuidePagesTest, TheThirdPageDropsItsPicturesThenGrowsTheCard) {
  show();
  swipeTo(2);
  const double circleTop = picture("doc_circle")->frame().y();
  // Pictures 6, 5 and 4 fall first and are placed from the screen's bottom: at a height of 667
  // their lower edges are at 615, 562 and 528. Picture 3 must still be above the screen at this
  // point.
  EXPECT_EQ(picture("picture_" + std::to_string(6))->frame().maxY(), H - 52);
  EXPECT_EQ(picture("picture_" + std::to_string(5))->frame().maxY(), H - 105);
  EXPECT_EQ(picture("picture_" + std::to_string(4))->frame().maxY(), H - 139);
  EXPECT_EQ(picture("picture_" + std::to_string(3))->frame().maxY(), 0);
  harness.advance(0.3);
  // The second group is placed from the top of the circle instead. The circle's height follows the
  // screen's width, so these positions move with it.
  EXPECT_EQ(picture("picture_" + std::to_string(3))->frame().y(), circleTop + 120);
  EXPECT_EQ(picture("picture_" + std::to_string(2))->frame().y(), circleTop + 110);
  EXPECT_EQ(picture("picture_" + std::to_string(1))->frame().y(), circleTop + 38);
  harness.advance(0.3);
  EXPECT_FALSE(picture("guide_personal")->isHidden());
  EXPECT_EQ(picture("guide_personal")->frame(), ui::Rect(127, circleTop + 110, 170, 74))
      << "grown from its top left corner";
}

TEST_F(GuidePagesTest, ARestReplaysThePageFromItsStartState) {
  show();
  swipeTo(1);
  // One second covers both half-second waits of page 2, so the replay further down starts from a
  // finished page.
  harness.advance(1.0);
  swipeTo(2);
  // The card appears after two waits of 0.3 seconds, so 1.6 is well past that point.
  harness.advance(1.6);
  ASSERT_FALSE(picture("guide_personal")->isHidden());

  // Back on page 2: the card is hidden and the bubbles start again from below the screen.
  swipeTo(1);
  EXPECT_TRUE(picture("guide_personal")->isHidden());
  EXPECT_EQ(picture("chat_cyan")->frame().y(), H);
  EXPECT_EQ(picture("notification_message")->frame().y(), H);
  // The yellow bubble belongs to the first step of the replay and so has its end position already,
  // while the cyan one and the notice are back at their start.
  EXPECT_EQ(picture("chat_yellow")->frame().y(), 271);
  harness.advance(1.0);

  // Page 3 again: the pictures go back above the screen before dropping; the card stays
  // hidden until the chain's last step shows it.
  swipeTo(2);
  EXPECT_EQ(picture("picture_" + std::to_string(1))->frame().maxY(), 0);
  EXPECT_EQ(picture("picture_" + std::to_string(6))->frame().maxY(), H - 52);
  EXPECT_TRUE(picture("guide_personal")->isHidden());
  // This wait lets only the second group fall; the next one, 0.6 seconds after the rest, brings
  // the card.
  harness.advance(0.3);
  EXPECT_TRUE(picture("guide_personal")->isHidden());
  harness.advance(0.3);
  EXPECT_FALSE(picture("guide_personal")->isHidden());

  // Page 4 hides the card as well.
  swipeTo(3);
  EXPECT_TRUE(picture("guide_personal")->isHidden());
}

TEST_F(GuidePagesTest, TheFourthPageOpensTheBookAroundItsAnchors) {
  show();
  auto book = picture("guide_book")->bounds().size;
  const ui::Point left{0.27 * book.width, 0.66 * book.height};
  const ui::Point right{0.56 * book.width, 0.66 * book.height};
  swipeTo(3);
  EXPECT_EQ(picture("guide_left")->frame().size, (ui::Size{80, 83}));
  EXPECT_EQ(picture("guide_right")->frame().size, (ui::Size{80, 83}));
  // The pages grow from 5 by 5 to 80 by 83 with their centres fixed, so the left edge moves out by
  // 37.5 points and the top edge by 39. Placing them by origin would shift them off their anchors.
  EXPECT_EQ(picture("guide_left")->center(), left);
  EXPECT_EQ(picture("guide_right")->center(), right);
  harness.advance(0.4);

  // Away and back: closed again first, then opened anew.
  swipeTo(2);
  EXPECT_EQ(picture("guide_left")->frame().size, (ui::Size{80, 83})) << "only a rest on page 4 resets the book";
  swipeTo(3);
  EXPECT_EQ(picture("guide_left")->frame().size, (ui::Size{80, 83}));
  EXPECT_EQ(picture("guide_left")->center(), left);
}

TEST_F(GuidePagesTest, TheEnterButtonIsOnTheLastPageOnly) {
  struct Case {
    ui::Size screen;
  } cases[] = {{{375, 667}}, {{320, 480}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.height);
    show(c.screen);
    for (int number = 1; number <= 3; ++number) EXPECT_FALSE(enterButton(pageView(number))) << number;
    auto button = enterButton(pageView(4));
    ASSERT_TRUE(button);
    EXPECT_TRUE(pageView(4)->isUserInteractionEnabled()) << "the picture passes touches to the button";
    // The button keeps 10 points from the right edge and 20 from the bottom: its origin is (245,
    // 597) on the larger screen and (190, 410) on the smaller one.
    EXPECT_EQ(button->frame(), ui::Rect(W - 10 - 120, H - 20 - 50, 120, 50));
    EXPECT_EQ(button->titleForState(ui::Control::Highlighted), "进入Calyra >>");
    EXPECT_EQ(button->titleColorForState(ui::Control::Normal), hex("#999999"));
    EXPECT_EQ(button->titleLabel()->font().pointSize, 19);
    // A second registered action would run the entry twice for one touch.
    EXPECT_EQ(button->actionCount(ui::Control::TouchUpInside), 1u);
  }
}

}  // namespace

namespace shell_test {
namespace {

using GuideEnterTest = ShellTest;

TEST_F(GuideEnterTest, TheEnterButtonLeadsToTheTabShellOrTheLogInScreen) {
  struct Case {
    const char* what;
    bool doctor;
  } cases[] = {{"a doctor is signed in", true}, {"nobody is signed in", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the version key the relaunch shows the guide again. The stored doctor is cleared as
    // well, or the second case would inherit the one signed in by the first.
    base::UserDefaults::standard().removeObjectForKey(kVersion);
    DoctorInfo::removeDoctorInfo();
    if (c.doctor) signInDoctor();
    ASSERT_TRUE(relaunch());
    auto window = delegate->window();
    // Held weakly, because a strong reference in the test would keep the guide alive and defeat
    // the release check at the end.
    std::weak_ptr<GuideViewController> guide =
        std::dynamic_pointer_cast<GuideViewController>(window->rootViewController());
    ASSERT_FALSE(guide.expired()) << "a first start shows the guide";
    // The background and the status bar are set to the opposite of what is expected later, so the
    // checks pass only if entering changes them.
    window->setBackgroundColor(ui::Color::blackColor());
    ui::Application::shared().setStatusBarHidden(true);

    // As a user would: swipe to the last page, touch the button.
    auto paged = ui::automation::page(3);
    ASSERT_TRUE(paged) << paged.error;
    ASSERT_TRUE(harness->tap("进入Calyra >>")) << harness->lastError();

    auto root = window->rootViewController();
    if (c.doctor) {
      EXPECT_TRUE(std::dynamic_pointer_cast<ZVTabBarController>(root));
      EXPECT_EQ(window->backgroundColor(), ui::Color::whiteColor());
    } else {
      auto navigation = std::dynamic_pointer_cast<ZVNavigationController>(root);
      ASSERT_TRUE(navigation);
      ASSERT_EQ(navigation->viewControllers().size(), 1u);
      EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().front()));
      EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    }
    // Work queued on the run loop may still hold the guide for a moment, so its release is waited
    // for.
    EXPECT_TRUE(harness->runUntil([&] { return guide.expired(); })) << "replacing the root releases the guide";
  }
}

TEST_F(GuideEnterTest, TheEnterButtonCannotBeReachedBeforeTheLastPage) {
  ASSERT_TRUE(launch());
  auto window = delegate->window();
  ASSERT_TRUE(std::dynamic_pointer_cast<GuideViewController>(window->rootViewController()));
  // The tap has to fail, since the button lies on a page outside the screen. The same holds after
  // page(2), which is the third page and one short of the button.
  EXPECT_FALSE(harness->tap("进入Calyra >>"));
  ASSERT_TRUE(ui::automation::page(2));
  EXPECT_FALSE(harness->tap("进入Calyra >>"));
  EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(window->rootViewController()));
}

}  // namespace
}  // namespace shell_test
