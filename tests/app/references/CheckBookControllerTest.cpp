// The examination handbook home: the request of each tab, the layout and the title bar, the
// rows and the way to an item list, the offline copies, refusals and failures, overlapping
// loads and the search.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "HandbookFixture.h"
#include "News/SearchController.h"
#include "References/CheckBookController.h"
#include "References/CheckCell.h"
#include "References/SecondCheckController.h"
#include "Tool/ApiSign.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace references_test {
namespace {

using base::Value;
using Tab = CheckBookController::TabIndex;

// Tests the three-tab handbook home against a scripted server and the property-list copies it
// keeps on disk. The tabs share one route, so the answer given to open() serves all three first
// loads, and load() swaps that answer, runs one action and waits for the result. shown() reads the
// rows the screen holds and copy() those in the file, which lets a test tell memory from disk. The
// file names are indexed by Tab and must stay in its order. A tab's page() is the next page to ask
// for, not the last one received.
constexpr const char* kFiles[] = {"chemistry.arch", "physics.arch", "test.arch"};

class CheckBookTest : public HandbookTest {
 protected:
  std::shared_ptr<CheckBookController> screen;

  // The tabs load as the screen is pushed, so a test that needs a copy on disk or no network must
  // arrange it before calling this.
  void open(const Value& reply) {
    answer(kCheckRoute, reply);
    screen = AllocDeallocViewController::create<CheckBookController>();
    push(screen);
    land();
  }
  // The tables are tagged 1000, 2000 and 3000 in tab order: Physics, with value 1, gives 2000. The
  // result is null if no table has the tag.
  std::shared_ptr<ui::TableView> table(Tab tab) const {
    return std::dynamic_pointer_cast<ui::TableView>(screen->view()->viewWithTag((tab + 1) * 1000));
  }
  // The answer is replaced before the action sends its request, and it stays registered for later
  // requests on the route.
  template <typename Act>
  void load(const Value& reply, Act act) {
    answer(kCheckRoute, reply);
    act();
    land();
  }
  std::vector<std::string> shown(Tab tab) const { return texts(screen->rows(tab)); }
  static std::vector<std::string> copy(Tab tab) {
    const auto stored = base::readPropertyListArray(copyFile(kFiles[tab]));
    return stored ? texts(*stored) : std::vector<std::string>{"<none>"};
  }
};

TEST_F(CheckBookTest, TheThreeTabsAskTheirFirstPagesSignedWithTheirIds) {
  // Remembers how many events came before the screen, so that the comparison at the end covers
  // only those logged from its opening on.
  const std::size_t before = events().size();
  open(page(rows(1, 2)));
  auto requests = server.requestsTo(kCheckRoute);
  ASSERT_EQ(requests.size(), 3u);
  // All three are out at once: they may reach the server in any order.
  const auto order = [](const testing_support::RecordedRequest& request) {
    // Ranks 504, 521 and the remaining id as 0, 1 and 2, so that after sorting requests[i] belongs
    // to ids[i].
    return request.param("id") == "504" ? 0 : request.param("id") == "521" ? 1 : 2;
  };
  std::sort(requests.begin(), requests.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
  const char* ids[] = {"504", "521", "474"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(ids[i]);
    EXPECT_EQ(names(requests[i]), (std::vector<std::string>{"c", "a", "page", "pagesize", "id", "sign"}));
    EXPECT_EQ(requests[i].param("c"), "check");
    EXPECT_EQ(requests[i].param("a"), "check");
    EXPECT_EQ(requests[i].param("page"), "1");
    EXPECT_EQ(requests[i].param("pagesize"), "20");
    EXPECT_EQ(requests[i].param("id"), ids[i]);
    // The sign depends on the id alone: page 2 of tab 474, asked below, carries the same sign as
    // its page 1.
    EXPECT_EQ(requests[i].param("sign"), ApiSign::constant(ids[i]));
  }
  load(page(rows(3, 1)), [&] { screen->loadMore(Tab::Test); });
  EXPECT_EQ(server.requestsTo(kCheckRoute).back().param("page"), "2");
  EXPECT_EQ(server.requestsTo(kCheckRoute).back().param("sign"), ApiSign::constant("474"));
  EXPECT_EQ(screen->title(), "检查手册");
  const auto all = events();
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
            (std::vector<std::string>{"manualcheck", "Chemicalexamination"}));
}

TEST_F(CheckBookTest, TheLayoutAndTheTitleBar) {
  open(page(rows(1, 1)));
  EXPECT_DOUBLE_EQ(screen->scrollTitleHeight()->constant(), 48.6);
  EXPECT_DOUBLE_EQ(screen->lineHeight()->constant(), 0.5);
  EXPECT_DOUBLE_EQ(screen->lineBottomFromScrollTitle()->constant(), -0.4);
  const char* titles[] = {"化学检查", "物理检查", "化验单"};
  for (int i = 0; i < 3; ++i) {
    auto button = std::dynamic_pointer_cast<ui::Button>(harness->find(titles[i]));
    ASSERT_TRUE(button) << titles[i];
    EXPECT_EQ(button->tag(), (i + 1) * 100);
    EXPECT_EQ(button->isSelected(), i == 0);
  }
  ASSERT_TRUE(harness->tap("化验单")) << harness->lastError();
  settle();
  auto pager = std::dynamic_pointer_cast<ui::ScrollView>(table(Tab::Test)->superview());
  ASSERT_TRUE(pager);
  // The third tab is page index 2, so the pager stands two screen widths in: 640 on a screen 320
  // wide.
  EXPECT_DOUBLE_EQ(pager->contentOffset().x, 2 * ui::Screen::main().bounds().width());
  EXPECT_EQ(events().back(), "Laboratorytests");
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(harness->find("化验单"))->isSelected());
  // A swipe has to do what a tap on the title does: log the tab's event and move the selection.
  ASSERT_TRUE(pager->swipeToPage(1));
  settle();
  EXPECT_EQ(events().back(), "Physicalexamination");
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::Button>(harness->find("物理检查"))->isSelected());
  EXPECT_FALSE(std::dynamic_pointer_cast<ui::Button>(harness->find("化验单"))->isSelected());
}

