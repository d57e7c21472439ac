// The search of the news and the handbooks: the query limit, the request of each kind with
// its sign, paging, what an empty, refused, failed or odd reply shows, replies of a search
// the doctor has moved on from, and what a tapped row opens (a guide readied for its PDF).

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ArticleFixture.h"
#include "Literature/RecordDownloader.h"
#include "News/ConsultDetailController.h"
#include "News/SearchController.h"
#include "References/CheckDetailController.h"
#include "References/ClinicGuideInfoViewController.h"
#include "References/PillDetailController.h"
#include "base/Paths.h"
#include "services/Analytics.h"
#include "ui/Automation.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

namespace news_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The fake server picks its reply by route, and requestsTo() counts by it. Of the flags these
// tests use, "consult" goes to this route and the others go to the handbook one below.
constexpr const char* kNewsSearch = "zixun/index.interface.php?c=search&a=list";
constexpr const char* kHandbookSearch = "shouce/index.interface.php?c=search&a=search";

// Id, title and address carry the same number, so a check on one of them tells which record came:
// record(3) has id "3", title "糖尿病资讯3" and an address ending in /r/3. Another prefix marks the
// rows of another search.
Value record(int n, const std::string& prefix = "糖尿病资讯") {
  return {{"id", std::to_string(n)},
          {"title", prefix + std::to_string(n)},
          {"url", "http://127.0.0.1:9/r/" + std::to_string(n)}};
}
// Starts from an array, so a count of 0 is still a list. records(5, 21) gives 21 to 25, the rows
// that follow a first page of 20.
Value records(int count, int first = 1) {
  Value rows = Value::array();
  for (int n = first; n < first + count; ++n) rows.push_back(record(n));
  return rows;
}
// Code 0 marks an accepted answer. Tests of refused or odd replies write theirs out by hand.
Value found(Value rows) { return {{"code", 0}, {"msg", "成功"}, {"list", std::move(rows)}}; }

// A test calls open() first, since the other helpers read the page it makes. A reply set with
// server.on() serves later requests to its route until another is set, so one reply can answer
// several searches.
class SearchTest : public PageTest {
 protected:
  // Replaced by each open(); table(), shown() and selectRow() read the latest page only.
  std::shared_ptr<SearchController> screen;

  // Flag, channel and placeholder are set before show(), so whatever the page does on appearing
  // already finds them. No reply is set here: the test does that before it searches.
  void open(const std::string& flag, int channel = 0) {
    screen = AllocDeallocViewController::create<SearchController>();
    screen->setFlag(flag);
    screen->setChannel(channel);
    screen->setPlaceholderText("请输入搜索内容");
    show(screen);
  }
  std::shared_ptr<ui::SearchBar> bar() const { return harness.find<ui::SearchBar>(); }
  // Hidden or not.
  std::shared_ptr<ui::TableView> table() const {
    // Goes through the page's own subviews because the table is hidden when nothing is found, and
    // tests still have to read its rows and its footer then.
    for (const auto& view : screen->view()->subviews())
      if (auto list = std::dynamic_pointer_cast<ui::TableView>(view)) return list;
    return nullptr;
  }
  // Types the query and presses the search key.
  void search(const std::string& query) {
    // A failed ASSERT here ends this helper only, not the test that called it. A test that must
    // act while a reply is still out can't use search(), since it lets the reply land before it
    // returns.
    ASSERT_TRUE(harness.fillField(0, query)) << harness.lastError();
    ASSERT_TRUE(bar()->searchField()->pressReturn());
    land();
  }
  // Asks the data source for each cell instead of reading the cells on screen, so rows scrolled
  // out of sight count too. It adds one entry for each label directly in a cell, so the size
  // equals the number of rows only while a cell has a single label.
  std::vector<std::string> shown() const {
    std::vector<std::string> titles;
    auto list = table();
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row) {
      auto cell = list->dataSource()->cellForRowAtIndexPath(*list, {0, row});
      for (const auto& view : cell->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) titles.push_back(label->text());
    }
    return titles;
  }
  // Must keep the default prefix of record(), or comparisons with shown() fail. Inside this
  // fixture the name hides the titles() of NewsFixture.h, whose texts begin with "资讯".
  std::vector<std::string> titles(int first, int count) const {
    std::vector<std::string> result;
    for (int n = first; n < first + count; ++n) result.push_back("糖尿病资讯" + std::to_string(n));
    return result;
  }
  // Stands for an answer that brought no rows, a refusal included; showsNetworkError() stands for
  // one that failed or couldn't be read.
  bool showsNoResults() const { return harness.findShowing("抱歉，没有搜索到相关内容") != nullptr; }
  bool showsNetworkError() const { return screen->view()->viewWithTag(501) != nullptr; }
  // Calls the table's delegate method directly, so the row needn't be on screen. Rows count from
  // 0: selectRow(1) opens record 2.
  void selectRow(int row) {
    screen->didSelectRowAtIndexPath(*table(), {0, row});
    idle();
  }
};

