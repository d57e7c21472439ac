// The sub-columns of "医学进展": the second bar, each sub-column's own list, file and page
// counter, late replies, and the return to the column.

#include <string>
#include <vector>

#include "NewsFixture.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// Drives the second bar under 医学进展 and checks that its sub-columns stay apart. openProgress()
// opens the news and loads 全部; ask() then ties a reply to the tap or pull that should request it
// and gives back the request. Each sub-column has its own rows, cache file and page counter, but
// all are shown in the one table at index 2. The article numbers differ from list to list, so rows
// that land in the wrong one are recognised by their titles.
class SubColumnsTest : public NewsTest {
 protected:
  // Opens the news and chooses 医学进展 on the rows `all` of 全部.
  void openProgress(const Value& all = page(articles(3, 100))) {
    open();
    const auto request = ask(all, [&] { tap("医学进展"); });
    EXPECT_EQ(request.param("id"), "1");
    EXPECT_EQ(request.param("type"), "2");
    EXPECT_EQ(request.param("page"), "1");
    EXPECT_EQ(request.param("sign"), sign("1"));
    idle();
  }
  // The bar is found as the parent of its first button.
  std::shared_ptr<ui::View> subBar() const { return harness.find("全部")->superview(); }
};

TEST_F(SubColumnsTest, TheBarShowsWithItsColumnOnlyAndMovesThePagerDown) {
  open();
  EXPECT_FALSE(harness.findShowing("全部"));
  EXPECT_EQ(pager()->frame().y(), 48);
  openProgress();
  for (const char* title : {"全部", "内科", "外科", "妇产科", "儿科", "其他"})
    EXPECT_TRUE(harness.findShowing(title)) << title;
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(harness.find("全部"))->isSelected());
  EXPECT_EQ(subBar()->frame().height(), 35);
  // The pager moves down by 34 points, from 48 to 82, one less than the bar's height of 35.
  EXPECT_EQ(pager()->frame().y(), 82);
  EXPECT_EQ(shown(2), titles(100, 3));
  tap("资讯头条");
  idle();
  EXPECT_FALSE(harness.findShowing("全部"));
  EXPECT_EQ(pager()->frame().y(), 48);
}

TEST_F(SubColumnsTest, ASubColumnFillsOnlyItsOwnListAndFile) {
  openProgress();
  const auto request = ask(page(articles(4, 200)), [&] { tap("外科"); });
  EXPECT_EQ(request.param("id"), "9");
  EXPECT_EQ(request.param("type"), "1");
  EXPECT_EQ(request.param("page"), "1");
  EXPECT_EQ(request.param("sign"), sign("9"));
  EXPECT_EQ(shown(2), titles(200, 4));
  // The file name carries the position in the bar, not the request's id: 外科 is second after 全部, so
  // its file ends in 2_2 although it asks for id 9.
  EXPECT_EQ(titlesOf(*readCache("consult_2_2.arch")), titles(200, 4));
  EXPECT_EQ(titlesOf(*readCache("consult_2.arch")), titles(100, 3));
  EXPECT_FALSE(readCache("consult_2_1.arch"));
  idle();

  // The selected one again sends nothing.
  const std::size_t before = asked();
  tap("外科");
  idle();
  EXPECT_EQ(asked(), before);
  // Back on 全部: its own rows, its first page asked again in place.
  EXPECT_EQ(ask(page(articles(3, 100)), [&] { tap("全部"); }).param("id"), "1");
  EXPECT_EQ(shown(2), titles(100, 3));
}

TEST_F(SubColumnsTest, AReplyArrivingAfterTheSwitchLandsInItsOwnSubColumn) {
  openProgress();
  FakeReply slow = FakeReply::json(page(articles(3, 300)));
  slow.delay = 0.3;
  server.on(kListRoute, slow);
  tap("内科");
  // The two earlier requests came from opening the news and the column. The third must reach the
  // server before the reply is swapped below, or 内科 would get the quick answer.
  ASSERT_TRUE(harness.runUntil([&] { return asked() == 3; }));
  // The loading overlay stands over the bar: the switch comes from code, as it would
  // from a touch that got through.
  server.on(kListRoute, FakeReply::json(page(articles(2, 400))));
  screen->chooseSubTitleAction(*std::dynamic_pointer_cast<ui::Button>(harness.find("外科")));
  land();
  EXPECT_EQ(shown(2), titles(400, 2));
  // The late rows go to the file of 内科, the sub-column that asked, while the table keeps showing
  // 外科.
  EXPECT_EQ(titlesOf(*readCache("consult_2_1.arch")), titles(300, 3));
  EXPECT_EQ(titlesOf(*readCache("consult_2_2.arch")), titles(400, 2));
  EXPECT_FALSE(table(2)->refreshHeader()->isRefreshing());
  EXPECT_FALSE(hasEmptyView(2));
}

