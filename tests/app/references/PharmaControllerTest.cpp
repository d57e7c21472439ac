// The drug reference home: the request of each tab, the title bar and the pager, the
// category headers, paging, the offline copies, refusals and failures, overlapping loads,
// odd replies and the search.

#include <gtest/gtest.h>

#include <fstream>
#include <numbers>

#include "HandbookFixture.h"
#include "News/SearchController.h"
#include "References/PhaHeaderView.h"
#include "References/PhaSecondaryController.h"
#include "References/PharmaController.h"
#include "References/ReferencesApi.h"
#include "Tool/ApiSign.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"

namespace references_test {
namespace {

using base::Value;
using PharmaTab = PharmaController::TabIndex;

// Holds the drug home under test. Its two tabs load from the same route, so one prepared reply
// fills both unless a test changes it in between.
class PharmaTest : public HandbookTest {
 protected:
  std::shared_ptr<PharmaController> screen;

  // The reply has to be in place before the push, because pushing the screen starts the first load
  // of both tabs.
  void open(const Value& reply) {
    answer(kCodexRoute, reply);
    screen = AllocDeallocViewController::create<PharmaController>();
    push(screen);
    land();
  }
  // Finds a tab's table by its tag: index 0 gives (0 + 1) * 1000 = 1000 and index 1 gives 2000.
  // The result is null if that view is not a table.
  std::shared_ptr<ui::TableView> table(PharmaTab tab) const {
    return std::dynamic_pointer_cast<ui::TableView>(screen->view()->viewWithTag((tab + 1) * 1000));
  }
  // Reads the names from the screen's categories and not from drawn cells, so closed sections and
  // rows out of sight count as well.
  std::vector<std::string> shown(PharmaTab tab) const {
    std::vector<std::string> found;
    for (const auto& category : screen->categories(tab)) found.push_back(category->name);
    return found;
  }
  // Sends `act`'s load of a tab on `reply` and lets it land.
  template <typename Act>
  void load(const Value& reply, Act act) {
    // The reply is set before the act, since the act may send its request at once.
    answer(kCodexRoute, reply);
    act();
    land();
  }
  // Three categories for the three header cases: the first holds the rows 子11 and 子12, the second
  // an empty list, and the third the single row 子31.
  static Value categoriesWithSubs() {
    Value list = rows(1, 3);
    list[0]["list"] = rows(11, 2, "name", "子");
    list[1]["list"] = Value::array();
    list[2]["list"] = rows(31, 1, "name", "子");
    return list;
  }
  // Looks the header up anew on each call. The tests ask again after a tap instead of trusting the
  // view they held before it.
  std::shared_ptr<PhaHeaderView> header(PharmaTab tab, int section) const {
    return std::dynamic_pointer_cast<PhaHeaderView>(table(tab)->headerViewForSection(section));
  }
};

TEST_F(PharmaTest, EachTabAsksItsFirstPageSignedWithItsIdAloneAtOnceWithoutOverlay) {
  // The delay holds both replies back, so the requests and the missing overlay can be checked
  // while the tabs are still loading.
  answer(kCodexRoute, page(rows(1, 3)), 0.3);
  screen = AllocDeallocViewController::create<PharmaController>();
  push(screen);
  EXPECT_TRUE(harness->runUntil([&] { return asked(kCodexRoute) == 2; }));
  EXPECT_TRUE(ui::ProgressHUD::allHUDsForView(screen->view()).empty()) << "no overlay while the tabs load";
  land();
  auto requests = server.requestsTo(kCodexRoute);
  ASSERT_EQ(requests.size(), 2u);
  // Both are out at once: they may reach the server in either order.
  if (requests[0].param("id") != "1") std::swap(requests[0], requests[1]);
  // The western tab asks for category 1 and the Chinese tab for 184; the swap above puts the
  // requests in this order.
  const char* ids[] = {"1", "184"};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(ids[i]);
    // Compares the complete list of names, so an extra or missing parameter fails as well as a
    // misplaced one.
    EXPECT_EQ(names(requests[i]), (std::vector<std::string>{"c", "a", "pagesize", "page", "id", "sign"}));
    EXPECT_EQ(requests[i].param("c"), "codex");
    EXPECT_EQ(requests[i].param("a"), "codex");
    EXPECT_EQ(requests[i].param("pagesize"), "20");
    EXPECT_EQ(requests[i].param("page"), "1");
    EXPECT_EQ(requests[i].param("id"), ids[i]);
    EXPECT_EQ(requests[i].param("sign"), ApiSign::constant(ids[i]));
  }
  EXPECT_EQ(screen->title(), "药典");
  EXPECT_EQ(shown(PharmaTab::West), expected(1, 3));
  EXPECT_EQ(shown(PharmaTab::China), expected(1, 3));
  // The page number is the one to ask next: page 1 has landed, so it stands at 2.
  EXPECT_EQ(screen->page(PharmaTab::West), 2);

