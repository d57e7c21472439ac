// The share sheet: its grid by the applications installed, the collect cell, what each
// target does with the item, a visitor's in-app targets, and a sheet asked for twice or
// left behind by its page.

#include <memory>
#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "Circle/PublishInforMationViewController.h"
#include "Messaging/ChooseFriendViewController.h"
#include "News/ShareButtom.h"
#include "News/ShareView.h"
#include "base/Paths.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace news_test {
namespace {

using testing_support::FakeReply;

// The order matters: entry i has the tag 100 × (i + 1) and the pictures ending in i. "微博", entry
// 5, keeps tag 600 and "share_normal_5" wherever it lands in the grid.
constexpr const char* kTitles[] = {"医圈", "微信好友", "朋友圈", "QQ", "QQ空间", "微博", "名片夹"};

class ShareViewTest : public PageTest {
 protected:
  // Tests put a new page here when a round needs one. The fixture's own reference keeps the page
  // alive even after it has left the navigation stack.
  std::shared_ptr<ui::ViewController> page = AllocDeallocViewController::create<BasicViewController>();
  std::shared_ptr<ShareView> sheet;
  // How often a sheet has asked its caller for a log-in.
  int logouts = 0;
  // Only compared, never followed: a button may be gone once its sheet has closed.
  std::vector<ui::Button*> collected;

  ShareViewTest() {
    // Serves an icon from the application's own bundle, so tests can give a sheet a picture
    // address that really loads.
    server.on(
        "p/picture.png",
        FakeReply::fromFile(base::Bundle::main().resourcePath() / "images" / "default_share_icon@2x.png", "image/png"));
  }
  // Each application stands for two cells: WeChat for "微信好友" and "朋友圈", QQ for "QQ" and "QQ空间".
  // Call it before make(), since a new sheet's height already depends on it.
  static void install(bool weChat, bool qq) {
    auto share = services::Share::shared();
    share->setApplicationInstalled(services::Share::kWechatApp, weChat);
    share->setApplicationInstalled(services::Share::kQQApp, qq);
  }
  std::shared_ptr<ShareView> make() {
    // The sheet starts just below the screen's lower edge and slides up from there. The height
    // passed in isn't final: with neither application installed it comes out as 80.
    const ui::Rect screen = ui::Screen::main().bounds();
    auto made = ShareView::create({0, screen.height(), screen.width(), ShareView::kHeight});
    made->setShareLogout([this] { ++logouts; });
    made->setCollectResume([this](ui::Button& button) { collected.push_back(&button); });
    return made;
  }
  // Shows the sheet for the item over `page` and waits until it has slid in and settled.
  void present(const std::shared_ptr<ShareView>& shown, const std::string& imageUrl = "") {
    shown->presentSnsIconSheetView(page, "key", "分享文字", nullptr, "资讯标题", imageUrl, "http://127.0.0.1:9/a.html",
                                   "1001", {});
    // First the slide, then the replies, then the pictures: a target tapped after this has the
    // item's picture if it has one. Tests that need the picture still on its way call the sheet
    // directly.
    harness.advance(0.3);
    land();
    EXPECT_TRUE(harness.waitForPictures());
    base::RunLoop::main().runPending();
  }
  // Null when the target isn't in the grid, which the grid test relies on. A cell without a title
  // counts as "", so the blank collect cell matches none of the names.
  std::shared_ptr<ShareButtom> cell(const std::string& title) const {
    for (const auto& view : sheet->subviews()) {
      auto button = std::dynamic_pointer_cast<ShareButtom>(view);
      if (button && button->titleForState(ui::Control::Normal).value_or("") == title) return button;
    }
    return nullptr;
  }
  // Found by its tag, as it may have no title; the targets' tags start at 100.
  std::shared_ptr<ShareButtom> collectCell() const {
    for (const auto& view : sheet->subviews())
      if (auto button = std::dynamic_pointer_cast<ShareButtom>(view); button && button->tag() == 0) return button;
    return nullptr;
  }
  // An empty text means no picture at all, as on the blank collect cell.
  static std::string picture(const ui::Button& button, unsigned state = ui::Control::Normal) {
    auto image = button.imageForState(state);
    return image ? image->name() : "";
  }
  // The sheet is put into the window and not into the page's view, so it is counted there.
  std::size_t sheetsShown() const {
    std::size_t count = 0;
    for (const auto& view : harness.window()->subviews()) count += std::dynamic_pointer_cast<ShareView>(view) ? 1 : 0;
    return count;
  }
};

TEST_F(ShareViewTest, TheGridFollowsTheApplicationsInstalled) {
  // Four columns share the width less three lines of one point, and each column starts w + 1 after
  // the one before. On a screen 375 wide w is 93 and the columns start at 1, 95, 189 and 283.
  const double w = (ui::Screen::main().bounds().width() - 3) / 4;
  auto x = [w](int column) { return 1 + (w + 1) * column; };
  // The collect cell follows the last target. Seven targets put it at position 7, column 3 of the
  // second row; five put it at position 5, column 1; three leave it in column 3 of the first row.
  // It sits one point lower than its row, at 82 or 1, so the sheet ends at 82 + 80 = 162 or 1 + 80
  // = 81.
  const struct {
    const char* name;
    bool weChat, qq;
    std::vector<const char*> shown;
    double heightBefore, height;
    ui::Point collect;
  } cases[] = {
      {"all", true, true, {"医圈", "微信好友", "朋友圈", "QQ", "QQ空间", "微博", "名片夹"}, 162, 162, {x(3), 82}},
      {"no WeChat", false, true, {"医圈", "QQ", "QQ空间", "微博", "名片夹"}, 162, 162, {x(1), 82}},
      {"no QQ", true, false, {"医圈", "微信好友", "朋友圈", "微博", "名片夹"}, 162, 162, {x(1), 82}},
      {"none", false, false, {"医圈", "微博", "名片夹"}, 80, 81, {x(3), 1}},
  };
  show(page);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    install(c.weChat, c.qq);
    sheet = make();
    EXPECT_EQ(sheet->frame().height(), c.heightBefore);
    present(sheet);
    EXPECT_EQ(sheet->frame().height(), c.height);
    for (std::size_t i = 0; i < std::size(kTitles); ++i) {
      auto shown = cell(kTitles[i]);
      const auto at =
          std::find_if(c.shown.begin(), c.shown.end(), [&](const char* t) { return t == std::string(kTitles[i]); });
      if (at == c.shown.end()) {
        EXPECT_FALSE(shown) << kTitles[i];
        continue;
      }
      ASSERT_TRUE(shown) << kTitles[i];
      // The place among the cells shown decides the frame, the place in kTitles the tag and the
      // pictures. Without WeChat, "QQ" moves up to position 1, at x(1) and 0, but keeps tag 400
      // and picture 3.
      const int position = static_cast<int>(at - c.shown.begin());
      EXPECT_EQ(shown->tag(), 100 * static_cast<int>(i + 1)) << kTitles[i];
      EXPECT_EQ(shown->frame(), (ui::Rect{x(position % 4), 81.0 * (position / 4), w, 80})) << kTitles[i];
      EXPECT_EQ(picture(*shown), "share_normal_" + std::to_string(i));
      EXPECT_EQ(picture(*shown, ui::Control::Highlighted), "share_highlight_" + std::to_string(i));
    }
    auto collect = collectCell();
    ASSERT_TRUE(collect);
    EXPECT_EQ(collect->frame(), (ui::Rect{c.collect.x, c.collect.y, w, 80}));
    EXPECT_EQ(picture(*collect), "") << "blank without the flag";
    EXPECT_FALSE(collect->titleForState(ui::Control::Normal));
    sheet->cancelShareAction();
    // Lets the sheet slide away before the next round puts up its own.
    harness.advance(0.5);
  }
}