TEST_F(SearchTest, AQueryStaysUnderFortyChineseCharacters) {
  open("consult");
  EXPECT_TRUE(bar()->isFirstResponder()) << "the keyboard opens at once";
  EXPECT_EQ(bar()->placeholder(), "请输入搜索内容");
  // Opening the page must not search by itself.
  EXPECT_EQ(server.requestCount(), 0u);
  auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  // A Chinese character or an emoji counts as one, an ASCII letter as a half, and the total has to
  // stay under 40. After 39 characters "ab" keeps its "a" (39.5) and loses its "b" (40). After 79
  // letters (39.5) one more would make 40, so it is cut.
  const struct {
    const char* name;
    std::string accepted;
    std::string typed;
    std::string taken;
  } cases[] = {
      {"the 80th ASCII letter", repeat("a", 79), "a", ""},
      {"the 40th Chinese character", repeat("糖", 39), "尿", ""},
      {"two letters after 39 characters", repeat("病", 39), "ab", "a"},
      {"an emoji after 39 characters", repeat("病", 39), "\U0001F600", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(harness.fillField(0, c.accepted));
    EXPECT_EQ(bar()->text(), c.accepted) << "under 40 goes in";
    // type() adds to what the field holds, while fillField() replaces it, so each case starts from
    // its own accepted text.
    ASSERT_TRUE(harness.type(c.typed));
    EXPECT_EQ(bar()->text(), c.accepted + c.taken) << "what reaches 40 is cut off";
  }
  // The near side of the limit: the 79th letter brings the count to 39.5 and stays, so the rule is
  // "under 40" and not "at most 39".
  ASSERT_TRUE(harness.fillField(0, std::string(78, 'a')));
  ASSERT_TRUE(harness.type("a"));
  EXPECT_EQ(bar()->text(), std::string(79, 'a'));
}

// A paste past the limit is taken cut to it, in the bar where the doctor sees it, and the
// search key searches what the bar shows; no character is taken in part.
TEST_F(SearchTest, APastePastTheLimitIsTakenCutToItAndSearchedAsShown) {
  auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  // Three emoji held together by two joiners: five code points that read as one character.
  const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  // Cyrillic letters count as whole ones, so 39 fit, against 79 ASCII letters. The last two cases
  // would partly fit: after 37 characters the first emoji of the family makes only 38, and after
  // 38 the bare "e" makes 38.5. The expected text has neither, because a character made of several
  // code points goes in whole or not at all.
  const struct {
    const char* name;
    std::string pasted;
    std::string taken;
  } cases[] = {
      {"5,000 Chinese characters", repeat("糖", 5000), repeat("糖", 39)},
      {"5,000 letters", std::string(5000, 'a'), std::string(79, 'a')},
      {"5,000 emoji", repeat("\U0001F600", 5000), repeat("\U0001F600", 39)},
      {"5,000 Cyrillic letters", repeat("\u0416", 5000), repeat("\u0416", 39)},
      {"an emoji family across the limit", repeat("糖", 37) + family, repeat("糖", 37)},
      {"a letter with its mark across the limit", repeat("糖", 38) + "e\u0301\u0301", repeat("糖", 38)},
  };
  open("consult");
  // Set once, this reply answers the first search and each one in the loop.
  server.on(kNewsSearch, FakeReply::json(found(records(1))));
  search("糖尿病");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(harness.fillField(0, c.pasted)) << harness.lastError();
    EXPECT_EQ(bar()->text(), c.taken) << "the paste is taken, cut where the doctor sees it";
    ASSERT_TRUE(bar()->searchField()->pressReturn());
    land();
    EXPECT_EQ(server.requests().back().param("title"), c.taken) << "the search is for what the bar shows";
  }
}

