// The literature search: the request each state sends, paging by record index, what every
// kind of reply shows, only the newest request's reply counting, the field picker's road
// back, the rows with their kept heights, and odd or hostile replies and texts.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LiteratureFixture.h"
#include "Literature/ArticleTableViewCell.h"
#include "Literature/ArticleViewController.h"
#include "Literature/ComboBoxView.h"
#include "Literature/LiteratureApi.h"
#include "Literature/MedicineViewController.h"
#include "services/Analytics.h"
#include "support/BlankTexts.h"
#include "ui/Label.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

namespace literature_test {
namespace {

using base::Value;
using testing_support::FakeReply;
using Strings = std::vector<std::string>;

// Base of the search tests. answer() sets what the server says next, search() and choose() drive
// the screen as a user would, and the other helpers read the request, the rows or the views. The
// boxes are told apart by tag: 1000 the kind of paper, 1001 the years, 1002 the sorting, 1200 the
// field.
class SearchTest : public LiteratureTest {
 protected:
  std::shared_ptr<ArticleViewController> screen;

  void open() {
    screen = AllocDeallocViewController::create<ArticleViewController>();
    show(screen);
  }
  // Types the text and presses the search key on the reply `reply`.
  void search(const std::string& text, const Value& reply = found(records(20), 45)) {
    // The reply comes first because the return key sends the request. The default of 20 records
    // out of 45 is a full page with more to follow, so the pull views are shown.
    answer(reply);
    ASSERT_TRUE(harness.fillField(0, text)) << harness.lastError();
    harness.textField(0)->pressReturn();
    idle();
  }
  // Reads the table of `screen`, not of the top screen, so it still works while another page lies
  // over the search.
  std::shared_ptr<ui::TableView> table() const {
    for (const auto& view : screen->view()->subviews())
      if (auto list = std::dynamic_pointer_cast<ui::TableView>(view)) return list;
    return nullptr;
  }
  std::shared_ptr<ComboBoxView> box(int tag) const {
    return std::dynamic_pointer_cast<ComboBoxView>(screen->view()->viewWithTag(tag));
  }
  // Opens the box and picks its row `index` on the reply `reply`.
  void choose(int tag, int index, const Value& reply = found(records(20), 45)) {
    // The reply is set even for the field box 1200, whose choice sends nothing; there it simply
    // waits.
    answer(reply);
    auto chosen = box(tag);
    chosen->tapAction();
    // The box opens with an animation. Its row is chosen after the full length has passed.
    harness.advance(ComboBoxView::kAnimationSeconds);
    auto list = chosen->listTable();
    list->tableDelegate()->didSelectRowAtIndexPath(*list, {0, index});
    idle();
  }
  Strings titles() const {
    Strings shown;
    for (const auto& record : screen->dataArray()) shown.push_back(record.Title);
    return shown;
  }
  // Titles numbered from `first`: titlesOf(20, 21) gives 文献21 to 文献40.
  static Strings titlesOf(int count, int first = 1) {
    Strings result;
    for (int n = first; n < first + count; ++n) result.push_back("文献" + std::to_string(n));
    return result;
  }
  std::string header() const {
    auto list = table();
    auto label = std::dynamic_pointer_cast<ui::Label>(list->tableDelegate()->viewForHeaderInSection(*list, 0));
    return label ? label->text() : "<none>";
  }
  // True when both pull views are visible; one hidden view is enough to make it false.
  // filtersShown() works the same way for its three boxes.
  bool pullsShown() const { return !table()->refreshFooter()->isHidden() && !table()->refreshHeader()->isHidden(); }
  bool filtersShown() const { return !box(1000)->isHidden() && !box(1001)->isHidden() && !box(1002)->isHidden(); }
  std::string placeholder() const {
    // Tag 501 marks the placeholder for a failed request and 8888 the one for an empty result. If
    // both were there, 501 would be reported.
    for (int tag : {501, 8888})
      if (auto view = table()->viewWithTag(tag)) return std::to_string(tag);
    return "none";
  }
  Strings lines(int row) const {
    auto list = table();
    auto cell = list->dataSource()->cellForRowAtIndexPath(*list, {0, row});
    // The cell comes straight from the data source and has no size yet, so it gets one and is laid
    // out before its labels are read. Hidden labels are left out, which is how a dropped line
    // shows.
    cell->setFrame({0, 0, list->bounds().width(), 200});
    cell->layoutIfNeeded();
    Strings texts;
    for (const auto& view : cell->contentView()->subviews())
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->isHidden())
        texts.push_back(label->text());
    return texts;
  }
  static Strings namesOf(const testing_support::RecordedRequest& request) {
    Strings names;
    for (const auto& [name, value] : request.form) names.push_back(name);
    return names;
  }
};

TEST_F(SearchTest, TheFirstSearchSendsEightParametersUnsignedAndAsTyped) {
  open();
  EXPECT_EQ(screen->title(), "医学文献");
  EXPECT_TRUE(table()->isHidden()) << "nothing is asked on opening";
  EXPECT_FALSE(filtersShown());
  EXPECT_EQ(server.requestCount(), 0u);
  search(" 糖尿病 ");
  ASSERT_EQ(searches().size(), 1u);
  const auto request = searches().back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/app/1.1/index.interface.php");
  // The form is compared whole and in order: the years go out empty before any are chosen, and
  // neither a sign nor a DBID is among the parameters.
  EXPECT_EQ(formOf(request), (std::vector<std::pair<std::string, std::string>>{{"a", "literature"},
                                                                                {"m", "zpSearch"},
                                                                                {"startIndex", "1"},
                                                                                {"pageSize", "20"},
                                                                                {"search", " 糖尿病 "},
                                                                                {"start", ""},
                                                                                {"end", ""},
                                                                                {"type", "relevance"}}));
  EXPECT_EQ(DataBase::sharedDemoDB()->selectAllArticle(), Strings{"糖尿病"}) << "kept as its words";
  EXPECT_TRUE(filtersShown());
  EXPECT_EQ(titles(), titlesOf(20));
  // pageOne() is the index of the next record to ask for, not a page number: 1 before the reply,
  // 21 after it.
  EXPECT_EQ(screen->pageOne(), 21);
  EXPECT_EQ(header(), "   共搜到45篇文章");
}

TEST_F(SearchTest, EachChoiceSearchesAgainFromTheFirstRecord) {
  const struct {
    const char* what;
    int tag;
    int index;
    const char* name;  // the parameter that changes
    const char* value;
    // The size of the whole form. A kind of paper adds DBID to the eight parameters and makes
    // nine; a sorting just changes the value of type, so eight remain.
    std::size_t count;
  } cases[] = {
      {"期刊论文", 1000, 1, "DBID", "WF_QK", 9},
      {"学位论文", 1000, 3, "DBID", "WF_XW", 9},
      {"被引次数", 1002, 2, "type", "CitedCount", 8},
      {"时间 (sort)", 1002, 0, "type", "date", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    search("糖尿病");
    choose(c.tag, c.index);
    const auto request = searches().back();
    EXPECT_EQ(parameter(request, c.name), c.value);
    EXPECT_EQ(parameter(request, "startIndex"), "1");
    EXPECT_EQ(request.form.size(), c.count);
    ASSERT_TRUE(harness.back());
    idle();
  }
}

TEST_F(SearchTest, TheFieldNamesTheParameterThatCarriesTheText) {
  const struct {
    int index;
    const char* key;
    const char* event;  // "" for none
  } cases[] = {{0, "search", "quanbuziduan"}, {1, "Title", "biaoti"}, {3, "Creator", "zuozhe"},
               {5, "CreatorFirst", ""},         {8, "cn", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    open();
    // Events and requests pile up over the cases, so the counts are taken before the choice, and
    // the first event after them is the one compared.
    const auto before = services::Analytics::shared()->events().size();
    const auto asked = searches().size();
    choose(1200, c.index);
    EXPECT_EQ(searches().size(), asked) << "a field alone sends nothing";
    const auto events = services::Analytics::shared()->events();
    if (*c.event) {
      ASSERT_GT(events.size(), before);
      EXPECT_EQ(events[before], c.event);
    }
    search("王建国");
    EXPECT_EQ(parameter(searches().back(), c.key), "王建国");
    ASSERT_TRUE(harness.back());
    idle();
  }
}

TEST_F(SearchTest, AConfirmedYearBoxSendsItsYears) {
  open();
  search("糖尿病");
  EXPECT_EQ(parameter(searches().back(), "start"), "");
  answer(found(records(3), 3));
  box(1001)->tapAction();
  harness.advance(ComboBoxView::kAnimationSeconds);
  // Confirms without turning the years, so the box's own range is sent. The check before it showed
  // both years empty, which means the range counts from the confirmation on.
  tap("确定");
  idle();
  const auto request = searches().back();
  EXPECT_EQ(parameter(request, "start"), "1998");
  EXPECT_EQ(parameter(request, "end"), "2025");
  EXPECT_EQ(parameter(request, "startIndex"), "1");
  EXPECT_EQ(box(1001)->title(), "1998年 - 2025年");
}

TEST_F(SearchTest, PagesFollowByRecordIndexUntilNothingMoreComes) {
  open();
  search("糖尿病", found(records(20), 57));
  EXPECT_TRUE(pullsShown());
  EXPECT_EQ(header(), "   共搜到57篇文章");
  answer(found(records(20, 21), 57));
  ASSERT_TRUE(table()->refreshFooter()->pull());
  idle();
  EXPECT_EQ(parameter(searches().back(), "startIndex"), "21");
  answer(found(records(17, 41), 57));
  ASSERT_TRUE(table()->refreshFooter()->pull());
  idle();
  // The next index moves by the page size of 20 and not by the rows received. After the short
  // third page, with 57 rows there, the next request starts at 61 and not at 58.
  EXPECT_EQ(parameter(searches().back(), "startIndex"), "41");
  EXPECT_EQ(titles(), titlesOf(57));
  // A short page does not end the paging, although all 57 rows are there. The empty page further
  // down hides both pull views.
  EXPECT_FALSE(table()->refreshHeader()->isHidden());
  EXPECT_FALSE(table()->refreshFooter()->isHidden());
  messages();
  answer(found(Value::array(), 57));
  ASSERT_TRUE(table()->refreshFooter()->pull());
  idle();
  EXPECT_EQ(parameter(searches().back(), "startIndex"), "61");
  EXPECT_EQ(messages(), Strings{"没有更多了"});
  EXPECT_EQ(titles(), titlesOf(57)) << "rows kept";
  EXPECT_FALSE(pullsShown());

  // With both pull views hidden, a new search from the keyboard starts again.
  search("胰岛素", found(records(5, 100), 5));
  EXPECT_EQ(parameter(searches().back(), "startIndex"), "1");
  EXPECT_EQ(titles(), titlesOf(5, 100)) << "the first page replaces the rows";
}

// A later page goes under the rows shown, which stay as they are: the table is not loaded
// afresh (its head is the view it was); a total that changed shows in the head.
TEST_F(SearchTest, ALaterPageLeavesTheRowsShownAsTheyAre) {
  open();
  search("糖尿病", found(records(20), 57));
  auto list = table();
  list->layoutIfNeeded();
  // The head view is kept for comparison. A full reload would make a new one, so meeting the same
  // pointer later shows that the new rows were added under the old.
  const auto shownHead = list->headerViewForSection(0);
  ASSERT_TRUE(shownHead);
  const auto head = [&] {
    auto label = std::dynamic_pointer_cast<ui::Label>(list->headerViewForSection(0));
    return label ? label->text() : "<none>";
  };

  answer(found(records(20, 21), 57));
  ASSERT_TRUE(list->refreshFooter()->pull());
  idle();
  list->layoutIfNeeded();
  EXPECT_EQ(list->headerViewForSection(0), shownHead) << "the table was not loaded afresh";
  EXPECT_EQ(head(), "   共搜到57篇文章");

  // The total changes from 57 to 60 along with this page. The head's text has to follow even
  // though the table is not loaded anew.
  answer(found(records(17, 41), 60));
  ASSERT_TRUE(list->refreshFooter()->pull());
  idle();
  list->layoutIfNeeded();
  EXPECT_EQ(head(), "   共搜到60篇文章");
  EXPECT_EQ(list->numberOfRowsInSection(0), 57);
  // Row 56 is the last of the page just added; its height in the table must be the measured one
  // and not a default.
  EXPECT_EQ(list->rectForRowAtIndexPath({0, 56}).height(),
            ArticleTableViewCell::heightFor(screen->dataArray()[56], list->bounds().width()));
}

TEST_F(SearchTest, AFewResultsHideThePullViewsAndNoneShowThePlaceholder) {
  open();
  // Twelve records in all fit into one page of 20, so there is nothing to pull for.
  search("糖尿病", found(records(12), 12));
  EXPECT_FALSE(pullsShown());
  EXPECT_EQ(placeholder(), "none");

  open();
  search("无此文献", found(Value::array(), 0));
  EXPECT_EQ(placeholder(), "8888");
  EXPECT_TRUE(harness.shows("对不起，没有检索到相关文献"));
  EXPECT_FALSE(filtersShown());
  EXPECT_FALSE(pullsShown());
  // With no result the head's label is still there, but its text is empty.
  EXPECT_EQ(header(), "");
}

TEST_F(SearchTest, AFailedSearchEmptiesTheRowsAndShowsTheNetworkPlaceholder) {
  open();
  search("糖尿病");
  server.on(kSearchRoute, FakeReply::text("<html>502</html>", "text/html", 502));
  // The failure comes on a pull over 20 rows already shown, so the test sees them go. Replies that
  // arrive but bring no records leave them in place.
  ASSERT_TRUE(table()->refreshHeader()->pull());
  idle();
  EXPECT_TRUE(screen->dataArray().empty());
  EXPECT_EQ(placeholder(), "501");
  EXPECT_FALSE(filtersShown());
  EXPECT_FALSE(pullsShown());

  search("糖尿病");
  EXPECT_EQ(placeholder(), "none") << "a good reply takes the placeholder away";
}

TEST_F(SearchTest, RepliesThatBringNoRecordsLeaveTheRows) {
  const struct {
    const char* what;
    Value reply;
    Strings said;
  } cases[] = {
      {"Records null", {{"Total", 3}, {"Records", nullptr}, {"code", 0}}, {}},
      {"Records null and a refusal", {{"Total", 3}, {"Records", nullptr}, {"code", 5}, {"msg", "检索失败"}}, {}},
      {"a refusal", {{"Total", 3}, {"Records", records(2)}, {"code", 5}, {"msg", "检索服务维护中"}}, {"检索服务维护中"}},
      {"no code", {{"Total", 3}, {"Records", records(2)}}, {"服务器返回数据异常，请稍后重试"}},
      {"no object", Value::array({1, 2}), {"服务器返回数据异常，请稍后重试"}},
  };
  // Null Records decide before the code does: even with a refusal and its msg nothing is said.
  // With an array of records the code counts, and a refusal shows the server's own text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    search("糖尿病");
    messages();
    answer(c.reply);
    ASSERT_TRUE(table()->refreshHeader()->pull());
    idle();
    EXPECT_EQ(titles(), titlesOf(20));
    EXPECT_EQ(messages(), c.said);
    // The pull set the index back from 21 to 1, and none of these replies moves it on, so the next
    // request starts with the first record again.
    EXPECT_EQ(screen->pageOne(), 1);
  }
}

TEST_F(SearchTest, OnlyTheNewestRequestsReplyCounts) {
  open();
  search("糖尿病");
  FakeReply slow = FakeReply::json(found(records(5, 200), 5));
  slow.delay = 0.5;
  server.on(kSearchRoute, slow);
  auto type = box(1000);
  // The choice is made by hand here because choose() would wait for the reply, and this one has to
  // be still on its way when the next request goes out.
  type->tapAction();
  harness.advance(ComboBoxView::kAnimationSeconds);
  type->listTable()->tableDelegate()->didSelectRowAtIndexPath(*type->listTable(), {0, 1});
  // The second request must have reached the server before choose() registers the next reply;
  // otherwise it could be given the quick reply instead of the slow one.
  ASSERT_TRUE(harness.runUntil([this] { return searches().size() == 2; }));
  choose(1002, 2, found(records(2, 300), 2));
  ASSERT_EQ(searches().size(), 3u);
  land();
  EXPECT_EQ(titles(), titlesOf(2, 300));
  // The index is 21 although two records came, since it moves by the page size. Had the late reply
  // counted too, the total would be 5 and not 2.
  EXPECT_EQ(screen->pageOne(), 21);
  EXPECT_EQ(screen->total(), 2);
  EXPECT_EQ(harness.findClass("ProgressHUD"), nullptr) << "the waiting indicator went with the newest reply";
}

TEST_F(SearchTest, AReplyAfterTheScreenWentDoesNothing) {
  open();
  FakeReply slow = FakeReply::json(found(records(5), 5));
  slow.delay = 0.3;
  server.on(kSearchRoute, slow);
  ASSERT_TRUE(harness.fillField(0, "糖尿病"));
  harness.textField(0)->pressReturn();
  // A weak pointer does not keep the screen alive. Once the test's own pointer is reset, expired()
  // shows that neither the navigation nor the outstanding request still holds it.
  std::weak_ptr<ArticleViewController> gone = screen;
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  screen.reset();
  land();
  EXPECT_TRUE(gone.expired());
}

TEST_F(SearchTest, ATermFromThePickerResetsTheFiltersAndSearchesOnceByDate) {
  open();
  search("糖尿病");
  // A kind of paper is chosen first, so that the missing DBID further down shows a real reset and
  // not just the starting state.
  choose(1000, 1);
  const auto before = searches().size();
  answer(found(records(3, 50), 3));
  tap("修改检索条件");
  idle();
  ASSERT_NE(navigation->topViewController(), screen);
  tap("全部字段");
  harness.advance(ComboBoxView::kAnimationSeconds);
  tap("作者");
  harness.advance(ComboBoxView::kAnimationSeconds);
  // Text field 0 is the picker's now, since the picker lies on top. After its return key the same
  // lookup finds the field of the search screen again.
  ASSERT_TRUE(harness.fillField(0, "王建国"));
  harness.textField(0)->pressReturn();
  idle();
  ASSERT_EQ(navigation->topViewController(), screen);
  // The term and the field come back together and cause a single request. Two would mean that
  // setting the field or resetting a box had searched by itself.
  ASSERT_EQ(searches().size(), before + 1) << "one search";
  const auto request = searches().back();
  EXPECT_EQ(parameter(request, "Creator"), "王建国");
  EXPECT_EQ(parameter(request, "type"), "date");
  EXPECT_EQ(parameter(request, "DBID"), "<absent>");
  EXPECT_EQ(box(1000)->title(), "全部论文");
  EXPECT_EQ(box(1001)->title(), "时间");
  EXPECT_EQ(box(1002)->title(), "排序");
  EXPECT_EQ(box(1200)->title(), "作者");
  EXPECT_EQ(harness.textField(0)->text(), "王建国");
  EXPECT_EQ(titles(), titlesOf(3, 50));

  // Coming back from a record makes the search screen appear just as coming back from the picker
  // does, so this checks that the handed term is not searched again.
  table()->tableDelegate()->didSelectRowAtIndexPath(*table(), {0, 0});
  idle();
  ASSERT_TRUE(harness.back());
  idle();
  EXPECT_EQ(searches().size(), before + 1) << "back from a record searches nothing";
}

TEST_F(SearchTest, RowsShowTheirLinesAndKeepTheirMeasuredHeights) {
  open();
  Value full = record(1);
  full["Conference"] = "全国内分泌学术会议";
  Value bare = record(2);
  // Null and absent are the two ways a text can be lacking, and both drop the line. The year comes
  // as a number here and is still shown as text.
  bare["KeyWords"] = nullptr;
  bare.erase("Conference");
  bare["Year"] = 2015;
  search("糖尿病", found(Value::array({full, bare}), 2));
  EXPECT_EQ(lines(0), (Strings{"文献1", "会议名称：全国内分泌学术会议", "作者：作者1", "来源：中华医学杂志",
                               "关键词：糖尿病", "发表年份：2019"}));
  EXPECT_EQ(lines(1), (Strings{"文献2", "作者：作者2", "来源：中华医学杂志", "发表年份：2015"}));
  const double width = table()->bounds().width();
  const double fullHeight = *table()->tableDelegate()->heightForRowAtIndexPath(*table(), {0, 0});
  const double bareHeight = *table()->tableDelegate()->heightForRowAtIndexPath(*table(), {0, 1});
  EXPECT_EQ(fullHeight, ArticleTableViewCell::heightFor(screen->dataArray()[0], width));
  EXPECT_EQ(bareHeight, ArticleTableViewCell::heightFor(screen->dataArray()[1], width));
  // Same texts but for the two lines left out: shorter by their heights and gaps.
  EXPECT_GT(fullHeight - bareHeight, 2 * 10.0);
  EXPECT_LT(fullHeight - bareHeight, 2 * 10.0 + 2 * 20.0);
  ArticleMode titleOnly;
  titleOnly.Title = "题";
  EXPECT_GT(ArticleTableViewCell::heightFor(titleOnly, width), 30 + 10);
  // An empty record measures 30 points, the fixed part of a row. A title adds a gap of 10 and its
  // own height, hence the bound above.
  EXPECT_EQ(ArticleTableViewCell::heightFor(ArticleMode{}, width), 30);
}

TEST_F(SearchTest, ARowOpensTheRecordOnlyOnline) {
  open();
  search("糖尿病");
  online(false);
  messages();
  // The same row is tapped offline and online. Row 2 is the third record, so the page opened has
  // to carry the id "qk-3".
  table()->tableDelegate()->didSelectRowAtIndexPath(*table(), {0, 2});
  idle();
  EXPECT_EQ(messages(), Strings{"网络出错，请重新加载!"});
  EXPECT_EQ(navigation->topViewController(), screen);
  online(true);
  table()->tableDelegate()->didSelectRowAtIndexPath(*table(), {0, 2});
  idle();
  auto detail = std::dynamic_pointer_cast<MedicineViewController>(navigation->topViewController());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->model().ArticleID, "qk-3");
  EXPECT_EQ(detail->model().DBID, "WF_QK");
  EXPECT_FALSE(detail->isCollectList());
  EXPECT_EQ(detail->title(), "医学文献");
}

TEST_F(SearchTest, ABlankSearchSaysSoAndSendsNothing) {
  open();
  const auto before = services::Analytics::shared()->events().size();
  ASSERT_TRUE(harness.fillField(0, " \n "));
  // This event is logged by the typing itself, before the return key, so it comes even though the
  // search is refused afterwards.
  EXPECT_EQ(services::Analytics::shared()->events().at(before), "sousuo2");
  messages();
  harness.textField(0)->pressReturn();
  idle();
  EXPECT_EQ(messages(), Strings{"不能输入空格"});
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(DataBase::sharedDemoDB()->selectAllArticle().empty());
}

// The history keeps a term as its words, whatever blanks a keyboard or a paste left around it
// and whatever width it typed its letters and digits in: one entry, however it was typed; the
// server hears it as typed.
TEST_F(SearchTest, ATermWithBlanksAroundItIsSentAsTypedAndKeptOnceAsItsWords) {
  open();
  // A second term is stored first, so the list of two shows both that the padded forms add no
  // entry and that they do not disturb the other term.
  search("胰岛素");
  search("糖尿病");
  for (const std::string& padded : testing_support::paddedTexts("糖尿病")) {
    SCOPED_TRACE(padded);
    search(padded);
    EXPECT_EQ(parameter(searches().back(), "search"), padded);
    EXPECT_EQ(DataBase::sharedDemoDB()->selectNewestArticle(10), (Strings{"糖尿病", "胰岛素"}));
  }
  // selectAllArticle() runs from oldest to newest, the reverse of selectNewestArticle().
  EXPECT_EQ(DataBase::sharedDemoDB()->selectAllArticle(), (Strings{"胰岛素", "糖尿病"}));
  for (const std::string& typed : testing_support::keyTexts("HbA1c 2型")) {
    SCOPED_TRACE(typed);
    search(typed);
    EXPECT_EQ(parameter(searches().back(), "search"), typed);
    EXPECT_EQ(DataBase::sharedDemoDB()->selectNewestArticle(10), (Strings{"HbA1c 2型", "糖尿病", "胰岛素"}));
  }
}

TEST_F(SearchTest, TheTypeBoxSendsItsEvents) {
  open();
  search("糖尿病");
  // Row 0 comes last because the box starts on it: after the other three it is a real change, and
  // it has to take DBID out of the request again.
  for (const auto& [index, event] : std::vector<std::pair<int, std::string>>{
           {1, "qikanlunwen"}, {2, "huiyilunwen"}, {3, "xueweilunwen"}, {0, "quanbulunwen"}}) {
    choose(1000, index);
    EXPECT_EQ(services::Analytics::shared()->events().back(), event);
  }
  EXPECT_EQ(parameter(searches().back(), "DBID"), "<absent>");
}

TEST_F(SearchTest, AReportOfAnUnknownRowChangesNothingButStillSearches) {
  open();
  search("糖尿病");
  choose(1000, 1);
  answer(found(records(20), 45));
  // Row 7 does not exist in the box. The earlier choice WF_QK stays in force, and the search still
  // runs from the first record. An index of -1 for the field box leaves the key at "search".
  screen->selectAtIndex(7, *box(1000));
  idle();
  EXPECT_EQ(parameter(searches().back(), "DBID"), "WF_QK");
  EXPECT_EQ(parameter(searches().back(), "startIndex"), "1");
  screen->selectAtIndex(-1, *box(1200));
  EXPECT_EQ(screen->selectKeywords(), "search");
}

TEST_F(SearchTest, OddRepliesAreReadLeniently) {
  const struct {
    const char* what;
    Value reply;
    std::size_t rows;
    std::int64_t total;
  } cases[] = {
      {"Records a text", {{"Total", 9}, {"Records", "none"}, {"code", 0}}, 0, 9},
      {"non-objects skipped", {{"Total", 30}, {"Records", Value::array({1, "x", nullptr, record(1), Value::array()})},
                               {"code", 0}}, 1, 30},
      {"Total a text", found(records(2), "57"), 2, 0},
      {"Total negative", found(records(2), -4), 2, 0},
      {"Total missing", {{"Records", records(2)}, {"code", 0}}, 2, 0},
  };
  // Entries that are no objects are passed over, so one record is left of five entries. A total
  // that is a text, negative or absent counts as 0, and the rows are shown all the same.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open();
    search("糖尿病", c.reply);
    EXPECT_EQ(screen->dataArray().size(), c.rows);
    EXPECT_EQ(screen->total(), c.total);
    // The check covers the cases that have rows and a total of at most 20; with a total of 30 more
    // may follow, even though one row was readable.
    if (c.rows > 0 && c.total <= 20) {
      EXPECT_FALSE(pullsShown()) << "20 or fewer in all";
    }
  }
}