  load(page(rows(21, 20)), [&] { screen->loadMore(PharmaTab::China); });
  EXPECT_EQ(server.requestsTo(kCodexRoute).back().param("page"), "2");
  // Page 2 carries the same signature as page 1 did, since it is made from the id alone.
  EXPECT_EQ(server.requestsTo(kCodexRoute).back().param("sign"), ApiSign::constant("184")) << "the page is not signed";
}

TEST_F(PharmaTest, TheTitleButtonsThePagerAndTheEvents) {
  const std::size_t before = events().size();
  open(page(rows(1, 2)));
  const auto all = events();
  // The log may already hold events from before this test, so only the part behind the old length
  // is compared.
  const auto logged = std::vector<std::string>(all.begin() + static_cast<long>(before), all.end());
  EXPECT_EQ(logged, (std::vector<std::string>{"WesternMedicine", "pharmacopeia"}));
  auto west = std::dynamic_pointer_cast<ui::Button>(harness->find("西药"));
  auto china = std::dynamic_pointer_cast<ui::Button>(harness->find("中药"));
  ASSERT_TRUE(west && china);
  // The title buttons have their own tags, 100 and 200, apart from the tables' thousands.
  EXPECT_EQ(west->tag(), 100);
  EXPECT_EQ(china->tag(), 200);
  EXPECT_TRUE(west->isSelected());
  EXPECT_TRUE(harness->findPicture("search_glass"));

  ASSERT_TRUE(harness->tap(china)) << harness->lastError();
  settle();
  EXPECT_TRUE(china->isSelected());
  EXPECT_FALSE(west->isSelected());
  EXPECT_EQ(events().back(), "ChineseMedicine");
  // The pager is reached as the parent of a tab's table.
  auto pager = std::dynamic_pointer_cast<ui::ScrollView>(table(PharmaTab::West)->superview());
  ASSERT_TRUE(pager);
  // The second tab lies one full page width to the right.
  EXPECT_DOUBLE_EQ(pager->contentOffset().x, pager->bounds().width());

  // The other direction: here the scroll leads and the buttons follow, while above the button led
  // and the pager followed.
  ASSERT_TRUE(pager->swipeToPage(0));
  settle();
  EXPECT_TRUE(west->isSelected());
  EXPECT_FALSE(china->isSelected());
  EXPECT_EQ(events().back(), "WesternMedicine");
  EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0) << "the pager is not scrolled again";
}