// A query of blanks alone (white space, zero-width characters, controls, format characters)
// asks for nothing: every search refuses it in the words it refuses an empty one with, by the
// search key and by a pull, and sends nothing, not even for a search of a source of its own.
TEST_F(SearchTest, ABlankQueryIsRefusedAsAnEmptyOneOnEverySearch) {
  // U+2800 is a symbol and U+115F and U+3164 are letters in Unicode, though they draw as blanks. A
  // check for white space, controls and format characters alone would let them through, which is
  // why they are listed here.
  const char* blanks[] = {"  ", "\u3000", "\u200B\uFEFF", "\u2800", "\u0001\u001F", "\u007F\u0085\u009F",
                          "\uFFF9\uFFFB", "\U00013430", "\u115F\u3164", "\t\u00AD"};
  // The last entry searches through a source given to the page, so the server's request count says
  // nothing about it; its calls are counted in `sent`.
  const struct {
    const char* flag;
    int channel;
    bool ownSource;
  } searches[] = {{"consult", 0, false}, {"guide", 3, false}, {"pill", 0, false}, {"checkBook", 2, false},
                  {"consult", 0, true}};
  for (const auto& where : searches) {
    SCOPED_TRACE(std::string(where.flag) + (where.ownSource ? " of a source of its own" : ""));
    int sent = 0;
    // Repeats the steps of open() because the source, too, has to be set before show().
    screen = AllocDeallocViewController::create<SearchController>();
    screen->setFlag(where.flag);
    screen->setChannel(where.channel);
    screen->setPlaceholderText("请输入搜索内容");
    if (where.ownSource) {
      NewsScreens::SearchSource source;
      // Counts the call and never answers it. It holds `sent` by reference, so the count belongs
      // to this round of the loop alone.
      source.search = [&sent](const std::string&, int, ApiDone<NewsScreens::SearchSource::Rows>) { ++sent; };
      screen->setSearchSource(std::move(source));
    }
    show(screen);
    for (const char* blank : blanks) {
      SCOPED_TRACE(blank);
      // Called for its effect: the check below wants exactly two messages, so those of the blank
      // before must be taken off first.
      messages();
      search(blank);
      ASSERT_TRUE(table()->refreshHeader()->pull());
      idle();
      EXPECT_EQ(messages(), (std::vector{error("请输入搜索内容"), error("请输入搜索内容")}));
      // A refused pull sends nothing, so no reply will come to end the refreshing; the page has to
      // end it itself.
      EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
    }
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(sent, 0);
  }
}

