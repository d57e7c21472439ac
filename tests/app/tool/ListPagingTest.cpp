/*
 * Replays scripted list histories against ListPaging, which picks the page a growing list asks for
 * next and decides whose answer may still change the rows. A request comes from first() or next()
 * and is kept by the test until its answer is due. In the scripted cases it then goes to
 * arrived(), and the rows are merged into a vector owned by the test only when that returns true.
 * Answers can therefore overtake one another in whatever order a script lists them. The later
 * tests call the object directly for merging cost, the loading state, the footer, totals and
 * restarts.
 */
#include "Tool/ListPaging.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/RefreshFooter.h"

namespace {

// Equality compares id and text together, so a check of the listed rows also catches a right id
// carrying the wrong text.
struct Row {
  std::string id;
  std::string text;
  bool operator==(const Row&) const = default;
};

std::string idOf(const Row& row) { return row.id; }

// The rows of a page in the cases below.
constexpr int kPageSize = 2;

// One step of a list's life: a first or next page sent, the answer to the n-th request sent
// (from 0), accepted with rows or failed, or rows read from a kept copy in place of the list.
struct Step {
  // Answer and Fail read request, Answer and Copy read rows, and more and taken matter to Answer
  // alone. The defaults let the other kinds be built without them.
  enum Kind { First, Next, Answer, Fail, Copy } kind;
  // Counts first and next pages in one sequence, so it is not a page number. The lookup uses at(),
  // which throws when a script answers a request it has not sent yet.
  int request = 0;
  std::vector<Row> rows = {};
  bool more = false;
  // For an answer: whether the list takes it.
  bool taken = false;
};

Step first() { return {Step::First}; }
Step next() { return {Step::Next}; }
// The values fill Step by position. Swapping its two flags would still compile and quietly change
// the meaning of the scripts.
Step answer(int request, std::vector<Row> rows, bool more, bool taken) {
  return {Step::Answer, request, std::move(rows), more, taken};
}
Step fail(int request) { return {Step::Fail, request}; }
// The 0 only fills the request slot so that the rows land in their own field.
Step copy(std::vector<Row> rows) { return {Step::Copy, 0, std::move(rows)}; }

// The text follows from the id, so "a" becomes the row with id "a" and text "row a", and equal ids
// make equal rows.
std::vector<Row> rows(std::initializer_list<const char*> ids) {
  std::vector<Row> made;
  for (const char* id : ids) made.push_back({id, std::string("row ") + id});
  return made;
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  // The pages the requests asked for, in the order sent.
  std::vector<int> pagesAsked;
  std::vector<Row> listed;
  // One past the last page taken, not past the last one sent. In the case of repeated rows, pages
  // 1, 2 and 3 are asked for, but page 3 is unanswered and this stays 3.
  int nextPage;
  bool more;
};

// An answer is dropped when a newer page 1 was sent after its request, and also when a page 1 sent
// before it has since been taken, as its rows then follow a list that is gone. Kept copies count
// in whole pages of two: three rows fill one page, so page 2 is asked again and its c, d adds only
// d, while four rows fill two pages and page 3 is asked.
TEST(ListPagingTest, TakesEachAnswerOnlyWhileItFollowsTheRowsListed) {
  // Answers name requests by sending order. In the failed pull-down the requests are for pages 1,
  // 2, 1 and 3, so fail(2) is the second request for page 1.
  const Case cases[] = {
      {"pages in order",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), answer(1, rows({"c", "d"}), true, true), next(),
        answer(2, rows({"e"}), false, true)},
       {1, 2, 3},
       rows({"a", "b", "c", "d", "e"}),
       4,
       false},
      {"a next page sent before a newer page 1 is dropped",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), first(), answer(1, rows({"c", "d"}), true, false),
        answer(2, rows({"x", "y"}), true, true)},
       {1, 2, 1},
       rows({"x", "y"}),
       2,
       true},
      {"a next page sent while a newer page 1 was out is dropped once that page is taken",
       {first(), answer(0, rows({"a", "b"}), true, true), first(), next(), answer(1, rows({"x", "y"}), true, true),
        answer(2, rows({"c", "d"}), true, false)},
       {1, 1, 2},
       rows({"x", "y"}),
       2,
       true},
      {"a next page answered before the newer page 1 is still dropped",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), first(), answer(2, rows({"x", "y"}), true, true),
        answer(1, rows({"c", "d"}), true, false)},
       {1, 2, 1},
       rows({"x", "y"}),
       2,
       true},
      {"a next page asked twice is taken once",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), next(), answer(1, rows({"c", "d"}), true, true),
        answer(2, rows({"c", "d"}), true, false)},
       {1, 2, 2},
       rows({"a", "b", "c", "d"}),
       3,
       true},
      {"a page repeating rows adds only the new ones and still counts as a page",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), answer(1, rows({"b", "c"}), true, true), next()},
       {1, 2, 3},
       rows({"a", "b", "c"}),
       3,
       true},
      {"rows without an id are all added",
       {first(), answer(0, {{"", "one"}, {"a", "two"}}, true, true), next(),
        answer(1, {{"", "one"}, {"a", "two"}, {"b", "three"}}, false, true)},
       {1, 2},
       {{"", "one"}, {"a", "two"}, {"", "one"}, {"b", "three"}},
       3,
       false},
      {"an empty last page ends the list and keeps the rows",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), answer(1, {}, false, true)},
       {1, 2},
       rows({"a", "b"}),
       3,
       false},
      {"a failure keeps the counter, so the same page is asked again",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), fail(1), next(), answer(2, rows({"c"}), false, true)},
       {1, 2, 2},
       rows({"a", "b", "c"}),
       3,
       false},
      {"a failed pull-down keeps the rows and their counter",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), answer(1, rows({"c", "d"}), true, true), first(),
        fail(2), next()},
       {1, 2, 1, 3},
       rows({"a", "b", "c", "d"}),
       3,
       true},
      {"a kept copy of a page and a half asks the partial page again and lists its rows once",
       {copy(rows({"a", "b", "c"})), next(), answer(0, rows({"c", "d"}), true, true), next()},
       {2, 3},
       rows({"a", "b", "c", "d"}),
       3,
       true},
      {"a kept copy of whole pages asks the page after them",
       {copy(rows({"a", "b", "c", "d"})), next(), answer(0, rows({"e"}), false, true)},
       {3},
       rows({"a", "b", "c", "d", "e"}),
       4,
       false},
      {"a kept copy shorter than a page asks page 1, whose answer replaces it",
       {copy(rows({"b"})), next(), answer(0, rows({"a", "b"}), true, true)},
       {1},
       rows({"a", "b"}),
       2,
       true},
      {"a page asked before the copy was read is dropped",
       {first(), copy(rows({"a", "b", "c"})), answer(0, rows({"x", "y"}), true, false), next()},
       {1, 2},
       rows({"a", "b", "c"}),
       2,
       false},
      {"a pull-down starts again from page 1",
       {first(), answer(0, rows({"a", "b"}), true, true), next(), answer(1, rows({"c", "d"}), true, true), first(),
        answer(2, rows({"a", "b"}), false, true)},
       {1, 2, 1},
       rows({"a", "b"}),
       2,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object, request list and row vector for each case keep one script's counter and
    // remembered ids out of the next.
    ListPaging paging;
    std::vector<ListPaging::Request> sent;
    std::vector<Row> listed;
    for (const auto& step : c.steps) {
      switch (step.kind) {
        case Step::First:
          // The whole request is kept, because two requests for page 1 could not be told apart by
          // page number.
          sent.push_back(paging.first());
          break;
        case Step::Next:
          sent.push_back(paging.next());
          break;
        case Step::Answer: {
          // The reference stays valid because nothing is added to sent before this step ends.
          const auto& request = sent.at(static_cast<std::size_t>(step.request));
          const bool current = paging.arrived(request);
          EXPECT_EQ(current, step.taken) << "answer to request " << step.request;
          if (current) paging.takeById(request, listed, step.rows, step.more, idOf);
          break;
        }
        case Step::Fail:
          // A failure is reported as an arrival with nothing taken afterwards, which is what
          // leaves the counter where it was.
          paging.arrived(sent.at(static_cast<std::size_t>(step.request)));
          break;
        case Step::Copy:
          // The rows are replaced before readRows is called, since it gets their number and not
          // the rows themselves.
          listed = step.rows;
          paging.readRows(listed.size(), kPageSize);
          break;
      }
    }
    std::vector<int> asked;
    for (const auto& request : sent) asked.push_back(request.page);
    EXPECT_EQ(asked, c.pagesAsked);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(paging.nextPage(), c.nextPage);
    EXPECT_EQ(paging.more(), c.more);
  }
}

