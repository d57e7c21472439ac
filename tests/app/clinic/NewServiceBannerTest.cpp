// The banner carousel at the top of the services tab: its pages, the timer, drags and taps.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Circle/RelaNameDetailViewController.h"
#include "Clinic/TopImageInfoViewController.h"
#include "Clinic/TopImageView.h"
#include "ClinicFixture.h"
#include "News/ConsultDetailController.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// Checks the banner carousel's pages, turning, dragging and tapping, moving time on with
// harness.advance(). openWith() signs in, sets the banner reply, opens the tab and finds the pager
// that the other helpers read, so it comes first; the tests for refused or failed lists and for
// the visitor open the tab themselves. A page is known by its tag, counted from 200, or by its
// offset divided by this width. Copies of banners at both ends let the carousel wrap round.
constexpr double kWidth = 375;

// The id also goes into the title and the addresses, so a test can tell from an opened page which
// banner it came from: id 11 gives 标题11. The page in the carousel shows des, not the title.
base::Value banner(const std::string& id, base::Value type, const std::string& des) {
  return {{"id", id},
          {"type", std::move(type)},
          {"articleImageUrl", "http://pictures.example/article-" + id + ".jpg"},
          {"imgUrl", ""},
          {"url", "http://pages.example/banner?id=" + id},
          {"title", "标题" + id},
          {"description", des}};
}

// The types 0, 1 and 2 lead to three different pages when tapped, which the tap tests rely on.
base::Value threeBanners() {
  return base::Value::array({banner("11", 0, "第一条"), banner("22", 1, "第二条"), banner("33", 2, "第三条")});
}

class BannerTest : public ServicesTabTest {
 protected:
  void openWith(const base::Value& rows) {
    signIn(identity(20));
    replyBanners(rows);
    open();
    pager = std::dynamic_pointer_cast<ui::ScrollView>(harness.findTag(400));
    ASSERT_TRUE(pager);
  }
  std::shared_ptr<ui::PageControl> dots() const { return harness.find<ui::PageControl>(); }
  // Rounds to the nearest page, so an offset of 750 is page 2 and a scroll not quite at rest still
  // counts as a page.
  int page() const { return static_cast<int>(std::lround(pager->contentOffset().x / kWidth)); }
  int dot() const { return dots() ? dots()->currentPage() : -1; }
  std::vector<std::string> pageLines() const {
    std::vector<std::string> lines;
    // The first tag with no banner view ends the list, so the tags must run on without a gap;
    // three banners give 200 to 204.
    for (int tag = 200;; ++tag) {
      auto view = std::dynamic_pointer_cast<TopImageView>(pager->viewWithTag(tag));
      if (!view) return lines;
      lines.push_back(view->desLabel()->text());
    }
  }
  // Lets the timer fire once more and its scroll end.
  void oneStep() { harness.advance(3); harness.advance(0.5); }
  // Taps the page with the tag, brought into sight first.
  std::string tapPage(int tag) {
    pager->setContentOffset({(tag - 200) * kWidth, 0}, false);
    base::RunLoop::main().runPending();
    auto view = pager->viewWithTag(tag);
    // Failures come back as text, so the caller's comparison prints why the tap did not happen.
    if (!view) return "no page";
    if (!harness.tap(view)) return "refused: " + harness.lastError();
    return outcome();
  }
  std::shared_ptr<ui::ScrollView> pager;
};

// The last banner is repeated before the first and the first after the last, hence 3 + 2 pages and
// a start on page 1, the first banner itself, with dot 0.
TEST_F(BannerTest, ThreeBannersMakeFivePagesStartingOnTheFirst) {
  openWith(threeBanners());
  EXPECT_EQ(pageLines(), (std::vector<std::string>{"第三条", "第一条", "第二条", "第三条", "第一条"}));
  EXPECT_EQ(pager->contentSize().width, 5 * kWidth);
  EXPECT_EQ(page(), 1);
  auto indicator = dots();
  ASSERT_TRUE(indicator);
  EXPECT_EQ(indicator->numberOfPages(), 3);
  EXPECT_EQ(indicator->currentPage(), 0);
  EXPECT_EQ(indicator->frame(), ui::Rect(kWidth - 48, 150 - 26, 48, 26));
  EXPECT_EQ(indicator->pageIndicatorImage(), ui::Image::named("customPageControl_normal"));
  EXPECT_EQ(indicator->currentPageIndicatorImage(), ui::Image::named("customPageControl_select"));

  const auto request = server.requestsTo(kBannerRoute).front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("sign"), sign(kPid));
}