// Nothing is ever typed here, so both the key and the pull meet a field as the page opened it, not
// one filled with blanks or cleared.
TEST_F(SearchTest, AnEmptyQueryIsRefusedAndSendsNothing) {
  open("consult");
  messages();
  ASSERT_TRUE(bar()->searchField()->pressReturn());
  idle();
  ASSERT_TRUE(table()->refreshHeader()->pull());
  idle();
  EXPECT_EQ(messages(), (std::vector{error("请输入搜索内容"), error("请输入搜索内容")}));
  EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SearchTest, EachKindAsksItsOwnServerSignedAsItsServerWants) {
  const struct {
    const char* flag;
    int channel;
    const char* event;  // "" for none
  } kinds[] = {{"consult", 0, "zxsearch"},
               {"pill", 0, "ydsearch"},
               {"checkBook", 2, "scsearch"},
               {"guide", 3, "znsearch"},
               {"employ", 0, ""}};
  // The visitor's round comes first because nothing in the test signs the doctor out again.
  for (bool doctor : {false, true}) {
    if (doctor) signIn();
    for (const auto& kind : kinds) {
      SCOPED_TRACE(std::string(kind.flag) + (doctor ? " doctor" : " visitor"));
      // Both routes answer, so a request sent to the wrong one still gets its record and is caught
      // by the path check below.
      server.on(kNewsSearch, FakeReply::json(found(records(1))));
      server.on(kHandbookSearch, FakeReply::json(found(records(1))));
      // Taken before open(), so a request sent by merely opening the page would also break the
      // count of one.
      const std::size_t before = server.requestCount();
      open(kind.flag, kind.channel);
      search("糖尿病");
      ASSERT_EQ(server.requestCount(), before + 1);
      const auto sent = server.requests().back();
      EXPECT_EQ(sent.method, "POST");
      EXPECT_EQ(sent.param("title"), "糖尿病");
      EXPECT_EQ(sent.param("page"), "1");
      EXPECT_EQ(sent.param("pagesize"), "20");
      // The news signs the query itself and sends neither a user nor a channel.
      if (std::string(kind.flag) == "consult") {
        EXPECT_EQ(sent.route.path, "zixun/index.interface.php");
        EXPECT_EQ(namesOf(sent), (std::vector<std::string>{"a", "title", "c", "page", "pagesize", "sign"}));
        EXPECT_EQ(sent.param("sign"), signOf("糖尿病"));
      } else {
        // The handbooks sign the channel and not the query: "guide" signs "3" whatever is
        // searched. Field names are compared in order and as they are spelled on the wire,
        // "uesrid" included; a visitor sends "0" for it.
        EXPECT_EQ(sent.route.path, "shouce/index.interface.php");
        EXPECT_EQ(namesOf(sent),
                  (std::vector<std::string>{"a", "title", "c", "uesrid", "page", "pagesize", "sign", "channel"}));
        EXPECT_EQ(sent.param("uesrid"), doctor ? kDoctor : "0");
        EXPECT_EQ(sent.param("channel"), std::to_string(kind.channel));
        EXPECT_EQ(sent.param("sign"), signOf(std::to_string(kind.channel)));
      }
      // "employ" has no event of its own, so the last one may still be that of the kind before it,
      // "znsearch"; the check rules out only "zxsearch".
      const auto events = services::Analytics::shared()->events();
      if (*kind.event)
        EXPECT_EQ(events.back(), kind.event);
      else
        EXPECT_TRUE(events.empty() || events.back() != "zxsearch");
      // "employ" makes no rows of what it finds.
      EXPECT_EQ(shown().size(), std::string(kind.flag) == "employ" ? 0u : 1u);
      // One record did come back for "employ", but no row was made of it, so the page says that
      // nothing was found.
      EXPECT_EQ(showsNoResults(), std::string(kind.flag) == "employ");
    }
  }
}