TEST_F(PharmaTest, AHeaderTapShowsAndHidesTheSubCategoriesAndAnEmptyOneOpensItsList) {
  open(page(categoriesWithSubs()));
  // A closed section reports no rows although its category holds two, so opening it is a matter of
  // the row count.
  EXPECT_EQ(table(PharmaTab::West)->numberOfRowsInSection(0), 0);
  ASSERT_TRUE(harness->tap(header(PharmaTab::West, 0)->lbName())) << harness->lastError();
  settle();
  EXPECT_TRUE(screen->categories(PharmaTab::West)[0]->isOpened());
  EXPECT_EQ(table(PharmaTab::West)->numberOfRowsInSection(0), 2);
  EXPECT_TRUE(harness->shows("子11"));
  EXPECT_TRUE(harness->shows("子12"));
  // Fetched again after the tap, so that the colour and the arrow are read from the header now in
  // the table.
  auto opened = header(PharmaTab::West, 0);
  EXPECT_EQ(opened->lbName()->textColor(), *UIColorExtension::colorWithHexString("#08dfdc"));
  // An open category turns its arrow by a quarter turn, and closing brings back the identity.
  EXPECT_EQ(opened->arrowIcon()->transform(), ui::Transform::rotation(std::numbers::pi / 2));

  ASSERT_TRUE(harness->tap(opened->lbName())) << harness->lastError();
  settle();
  EXPECT_EQ(table(PharmaTab::West)->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(harness->shows("子11"));
  EXPECT_TRUE(header(PharmaTab::West, 0)->arrowIcon()->transform().isIdentity());
  EXPECT_EQ(header(PharmaTab::West, 0)->lbName()->textColor(), ui::Color::blackColor());
  EXPECT_EQ(top(), screen) << "a category with sub-categories opens no list";

  // Section 1 is the category with id 2, whose sub-list is empty, so the tap leads to a list
  // screen instead of opening rows.
  ASSERT_TRUE(harness->tap(header(PharmaTab::West, 1)->lbName())) << harness->lastError();
  settle();
  auto list = std::dynamic_pointer_cast<PhaSecondaryController>(top());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->getId(), 2);
  EXPECT_EQ(list->title(), "类2");
  EXPECT_TRUE(screen->categories(PharmaTab::West)[1]->isOpened()) << "the flag flips all the same";
}

TEST_F(PharmaTest, ASubCategoryRowOpensItsDrugList) {
  open(page(categoriesWithSubs()));
  ASSERT_TRUE(harness->tap(header(PharmaTab::West, 0)->lbName())) << harness->lastError();
  settle();
  // The reply is in place before the tap, because settling afterwards also runs whatever the new
  // screen loads.
  answer(kCodexListRoute, page(rows(1, 1, "title", "药")));
  ASSERT_TRUE(harness->tap("子12")) << harness->lastError();
  settle();
  auto list = std::dynamic_pointer_cast<PhaSecondaryController>(top());
  ASSERT_TRUE(list);
  // The list gets the id and title of the tapped row, 12, and not those of its parent category 1.
  EXPECT_EQ(list->getId(), 12);
  EXPECT_EQ(list->title(), "子12");
}

TEST_F(PharmaTest, ALaterPageClosesTheChineseCategoriesAndKeepsTheWesternOnesOpen) {
  // Twenty entries are exactly one page of the size the tabs ask for.
  Value first = rows(1, 20);
  first[0]["list"] = rows(100, 1, "name", "子");
  open(page(first));
  // Sets the flag directly in both tabs, so the later pages start from the same state and any
  // difference comes from the tab.
  for (PharmaTab tab : {PharmaTab::West, PharmaTab::China}) screen->categories(tab)[0]->opened = true;
  load(page(rows(21, 2)), [&] { screen->loadMore(PharmaTab::West); });
  load(page(rows(21, 2)), [&] { screen->loadMore(PharmaTab::China); });
  EXPECT_TRUE(screen->categories(PharmaTab::West)[0]->isOpened());
  EXPECT_FALSE(screen->categories(PharmaTab::China)[0]->isOpened());
  // The later page is appended: 20 categories and 2 more give 1 to 22.
  EXPECT_EQ(shown(PharmaTab::China), expected(1, 22));
}