TEST_F(CheckBookTest, EveryRowOpensItsItemListInTheChannelOfItsTab) {
  open(page(rows(1, 3)));
  // Registered before the first row is opened, because the item list sends its own request. An
  // empty page will do, as only the list's channel, id and title are checked.
  answer(kCheckListRoute, page(Value::array()));
  for (Tab tab : {Tab::Chemistry, Tab::Physics, Tab::Test})
    for (int row : {0, 2}) {
      SCOPED_TRACE(std::to_string(tab) + "/" + std::to_string(row));
      screen->didSelectRowAtIndexPath(*table(tab), {0, row});
      settle();
      auto list = std::dynamic_pointer_cast<SecondCheckController>(top());
      ASSERT_TRUE(list);
      EXPECT_EQ(list->channel(), tab + 1);
      // Ids start at 1 while rows start at 0, so row 2 opens id "3" with the title 类3.
      EXPECT_EQ(list->getId(), std::to_string(row + 1));
      EXPECT_EQ(list->title(), "类" + std::to_string(row + 1));
      // Returns to the handbook, so that top() in the next round can only be the list which that
      // round opened.
      navigation->popViewControllerAnimated(false);
      settle();
    }
  auto cell = std::dynamic_pointer_cast<CheckCell>(table(Tab::Chemistry)->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->lbName()->text(), "类2");
  EXPECT_DOUBLE_EQ(cell->frame().height(), 44);
}

