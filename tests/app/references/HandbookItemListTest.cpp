// The drug and examination item lists, one table for both: the request, paging, an empty
// first page, refusals and failures, overlapping loads, the rows' lines and the item page a
// row opens.

#include <gtest/gtest.h>

#include <functional>

#include "HandbookFixture.h"
#include "References/CheckCell.h"
#include "References/CheckDetailController.h"
#include "References/HandbookRows.h"
#include "References/PhaSecondaryController.h"
#include "References/PharmaCell.h"
#include "References/PillDetailController.h"
#include "References/SecondCheckController.h"
#include "Tool/ApiSign.h"
#include "ui/Label.h"

namespace references_test {
namespace {

using base::Value;

// What differs between the two lists. The tests run the same steps over both, so a difference in
// behaviour has to be stated here.
struct Kind {
  const char* name;
  const char* route;
  std::vector<std::string> parameters;
  // The loader hides with the end-of-data message, not at once.
  bool loaderHidesLater;
  std::function<std::shared_ptr<HandbookItemList>()> make;
};

const std::vector<Kind>& kinds() {
  // Built once and handed out by reference. The order matters: the tests that open a row take the
  // drugs as 0 and the examinations as 1.
  static const std::vector<Kind> all = {
      {"drugs", kCodexListRoute, {"c", "a", "pagesize", "page", "id", "userid", "sign"}, false,
       [] {
         auto list = AllocDeallocViewController::create<PhaSecondaryController>();
         list->setGetId(111);
         list->setTitle("青霉素类");
         return std::shared_ptr<HandbookItemList>(list);
       }},
      {"examinations", kCheckListRoute, {"c", "a", "page", "pagesize", "userid", "id", "sign"}, true,
       [] {
         auto list = AllocDeallocViewController::create<SecondCheckController>();
         // This list takes its id as text and the drug list as a number, yet both must send 111.
         // The channel set next is checked again on the page that a row opens.
         list->setGetId("111");
         list->setChannel(2);
         list->setTitle("血常规化验单");
         return std::shared_ptr<HandbookItemList>(list);
       }},
  };
  return all;
}

class ItemListTest : public HandbookTest {
 protected:
  std::shared_ptr<HandbookItemList> screen;