TEST_F(ShareViewTest, TheCollectCellShowsTheCollectedStateAndHandsItsButtonOver) {
  show(page);
  install(true, true);
  sheet = make();
  sheet->setFlag("needCollection");
  for (bool isCollected : {false, true}) {
    SCOPED_TRACE(isCollected);
    // The same sheet is presented twice, so its collect cell has to follow the state set before
    // each showing and not the first one.
    sheet->setIsCollected(isCollected);
    present(sheet);
    auto collect = collectCell();
    ASSERT_TRUE(collect);
    EXPECT_EQ(collect->titleForState(ui::Control::Normal), "收藏");
    // Picture names are compared as they are spelled in the resources, "coloected_normal"
    // included.
    EXPECT_EQ(picture(*collect), isCollected ? "coloected_normal" : "collect_normal");
    EXPECT_EQ(picture(*collect, ui::Control::Highlighted), isCollected ? "collected_highlight" : "collect_highlight");
    ASSERT_TRUE(harness.tap(collect));
    ASSERT_EQ(collected.size(), 1u);
    // `collect` still holds the cell, so the address compared belongs to a living button.
    EXPECT_EQ(collected[0], collect.get());
    collected.clear();
    harness.advance(0.5);
    EXPECT_EQ(sheetsShown(), 0u) << "the sheet closed";
  }
  // A blank collect cell still closes the sheet and calls the caller.
  sheet = make();
  present(sheet);
  ASSERT_TRUE(harness.tap(collectCell()));
  EXPECT_EQ(collected.size(), 1u);
  EXPECT_TRUE(services::Analytics::shared()->events().empty()) << "the cell sends no event";
}

