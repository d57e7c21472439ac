// The page of an article shared in a chat: its state request, the share sheet's collect
// cell toggling the collection, and the collected state the next share shows.

#include <memory>
#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "News/ConsultShareController.h"
#include "News/ShareView.h"
#include "ui/BarButtonItem.h"
#include "ui/Image.h"
#include "ui/NavigationItem.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Opens the page of a shared article on a fake server and follows its collected state from the
// first reply into the share sheet and back. The article is described by separate setters, not by
// an article model. open() builds a new page and lets its state request finish; openSheet() taps
// the share button and waits for the picture, after which collectCell() finds the cell to press.
// The collected state is read from the cell's picture, and it must outlive the sheet's closing and
// reopening.
class SharedPageTest : public PageTest {
 protected:
  std::shared_ptr<ConsultShareController> page;

  void open(const std::string& shareId = "1001", const std::string& imageUrl = "") {
    page = AllocDeallocViewController::create<ConsultShareController>();
    page->setShareTitle("2型糖尿病血糖管理专家共识发布");
    page->setShareId(shareId);
    page->setUrl(server.url("a/1001.html"));
    page->setImageUrl(imageUrl);
    show(page);
    land();
  }
  std::shared_ptr<ui::Button> shareButton() const {
    return std::dynamic_pointer_cast<ui::Button>(page->navigationItem()->rightBarButtonItem()->customView());
  }
  // Returns null when the tap is not accepted. The waits follow the page's own order: the picture
  // must be settled, and the work it queues on the main loop run, before the sheet can be found.
  std::shared_ptr<ShareView> openSheet() {
    if (!harness.tap(shareButton())) return nullptr;
    harness.advance(0.3);
    land();
    EXPECT_TRUE(harness.waitForPictures());
    base::RunLoop::main().runPending();
    return harness.find<ShareView>();
  }
  // Takes the first button with tag 0 among the sheet's direct subviews, so the collect cell must
  // keep that tag and come before any other button that has it.
  std::shared_ptr<ui::Button> collectCell(const ShareView& sheet) const {
    for (const auto& view : sheet.subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && button->tag() == 0) return button;
    return nullptr;
  }
  static std::string picture(const ui::Button& button) {
    auto image = button.imageForState(ui::Control::Normal);
    return image ? image->name() : "";
  }
};

TEST_F(SharedPageTest, ThePageAsksForTheStateOfTheSharedArticle) {
  signIn();
  open();
  EXPECT_EQ(page->navigationItem()->title(), "分享详情");
  EXPECT_EQ(picture(*shareButton()), "");
  EXPECT_EQ(shareButton()->backgroundImageForState(ui::Control::Normal)->name(), "questionAreaHomeRightBg");
  auto web = harness.find<ui::WebView>();
  ASSERT_TRUE(web && web->request());
  EXPECT_EQ(web->request()->url, server.url("a/1001.html"));
  EXPECT_EQ(web->request()->timeoutInterval, 20);

  const auto asked = requests(kStateRoute);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(namesOf(asked[0]), (std::vector<std::string>{"c", "a", "userid", "id", "type", "sign"}));
  EXPECT_EQ(asked[0].param("userid"), kDoctor);
  EXPECT_EQ(asked[0].param("id"), "1001");
  EXPECT_EQ(asked[0].param("type"), "1");
  EXPECT_EQ(asked[0].param("sign"), signOf(std::string("1001") + kDoctor));

  // A visitor opening a link without its id sends empty values.
  DoctorInfo::removeDoctorInfo();
  open("");
  const auto sent = requests(kStateRoute).back();
  // With no doctor this page sends an empty id, where the article page sends 0. The signature is
  // then made over the empty string.
  EXPECT_EQ(sent.param("userid"), "");
  EXPECT_EQ(sent.param("id"), "");
  EXPECT_EQ(sent.param("sign"), signOf(""));
  EXPECT_FALSE(harness.find<ShareView>()) << "no sheet and no message of its own";
}