TEST_F(SearchTest, PagesFollowOneAnotherUntilNothingMoreComes) {
  open("consult");
  server.on(kNewsSearch, FakeReply::json(found(records(20))));
  search("糖尿病");
  EXPECT_EQ(shown(), titles(1, 20));

  // Five rows are fewer than the page size of 20, yet the footer can be pulled again afterwards: a
  // short page doesn't end the list, only an empty one does.
  server.on(kNewsSearch, FakeReply::json(found(records(5, 21))));
  ASSERT_TRUE(table()->refreshFooter()->pull());
  land();
  EXPECT_EQ(server.requestsTo(kNewsSearch).back().param("page"), "2");
  EXPECT_EQ(shown(), titles(1, 25));

  messages();
  server.on(kNewsSearch, FakeReply::json(found(Value::array())));
  ASSERT_TRUE(table()->refreshFooter()->pull());
  land();
  EXPECT_EQ(server.requestsTo(kNewsSearch).back().param("page"), "3");
  EXPECT_EQ(shown(), titles(1, 25)) << "the rows stay";
  EXPECT_TRUE(table()->refreshFooter()->isHidden());
  EXPECT_TRUE(harness.shows("没有多余数据"));
  // Moves the manual clock on far enough for the message to go away.
  harness.advance(0.6);
  EXPECT_FALSE(harness.shows("没有多余数据"));

  // The counter moved on all the same; a pull-down starts again from the first page.
  server.on(kNewsSearch, FakeReply::json(found(records(3, 100))));
  // The footer is hidden now and can't be pulled, so the next page is asked for directly. It is
  // page 4, since the empty page 3 was counted, and rows arriving bring the footer back.
  screen->searchConsultList();
  land();
  EXPECT_EQ(server.requestsTo(kNewsSearch).back().param("page"), "4");
  EXPECT_FALSE(table()->refreshFooter()->isHidden());
  server.on(kNewsSearch, FakeReply::json(found(records(2))));
  // The rows are replaced here, not added to: two are left of the longer list.
  ASSERT_TRUE(table()->refreshHeader()->pull());
  land();
  EXPECT_EQ(server.requestsTo(kNewsSearch).back().param("page"), "1");
  EXPECT_EQ(shown(), titles(1, 2));
}

TEST_F(SearchTest, NothingFoundRefusedOrFailedShowsWhatHappened) {
  // A refusal and a missing list count as "nothing found". A list of the wrong type, a missing
  // code and a failed request count as a network error. The "no code" reply holds two good
  // records, and still none of them is shown.
  const struct {
    const char* name;
    FakeReply answer;
    bool noResults;
    bool networkError;
  } cases[] = {
      {"nothing found", FakeReply::json(found(Value::array())), true, false},
      {"no list", FakeReply::json({{"code", 0}, {"msg", "成功"}}), true, false},
      {"refused", FakeReply::json({{"code", 1}, {"msg", "服务器忙"}}), true, false},
      {"list not a list", FakeReply::json({{"code", 0}, {"list", "糖尿病"}}), false, true},
      {"no code", FakeReply::json({{"list", records(2)}}), false, true},
      {"failed", FakeReply::text("", "text/html", 500), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new page for each case, so no rows or placeholders of the case before are left on it.
    open("consult");
    server.on(kNewsSearch, c.answer);
    search("糖尿病");
    EXPECT_EQ(showsNoResults(), c.noResults);
    // Only "nothing found" hides the table; under the network error it stays unhidden.
    EXPECT_EQ(table()->isHidden(), c.noResults);
    EXPECT_EQ(showsNetworkError(), c.networkError);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(table()->refreshFooter()->isRefreshing());

    // A later search that finds something takes the placeholders away.
    server.on(kNewsSearch, FakeReply::json(found(records(2))));
    search("糖尿病");
    EXPECT_FALSE(showsNoResults());
    EXPECT_FALSE(showsNetworkError());
    EXPECT_FALSE(table()->isHidden());
    EXPECT_EQ(shown(), titles(1, 2));
  }

  // With rows on screen a failure keeps them and shows no placeholder.
  server.on(kNewsSearch, FakeReply::text("", "text/html", 500));
  // Goes on with the page of the last case, which now shows two rows, so it is page 2 that fails
  // here.
  ASSERT_TRUE(table()->refreshFooter()->pull());
  land();
  EXPECT_EQ(shown(), titles(1, 2));
  EXPECT_FALSE(showsNetworkError());
}

TEST_F(SearchTest, RowsWithoutTitlesOrOfOddShapesStillList) {
  open("checkBook", 2);
  // Four entries give three rows. The entry without a title lists as an empty text, the number 12
  // becomes "12", and the bare 7, which is no object, is left out.
  server.on(kHandbookSearch, FakeReply::json(found(Value::array({{{"id", "1"}}, 7, {{"title", 12}}, record(3)}))));
  search("血");
  EXPECT_EQ(shown(), (std::vector<std::string>{"", "12", "糖尿病资讯3"}));
}

TEST_F(SearchTest, AReplyOfASearchMovedOnFromIsDropped) {
  open("consult");
  // The other prefix makes a late row stand out: "高血压1" would appear among the "糖尿病资讯" rows.
  FakeReply slow = FakeReply::json(found(Value::array({record(1, "高血压")})));
  slow.delay = 0.3;
  server.on(kNewsSearch, slow);
  // Typed and sent without search(), which would wait for the slow reply and leave nothing to
  // overtake.
  ASSERT_TRUE(harness.fillField(0, "高血压"));
  ASSERT_TRUE(bar()->searchField()->pressReturn());
  // The request has to reach the server before the reply is changed, or the old search would get
  // the new search's answer.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kNewsSearch).size() == 1; }));
  server.on(kNewsSearch, FakeReply::json(found(records(2))));
  search("糖尿病");
  EXPECT_EQ(server.requestsTo(kNewsSearch).size(), 2u);
  EXPECT_EQ(shown(), titles(1, 2));

  // A later page of the old search, too.
  server.on(kNewsSearch, slow);
  // Page 2 of the current query is now the slow one, and the pull-down starts the list again
  // before it comes. Record 7 tells the new first page from the rows 1 and 2 already there.
  ASSERT_TRUE(table()->refreshFooter()->pull());
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kNewsSearch).size() == 3; }));
  server.on(kNewsSearch, FakeReply::json(found(records(1, 7))));
  ASSERT_TRUE(table()->refreshHeader()->pull());
  land();
  EXPECT_EQ(shown(), titles(7, 1));
}