TEST_F(ShareViewTest, EachTargetSharesTheItemItsWay) {
  signIn();
  install(true, true);
  services::Share::shared()->setApplicationInstalled(services::Share::kSinaApp, true);
  const struct {
    const char* title;
    const char* event;
    const char* platform;  // nullptr: a screen of the application
  } targets[] = {
      {"微信好友", "zxweichat", "wxsession"}, {"朋友圈", "zxfriends", "wxtimeline"}, {"QQ", "zxqq", "qq"},
      {"QQ空间", "zxqzone", "qzone"},         {"微博", "zxmicroblog", "sina"},       {"医圈", "shareYq", nullptr},
      {"名片夹", "shareCard", nullptr},
  };
  const std::string picture = server.url("p/picture.png");
  for (const auto& target : targets) {
    SCOPED_TRACE(target.title);
    auto share = services::Share::shared();
    // The share service is one object for all rounds, so the link and title left by the target
    // before are cleared; otherwise the check that the others have none would fail.
    for (const char* other : {"wxsession", "wxtimeline", "qq", "qzone"}) share->setTargetData(other, "", "");
    page = AllocDeallocViewController::create<BasicViewController>();
    show(page);
    sheet = make();
    present(sheet, picture);
    EXPECT_EQ(sheet->imageUrl(), picture);
    // Counted before the tap, so the in-app targets can be shown to post nothing.
    const std::size_t posts = share->posts().size();
    ASSERT_TRUE(harness.tap(cell(target.title)));
    idle();
    EXPECT_EQ(services::Analytics::shared()->events().back(), target.event);
    EXPECT_EQ(sheetsShown(), 0u);
    if (target.platform) {
      ASSERT_EQ(share->posts().size(), posts + 1);
      const auto& post = share->posts().back();
      EXPECT_EQ(post.target, target.platform);
      EXPECT_TRUE(post.presented);
      EXPECT_EQ(post.content.url, "http://127.0.0.1:9/a.html");
      EXPECT_EQ(post.content.title, "资讯标题");
      EXPECT_EQ(post.content.text,
                std::string(target.platform) == "sina" ? "资讯标题http://127.0.0.1:9/a.html" : "分享文字");
      ASSERT_TRUE(post.content.image);
      // The link and title go to that target alone (Weibo takes them in its text).
      for (const char* other : {"wxsession", "wxtimeline", "qq", "qzone"}) {
        const bool mine = other == std::string(target.platform);
        EXPECT_EQ(share->targetData(other).url, mine ? "http://127.0.0.1:9/a.html" : "") << other;
        EXPECT_EQ(share->targetData(other).title, mine ? "资讯标题" : "") << other;
      }
      continue;
    }
    EXPECT_EQ(share->posts().size(), posts);
    // The in-app targets push a screen that gets the item's title, link, id and picture address.
    const auto top = navigation->topViewController();
    if (std::string(target.title) == "医圈") {
      auto publisher = std::dynamic_pointer_cast<PublishInforMationViewController>(top);
      ASSERT_TRUE(publisher);
      EXPECT_EQ(publisher->shareUrl(), "http://127.0.0.1:9/a.html");
      EXPECT_EQ(publisher->shareTitle(), "资讯标题");
      EXPECT_EQ(publisher->shareId(), "1001");
      EXPECT_EQ(publisher->shareImageUrl(), picture);
      EXPECT_TRUE(publisher->shareImage());
      EXPECT_TRUE(publisher->isShare());
      EXPECT_TRUE(publisher->isRelaNmae());
    } else {
      auto chooser = std::dynamic_pointer_cast<ChooseFriendViewController>(top);
      ASSERT_TRUE(chooser);
      EXPECT_EQ(chooser->imageUrl(), picture);
      EXPECT_EQ(chooser->titleStr(), "资讯标题");
      EXPECT_EQ(chooser->shareUrl(), "http://127.0.0.1:9/a.html");
      EXPECT_EQ(chooser->shareId(), "1001");
    }
    EXPECT_EQ(logouts, 0);
  }
}

TEST_F(ShareViewTest, AVisitorsInAppTargetsAskForALogInOrDoNothing) {
  install(false, false);
  for (const char* title : {"医圈", "名片夹"}) {
    SCOPED_TRACE(title);
    // Set back for the second title, so each target is checked for exactly one request to log in.
    logouts = 0;
    page = AllocDeallocViewController::create<BasicViewController>();
    show(page);
    sheet = make();
    present(sheet);
    ASSERT_TRUE(harness.tap(cell(title)));
    idle();
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(navigation->topViewController(), page);

    // Without a log-in of its caller the sheet only closes.
    sheet = make();
    // With no handler the tap must neither crash nor push a screen, and the count stays at the 1
    // of the sheet before.
    sheet->setShareLogout(nullptr);
    present(sheet);
    ASSERT_TRUE(harness.tap(cell(title)));
    idle();
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(navigation->topViewController(), page);
    EXPECT_EQ(sheetsShown(), 0u);
  }
}