  void open(const Kind& kind, const Value& reply) {
    // The reply is installed before the push because the screen sends its first request as it
    // appears.
    answer(kind.route, reply);
    screen = kind.make();
    push(screen);
    land();
  }
  std::shared_ptr<ui::TableView> table() const { return harness->find<ui::TableView>(); }
  std::vector<std::string> shown() const { return texts(screen->arrList(), "title"); }
  template <typename Act>
  void load(const Kind& kind, const Value& reply, Act act) {
    // The reply has to stand before the action, which may send its request at once.
    answer(kind.route, reply);
    act();
    land();
  }
  static Value items(int first, int count) { return rows(first, count, "title", "药"); }
};

// An empty doctor id stands for a visitor and is sent as userid 0. The signature is the same for
// both, since it is made from the id 111 and not from the doctor.
TEST_F(ItemListTest, TheRequestNamesTheDoctorOrAVisitorAndSignsTheIdAlone) {
  for (const auto& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    for (const char* pid : {"10086", ""}) {
      signIn(pid);
      open(kind, page(items(1, 2)));
      const auto request = server.requestsTo(kind.route).back();
      EXPECT_EQ(names(request), kind.parameters);
      EXPECT_EQ(request.param("c"), std::string(kind.route).find("codex") != std::string::npos ? "codex" : "check");
      EXPECT_EQ(request.param("a"), "list");
      EXPECT_EQ(request.param("page"), "1");
      EXPECT_EQ(request.param("pagesize"), "20");
      EXPECT_EQ(request.param("id"), "111");
      EXPECT_EQ(request.param("userid"), *pid ? pid : "0");
      EXPECT_EQ(request.param("sign"), ApiSign::constant("111"));
    }
    EXPECT_EQ(shown(), expected(1, 2, "药"));
  }
}

// page() is the page to ask for next: after 20, 20 and 3 rows it is 4, and after a successful pull
// it is 2 again. A pull replaces the rows only once its reply is accepted.
TEST_F(ItemListTest, PagesFollowOneAnotherAndAPullStartsAgain) {
  for (const auto& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    open(kind, page(items(1, 20)));
    load(kind, page(items(21, 20)), [&] { screen->loadMore(); });
    load(kind, page(items(41, 3)), [&] { screen->loadMore(); });
    EXPECT_EQ(shown(), expected(1, 43, "药"));
    EXPECT_EQ(screen->page(), 4);
    load(kind, refused(), [&] { screen->refresh(); });
    EXPECT_EQ(shown().size(), 43u) << "a refused pull keeps the three pages";
    EXPECT_TRUE(harness->shows(kFailedLoad));
    harness->advance(0.8);
    EXPECT_FALSE(hasPlaceholder(*table()));
    load(kind, page(items(1, 2)), [&] { screen->refresh(); });
    EXPECT_EQ(shown(), expected(1, 2, "药"));
    EXPECT_EQ(screen->page(), 2);
    const auto pages = pagesAsked(kind.route);
    // The five requests are the opening, two further pages, the refused pull and the repeated one;
    // both pulls ask for page 1.
    EXPECT_EQ(std::vector<std::string>(pages.end() - 5, pages.end()),
              (std::vector<std::string>{"1", "2", "3", "1", "1"}));
  }
}

TEST_F(ItemListTest, ARefusedThirdPageKeepsTheRowsAndIsAskedAgain) {
  for (const auto& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    open(kind, page(items(1, 20)));
    load(kind, page(items(21, 20)), [&] { screen->loadMore(); });
    load(kind, Value{{"msg", "没有code"}}, [&] { screen->loadMore(); });
    EXPECT_EQ(shown().size(), 40u);
    EXPECT_TRUE(harness->shows(kFailedLoad)) << "a reply without a code is refused";
    harness->advance(0.8);
    // The refusal did not move the page on, so the same page 3 is asked again and its single row
    // makes 41. Had the count advanced, those rows would be skipped for good.
    load(kind, page(items(41, 1)), [&] { screen->loadMore(); });
    EXPECT_EQ(pagesAsked(kind.route).back(), "3");
    EXPECT_EQ(shown().size(), 41u);
  }
}

// An empty list with code 0 is an accepted reply: the next page becomes 2 and a message appears,
// not the failure placeholder.
TEST_F(ItemListTest, AnEmptyFirstPageSaysSoWithoutThePlaceholder) {
  for (const auto& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    open(kind, page(Value::array()));
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(harness->shows("没有多余数据"));
    EXPECT_FALSE(hasPlaceholder(*table()));
    EXPECT_EQ(screen->page(), 2);
    // Right after the reply the drug list's loader is already hidden, while the examination list's
    // is still there. Half a second later the message is gone and both are hidden.
    EXPECT_EQ(loaderHidden(*table()), !kind.loaderHidesLater);
    harness->advance(0.5);
    EXPECT_FALSE(harness->shows("没有多余数据"));
    EXPECT_TRUE(loaderHidden(*table()));
    load(kind, page(items(1, 1)), [&] { screen->refresh(); });
    EXPECT_FALSE(loaderHidden(*table())) << "the next reply shows the loader again";
  }
}

// A server error differs from a refusal: it gives no message, and the placeholder appears only
// while there are no rows. With two rows shown, a failed further page changes nothing on screen.
TEST_F(ItemListTest, AFailureShowsThePlaceholderWithoutMessageOrReload) {
  for (const auto& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    fail(kind.route);
    screen = kind.make();
    push(screen);
    land();
    EXPECT_TRUE(hasPlaceholder(*table()));
    EXPECT_FALSE(harness->shows(kFailedLoad));
    load(kind, page(items(1, 2)), [&] { screen->refresh(); });
    EXPECT_FALSE(hasPlaceholder(*table())) << "a pull retries";
    fail(kind.route);
    screen->loadMore();
    land();
    EXPECT_FALSE(hasPlaceholder(*table())) << "rows stay";
    EXPECT_EQ(shown().size(), 2u);
  }
}

TEST_F(ItemListTest, APullSupersedesTheLoadUnderWayAndASecondPullUpSendsNothing) {
  for (const auto& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    open(kind, page(items(1, 20)));
    const std::size_t before = asked(kind.route);
    answer(kind.route, page(items(21, 20)), 0.5);
    screen->loadMore();
    // Waits until the server has the request, so that the slow page 2 is the answer it gets; the
    // reply installed further down is meant for the pull.
    EXPECT_TRUE(harness->runUntil([&] { return asked(kind.route) == before + 1; }));
    screen->loadMore();
    base::RunLoop::main().runPending();
    EXPECT_EQ(asked(kind.route), before + 1);
    answer(kind.route, page(items(1, 3)));
    screen->refresh();
    // Also waits out the slow reply. Its 20 rows must not be added to the pull's three, nor may it
    // move the page beyond 2.
    land();
    EXPECT_EQ(shown(), expected(1, 3, "药"));
    EXPECT_EQ(screen->page(), 2);
  }
}

TEST_F(ItemListTest, TheRowsCarryTheirLines) {
  // Arguments are the row and the number of rows. Type 0 goes to the first row, 1 to each later
  // one and 2 to the last in addition, so a single row has both 0 and 2.
  EXPECT_EQ(HandbookRows::lineTypes(0, 1), (std::vector<int>{0, 2}));
  EXPECT_EQ(HandbookRows::lineTypes(0, 3), (std::vector<int>{0}));
  EXPECT_EQ(HandbookRows::lineTypes(1, 3), (std::vector<int>{1}));
  EXPECT_EQ(HandbookRows::lineTypes(2, 3), (std::vector<int>{1, 2}));
  const struct {
    int count;
    std::vector<std::size_t> lines;
  } cases[] = {{1, {2}}, {3, {1, 1, 2}}};
  for (const auto& kind : kinds())
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(c.count));
      open(kind, page(items(1, c.count)));
      for (int row = 0; row < c.count; ++row) {
        auto cell = table()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        // One label plus the lines: a single row has 3 subviews, and three rows have 2, 2 and 3. A
        // cell that kept lines from an earlier use would have more.
        EXPECT_EQ(cell->contentView()->subviews().size(), 1 + c.lines[static_cast<std::size_t>(row)])
            << "the label and one line at each place of its lines, the earlier ones gone";
      }
    }
}

