/*
 * Exercises the base screen through a small subclass: placeholders laid over lists, loading
 * spinners, the back arrow in navigation stacks, offline property-list copies, the confirmation
 * alert and the page shown when photos or camera are refused. Tests create a screen, call it
 * directly and read the resulting view tree. Those that tap, read alerts or wait for transitions
 * first host it in the harness, then advance the harness so that animations finish before the
 * checks. Screen size, system version, reachability and authorization are process-wide objects,
 * set before the call that depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BaseScreensFixture.h"
#include "Tool/BasicViewController.h"
#include "Tool/NoPictureViewController.h"
#include "base/Paths.h"
#include "base/PropertyList.h"
#include "base/Reachability.h"
#include "media/Camera.h"
#include "media/PhotoLibrary.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"

// A screen of the application as the subsystems write them.
class SampleListViewController : public BasicViewController {
 public:
  // Counts instead of setting a flag, so a second run of the hook would show.
  void doctorInit() override { ++doctorInits; }
  int doctorInits = 0;
};

namespace basescreens_test {
namespace {

// Takes the direct subviews with a non-zero tag, so it relies on a list's ordinary children
// keeping tag 0. The result follows subview order: an older placeholder comes before one added
// after it.
std::vector<std::shared_ptr<ui::View>> placeholders(const std::shared_ptr<ui::View>& view) {
  std::vector<std::shared_ptr<ui::View>> found;
  for (const auto& subview : view->subviews())
    if (subview->tag() != 0) found.push_back(subview);
  return found;
}

// Returns the text of the first direct child that is a label; the cast skips anything else, such
// as the picture. The fallback text turns a missing label into a readable mismatch rather than a
// crash.
std::string placeholderText(const std::shared_ptr<ui::View>& placeholder) {
  for (const auto& subview : placeholder->subviews())
    if (auto label = std::dynamic_pointer_cast<ui::Label>(subview)) return label->text();
  return "<no label>";
}

using BasicViewControllerTest = BaseScreensTest;

// Nothing but create is called here, not even view(), so the hook has to have run by the time
// create returns.
TEST_F(BasicViewControllerTest, CreateRunsTheSetUpHookOnce) {
  auto screen = BasicViewController::create<SampleListViewController>();
  EXPECT_EQ(screen->doctorInits, 1);
}

TEST_F(BasicViewControllerTest, PlaceholderShowsTheTextOfItsTagAndReplacesEveryOther) {
  struct Case {
    int standing;  // a placeholder already in the view, 0 for none
    int tag;
    const char* text;
  };
  // Text goes by tag, and an unlisted tag such as 42 falls back to the network error text. The
  // rows with a standing tag cover both a repeat of the error over another kind and the reverse.
  const Case cases[] = {
      {0, 501, "网络出错，请重新加载! (C-1009)"},
      {8888, 501, "网络出错，请重新加载! (C-1009)"},
      {501, 8888, "对不起，没有检索到相关文献"},
      {9999, 7777, "抱歉，您暂时没有任何收藏"},
      {7777, 9999, "暂无数据"},
      {0, 42, "网络出错，请重新加载! (C-1009)"},
  };
  for (const auto& c : cases) {
    // A new screen and list for each case, so no placeholder is carried over from the one before.
    auto screen = BasicViewController::create<SampleListViewController>();
    auto list = ui::View::create({0, 64, 375, 603});
    screen->view()->addSubview(list);
    if (c.standing) screen->addSubviewWithNoData(list, c.standing);
    screen->addSubviewWithNoData(list, c.tag);
    auto shown = placeholders(list);
    // Must be an ASSERT: shown[0] is read below and would be out of range if no placeholder were
    // there.
    ASSERT_EQ(shown.size(), 1u) << "tag " << c.tag << " over " << c.standing;
    EXPECT_EQ(shown[0]->tag(), c.tag);
    EXPECT_EQ(placeholderText(shown[0]), c.text) << "tag " << c.tag;
    // Compares pointers: containView is the very view lying in the list, not a copy of it.
    EXPECT_EQ(screen->containView(), shown[0]);
  }
}

TEST_F(BasicViewControllerTest, PlaceholderIsCentredOnTheScreenWithThePictureAboveTheText) {
  // The size is set before the screen exists because the placeholder is measured from the screen:
  // full width 320 and 0.6 of the height, 568 * 0.6 = 340.8.
  ui::Screen::main().setSize({320, 568});
  auto screen = BasicViewController::create<SampleListViewController>();
  harness.host(screen);
  auto list = ui::View::create({0, 64, 320, 504});
  screen->view()->addSubview(list);
  screen->addSubviewWithNoData(list, 501);
  auto placeholder = screen->containView();
  EXPECT_DOUBLE_EQ(placeholder->frame().size.width, 320);
  EXPECT_DOUBLE_EQ(placeholder->frame().size.height, 568 * 0.6);
  // The screen's centre (160, 284), taken in the list's own coordinates.
  EXPECT_DOUBLE_EQ(placeholder->center().x, 160);
  // The number is not shifted by the list's origin: 284, not 284 - 64 = 220. With a height of
  // 340.8 the placeholder spans 113.6 to 454.4, inside the list's 504.
  EXPECT_DOUBLE_EQ(placeholder->center().y, 284);
  // Relies on the label being the last subview added; a view added after it would make the cast
  // give null, which the ASSERT catches.
  auto label = std::dynamic_pointer_cast<ui::Label>(placeholder->subviews().back());
  ASSERT_TRUE(label);
  EXPECT_DOUBLE_EQ(label->frame().size.height, 44);
  EXPECT_DOUBLE_EQ(label->font().pointSize, 14);
  EXPECT_TRUE(harness.shows("网络出错，请重新加载! (C-1009)"));
}

// The examination tabs: lists side by side in a pager, each wherever its page stands.
TEST_F(BasicViewControllerTest, APlaceholderLiesWithinItsListWhereverTheListStands) {
  // Three lists stand at page offsets 0, 375 and 750 of one pager. The placeholder's frame is in
  // its list's coordinates, so the same bounds, 0 to 375 and 0 to 603, hold for each of them.
  auto screen = BasicViewController::create<SampleListViewController>();
  harness.host(screen);
  auto pager = ui::View::create({0, 64, 375, 603});
  screen->view()->addSubview(pager);
  for (double x : {0.0, 375.0, 750.0}) {
    auto list = ui::View::create({x, 0, 375, 603});
    pager->addSubview(list);
    screen->addSubviewWithNoData(list, 501);
    // Guards against converting the screen's centre into the list: for the list at 750 that would
    // give a centre x of 187.5 - 750 = -562.5, far outside it.
    const auto frame = screen->containView()->frame();
    EXPECT_GE(frame.minX(), 0) << "list at " << x;
    EXPECT_LE(frame.maxX(), 375) << "list at " << x;
    EXPECT_GE(frame.minY(), 0) << "list at " << x;
    EXPECT_LE(frame.maxY(), 603) << "list at " << x;
  }
}

TEST_F(BasicViewControllerTest, RemovalGoesByTheFourTagsOnly) {
  auto screen = BasicViewController::create<SampleListViewController>();
  // The list is never put into the screen's view: placing and removing placeholders needs only the
  // list passed in.
  auto list = ui::View::create({0, 0, 375, 667});
  screen->addSubviewWithNoData(list, 42);
  // Tag 42 may be placed and shows the network error text, but removal does not recognise it, so
  // the view stays.
  screen->removeErrorView(list, 501);
  ASSERT_EQ(placeholders(list).size(), 1u);
  EXPECT_EQ(placeholders(list)[0]->tag(), 42);

  screen->addSubviewWithNoData(list, 7777);  // 42 is no placeholder tag, so it stays
  EXPECT_EQ(placeholders(list).size(), 2u);
  // Holds the placeholder from before the removal, so that the last check can compare identity
  // with what containView returns afterwards.
  auto last = screen->containView();
  // The tag passed in does not pick what goes: asking with 501 takes away the standing 7777.
  screen->removeErrorView(list, 501);
  ASSERT_EQ(placeholders(list).size(), 1u);
  EXPECT_EQ(placeholders(list)[0]->tag(), 42);
  EXPECT_EQ(screen->containView(), last);  // kept even once removed
}

// Unlike addSubviewWithNoData, this call leaves the other placeholder kinds alone, so the 8888
// view stays below the new one and the list holds two.
TEST_F(BasicViewControllerTest, NoDataPlaceholderReplacesOnlyTheNetworkError) {
  auto screen = BasicViewController::create<SampleListViewController>();
  auto list = ui::View::create({0, 0, 375, 667});
  screen->addSubviewWithNoData(list, 8888);
  screen->addErrorViewNoData(list, 501);
  auto shown = placeholders(list);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->tag(), 8888);
  EXPECT_EQ(shown[1]->tag(), 501);
  // The tag is 501, yet the text is the no-data one, so here the tag does not choose the words.
  // The height differs too: 0.7 of the screen, 667 * 0.7 = 466.9, against 0.6 for the other call.
  EXPECT_EQ(placeholderText(shown[1]), "暂无数据");
  EXPECT_DOUBLE_EQ(shown[1]->frame().size.height, 667 * 0.7);

  // A second call must not pile up: the count stays at two, not three.
  screen->addErrorViewNoData(list, 501);
  EXPECT_EQ(placeholders(list).size(), 2u);
}

// Loadings are not merged: each addLoading puts a HUD of its own on the view and each
// removeLoading takes one away, so callers have to pair them.
TEST_F(BasicViewControllerTest, TwoLoadingsAndOneRemovalLeaveOneSpinner) {
  auto screen = BasicViewController::create<SampleListViewController>();
  harness.host(screen);
  screen->addLoading();
  screen->addLoading();
  EXPECT_EQ(ui::ProgressHUD::allHUDsForView(screen->view()).size(), 2u);
  screen->removeLoading();
  // Removal is animated and the HUD is a subview until the animation ends. The extra 0.1 carries
  // the clock past that end.
  harness.advance(ui::ProgressHUD::kAnimationDuration + 0.1);
  auto left = ui::ProgressHUD::allHUDsForView(screen->view());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0]->mode(), ui::ProgressHUD::Mode::Indeterminate);
  EXPECT_TRUE(left[0]->labelText().empty());

  screen->removeLoading();
  harness.advance(ui::ProgressHUD::kAnimationDuration + 0.1);
  EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(screen->view()).empty());
  screen->removeLoading();  // nothing left: nothing happens
}

TEST_F(BasicViewControllerTest, BackArrowPopsAndPageViewsGoUnderTheClassName) {
  auto root = BasicViewController::create<SampleListViewController>();
  auto navigation = ui::NavigationController::create(root);
  harness.host(navigation);
  auto pushed = BasicViewController::create<SampleListViewController>();
  // Pushed without animation; advancing afterwards still lets the appearance calls, and the page
  // records they make, go through before the tap.
  navigation->pushViewController(pushed, false);
  harness.advance(1);

  auto item = pushed->navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(item);
  // The arrow is a button inside the bar item's custom view, so the test has to unwrap it to have
  // something to tap.
  auto arrow = std::dynamic_pointer_cast<ui::Button>(item->customView());
  ASSERT_TRUE(arrow);
  ASSERT_TRUE(harness.tap(arrow)) << harness.lastError();
  harness.advance(1);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);

  std::vector<std::string> pages;
  // Other kinds of record may be in the same log, so only page begins and ends are kept, in the
  // order they were made.
  for (const auto& record : services::Analytics::shared()->records())
    if (record.kind == "pageBegin" || record.kind == "pageEnd") pages.push_back(record.kind + " " + record.name);
  ASSERT_GE(pages.size(), 4u);
  // Hosting the root already records a page, so only the last four entries count. The push gives
  // an end for the root and a begin for the pushed screen; the pop gives an end for the pushed
  // screen and a begin for the root. Both screens share one class, hence the same name throughout.
  const std::vector<std::string> last(pages.end() - 4, pages.end());
  EXPECT_EQ(last, (std::vector<std::string>{"pageEnd SampleListViewController", "pageBegin SampleListViewController",
                                            "pageEnd SampleListViewController", "pageBegin SampleListViewController"}));
}

TEST_F(BasicViewControllerTest, AStacksRootHasNoBackArrowUnlessItPutsItsOwnLeftButton) {
  // A tab's root: its view is loaded before it goes into its stack.
  auto tabRoot = BasicViewController::create<SampleListViewController>();
  // Called for its effect: loading the view is what puts the arrow there, and no stack exists yet
  // to say that this screen is a root.
  tabRoot->view();
  EXPECT_TRUE(tabRoot->navigationItem()->leftBarButtonItem()) << "outside a stack it has the arrow";
  // Becoming the root takes the arrow away again, although the view was loaded earlier.
  auto tabStack = ui::NavigationController::create(tabRoot);
  EXPECT_FALSE(tabRoot->navigationItem()->leftBarButtonItem());

  // A root whose view loads inside its stack, and a screen pushed above it.
  auto root = BasicViewController::create<SampleListViewController>();
  auto navigation = ui::NavigationController::create(root);
  harness.host(navigation);
  EXPECT_FALSE(root->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(harness.back(), false);
  auto pushed = BasicViewController::create<SampleListViewController>();
  navigation->pushViewController(pushed, false);
  EXPECT_TRUE(pushed->navigationItem()->leftBarButtonItem());

  // A root that puts a left button of its own keeps it.
  auto own = BasicViewController::create<SampleListViewController>();
  // The view loads first, so the default arrow is in place before the screen's own button replaces
  // it. Entering the stack must then drop only the default arrow; the pointer comparison below
  // proves the same button is kept.
  own->view();
  auto close = ui::BarButtonItem::create("关闭");
  own->navigationItem()->setLeftBarButtonItem(close);
  auto ownStack = ui::NavigationController::create(own);
  EXPECT_EQ(own->navigationItem()->leftBarButtonItem(), close);
}

TEST_F(BasicViewControllerTest, OlderSystemsKeepTheViewOutFromUnderTheBars) {
  // The first pair is spelled out so that the element type of the list can be deduced; the braces
  // after it convert to that type. 7.0 and 7.1 sit on either side of the change: no edges up to
  // 7.0, all edges from 7.1.
  for (auto [version, edges] : {std::pair{"7.0", unsigned{ui::RectEdgeNone}},
                                {"7.1", unsigned{ui::RectEdgeAll}},
                                {"9.0", unsigned{ui::RectEdgeAll}}}) {
    ui::Device::current().setSystemVersion(version);
    auto screen = BasicViewController::create<SampleListViewController>();
    // The version is set before the view loads, and the edges are read only after loading.
    screen->view();
    EXPECT_EQ(screen->edgesForExtendedLayout(), edges) << version;
  }
}

TEST_F(BasicViewControllerTest, NoConnectionMeansNeitherWiFiNorMobileData) {
  auto screen = BasicViewController::create<SampleListViewController>();
  using Status = base::Reachability::Status;
  // An unknown status counts as no connection, just like notReachable; either kind of reachable
  // status is enough for a connection.
  for (auto [status, none] : {std::pair{Status::notReachable, true},
                              {Status::unknown, true},
                              {Status::reachableViaWWAN, false},
                              {Status::reachableViaWiFi, false}}) {
    base::Reachability::shared().setOverride(status);
    EXPECT_EQ(screen->isNoConnection(), none) << base::toString(status);
  }
  // The override sits in a shared object and would reach later tests. The loop uses EXPECT, which
  // does not return early, so this line runs after a failed case as well.
  base::Reachability::shared().setOverride(std::nullopt);
}

TEST_F(BasicViewControllerTest, OfflineCopiesRoundTripAndRefuseWhatIsNoPropertyList) {
  auto screen = BasicViewController::create<SampleListViewController>();
  // One text and one number, so the round trip also shows that value types survive the file.
  const base::Value list = base::Value::array({base::Value{{"title", "第一篇"}}, base::Value{{"id", 7}}});
  auto path = screen->saveData(list, "firstPage.plist");
  EXPECT_EQ(path, base::paths::documents() / "firstPage.plist");
  EXPECT_EQ(screen->mArrayWithPath("firstPage.plist"), list);

  // A reply's null cannot be written: the earlier copy stays, the path still comes back.
  auto withNull = base::Value::array({base::Value{{"title", nullptr}}});
  EXPECT_EQ(screen->saveData(withNull, "firstPage.plist"), path);
  EXPECT_EQ(screen->mArrayWithPath("firstPage.plist"), list);
  // With no earlier copy there is nothing to keep: the path comes back although no file was
  // written. A returned path is therefore no proof of a save.
  EXPECT_EQ(screen->saveData(withNull, "other.plist"), base::paths::documents() / "other.plist");
  EXPECT_FALSE(std::filesystem::exists(base::paths::documents() / "other.plist"));

  const base::Value dictionary{{"count", 3}};
  screen->saveDataWithDict(dictionary, "counts.plist");
  EXPECT_EQ(screen->dictWithPath("counts.plist"), dictionary);
  // Each reader accepts only its own outermost type: a dictionary file gives the array reader
  // nothing, and the reverse.
  EXPECT_FALSE(screen->mArrayWithPath("counts.plist"));
  EXPECT_FALSE(screen->dictWithPath("firstPage.plist"));
  EXPECT_FALSE(screen->mArrayWithPath("missing.plist"));
}

TEST_F(BasicViewControllerTest, OfflineCopyNamesCannotLeaveTheDocumentsFolder) {
  auto screen = BasicViewController::create<SampleListViewController>();
  const auto list = base::Value::array({1, 2});
  // A name has to be a plain file name: parent steps, absolute paths, subfolders and the empty
  // name are refused. Here saving returns an empty path, unlike content that cannot be written,
  // where the path still comes back.
  for (const std::string name : {"../escape.plist", "/tmp/escape.plist", "sub/x.plist", "..", ""}) {
    EXPECT_TRUE(screen->saveData(list, name).empty()) << name;
    EXPECT_FALSE(screen->mArrayWithPath(name)) << name;
  }
  // Looks on disk too, at the place where "../escape.plist" would have landed.
  EXPECT_FALSE(std::filesystem::exists(base::paths::documents().parent_path() / "escape.plist"));
}

TEST_F(BasicViewControllerTest, ConfirmationAlertHasCancelAndConfirm) {
  auto screen = BasicViewController::create<SampleListViewController>();
  harness.host(screen);
  // The message comes first and the title second, the reverse of the order in which the alert
  // shows them.
  screen->showMessage("确定删除吗?", "删除", {});
  auto alerts = harness.alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->title(), "删除");
  EXPECT_EQ(alerts[0]->message(), "确定删除吗?");
  ASSERT_EQ(alerts[0]->numberOfButtons(), 2);
  // Cancel is looked up through cancelButtonIndex, while confirm is expected at index 1; code that
  // handles the alert can rely on that index.
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(alerts[0]->cancelButtonIndex()), "取消");
  EXPECT_EQ(alerts[0]->buttonTitleAtIndex(1), "确定");
}

TEST_F(BasicViewControllerTest, NoPictureScreenHasItsTitleNoBackArrowAndCancelCloses) {
  auto root = BasicViewController::create<SampleListViewController>();
  auto window = harness.host(root);
  auto noPicture = BasicViewController::create<NoPictureViewController>();
  // Presented inside a stack of its own, where the page is the root; the cancel button on the
  // right is the way out checked below.
  root->presentViewController(ui::NavigationController::create(noPicture), true);
  harness.advance(1);

  EXPECT_EQ(noPicture->title(), "无权限");
  EXPECT_FALSE(noPicture->navigationItem()->leftBarButtonItem());
  auto cancel = std::dynamic_pointer_cast<ui::Button>(noPicture->navigationItem()->rightBarButtonItem()->customView());
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->currentTitle(), "取消");
  EXPECT_DOUBLE_EQ(cancel->frame().size.width, 40);
  EXPECT_DOUBLE_EQ(cancel->frame().size.height, 30);

  ASSERT_TRUE(harness.tap("取消")) << harness.lastError();
  // The dismissal is animated, so the presented controller is gone only after the clock has moved
  // on.
  harness.advance(1);
  EXPECT_FALSE(root->presentedViewController());
}

// The page says what the phone refuses the application and where the user allows it again.
TEST_F(BasicViewControllerTest, NoPictureScreenSaysWhatIsRefusedAndWhereToAllowIt) {
  const std::string album = "请在iPhone的'设置-隐私-照片'选项中,允许Calyra访问你的照片";
  const std::string camera = "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机";
  struct Case {
    media::AuthorizationStatus album, camera;
    std::string shown;
  };
  // Denied and Restricted both count as refused; NotDetermined and Authorized do not. When both
  // are refused, the album sentence comes first and a line break joins the two.
  const Case cases[] = {
      {media::AuthorizationStatus::Denied, media::AuthorizationStatus::Authorized, album},
      {media::AuthorizationStatus::Restricted, media::AuthorizationStatus::NotDetermined, album},
      {media::AuthorizationStatus::Authorized, media::AuthorizationStatus::Denied, camera},
      {media::AuthorizationStatus::Denied, media::AuthorizationStatus::Denied, album + "\n" + camera},
  };
  auto root = BasicViewController::create<SampleListViewController>();
  harness.host(root);
  for (const auto& c : cases) {
    // Both statuses are set before the page is created, so it can't pick up those of the previous
    // case.
    media::PhotoLibrary::shared()->setAuthorizationStatus(c.album);
    media::Camera::setAuthorizationStatus(c.camera);
    auto noPicture = BasicViewController::create<NoPictureViewController>();
    root->presentViewController(ui::NavigationController::create(noPicture), true);
    harness.advance(1);
    std::vector<std::string> texts;
    for (const auto& view : noPicture->view()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
        texts.push_back(label->text());
        // Asks the label how tall its text is at its present width, with 1e6 standing for
        // unlimited height; a frame lower than that would cut off the longer two-sentence text.
        EXPECT_GE(label->frame().height(), label->sizeThatFits({label->frame().width(), 1e6}).height) << c.shown;
      }
    EXPECT_EQ(texts, std::vector<std::string>{c.shown});
    // Closes the page before the next case presents another from the same root; an ASSERT, because
    // later cases would make no sense with it still open.
    ASSERT_TRUE(harness.tap("取消")) << harness.lastError();
    harness.advance(1);
  }
}

}  // namespace
}  // namespace basescreens_test