TEST_F(CheckBookTest, TheCopyHoldsEveryRowAndOfflineSetsThePageFromIt) {
  open(page(rows(1, 20)));
  load(page(rows(21, 20)), [&] { screen->loadMore(Tab::Physics); });
  // The second page is added to the copy, not written over it: 20 rows and 20 more make 40.
  EXPECT_EQ(copy(Tab::Physics), expected(1, 40));
  // The expected pages follow whole division by the page size of 20, plus one: 40 rows give 3, 39
  // give 1 + 1 = 2, and none give 1. A part-filled last page is thus asked for again.
  const struct {
    int cached;
    int page;
  } cases[] = {{40, 3}, {39, 2}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cached);
    // The file is changed without the screen's knowledge, so the rows it shows next must have been
    // read from disk.
    writeCopy("physics.arch", rows(1, c.cached));
    online(false);
    const std::size_t before = asked(kCheckRoute);
    screen->refresh(Tab::Physics);
    settle();
    EXPECT_EQ(asked(kCheckRoute), before);
    EXPECT_EQ(shown(Tab::Physics), expected(1, c.cached));
    EXPECT_EQ(screen->page(Tab::Physics), c.page);
    EXPECT_EQ(hasPlaceholder(*table(Tab::Physics)), c.cached == 0);
  }
  online(true);
  load(page(rows(1, 3)), [&] { screen->refresh(Tab::Physics); });
  EXPECT_EQ(copy(Tab::Physics), expected(1, 3)) << "a pull rewrites the copy with page 1";
  EXPECT_FALSE(hasPlaceholder(*table(Tab::Physics)));
}

TEST_F(CheckBookTest, ARefusedThirdPageShowsTheCopyAndKeepsItsPage) {
  open(page(rows(1, 20)));
  load(page(rows(21, 20)), [&] { screen->loadMore(Tab::Chemistry); });
  EXPECT_EQ(screen->page(Tab::Chemistry), 3);
  // Rows 101 to 105 were never served, so seeing them proves that the file replaced the 40 rows
  // loaded so far.
  writeCopy("chemistry.arch", rows(101, 5));
  load(refused(), [&] { screen->loadMore(Tab::Chemistry); });
  EXPECT_EQ(shown(Tab::Chemistry), expected(101, 5)) << "the copy takes the tab's place";
  // Unlike the offline case, the page is not worked out from the copy: five rows would give 1. It
  // stays at 3, so the next pull-up repeats the refused request.
  EXPECT_EQ(screen->page(Tab::Chemistry), 3);
  EXPECT_TRUE(harness->shows(kFailedLoad));
  harness->advance(0.8);
  EXPECT_FALSE(harness->shows(kFailedLoad));
  load(page(rows(41, 1)), [&] { screen->loadMore(Tab::Chemistry); });
  EXPECT_EQ(server.requestsTo(kCheckRoute).back().param("page"), "3");
}

TEST_F(CheckBookTest, RefusedOrFailedWithoutACopyTheTabShowsThePlaceholder) {
  open(refused());
  EXPECT_FALSE(hasPlaceholder(*table(Tab::Test))) << "not while the message shows";
  // The placeholder waits for the message to run out, so time has to move on before it can be
  // checked.
  harness->advance(0.8);
  for (Tab tab : {Tab::Chemistry, Tab::Physics, Tab::Test}) EXPECT_TRUE(hasPlaceholder(*table(tab)));

  writeCopy("test.arch", rows(7, 2));
  fail(kCheckRoute);
  // One failure covers both outcomes: Test has a copy to fall back on, Chemistry has none.
  screen->refresh(Tab::Test);
  screen->refresh(Tab::Chemistry);
  land();
  EXPECT_EQ(shown(Tab::Test), expected(7, 2));
  EXPECT_FALSE(hasPlaceholder(*table(Tab::Test)));
  EXPECT_TRUE(hasPlaceholder(*table(Tab::Chemistry)));
  EXPECT_EQ(screen->page(Tab::Test), 1);
}

TEST_F(CheckBookTest, AnEmptyFirstPageKeepsTheCopyAndHidesTheLoader) {
  writeCopy("chemistry.arch", rows(1, 4));
  open(page(Value::array()));
  EXPECT_TRUE(shown(Tab::Chemistry).empty());
  EXPECT_TRUE(harness->shows("没有多余数据"));
  EXPECT_TRUE(loaderHidden(*table(Tab::Chemistry)));
  EXPECT_FALSE(hasPlaceholder(*table(Tab::Chemistry)));
  // An empty page still counts as received, so the page moves from 1 to 2 even though no row came.
  EXPECT_EQ(screen->page(Tab::Chemistry), 2);
  // The four stored rows are neither shown nor overwritten by the empty answer.
  EXPECT_EQ(copy(Tab::Chemistry), expected(1, 4));
  harness->advance(0.5);
  EXPECT_FALSE(harness->shows("没有多余数据"));
}