// The calls to the id function for the last page must not grow with the list, so ids seen on
// earlier pages have to be remembered instead of read again.
TEST(ListPagingTest, APageCostsTheIdsOfItsOwnRowsHoweverManyAreListed) {
  // The ids read to take the last of `pages` pages of two rows.
  const auto idsReadForLastPage = [](int pages) {
    ListPaging paging;
    std::vector<Row> listed;
    int read = 0;
    const auto counted = [&read](const Row& row) {
      ++read;
      return row.id;
    };
    for (int page = 0; page < pages; ++page) {
      // Reset for each page, so the value returned covers the last take alone.
      read = 0;
      const auto request = page == 0 ? paging.first() : paging.next();
      paging.arrived(request);
      // Ids run on without repeats: page 0 holds 0 and 1, page 99 holds 198 and 199.
      const std::string id = std::to_string(2 * page);
      // The temporary strings behind c_str() live until the end of this statement, and rows() has
      // copied them by then.
      paging.takeById(request, listed, rows({id.c_str(), std::to_string(2 * page + 1).c_str()}), true, counted);
    }
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(2 * pages));
    return read;
  };
  const int at100 = idsReadForLastPage(100);
  const int at1000 = idsReadForLastPage(1000);
  EXPECT_EQ(at100, at1000) << "page 100 read " << at100 << " ids, page 1,000 " << at1000;
  EXPECT_LE(at1000, 2 + 4) << "its own two rows, and the first and last listed, before and after, to know the "
                              "list is the one the ids were kept for";
}