TEST_F(BannerTest, TheTimerStepsEveryThreeSecondsAndWrapsAround) {
  openWith(threeBanners());
  struct Step {
    int page;
    int dot;
  };
  // The dot is the page less one. After page 3 the carousel comes to rest on page 1, not on page
  // 4, the copy that shows the same banner.
  const Step steps[] = {{2, 1}, {3, 2}, {1, 0}, {2, 1}};
  // A call of oneStep() takes 3.5 seconds against a turn every 3, so half seconds add up: the five
  // calls of this test span 17.5 seconds and hold five turns, but a sixth would reach 21 seconds
  // and could see two.
  for (const auto& step : steps) {
    oneStep();
    EXPECT_EQ(page(), step.page);
    EXPECT_EQ(dot(), step.dot);
  }
  // From the copy of the last banner the step goes to the last banner itself.
  pager->setContentOffset({0, 0}, false);
  oneStep();
  EXPECT_EQ(page(), 3);
  EXPECT_EQ(dot(), 2);
}

// One banner still gets a copy on each side, so a turn has a page to move to and ends on page 1
// again.
TEST_F(BannerTest, OneBannerMakesThreePagesAndTheTimerStaysOnIt) {
  openWith(base::Value::array({banner("11", 0, "唯一一条")}));
  EXPECT_EQ(pageLines(), (std::vector<std::string>{"唯一一条", "唯一一条", "唯一一条"}));
  for (int i = 0; i < 3; ++i) {
    oneStep();
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(dot(), 0);
  }
}

TEST_F(BannerTest, WithoutBannersThereAreNoPagesAndTheTimerDoesNothing) {
  // An empty list, two replies that are not lists, and a list without a single object row must all
  // give no pages.
  const base::Value replies[] = {base::Value::array(), base::Value("no list"), base::Value::object(),
                                 base::Value::array({1, "row", nullptr})};
  for (const auto& rows : replies) {
    SCOPED_TRACE(rows.dump());
    openWith(rows);
    EXPECT_TRUE(pageLines().empty());
    // Ten seconds leave room for three turns, so a timer that moved the pager would show.
    harness.advance(10);
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_EQ(outcome(), "nothing");
  }
}

TEST_F(BannerTest, ARefusedBannerListShowsItsMessageAndNoPages) {
  signIn(identity(20));
  server.on(kBannerRoute, FakeReply::json({{"code", 3}, {"msg", "暂无广告"}}));
  open();
  EXPECT_EQ(outcome(), "alert 0 提示 | 暂无广告 [确定]");
  EXPECT_FALSE(harness.find<TopImageView>());
}

TEST_F(BannerTest, AFailedBannerListShowsNothing) {
  signIn(identity(20));
  server.on(kBannerRoute, FakeReply::text("", "text/plain", 500));
  open();
  EXPECT_EQ(outcome(), "nothing");
  EXPECT_FALSE(harness.find<TopImageView>());
}