TEST_F(SubColumnsTest, EachSubColumnPagesOnByItself) {
  openProgress();
  EXPECT_EQ(ask(page(articles(20, 200)), [&] { tap("内科"); }).param("page"), "1");
  idle();
  EXPECT_EQ(ask(page(articles(20, 220)), [&] { pullUp(2); }).param("page"), "2");
  // The file holds both pages, 200 to 239, not just the last one loaded.
  EXPECT_EQ(titlesOf(*readCache("consult_2_1.arch")), titles(200, 40));
  idle();
  EXPECT_EQ(ask(page(articles(20, 500)), [&] { tap("外科"); }).param("page"), "1");
  idle();
  const auto surgery = ask(page(articles(20, 520)), [&] { pullUp(2); });
  EXPECT_EQ(surgery.param("id"), "9");
  EXPECT_EQ(surgery.param("page"), "2") << "not the page after 内科's";
  EXPECT_EQ(shown(2), titles(500, 40));
  idle();
  // A return to 内科 asks its first page again in place of its rows.
  EXPECT_EQ(ask(page(articles(20, 200)), [&] { tap("内科"); }).param("page"), "1");
  // The first page replaces the 40 rows held before, and the counter starts again with it.
  EXPECT_EQ(shown(2), titles(200, 20));
  idle();
  EXPECT_EQ(ask(page(articles(20, 220)), [&] { pullDown(2); }).param("page"), "1");
}

TEST_F(SubColumnsTest, LeavingTheColumnAndComingBackAsksNothing) {
  openProgress();
  ask(page(articles(2, 500)), [&] { tap("外科"); });
  idle();
  const std::size_t before = asked();
  tap("首页");
  idle();
  tap("医学进展");
  idle();
  // Unlike a switch between sub-columns, which asks for the first page again, a return to the
  // whole column keeps its selection and rows without a request.
  EXPECT_EQ(asked(), before);
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(harness.find("外科"))->isSelected());
  EXPECT_EQ(shown(2), titles(500, 2));
}

TEST_F(SubColumnsTest, OfflineASubColumnWithoutAFileShowsTheEmptyViewUntilAPullDownFillsIt) {
  // Only 妇产科, third in the bar, has a file. Offline it can show rows while 内科 has nothing, which
  // tells the two cases apart.
  writeCache("consult_2_3.arch", articles(5, 600));
  openProgress();
  online(false);
  const std::size_t before = asked();
  tap("内科");
  idle();
  EXPECT_TRUE(shown(2).empty());
  EXPECT_TRUE(hasEmptyView(2));
  tap("妇产科");
  idle();
  EXPECT_EQ(shown(2), titles(600, 5));
  EXPECT_FALSE(hasEmptyView(2)) << "the other sub-column's empty view went";
  EXPECT_EQ(asked(), before);

  online(true);
  tap("内科");
  idle();
  ask(page(articles(3, 700)), [&] { pullDown(2); });
  EXPECT_EQ(shown(2), titles(700, 3));
  EXPECT_FALSE(hasEmptyView(2));
}

TEST_F(SubColumnsTest, ARefusedSubColumnShowsItsFileAndItsEmptyViewAtOnce) {
  openProgress();
  ask(refusal(), [&] { tap("儿科"); });
  EXPECT_TRUE(harness.shows("加载失败"));
  // Checked before any time is advanced: the empty view does not wait for the message, which goes
  // within 0.9 seconds.
  EXPECT_TRUE(hasEmptyView(2));
  harness.advance(0.9);
  EXPECT_FALSE(harness.shows("加载失败"));
}

}  // namespace
}  // namespace news_test