TEST_F(SharedPageTest, TheCollectCellTogglesTheCollectionAndTheNextShareShowsIt) {
  signIn();
  server.on(kStateRoute, FakeReply::json(stateReply(state(true, false, "0"))));
  open();
  auto sheet = openSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "2型糖尿病血糖管理专家共识发布");
  EXPECT_EQ(sheet->shareText(), "2型糖尿病血糖管理专家共识发布");
  EXPECT_EQ(sheet->shareId(), "1001");
  auto collect = collectCell(*sheet);
  ASSERT_TRUE(collect);
  EXPECT_EQ(picture(*collect), "coloected_normal") << "collected, as the state said";
  // The title reads 收藏 even for a collected article, so only the picture tells the two states
  // apart.
  EXPECT_EQ(collect->titleForState(ui::Control::Normal), "收藏");

  // The cases run in this order on one page and build on each other: the article starts collected,
  // the first removes it, the second collects it again, and the three failures must leave it
  // collected. Reordering them changes the expected results.
  const struct {
    const char* name;
    FakeReply answer;
    bool collectedAfter;
    ui::Application::BriefMessage message;
  } cases[] = {
      {"removed", FakeReply::json(reply(1, "已取消收藏")), false, success("已取消收藏")},
      {"collected", FakeReply::json(reply(0, "收藏成功")), true, success("收藏成功")},
      {"refused", FakeReply::json(reply(4, "服务器忙")), true, error("对不起！请求失败")},
      {"no code", FakeReply::json({{"msg", "收藏成功"}}), true, error("对不起！请求失败")},
      {"failed", FakeReply::text("", "text/html", 500), true, error("对不起！请求失败")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages();
    server.on(kCollectRoute, c.answer);
    ASSERT_TRUE(harness.tap(collect));
    EXPECT_FALSE(collect->isEnabled());
    land();
    EXPECT_TRUE(collect->isEnabled());
    EXPECT_EQ(picture(*collect), c.collectedAfter ? "coloected_normal" : "collect_normal");
    harness.advance(0.8);
    EXPECT_EQ(messages(), std::vector{c.message});
    const auto sent = requests(kCollectRoute).back();
    EXPECT_EQ(namesOf(sent), (std::vector<std::string>{"a", "userid", "c", "collecid", "sign"}));
    EXPECT_EQ(sent.param("collecid"), "1001");
    EXPECT_EQ(sent.param("sign"), signOf(kDoctor));

    // The same sheet comes again, its cell as the collection now stands.
    auto again = openSheet();
    // The page shows the same sheet object again instead of making a new one. The cell is looked
    // up anew all the same, so the test does not rely on cells being kept.
    ASSERT_EQ(again, sheet);
    collect = collectCell(*sheet);
    ASSERT_TRUE(collect);
    EXPECT_EQ(picture(*collect), c.collectedAfter ? "coloected_normal" : "collect_normal");
  }
}

TEST_F(SharedPageTest, ARefusedOrFailedStateLeavesTheArticleNotCollected) {
  signIn();
  // A refusal, a list that is text and an HTTP failure all leave the state at its default. The
  // sheet must still open, with the uncollected picture.
  for (FakeReply answer : {FakeReply::json(reply(1, "无")), FakeReply::json({{"code", 0}, {"list", "x"}}),
                           FakeReply::text("", "text/html", 500)}) {
    server.on(kStateRoute, answer);
    open();
    auto sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(picture(*collectCell(*sheet)), "collect_normal");
    // Takes this round's sheet away before the next round opens a page and searches for a sheet of
    // its own.
    sheet->cancelShareAction();
    harness.advance(0.5);
  }
}

TEST_F(SharedPageTest, AVisitorsInAppTargetsOnlyCloseTheSheet) {
  // The visitor here is a doctor record with an empty id, not a removed record as in the test of
  // the state request.
  signIn("");
  for (const char* title : {"医圈", "名片夹"}) {
    SCOPED_TRACE(title);
    open();
    auto sheet = openSheet();
    ASSERT_TRUE(sheet);
    std::shared_ptr<ui::Button> target;
    for (const auto& view : sheet->subviews())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view);
          button && button->titleForState(ui::Control::Normal).value_or("") == title)
        target = button;
    ASSERT_TRUE(target);
    ASSERT_TRUE(harness.tap(target)) << harness.lastError();
    idle();
    EXPECT_FALSE(sheet->superview());
    EXPECT_TRUE(harness.presentedControllers().empty()) << "no log-in";
    EXPECT_EQ(navigation->topViewController(), page);
  }
}

TEST_F(SharedPageTest, TheShareButtonWaitsForThePictureAndAPageGoneOpensNoSheet) {
  signIn();
  FakeReply slow = FakeReply::text("no picture", "image/png");
  slow.delay = 0.3;
  server.on("a/picture.png", slow);
  open("1001", server.url("a/picture.png"));
  auto button = shareButton();
  ASSERT_TRUE(harness.tap(button));
  EXPECT_FALSE(button->isEnabled());
  navigation->popViewControllerAnimated(false);
  // Drops the fixture's reference as well, so that the test does not keep the page alive while the
  // picture is still on its way.
  page.reset();
  idle();
  EXPECT_TRUE(harness.waitForPictures());
  base::RunLoop::main().runPending();
  // The button was held separately and must be enabled again even though its page has left the
  // stack.
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(harness.find<ShareView>());
}

}  // namespace
}  // namespace news_test