TEST_F(SearchTest, ATappedRowOpensItsItem) {
  signIn();
  open("consult");
  server.on(kNewsSearch, FakeReply::json(found(records(2))));
  search("糖尿病");
  selectRow(1);
  auto article = std::dynamic_pointer_cast<ConsultDetailController>(harness.topViewController());
  ASSERT_TRUE(article);
  // The row's id is passed on twice, in the article and as the theme's id.
  EXPECT_EQ(article->articleModel().id, "2");
  EXPECT_EQ(article->articleModel().url, "http://127.0.0.1:9/r/2");
  EXPECT_EQ(article->themeid(), "2");
  EXPECT_EQ(article->navigationItem()->title(), "资讯详情");

  open("checkBook", 2);
  server.on(kHandbookSearch, FakeReply::json(found(records(2))));
  search("血");
  selectRow(0);
  auto check = std::dynamic_pointer_cast<CheckDetailController>(harness.topViewController());
  ASSERT_TRUE(check);
  EXPECT_EQ(check->channel(), 2);
  EXPECT_EQ(check->model().title, "糖尿病资讯1");
  // A handbook item puts its own title in the bar, where an article has a fixed one.
  EXPECT_EQ(check->navigationItem()->title(), "糖尿病资讯1");

  // No new reply is set: the two records given for "checkBook" are on the same route and answer
  // this search too.
  open("pill", 0);
  search("片");
  selectRow(1);
  auto pill = std::dynamic_pointer_cast<PillDetailController>(harness.topViewController());
  ASSERT_TRUE(pill);
  EXPECT_EQ(pill->channel(), 0);
  EXPECT_EQ(pill->model().id, "2");
  auto web = harness.find<ui::WebView>();
  ASSERT_TRUE(web && web->request());
  EXPECT_EQ(web->request()->url, "http://127.0.0.1:9/r/2");
}