TEST_F(PharmaTest, OfflineATabShowsItsCopyAndGoesOnAfterIt) {
  const struct {
    std::optional<int> cached;
    int page;
  } cases[] = {{std::nullopt, 1}, {20, 2}, {19, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cached ? *c.cached : -1);
    // A copy from the pass before would still be on disk, so it is removed before the case decides
    // whether to write one.
    std::filesystem::remove(copyFile("westPill.arch"));
    if (c.cached) writeCopy("westPill.arch", Value{{"list", rows(1, *c.cached)}});
    online(false);
    const std::size_t before = asked(kCodexRoute);
    // This reply is never fetched: the screen is opened offline, and the request count below
    // proves it.
    open(page(rows(1, 1)));
    EXPECT_EQ(asked(kCodexRoute), before) << "nothing is asked offline";
    EXPECT_EQ(shown(PharmaTab::West), expected(1, c.cached.value_or(0)));
    EXPECT_EQ(screen->page(PharmaTab::West), c.page);
    EXPECT_EQ(hasPlaceholder(*table(PharmaTab::West)), !c.cached);
    // No case writes a copy for the Chinese tab, so it serves as the empty control in each pass.
    EXPECT_TRUE(hasPlaceholder(*table(PharmaTab::China)));
    EXPECT_EQ(screen->page(PharmaTab::China), 1);
    screen->refresh(PharmaTab::West);
    settle();
    EXPECT_EQ(shown(PharmaTab::West), expected(1, c.cached.value_or(0))) << "a pull offline adds no copy";
    // Restored for the next pass, which sets up its own state before going offline again.
    online(true);
  }
}

TEST_F(PharmaTest, ARefusedReplyShowsTheCopyAndAMessageThenThePlaceholderWhenEmpty) {
  // Just the western tab has a copy, so one refused reply shows both outcomes side by side.
  writeCopy("westPill.arch", Value{{"list", rows(1, 3)}});
  open(refused());
  EXPECT_EQ(shown(PharmaTab::West), expected(1, 3));
  EXPECT_TRUE(shown(PharmaTab::China).empty());
  EXPECT_TRUE(harness->shows(kFailedLoad));
  // While the message stands, the empty tab does not yet show its placeholder; it follows once the
  // message has gone.
  EXPECT_FALSE(hasPlaceholder(*table(PharmaTab::China)));
  harness->advance(0.8);
  EXPECT_FALSE(harness->shows(kFailedLoad));
  EXPECT_TRUE(hasPlaceholder(*table(PharmaTab::China)));
  EXPECT_FALSE(hasPlaceholder(*table(PharmaTab::West)));
  // A refusal does not advance the page, even though the copy filled the tab.
  EXPECT_EQ(screen->page(PharmaTab::West), 1);

  load(Value{{"msg", "没有code"}, {"list", rows(1, 2)}}, [&] { screen->refresh(PharmaTab::China); });
  EXPECT_TRUE(shown(PharmaTab::China).empty()) << "a reply without a code is refused";
  EXPECT_TRUE(harness->shows(kFailedLoad));
}

TEST_F(PharmaTest, AFailureShowsTheCopyOrThePlaceholderWithoutAMessage) {
  writeCopy("chinaPill.arch", Value{{"list", rows(5, 2)}});
  // open() would give the route a good reply, so the failing route is set and the screen pushed by
  // hand.
  fail(kCodexRoute);
  screen = AllocDeallocViewController::create<PharmaController>();
  push(screen);
  land();
  EXPECT_TRUE(shown(PharmaTab::West).empty());
  EXPECT_TRUE(hasPlaceholder(*table(PharmaTab::West)));
  EXPECT_EQ(shown(PharmaTab::China), expected(5, 2));
  EXPECT_FALSE(hasPlaceholder(*table(PharmaTab::China)));
  // This is what sets a failed request apart from a refused reply, which does show the message.
  EXPECT_FALSE(harness->shows(kFailedLoad));
}