TEST_F(ItemListTest, ADrugRowOpensItsPageWithItsOwnChannel) {
  open(kinds()[0], page(items(1, 2)));
  // Installed before the tap, since the opened page asks for its collection status.
  server.on("shouce/index.interface.php?c=status&a=status",
            testing_support::FakeReply::json(Value{{"code", 0}, {"list", Value{{"iscollection", 0}}}}));
  ASSERT_TRUE(harness->tap("药2")) << harness->lastError();
  settle();
  auto page = std::dynamic_pointer_cast<PillDetailController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "药2");
  EXPECT_EQ(page->model().id, "2");
  EXPECT_EQ(page->model().url, "http://127.0.0.1:9/item/2");
  // The page's own channel stays 0, but its status request must still carry 2, so the drug page
  // does not simply send what it was given.
  EXPECT_EQ(page->channel(), 0) << "no channel given";
  EXPECT_EQ(server.requestsTo("shouce/index.interface.php?c=status&a=status").back().param("channel"), "2");
}

TEST_F(ItemListTest, AnExaminationRowOpensItsPageInTheListsChannel) {
  open(kinds()[1], page(items(1, 2)));
  server.on("shouce/index.interface.php?c=status&a=status",
            testing_support::FakeReply::json(Value{{"code", 0}, {"list", Value{{"iscollection", 0}}}}));
  ASSERT_TRUE(harness->tap("药1")) << harness->lastError();
  settle();
  auto page = std::dynamic_pointer_cast<CheckDetailController>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->title(), "药1");
  EXPECT_EQ(page->channel(), 2) << "handed on unchanged";
  // The list's channel 2 reaches the page, while the status request carries 1. The two values are
  // separate and must not be merged.
  EXPECT_EQ(server.requestsTo("shouce/index.interface.php?c=status&a=status").back().param("channel"), "1");
}

TEST_F(ItemListTest, AnItemWithoutAnAddressShowsItsPagesFailure) {
  // The row has no url at all, unlike those from rows(). It can still be tapped, and the failure
  // is left for the page to show.
  Value list = Value::array({Value{{"id", "5"}, {"title", "无地址"}}});
  open(kinds()[0], page(list));
  server.on("shouce/index.interface.php?c=status&a=status",
            testing_support::FakeReply::json(Value{{"code", 0}, {"list", Value{{"iscollection", 0}}}}));
  ASSERT_TRUE(harness->tap("无地址")) << harness->lastError();
  settle();
  auto page = std::dynamic_pointer_cast<PillDetailController>(top());
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->view()->viewWithTag(501)) << "the page's load failure";
}

}  // namespace
}  // namespace references_test
