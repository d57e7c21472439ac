// The literature home: the eight citation indexes as they stand, rows that open nothing, and
// the search bar that only opens a fresh search screen.

#include <memory>
#include <string>
#include <vector>

#include "LiteratureFixture.h"
#include "Literature/ArticleViewController.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LiteratureViewController.h"
#include "services/Analytics.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

namespace literature_test {
namespace {

// Shows the literature home inside the shared fixture and checks its list, its search bar and what
// taps on them lead to. The page is made with the test object, and a test body starts by showing
// it with show(home). After that, table() and rows() read the list directly from the page, while
// taps go through the harness as a user's would.
class HomeTest : public LiteratureTest {
 protected:
  std::shared_ptr<ui::ViewController> home = LiteratureScreens::literature();

  std::shared_ptr<ui::TableView> table() const {
    // Looks only at the direct children of the page's view and takes the first table found.
    for (const auto& view : home->view()->subviews())
      if (auto list = std::dynamic_pointer_cast<ui::TableView>(view)) return list;
    return nullptr;
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> texts;
    auto list = table();
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row) {
      // Cells come from the data source, not from the screen, so rows scrolled out of sight are
      // read too.
      auto cell = list->dataSource()->cellForRowAtIndexPath(*list, {0, row});
      // A cell adds one text for each label it holds, so a second label in a row would lengthen
      // the list and fail the comparison.
      for (const auto& view : cell->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) texts.push_back(label->text());
      EXPECT_EQ(list->tableDelegate()->heightForRowAtIndexPath(*list, {0, row}), 44.0);
    }
    return texts;
  }
};

TEST_F(HomeTest, TheEightIndexesStandAsWritten) {
  show(home);
  EXPECT_EQ(home->title(), "医学文献");
  EXPECT_TRUE(harness.shows("收录数据库"));
  EXPECT_EQ(harness.find<ui::SearchBar>()->placeholder(), "请输入检索内容");
  EXPECT_EQ(rows(), (std::vector<std::string>{"科学引文索引(SCI)", "中国科学引文数据库(CSCD)",
                                              "中文核心期刊要目总览(北大核心期刊)(PKU)",
                                              "美国《化学文摘》(Chemical Abstracts)(CA)",
                                              "中国科技论文统计源期刊(科技核心期刊)(ISTIC)",
                                              "美国生物学预评数据库（BIOSIS Previews）（BP）", "科学引文索引扩展版(SCIE)",
                                              "美国国立医学图书馆Medline数据库（MEDLINE）"}));
}

TEST_F(HomeTest, ARowOpensNothing) {
  show(home);
  // Taken before the tap, so a highlight left on the row would show up as a difference.
  const std::string before = harness.dump();
  tap("中国科学引文数据库(CSCD)");
  idle();
  EXPECT_EQ(navigation->topViewController(), home);
  EXPECT_FALSE(table()->indexPathForSelectedRow().has_value());
  EXPECT_EQ(harness.dump(), before);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HomeTest, TheSearchBarOpensAFreshSearchEachTimeAndNeverTakesTheKeyboard) {
  show(home);
  std::vector<std::shared_ptr<ui::ViewController>> opened;
  for (int visit = 0; visit < 2; ++visit) {
    // The event log is shared and keeps growing, so its size before the tap is the index of the
    // first event the tap adds: with 4 events logged, the new one is at(4).
    const auto before = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness.tap(harness.find<ui::SearchBar>()->searchField())) << harness.lastError();
    idle();
    EXPECT_EQ(services::Analytics::shared()->events().at(before), "sousuo1");
    auto search = std::dynamic_pointer_cast<ArticleViewController>(navigation->topViewController());
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(harness.textField(0)->text(), "") << "each search starts empty";
    for (const auto& earlier : opened) EXPECT_NE(earlier, search);
    // Keeping the earlier screens alive also stops a new one from getting a freed screen's
    // address, which would make two different screens compare equal.
    opened.push_back(search);
    ASSERT_TRUE(harness.back());
    idle();
    EXPECT_FALSE(home->view()->isFirstResponder());
    auto bar = std::dynamic_pointer_cast<ui::SearchBar>(home->view()->subviews().front());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isFirstResponder());
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace literature_test