TEST_F(PharmaTest, AnEmptyFirstPageSaysSoHidesTheLoaderAndStillCounts) {
  open(page(Value::array()));
  EXPECT_TRUE(shown(PharmaTab::West).empty());
  EXPECT_TRUE(loaderHidden(*table(PharmaTab::West)));
  EXPECT_FALSE(hasPlaceholder(*table(PharmaTab::West)));
  // The empty page was a valid answer, so the tab still moves on to page 2.
  EXPECT_EQ(screen->page(PharmaTab::West), 2);
  const auto said = harness->briefMessages();
  EXPECT_NE(std::find(said.begin(), said.end(), "没有更多数据！"), said.end());
  // A page without categories writes no copy, so it cannot leave an empty one for offline use.
  EXPECT_FALSE(std::filesystem::exists(copyFile("westPill.arch")));
  load(page(rows(1, 1)), [&] { screen->refresh(PharmaTab::West); });
  EXPECT_FALSE(loaderHidden(*table(PharmaTab::West))) << "the next reply shows the loader again";
}

TEST_F(PharmaTest, TheCopyHoldsTheLastPageThatBroughtCategoriesWithNullsAsEmptyTexts) {
  Value first = rows(1, 20);
  // Two kinds of null: a whole sub-list in entry 4, and the name of a sub-category in entry 5. The
  // copy must still be written and readable.
  first[3]["list"] = nullptr;
  first[4]["list"] = Value::array({Value{{"id", 9}, {"name", nullptr}}});
  open(page(first));
  auto copy = base::readPropertyListDictionary(copyFile("westPill.arch"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(texts((*copy)["list"]), expected(1, 20));
  EXPECT_EQ((*copy)["list"][4]["list"][0]["name"], "");

  // Page 2 overwrites the copy of page 1, and the empty page after it leaves that copy alone.
  load(page(rows(21, 5)), [&] { screen->loadMore(PharmaTab::West); });
  load(page(Value::array()), [&] { screen->loadMore(PharmaTab::West); });
  copy = base::readPropertyListDictionary(copyFile("westPill.arch"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(texts((*copy)["list"]), expected(21, 5)) << "page 2 alone; an empty page keeps it";

  online(false);
  // A second screen reads the copy from disk, while the first stays alive for the refresh further
  // down.
  auto again = AllocDeallocViewController::create<PharmaController>();
  push(again);
  ASSERT_EQ(again->categories(PharmaTab::West).size(), 5u) << "offline, page 2's categories";
  // Five categories are less than a full page of 20, so the next request starts at page 1 again.
  EXPECT_EQ(again->page(PharmaTab::West), 1);
  online(true);

  load(page(rows(1, 2)), [&] { screen->refresh(PharmaTab::West); });
  copy = base::readPropertyListDictionary(copyFile("westPill.arch"));
  EXPECT_EQ(texts((*copy)["list"]), expected(1, 2)) << "a first page replaces the copy";
}

TEST_F(PharmaTest, APullSupersedesTheLoadUnderWayAndASecondPullUpSendsNothing) {
  open(page(rows(1, 20)));
  // Keeps page 2 under way long enough for a second pull-up and a refresh to overlap it.
  answer(kCodexRoute, page(rows(21, 20)), 0.5);
  screen->loadMore(PharmaTab::West);
  // Two first pages and this page 2 make three requests.
  EXPECT_TRUE(harness->runUntil([&] { return asked(kCodexRoute) == 3; }));
  screen->loadMore(PharmaTab::West);
  // Gives a wrongly sent request the chance to go out before the count is checked.
  base::RunLoop::main().runPending();
  EXPECT_EQ(asked(kCodexRoute), 3u) << "a second pull-up waits for the first";
  answer(kCodexRoute, page(rows(1, 5)));
  screen->refresh(PharmaTab::West);
  land();
  // The two opening loads, the page 2 that was superseded, and the refresh; the second pull-up
  // left no trace.
  EXPECT_EQ(pagesAsked(kCodexRoute), (std::vector<std::string>{"1", "1", "2", "1"}));
  EXPECT_EQ(shown(PharmaTab::West), expected(1, 5)) << "the late page 2 is dropped";
  EXPECT_EQ(screen->page(PharmaTab::West), 2);
}

TEST_F(PharmaTest, OddEntriesAreSkippedOrReadLeniently) {
  Value list = Value::array();
  // An id that is not a number reads as 0, and a sub-list given as text counts as having no rows.
  list.push_back(Value{{"id", "abc"}, {"name", "文字编号"}, {"list", "text"}});
  // An entry without a name is dropped, whereas the next one, without an id, is kept.
  list.push_back(Value{{"id", 7}});
  list.push_back(Value{{"name", "无编号"}, {"list", nullptr}});
  list.push_back("not a category");
  list.push_back(Value{{"id", 8}, {"name", "子表为对象"}, {"list", Value{{"id", 1}}}});
  open(page(list));
  // Of five entries three remain; the nameless one and the bare string are gone.
  EXPECT_EQ(shown(PharmaTab::West), (std::vector<std::string>{"文字编号", "无编号", "子表为对象"}));
  EXPECT_EQ(screen->categories(PharmaTab::West)[0]->id, 0);
  for (int section = 0; section < 3; ++section) {
    ASSERT_TRUE(harness->tap(header(PharmaTab::West, section)->lbName())) << harness->lastError();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<PhaSecondaryController>(top())) << "a category without rows opens its list";
    // Goes back to the home, so that the header of the next section can be tapped.
    navigation->popViewControllerAnimated(false);
    settle();
  }
  load(Value{{"code", 0}, {"list", Value{{"a", 1}}}}, [&] { screen->refresh(PharmaTab::West); });
  EXPECT_TRUE(shown(PharmaTab::West).empty()) << "a list that is an object is an empty page";
}

TEST_F(PharmaTest, ForeignOrTruncatedCopiesReadAsEmptyAndAreReplaced) {
  // Opening a file stream does not create missing directories, so the folder is made first.
  std::filesystem::create_directories(base::paths::documents());
  writeCopy("westPill.arch", rows(1, 3));  // an array where a dictionary belongs
  {
    // The inner block closes the stream, so the text is on disk before the screen reads it.
    std::ofstream truncated(copyFile("chinaPill.arch"));
    // The text breaks off inside a tag, so it cannot be parsed as a property list.
    truncated << "<?xml version=\"1.0\"?><plist><dict><key>list</key><arr";
  }
  online(false);
  open(page(rows(1, 1)));
  EXPECT_TRUE(shown(PharmaTab::West).empty());
  EXPECT_TRUE(shown(PharmaTab::China).empty());
  EXPECT_TRUE(hasPlaceholder(*table(PharmaTab::West)));
  online(true);
  // A good first page writes over the broken file, which is then readable again.
  load(page(rows(1, 2)), [&] { screen->refresh(PharmaTab::China); });
  EXPECT_EQ(texts((*base::readPropertyListDictionary(copyFile("chinaPill.arch")))["list"]), expected(1, 2));
}

TEST_F(PharmaTest, TheSearchButtonOpensTheDrugSearch) {
  open(page(rows(1, 1)));
  ASSERT_TRUE(harness->tap(harness->findPicture("search_glass"))) << harness->lastError();
  settle();
  auto search = std::dynamic_pointer_cast<SearchController>(top());
  ASSERT_TRUE(search);
  EXPECT_EQ(search->title(), "药典项目检索");
  // The search is opened with the flag "pill" and channel 0, along with its own title and hint.
  EXPECT_EQ(search->flag(), "pill");
  EXPECT_EQ(search->channel(), 0);
  EXPECT_EQ(search->placeholderText(), "请输入药品名称");
}

}  // namespace
}  // namespace references_test