TEST_F(BannerTest, ADragRestsTheCarouselAndLandsOnTheBannerItself) {
  openWith(threeBanners());
  // Onto the copy of the last banner: the last banner.
  ASSERT_TRUE(pager->drag({200, 0}));
  harness.advance(0.5);
  EXPECT_EQ(page(), 3);
  EXPECT_EQ(dot(), 2);
  // Onto the copy of the first banner: the first banner.
  ASSERT_TRUE(pager->drag({-200, 0}));
  harness.advance(0.5);
  EXPECT_EQ(page(), 1);
  EXPECT_EQ(dot(), 0);
  // In between: that banner.
  ASSERT_TRUE(pager->drag({-200, 0}));
  harness.advance(0.5);
  EXPECT_EQ(page(), 2);
  EXPECT_EQ(dot(), 1);

  // While a finger holds the pager nothing turns; once it lifts the timer runs again.
  tab->scrollViewWillBeginDragging(*pager);
  harness.advance(10);
  EXPECT_EQ(page(), 2);
  // The false says that no deceleration follows, as in UIKit, so the timer has to start again from
  // this call.
  tab->scrollViewDidEndDragging(*pager, false);
  oneStep();
  EXPECT_EQ(page(), 3);
}

TEST_F(BannerTest, OtherScrollViewsDoNotTouchTheTimer) {
  openWith(threeBanners());
  auto other = ui::ScrollView::create();
  // The tab is told of a drag in a view that is not its pager; if it took the drag for its own,
  // the timer would stop and page 2 would not come.
  tab->scrollViewWillBeginDragging(*other);
  oneStep();
  EXPECT_EQ(page(), 2);
}

TEST_F(BannerTest, NoTimerWhileTheTabIsHiddenAndOneAtMost) {
  openWith(threeBanners());
  navigation->pushViewController(ui::ViewController::create(), false);
  harness.advance(10);
  EXPECT_EQ(page(), 1);
  navigation->popViewControllerAnimated(false);
  settle();
  // A second appearance without a disappearance between starts no second timer.
  tab->viewDidAppear(false);
  oneStep();
  EXPECT_EQ(page(), 2);
  oneStep();
  EXPECT_EQ(page(), 3);
}

// The tab released while its carousel turns, without ever being told it disappears (a
// window dropped with it): the timer holds it only weakly, so the tab goes at once and
// the timer's next turn does nothing but leave the run loop.
TEST_F(BannerTest, ATabReleasedWhileItsCarouselTurnsLeavesNoTimer) {
  signIn(identity(20));
  replyBanners(threeBanners());
  tab = AllocDeallocViewController::create<NewServiceViewController>();
  // The tab gets its appearance calls by hand and is not pushed, so no navigation stack holds it
  // when it is reset below.
  tab->beginAppearanceTransition(true, false);
  tab->endAppearanceTransition();
  settle();
  pager = std::dynamic_pointer_cast<ui::ScrollView>(tab->view()->viewWithTag(400));
  ASSERT_TRUE(pager);
  oneStep();
  ASSERT_EQ(page(), 2) << "the carousel turns";
  // Other parts of the application keep a repeating timer of their own; the carousel adds one.
  const std::size_t withCarousel = base::RunLoop::main().timerCount();
  // Also keeps withCarousel - 1 below from wrapping round, as the count is unsigned.
  ASSERT_GE(withCarousel, 1u) << "the carousel's timer runs";

  std::weak_ptr<NewServiceViewController> released = tab;
  tab.reset();
  pager.reset();
  ASSERT_TRUE(released.expired()) << "the timer keeps no hold on the tab";
  // The timer finds the tab gone when it next fires, so the clock must pass one interval before
  // the count can drop.
  harness.advance(NewServiceViewController::kTimerInterval);
  harness.advance(1);
  EXPECT_EQ(base::RunLoop::main().timerCount(), withCarousel - 1) << "the carousel's timer is not left behind";
}

