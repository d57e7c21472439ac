// The collections menu: its five rows, what each opens with its title, flag and channel,
// the drug row's event, the literature row, and the separators of a row by its place.

#include <gtest/gtest.h>

#include "CollectionsFixture.h"
#include "Literature/ArticleCollectController.h"
#include "Literature/LoadMenuCell.h"
#include "Literature/MyCollectController.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace collections_test {
namespace {

// Opens the collections menu and follows its rows to the screens they lead to. openMenu() prepares
// the list replies and pushes the menu, and the tests then tap rows through the harness and
// inspect the controller on top. The shared event log and the server's request list only grow, so
// tests compare them with a count taken before the tap. The separator test needs no menu, since it
// calls a static function.
class MyCollectControllerTest : public CollectionsTest {
 protected:
  std::shared_ptr<ui::ViewController> menu;

  void openMenu() {
    // Both lists answer empty, and are set before the menu opens so that a row tapped later finds
    // its reply ready.
    server.on(kHandbookList, testing_support::FakeReply::json(listed(base::Value::array())));
    server.on(kNewsList, testing_support::FakeReply::json(listed(base::Value::array())));
    menu = LiteratureScreens::myCollect("我的收藏");
    push(menu);
  }
  static long count(const std::vector<std::string>& events, const std::string& name) {
    return std::count(events.begin(), events.end(), name);
  }
};

TEST_F(MyCollectControllerTest, FiveRowsInOrder) {
  openMenu();
  EXPECT_EQ(menu->title(), "我的收藏");
  auto table = harness->find<ui::TableView>();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->numberOfRowsInSection(0), 5);
  const char* titles[] = {"临床指南", "药典", "检查手册", "医学资讯", "医学文献"};
  for (int row = 0; row < 5; ++row) {
    // The cast also checks that the row is built from the menu's own cell type.
    auto cell = std::dynamic_pointer_cast<LoadMenuCell>(table->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell) << row;
    EXPECT_EQ(cell->titleLabel()->text(), titles[row]);
    EXPECT_EQ(cell->loadNumLabel()->text(), "");
  }
}

TEST_F(MyCollectControllerTest, EachChannelRowOpensItsListAndOnlyTheDrugRowCounts) {
  struct Case {
    const char* row;
    const char* flag;
    int channel;
    long events;
  };
  // The last two rows share channel 1, so only the flag tells their lists apart.
  const Case cases[] = {{"临床指南", "guide", 3, 0}, {"药典", "pill", 2, 1}, {"检查手册", "checkBook", 1, 0},
                        {"医学资讯", "consult", 1, 0}};
  openMenu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const auto before = count(services::Analytics::shared()->events(), "ydcollection");
    ASSERT_TRUE(harness->tap(c.row)) << harness->lastError();
    settle();
    auto list = std::dynamic_pointer_cast<CollectedController>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), c.row);
    EXPECT_EQ(list->flag(), c.flag);
    EXPECT_EQ(list->channel(), c.channel);
    EXPECT_EQ(count(services::Analytics::shared()->events(), "ydcollection") - before, c.events);
    ASSERT_TRUE(harness->back());
    settle();
    // The next case taps a row of this same menu, so the loop depends on coming back to it.
    EXPECT_EQ(top(), menu) << "the same menu comes back";
  }
}

TEST_F(MyCollectControllerTest, TheLiteratureRowOpensTheCollectedLiterature) {
  openMenu();
  // Counted once the menu is open, so only requests caused by the tap are added to it.
  const std::size_t asked = server.requests().size();
  ASSERT_TRUE(harness->tap("医学文献")) << harness->lastError();
  settle();
  auto literature = std::dynamic_pointer_cast<ArticleCollectController>(top());
  ASSERT_TRUE(literature);
  EXPECT_EQ(literature->title(), "医学文献");
  // The menu sends nothing; the collected literature asks for its first page.
  ASSERT_EQ(server.requests().size(), asked + 1);
  EXPECT_EQ(server.requests().back().param("m"), "zpClist");
}

TEST_F(MyCollectControllerTest, SeparatorsFollowTheRowsPlace) {
  struct Case {
    int row;
    int rows;
    std::vector<int> types;
  };
  // Of five rows the first gives 0, a middle one 1 and the last 2 and 1. A single row is first and
  // last at once and gives 0 and 2, without the 1.
  const Case cases[] = {{0, 5, {0}}, {2, 5, {1}}, {4, 5, {2, 1}}, {0, 1, {0, 2}}};
  for (const Case& c : cases)
    EXPECT_EQ(CollectedController::lineTypes(c.row, c.rows), c.types) << c.row << " of " << c.rows;
}

}  // namespace
}  // namespace collections_test