// The caller may alter the list between pages, which makes remembered ids stale. Each case lists
// a, b, c and then takes b, d, x. With b removed, the answer brings it back and gives a, c, b, d,
// x; with d put first, b and d are both repeats and only x is added.
TEST(ListPagingTest, IdsAreCountedAgainWhenTheListChangedBesideThePages) {
  const struct {
    const char* name;
    // The paging object is passed along for the last case. There the list still has three rows
    // beginning with a and ending with c, so only the readRows call tells that x replaced b.
    std::function<void(std::vector<Row>&, ListPaging&)> change;
    std::vector<Row> listed;
  } cases[] = {
      {"a row removed may be listed again", [](std::vector<Row>& l, ListPaging&) { l.erase(l.begin() + 1); },
       rows({"a", "c", "b", "d", "x"})},
      {"a row put first is not listed twice",
       [](std::vector<Row>& l, ListPaging&) { l.insert(l.begin(), rows({"d"}).front()); },
       rows({"d", "a", "b", "c", "x"})},
      {"one removed and one put first", [](std::vector<Row>& l, ListPaging&) {
         l.erase(l.begin() + 1);
         l.insert(l.begin(), rows({"d"}).front());
       },
       rows({"d", "a", "c", "b", "x"})},
      {"the list read from a kept copy of as many rows, first and last", [](std::vector<Row>& l, ListPaging& paging) {
         l = rows({"a", "x", "c"});
         paging.readRows(l.size(), kPageSize);
       },
       rows({"a", "x", "c", "b", "d"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListPaging paging;
    std::vector<Row> listed;
    const auto page1 = paging.first();
    paging.arrived(page1);
    paging.takeById(page1, listed, rows({"a", "b", "c"}), true, idOf);
    c.change(listed, paging);
    // Asked after the change, because readRows drops requests made before it.
    const auto page2 = paging.next();
    paging.arrived(page2);
    paging.takeById(page2, listed, rows({"b", "d", "x"}), true, idOf);
    EXPECT_EQ(listed, c.listed);
  }
}

// Two requests for page 1 are out at once. The answer to the older one is refused and does not end
// the load; the answer to the newer one does.
TEST(ListPagingTest, ALoadIsOutUntilTheLatestGenerationsAnswerComes) {
  ListPaging paging;
  EXPECT_FALSE(paging.isLoading());
  const auto stale = paging.first();
  const auto latest = paging.first();
  EXPECT_TRUE(paging.isLoading());
  EXPECT_FALSE(paging.arrived(stale));
  EXPECT_TRUE(paging.isLoading());
  EXPECT_TRUE(paging.arrived(latest));
  EXPECT_FALSE(paging.isLoading());

  const auto dropped = paging.next();
  // Ends the load at once, without waiting for the answer, which is refused when it comes.
  paging.drop();
  EXPECT_FALSE(paging.isLoading());
  EXPECT_FALSE(paging.arrived(dropped));
}

// The footer is hidden on a new object, appears after a page with more to follow and goes again
// after an empty last page, which leaves the listed row in place.
TEST(ListPagingTest, TheFooterShowsWhileMorePagesFollow) {
  ListPaging paging;
  auto footer = ui::RefreshFooter::create();
  paging.showFooter(footer.get());
  EXPECT_TRUE(footer->isHidden());
  std::vector<Row> listed;
  const auto page = paging.first();
  paging.take(page, listed, ApiPage<Row>{rows({"a"}), true});
  paging.showFooter(footer.get());
  EXPECT_FALSE(footer->isHidden());
  paging.take(paging.next(), listed, ApiPage<Row>{{}, false});
  paging.showFooter(footer.get());
  EXPECT_TRUE(footer->isHidden());
  EXPECT_EQ(listed, rows({"a"}));
}

// The flag comes from comparing the listed rows with the total: 2 of 3 leaves more, 3 of 3 does
// not. The second first() replaces the three rows with x instead of adding to them.
TEST(ListPagingTest, MoreFollowWhileFewerRowsAreListedThanTheServerHolds) {
  ListPaging paging;
  std::vector<Row> listed;
  paging.takeOfTotal(paging.first(), listed, rows({"a", "b"}), 3);
  EXPECT_TRUE(paging.more());
  paging.takeOfTotal(paging.next(), listed, rows({"c"}), 3);
  EXPECT_FALSE(paging.more());
  EXPECT_EQ(listed, rows({"a", "b", "c"}));
  paging.takeOfTotal(paging.first(), listed, rows({"x"}), 0);
  EXPECT_FALSE(paging.more()) << "a server that gives no number in all has no more";
  EXPECT_EQ(listed, rows({"x"}));
}

// Rows are divided by the page size, rounded down, and the next page is one past the result. With
// 20 a page, 19 rows give 0 + 1 = 1, 20 give 1 + 1 = 2 and 45 give 2 + 1 = 3.
TEST(ListPagingTest, RowsReadFromACopyStandForTheWholePagesTheyFill) {
  const struct {
    std::size_t rows;
    int nextPage;
  } cases[] = {{0, 1}, {19, 1}, {20, 2}, {25, 2}, {45, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    ListPaging paging;
    // took() moves the counter without any rows. It makes the request below one for page 2, still
    // out when the copy is read.
    paging.took(paging.first(), true);
    const auto outstanding = paging.next();
    paging.readRows(c.rows, 20);
    EXPECT_EQ(paging.nextPage(), c.nextPage);
    EXPECT_FALSE(paging.isLoading());
    EXPECT_FALSE(paging.arrived(outstanding)) << "a page asked before the copy was read is dropped";
  }
}

TEST(ListPagingTest, AListResumedAfterAPageAsksForTheOneAfterIt) {
  ListPaging paging;
  paging.took(paging.first(), true);
  const auto outstanding = paging.next();
  // Sets the counter from the page given, not from what was taken: only page 1 was, yet page 4
  // comes next.
  paging.resumeAfter(3);
  EXPECT_EQ(paging.nextPage(), 4);
  EXPECT_EQ(paging.next().page, 4);
  EXPECT_FALSE(paging.arrived(outstanding)) << "the page asked before belongs to the rows left";
}

// Two pages are taken first, so there is a counter of 3 and a set flag for clear() to reset. The
// request still out is itself for page 1 and is refused all the same, so matching the next page
// number is not enough.
TEST(ListPagingTest, ClearingStartsAgainFromPageOneAndDropsWhatIsOnItsWay) {
  ListPaging paging;
  paging.took(paging.first(), true);
  paging.took(paging.next(), true);
  const auto outstanding = paging.first();
  paging.clear();
  EXPECT_EQ(paging.nextPage(), 1);
  EXPECT_FALSE(paging.more());
  EXPECT_FALSE(paging.arrived(outstanding));
}

}  // namespace