TEST_F(ShareViewTest, TheSheetShowsOnceAndItsTargetsActBeforeThePictureComes) {
  signIn();
  install(false, false);
  FakeReply slow =
      FakeReply::fromFile(base::Bundle::main().resourcePath() / "images" / "default_share_icon@2x.png", "image/png");
  // Longer than the 0.3 seconds the test waits before the tap, so the sheet has settled and the
  // picture is still on its way.
  slow.delay = 0.4;
  server.on("p/slow.png", slow);
  for (const char* title : {"名片夹", "医圈"}) {
    SCOPED_TRACE(title);
    page = AllocDeallocViewController::create<BasicViewController>();
    show(page);
    sheet = make();
    sheet->presentSnsIconSheetView(page, "key", "分享文字", nullptr, "资讯标题", server.url("p/slow.png"),
                                   "http://127.0.0.1:9/a.html", "1001", {});
    // Asking again while the sheet is up must add neither a second sheet nor a second cover. The
    // window then holds three views: what was there before, the cover and the sheet.
    sheet->presentSnsIconSheetView(page, "key", "分享文字", nullptr, "资讯标题", server.url("p/slow.png"),
                                   "http://127.0.0.1:9/a.html", "1001", {});
    harness.advance(0.3);
    EXPECT_EQ(sheetsShown(), 1u);
    EXPECT_EQ(harness.window()->subviews().size(), 3u) << "one cover";
    // Slid in, the picture still coming: the target acts with what the sheet was given.
    ASSERT_TRUE(harness.tap(cell(title)));
    idle();
    EXPECT_EQ(sheetsShown(), 0u);
    const auto top = navigation->topViewController();
    if (auto chooser = std::dynamic_pointer_cast<ChooseFriendViewController>(top)) {
      EXPECT_EQ(chooser->titleStr(), "资讯标题");
      EXPECT_EQ(chooser->shareUrl(), "http://127.0.0.1:9/a.html");
      EXPECT_EQ(chooser->shareId(), "1001");
      // The chooser gets no picture address until the picture itself has come, while the publisher
      // gets a default icon in its place.
      EXPECT_EQ(chooser->imageUrl(), "") << "no picture came yet";
    } else {
      auto publisher = std::dynamic_pointer_cast<PublishInforMationViewController>(top);
      ASSERT_TRUE(publisher);
      EXPECT_EQ(publisher->shareTitle(), "资讯标题");
      EXPECT_EQ(publisher->shareId(), "1001");
      ASSERT_TRUE(publisher->shareImage()) << "the default icon meanwhile";
      EXPECT_FALSE(publisher->shareImage()->isEmpty());
    }
    // Lets the slow picture arrive after its sheet has closed, then goes back to the root, so the
    // next round starts with nothing under way.
    land();
    EXPECT_TRUE(harness.waitForPictures());
    base::RunLoop::main().runPending();
    navigation->popToRootViewControllerAnimated(false);
    base::RunLoop::main().runPending();
  }

  // The page has gone when the colleague is picked: nothing is pushed.
  page = AllocDeallocViewController::create<BasicViewController>();
  show(page);
  sheet = make();
  present(sheet);
  navigation->popViewControllerAnimated(false);
  // Popping the page isn't enough, as the fixture holds it too; only with this reference dropped
  // can the page be gone when the target is tapped.
  page.reset();
  base::RunLoop::main().runPending();
  ASSERT_TRUE(harness.tap(cell("名片夹")));
  idle();
  // Only the root is left, so the tap opened no screen.
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(ShareViewTest, AShareCellLaysOutIconOverTitle) {
  auto button = ShareButtom::create({0, 0, 93, 80});
  // The rectangle passed in is odd on purpose: both answers come from the button's own 93 by 80
  // and ignore it. The title's area ends at the lower edge, 48 + 32 = 80.
  EXPECT_EQ(button->imageRectForContentRect({5, 5, 1, 1}), (ui::Rect{0, 10, 93, 48}));
  EXPECT_EQ(button->titleRectForContentRect({5, 5, 1, 1}), (ui::Rect{0, 48, 93, 32}));
  EXPECT_EQ(button->titleLabel()->font().pointSize, 11);
}

}  // namespace
}  // namespace news_test
