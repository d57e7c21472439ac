// The discount details: the request, the four rows with their units, the dates as the
// server sends them, and what a refusal, a failure or an odd reply leaves in the rows.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "Clinic/DiscountInfoViewController.h"
#include "Clinic/DiscouyntInfoTableViewCell.h"
#include "ClinicFixture.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kDiscountRoute = "family/open.interface.php?func=get_discount";

// Each test opens the page over the signed-in doctor of the base fixture and reads the table back
// as plain strings, so a case is one reply and four expected rows.
class DiscountInfoTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<DiscountInfoViewController> page;

  // The reply is registered before the push because loading the page sends the request, and push()
  // returns only when no request is running. Popping first lets a test open the page several times
  // on one stack.
  void open(FakeReply reply) {
    navigation->popToRootViewControllerAnimated(false);
    server.on(kDiscountRoute, std::move(reply));
    page = AllocDeallocViewController::create<DiscountInfoViewController>();
    push(page);
  }
  // "title value" of each row, in order.
  std::vector<std::string> rows() {
    // Each item is a section of its own with a single row, so the section number, not the row,
    // tells the items apart.
    std::vector<std::string> texts;
    auto table = page->tableView();
    for (int section = 0; section < table->numberOfSections(); ++section) {
      EXPECT_EQ(table->numberOfRowsInSection(section), 1);
      auto cell = std::dynamic_pointer_cast<DiscouyntInfoTableViewCell>(
          table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section)));
      // A cell of another class ends the reading with a marker text, so the comparison fails
      // naming the section instead of using a null cell.
      if (!cell) return {"<no cell " + std::to_string(section) + ">"};
      EXPECT_EQ(cell->frame().height(), 44);
      texts.push_back(cell->nameLabel()->text() + " " + cell->detailLabel()->text());
    }
    return texts;
  }
};

// The space after each title comes from the join in rows(); the value is empty and carries no unit
// either, not a lone "人" or "折".
const std::vector<std::string> kEmptyRows = {"人数 ", "开始时间 ", "结束时间 ", "折扣 "};

TEST_F(DiscountInfoTest, TheOfferReadsWithItsUnitsAndTheDatesAsSent) {
  struct Case {
    const char* name;
    base::Value data;
    std::vector<std::string> rows;
  };
  // Units are added only to a value that is there: 20 reads "20人", and "0" is a value too and
  // reads "0折". The dates pass through unparsed, so "1790000000" stays as it is. In the list case
  // the `maxnum` inside the first element must not be picked up.
  const Case cases[] = {
      {"numbers",
       {{"maxnum", 20}, {"price", 8}, {"timebegin", "2027-01-01"}, {"timeend", "2027-03-31"}},
       {"人数 20人", "开始时间 2027-01-01", "结束时间 2027-03-31", "折扣 8折"}},
      {"texts and other date forms",
       {{"maxnum", "5"}, {"price", "0"}, {"timebegin", "2027/1/1"}, {"timeend", "1790000000"}},
       {"人数 5人", "开始时间 2027/1/1", "结束时间 1790000000", "折扣 0折"}},
      {"missing values", {{"maxnum", nullptr}, {"timebegin", "2027-01-01"}}, {"人数 ", "开始时间 2027-01-01", "结束时间 ", "折扣 "}},
      {"data is a list", base::Value::array({{{"maxnum", 20}}}), kEmptyRows},
      {"values that are no texts", {{"maxnum", {{"n", 1}}}, {"price", base::Value::array({8})}}, kEmptyRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(FakeReply::json(accepted(c.data)));
    EXPECT_EQ(takeAlert(), "");
    EXPECT_EQ(rows(), c.rows);
  }
  EXPECT_EQ(page->title(), "折扣详情");
  const auto sent = server.requestsTo(kDiscountRoute);
  // Each opening sends exactly one request, so their number equals the number of cases. The
  // signature covers the doctor's pid followed by the key.
  ASSERT_EQ(sent.size(), std::size(cases));
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].form, (net::form::Pairs{{"sign", sign(kPid)}, {"uid", kPid}, {"func", "get_discount"}}));
}

TEST_F(DiscountInfoTest, TheRowsStandWithTheirTitlesBeforeTheReply) {
  FakeReply late = FakeReply::json(accepted({{"maxnum", 20}}));
  // The delay keeps the reply away while the rows are first read. The page is pushed directly for
  // the same reason, as push() would wait for the reply.
  late.delay = 0.5;
  server.on(kDiscountRoute, late);
  page = AllocDeallocViewController::create<DiscountInfoViewController>();
  navigation->pushViewController(page, false);
  base::RunLoop::main().runPending();
  EXPECT_EQ(rows(), kEmptyRows);
  settle();
  EXPECT_EQ(rows().front(), "人数 20人");
  // A tap only deselects.
  ASSERT_TRUE(harness.tap("人数")) << harness.lastError();
  harness.advance(1);
  EXPECT_EQ(top(), page);
  EXPECT_TRUE(page->tableView()->indexPathsForSelectedRows().empty());
}

TEST_F(DiscountInfoTest, ARefusalOrAFailureLeavesTheRowsWithoutValues) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  // A refusal shows the server's message, and a missing or null one still raises an alert, with an
  // empty text. The HTTP 500 has no readable reply and gets the general network message instead.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 1}, {"msg", "您还没有设置折扣"}}), "提示 | 您还没有设置折扣"},
      {"refused without a message", FakeReply::json({{"code", 1}}), "提示 | "},
      {"refused with a null message", FakeReply::json({{"code", 1}, {"msg", nullptr}}), "提示 | "},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.reply);
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(rows(), kEmptyRows);
  }
}

// The number 8.5 keeps its fraction and a boolean passes as a number, true giving "1". An object
// gives an empty text, and a whole reply that is no object gives an offer with empty fields.
TEST(DiscountFromTest, OnlyTextsAndNumbersAreRead) {
  const auto offer = ClinicApi::discountFrom(
      {{"maxnum", 20}, {"price", 8.5}, {"timebegin", true}, {"timeend", base::Value::object()}});
  EXPECT_EQ(offer.maxnum, "20");
  EXPECT_EQ(offer.price, "8.5");
  EXPECT_EQ(offer.timebegin, "1");
  EXPECT_EQ(offer.timeend, "");
  EXPECT_EQ(ClinicApi::discountFrom("20").maxnum, "");
}

}  // namespace
}  // namespace clinic_test