TEST_F(CheckBookTest, APullSupersedesTheLoadUnderWayAndASecondPullUpSendsNothing) {
  open(page(rows(1, 20)));
  answer(kCheckRoute, page(rows(21, 20)), 0.5);
  screen->loadMore(Tab::Test);
  // The three first pages and this pull-up make four. Waiting for the server to have it means the
  // pull below overtakes a request that was really sent.
  EXPECT_TRUE(harness->runUntil([&] { return asked(kCheckRoute) == 4; }));
  screen->loadMore(Tab::Test);
  base::RunLoop::main().runPending();
  EXPECT_EQ(asked(kCheckRoute), 4u);
  answer(kCheckRoute, page(rows(1, 2)));
  screen->refresh(Tab::Test);
  land();
  // Rows 21 to 40 belong to the superseded page; had it still counted, they would appear here.
  EXPECT_EQ(shown(Tab::Test), expected(1, 2));
  EXPECT_EQ(copy(Tab::Test), expected(1, 2)) << "the dropped page is not written either";
  EXPECT_EQ(shown(Tab::Chemistry), expected(1, 20)) << "the other tabs keep their rows";
}

TEST_F(CheckBookTest, ARowHoldingNullIsKeptWithAnEmptyTextInTheCopy) {
  Value list = rows(1, 2);
  list[1]["url"] = nullptr;
  // This entry has an id but no name, so three rows arrive and two are shown.
  list.push_back(Value{{"id", "9"}});
  open(page(list));
  EXPECT_EQ(shown(Tab::Chemistry), expected(1, 2)) << "a row without a name is not shown";
  const auto stored = base::readPropertyListArray(copyFile("chemistry.arch"));
  ASSERT_TRUE(stored);
  // A property list has no null, so the missing value has to be stored as something else: an empty
  // text.
  EXPECT_EQ((*stored)[1]["url"], "");
}

TEST_F(CheckBookTest, ForeignOrTruncatedCopiesReadAsEmptyAndAreReplaced) {
  writeCopy("chemistry.arch", Value{{"list", rows(1, 3)}});  // a dictionary where an array belongs
  {
    // Cut in the middle of a tag, as an interrupted write would leave it.
    std::ofstream truncated(copyFile("physics.arch"));
    truncated << "<?xml version=\"1.0\"?><plist><array><dict><key>name</key><str";
  }
  {
    std::ofstream foreign(copyFile("test.arch"));
    foreign << "GIF89a";
  }
  // Offline before opening, so that the tabs turn to the three unreadable copies at once.
  online(false);
  open(page(rows(1, 1)));
  for (Tab tab : {Tab::Chemistry, Tab::Physics, Tab::Test}) {
    EXPECT_TRUE(shown(tab).empty());
    EXPECT_TRUE(hasPlaceholder(*table(tab)));
    EXPECT_EQ(screen->page(tab), 1);
  }
  online(true);
  // An unreadable file does not block later writes: the pull puts a proper copy in its place.
  load(page(rows(1, 2)), [&] { screen->refresh(Tab::Physics); });
  EXPECT_EQ(copy(Tab::Physics), expected(1, 2));
}

TEST_F(CheckBookTest, TheSearchButtonOpensTheExaminationSearch) {
  open(page(rows(1, 1)));
  ASSERT_TRUE(harness->tap(harness->findPicture("search_glass"))) << harness->lastError();
  settle();
  auto search = std::dynamic_pointer_cast<SearchController>(top());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->title(), "检查项目检索");
  EXPECT_EQ(search->flag(), "checkBook");
  // The search has a channel of its own that does not follow the tab: Chemistry is selected here,
  // and its item lists use channel 1.
  EXPECT_EQ(search->channel(), 2);
  EXPECT_EQ(search->placeholderText(), "请输入检查名称");
}

}  // namespace
}  // namespace references_test