TEST_F(BannerTest, ATapOpensTheBannerByItsType) {
  openWith(threeBanners());
  const auto before = eventCount();
  EXPECT_EQ(tapPage(201), "push TopImageInfoViewController");
  auto page = std::dynamic_pointer_cast<TopImageInfoViewController>(navigation->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->model().title, "标题11");
  EXPECT_EQ(page->model().bannerId, "11");
  EXPECT_EQ(page->model().des, "第一条");
  EXPECT_EQ(page->model().articleImageUrl, "http://pictures.example/article-11.jpg");
  const std::string prefix = "http://pages.example/banner?id=11&time=";
  const std::string& url = page->model().htmlUrl;
  // rfind with position 0 tests for a prefix, and it must hold before substr cuts out the time.
  ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
  const std::string moment = url.substr(prefix.size());
  ASSERT_EQ(moment.size(), std::string("1741915800.000000").size()) << "six decimals: " << moment;
  EXPECT_NEAR(std::strtod(moment.c_str(), nullptr), kNow, 60);
  reset();

  EXPECT_EQ(tapPage(202), "push ConsultDetailController");
  auto article = std::dynamic_pointer_cast<ConsultDetailController>(navigation->topViewController());
  ASSERT_TRUE(article);
  EXPECT_EQ(article->articleModel().id, "22");
  EXPECT_EQ(article->articleModel().title, "第二条") << "titled with the banner's line";
  EXPECT_EQ(article->articleModel().image, "http://pictures.example/article-22.jpg");
  EXPECT_EQ(article->articleModel().url.rfind("http://pages.example/banner?id=22&time=", 0), 0u);
  reset();

  EXPECT_EQ(tapPage(203), "push RelaNameDetailViewController");
  auto post = std::dynamic_pointer_cast<RelaNameDetailViewController>(navigation->topViewController());
  ASSERT_TRUE(post);
  EXPECT_EQ(post->mode().id, "33");
  reset();

  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"pic0", "pic1", "pic2"}));
}

// Tag 200 shows the last banner and tag 204 the first, so the events are pic2 and pic0: they carry
// the banner's index from 0, not the page's position.
TEST_F(BannerTest, TheCopiesOpenTheBannersTheyShow) {
  openWith(threeBanners());
  const auto before = eventCount();
  EXPECT_EQ(tapPage(200), "push RelaNameDetailViewController");
  EXPECT_EQ(std::dynamic_pointer_cast<RelaNameDetailViewController>(navigation->topViewController())->mode().id, "33");
  reset();
  EXPECT_EQ(tapPage(204), "push TopImageInfoViewController");
  EXPECT_EQ(std::dynamic_pointer_cast<TopImageInfoViewController>(navigation->topViewController())->model().bannerId,
            "11");
  reset();
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"pic2", "pic0"}));
}

TEST_F(BannerTest, RowsAreReadLeniently) {
  openWith(base::Value::array({
      {{"id", 7}, {"type", "1"}, {"description", "类型是文本"}},
      "not a row",
      {{"type", nullptr}, {"description", "类型缺失"}},
      {{"type", "abc"}},
      {{"type", 4294967296.0}, {"imgUrl", "http://127.0.0.1:9/unreachable.jpg"}},
  }));
  // Five rows come in and the text row is dropped, so four banners plus two copies make six pages.
  // The last banner has no description, hence the empty line at the start.
  EXPECT_EQ(pageLines(), (std::vector<std::string>{"", "类型是文本", "类型缺失", "", "", "类型是文本"}));
  EXPECT_EQ(tapPage(201), "push ConsultDetailController");
  EXPECT_EQ(std::dynamic_pointer_cast<ConsultDetailController>(navigation->topViewController())->articleModel().id, "7");
  reset();
  // A type that is null or not a number counts as 0, while the text 1 above was read as the number
  // 1; such a row still keeps its page.
  EXPECT_EQ(tapPage(202), "push TopImageInfoViewController");
  reset();
  EXPECT_EQ(tapPage(203), "push TopImageInfoViewController");
  reset();
  EXPECT_EQ(tapPage(204), "push TopImageInfoViewController") << "a type beyond 32 bits reads 0";
}

TEST_F(BannerTest, AVisitorGetsTheBannersSignedWithTheServersPlaceholder) {
  signIn(identity(0));
  replyBanners(threeBanners());
  open();
  EXPECT_EQ(harness.find<TopImageView>() != nullptr, true);
  const auto request = server.requestsTo(kBannerRoute).front();
  EXPECT_EQ(request.param("userid"), "");
  // The id is sent empty, but the signature is made over the text (null) rather than over the
  // empty id.
  EXPECT_EQ(request.param("sign"), sign("(null)"));
}

}  // namespace
}  // namespace clinic_test