TEST_F(SearchTest, AHugeTitleWrapsAndItsHeightIsKept) {
  open();
  Value huge = record(1);
  std::string title;
  // Ten thousand characters without a blank, so the wrapping cannot rely on word breaks.
  for (int i = 0; i < 10000; ++i) title += "糖";
  huge["Title"] = title;
  search("糖尿病", found(Value::array({huge}), 1));
  const double height = *table()->tableDelegate()->heightForRowAtIndexPath(*table(), {0, 0});
  EXPECT_GT(height, 1000);
  EXPECT_EQ(height, ArticleTableViewCell::heightFor(screen->dataArray()[0], table()->bounds().width()));
  table()->reloadData();
  // The height has to be the same after a reload, or the rows would jump while scrolling.
  EXPECT_EQ(*table()->tableDelegate()->heightForRowAtIndexPath(*table(), {0, 0}), height);
}

TEST_F(SearchTest, HostileTextIsSentAsTypedAndStoredOnce) {
  std::string longText;
  for (int i = 0; i < 2000; ++i) longText += static_cast<char>('a' + i % 26);
  // The first text contains "&type=date". Put into the form unescaped it would become a parameter
  // of its own, so the type must still read "relevance" below. The second is 2000 letters long.
  for (const std::string& text : {std::string("糖尿病\x01\x1f&type=date"), longText}) {
    open();
    search(text);
    // Searching the same text twice must leave one entry in the history, which the count of 1
    // checks.
    search(text);
    EXPECT_EQ(parameter(searches().back(), "search"), text);
    EXPECT_EQ(parameter(searches().back(), "type"), "relevance");
    const auto stored = DataBase::sharedDemoDB()->selectAllArticle();
    EXPECT_EQ(std::count(stored.begin(), stored.end(), text), 1);
    ASSERT_TRUE(harness.back());
    idle();
  }
}

}  // namespace
}  // namespace literature_test

namespace literature_test {
namespace {

TEST_F(SearchTest, PullingWithoutNetworkSaysSoAndKeepsTheRows) {
  open();
  search("糖尿病");
  online(false);
  // Both pulls are tried because each has its own spinner and its own way to a request. Without a
  // network neither may send anything.
  for (bool footer : {false, true}) {
    SCOPED_TRACE(footer ? "footer" : "header");
    const auto asked = searches().size();
    messages();
    if (footer) {
      ASSERT_TRUE(table()->refreshFooter()->pull());
    } else {
      ASSERT_TRUE(table()->refreshHeader()->pull());
    }
    idle();
    EXPECT_EQ(messages(), Strings{"网络异常，请检查网络连接"});
    EXPECT_EQ(searches().size(), asked);
    EXPECT_EQ(titles(), titlesOf(20));
    // With no request there is no reply to end the refreshing, so the offline path has to stop the
    // spinner itself; otherwise it would turn on and on.
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());
    EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
  }
}

}  // namespace
}  // namespace literature_test