// A guide's download record before the search, and what the guide page gets.
struct GuideCase {
  const char* name;
  // Writes the record of the guide's address for doctor `owner` (none when empty).
  const char* owner;
  double progress;
  // As written in the record, which isn't always what the page gets: a stored 1 is expected back
  // as 2, while a stored 3 stays 3.
  int storedState;
  // When set, a file of plain words stands where the database belongs, and the owner, progress and
  // stored state go unused.
  bool corruptFile;
  int state;
  // Compared with EXPECT_EQ, which suits the values used: 0, 0.5 and 1 are exact as doubles.
  double expectedProgress;
};

// Takes the parameter through WithParamInterface because SearchTest already brings in
// ::testing::Test; TestWithParam would bring in a second one.
class GuideTest : public SearchTest, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(GuideTest, AGuideIsReadiedForItsDownloadFromTheRecordOfEarlierOnes) {
  const GuideCase& c = GetParam();
  signIn();
  // The record is written under this address, so it has to match, character for character, the one
  // the page builds from the guide's id and the doctor's pid. A difference would make every case
  // look never downloaded.
  const std::string address = server.baseURL() + "shouce/index.interface.php?c=download&a=download&id=7&userid=10086";
  if (c.corruptFile) {
    std::filesystem::create_directories(base::paths::documents());
    std::ofstream(base::paths::documents() / "downloadfile.sqlite") << "no database at all, just words";
  } else {
    // The table has to exist before a record goes in. "NeverDownloaded" stops here, with a
    // database that has no record of the guide.
    RecordDownloader::createDownFieldDb();
    if (*c.owner)
      RecordDownloader::create()->updateOrInsertUrl(address, "f.pdf", c.progress, c.storedState, "指南", c.owner);
  }
  open("guide", 3);
  // The record has no url, so the download address can come only from the id.
  server.on(kHandbookSearch, FakeReply::json(found(Value::array({{{"id", "7"}, {"title", "中国2型糖尿病防治指南"}}}))));
  search("糖尿病");
  selectRow(0);
  auto guide = std::dynamic_pointer_cast<ClinicGuideInfoViewController>(harness.topViewController());
  ASSERT_TRUE(guide);
  const auto& model = guide->modelData();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->id, "7");
  EXPECT_EQ(model->downloadurl, address);
  EXPECT_EQ(model->state(), c.state);
  EXPECT_EQ(model->progress(), c.expectedProgress);
  // The tail of the address from "id=7" on, with ".pdf" added, and not the "f.pdf" that the record
  // was written with.
  EXPECT_EQ(model->taskName, "id=7&userid=10086.pdf");
  EXPECT_EQ(model->pathToFile, (base::paths::caches() / "BreakpointContinuingly").string());
  // The model reports to the guide page that opened it; lock() gives the page only while it is
  // alive.
  EXPECT_EQ(model->multiTaskDelegate().lock(), std::static_pointer_cast<MultiTaskModelDelegate>(guide));
  EXPECT_EQ(guide->navigationItem()->title(), "临床指南详情");
}

// The names become part of the test names, where gtest takes only letters, digits and underscores,
// and each must be unique. "AnotherDoctors" has a finished record, but of doctor "9", so the page
// starts from state 0 and progress 0.
INSTANTIATE_TEST_SUITE_P(Records, GuideTest,
                         ::testing::Values(GuideCase{"NeverDownloaded", "", 0, 0, false, 0, 0},
                                           GuideCase{"Done", kDoctor, 1.0, 1, false, 2, 1.0},
                                           GuideCase{"HalfWay", kDoctor, 0.5, 3, false, 3, 0.5},
                                           GuideCase{"AnotherDoctors", "9", 1.0, 2, false, 0, 0},
                                           GuideCase{"CorruptFile", "", 0, 0, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace news_test
