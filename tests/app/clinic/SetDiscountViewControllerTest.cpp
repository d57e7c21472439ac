// The family doctor's discount page: the offers, the folding date rows, what save refuses
// on the device, what it sends and how it ends.

#include <memory>
#include <string>

#include "Clinic/SetDiscountViewController.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "ClinicFixture.h"
#include "Tool/NSDateFormatterCategory.h"
#include "support/BlankTexts.h"
#include "ui/Automation.h"
#include "ui/DatePicker.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// The func in the query tells this request from others to the same script; the form sent repeats
// it.
constexpr const char* kRoute = "family/open.interface.php?func=open_free_or_discount";

class SetDiscountTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<SetDiscountViewController> page;

  // Accepts the offer unless a test registers another reply for the route, which then takes its
  // place.
  SetDiscountTest() { server.on(kRoute, FakeReply::json({{"code", 0}, {"msg", "ok"}})); }
  // Goes back to the root first, so a page that refused to save in the case before is dropped and
  // nothing of its input is carried over.
  void open() {
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
    page = AllocDeallocViewController::create<SetDiscountViewController>();
    push(page);
  }
  void tap(const std::string& text) {
    ASSERT_TRUE(harness.tap(text)) << text << ": " << harness.lastError();
    harness.advance(0.5);
  }
  // Fills the page as a doctor would; an empty text leaves that part untouched.
  void fill(const std::string& places, const std::string& offer, const std::string& begin, const std::string& end) {
    // Set on the field directly, without the harness; the test about blanks enters its text
    // through fillField instead.
    page->textFiels()->setText(places);
    if (!offer.empty()) tap(offer);
    // The pickers are spun while their rows are still folded, so a date counts without its row
    // ever being opened.
    if (!begin.empty()) page->beginDatePicker()->spinToDate(at(begin));
    if (!end.empty()) page->endDatePicker()->spinToDate(at(end));
  }
  // Returns the text of the alert, or "" when none came. settle lets the reply arrive first, so
  // one call covers both a refusal on the device and an answer from the server.
  std::string save() {
    EXPECT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    settle();
    return takeAlert();
  }
  // Joins the texts of all marked rows. Were an old mark to stay when a new offer is chosen, the
  // result would read 免费9折 and fail the comparison with one offer.
  std::string marked() {
    std::string result;
    for (int row = 0; row < page->tableView()->numberOfRowsInSection(0); ++row) {
      auto cell = std::dynamic_pointer_cast<SureReservationTableViewCell>(
          page->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
      if (cell && !cell->selectedImageView()->isHidden()) result += cell->contentLabel()->text();
    }
    return result;
  }
};

TEST_F(SetDiscountTest, StartsEmptyAndMarksTheChosenOffer) {
  open();
  EXPECT_EQ(page->title(), "折扣设置");
  EXPECT_EQ(page->textFiels()->placeholder(), "请输入名额");
  EXPECT_EQ(page->beginLabel()->text(), "");
  EXPECT_EQ(page->endLabel()->text(), "");
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 10);
  // No offer is -1, since 0 is a real one: 免费 is sent as 0 and 9折, at index 9, as 9.
  EXPECT_EQ(page->selectedIndex(), -1);
  EXPECT_EQ(marked(), "");
  tap("免费");
  EXPECT_EQ(marked(), "免费");
  tap("9折");
  EXPECT_EQ(marked(), "9折");
  EXPECT_EQ(page->selectedIndex(), 9);
  // The label takes the day without the time, and only once its picker has been spun: the end
  // label stays empty although its picker exists.
  page->beginDatePicker()->spinToDate(at("2027-01-05 10:00"));
  EXPECT_EQ(page->beginLabel()->text(), "2027-01-05");
  EXPECT_EQ(page->endLabel()->text(), "");
}

TEST_F(SetDiscountTest, EachDateRowFoldsItsPickerAndMovesWhatFollows) {
  open();
  // Both distances are noted while everything is folded. Each row changes the distance of what
  // follows it: the begin row that of the end picker, the end row that of the table.
  const double endTop = page->endDatePickerViewTopLayout();
  const double tableTop = page->tableViewTopLayout();
  const double tableY = page->tableView()->frame().y();
  EXPECT_TRUE(page->beginDatePicker()->isHidden());
  EXPECT_TRUE(page->endDatePicker()->isHidden());
  tap("开始时间");
  EXPECT_FALSE(page->beginDatePicker()->isHidden());
  EXPECT_EQ(page->endDatePickerViewTopLayout(), endTop + 162);
  EXPECT_EQ(page->tableView()->frame().y(), tableY + 162);
  tap("结束时间");
  EXPECT_FALSE(page->endDatePicker()->isHidden());
  EXPECT_EQ(page->tableViewTopLayout(), tableTop + 162);
  // The table has moved by both pickers, 2 × 162 = 324, though its own distance grew by only 162:
  // the other 162 come from the end picker it hangs below.
  EXPECT_EQ(page->tableView()->frame().y(), tableY + 2 * 162);
  // Folding must take back exactly what opening added, or the table would creep down with each
  // use.
  tap("开始时间");
  tap("结束时间");
  EXPECT_TRUE(page->beginDatePicker()->isHidden());
  EXPECT_TRUE(page->endDatePicker()->isHidden());
  EXPECT_EQ(page->tableView()->frame().y(), tableY);
}

TEST_F(SetDiscountTest, TheDateRowsSayWhatTheyAreToAScreenReader) {
  // Each row is a button whose caption is a label inside it: without a label of its own the
  // button says nothing, wherever the open pickers move it.
  open();
  EXPECT_TRUE(ui::automation::unlabelledButtons().empty());
  tap("开始时间");
  tap("结束时间");
  EXPECT_TRUE(ui::automation::unlabelledButtons().empty());
}

TEST_F(SetDiscountTest, RefusesOnTheDeviceWhatCannotBeSent) {
  struct Case {
    const char* name;
    std::string places;
    std::string offer;
    std::string begin;
    std::string end;
    std::string alert;
  };
  // The places are checked first and have a message of their own; a missing offer or day shares
  // another. In the last case both days are the same and the end is one minute earlier, so
  // instants are compared although only days are sent.
  const Case cases[] = {
      {"no places", "", "免费", "2027-01-01 10:00", "2027-03-31 10:00", "提示 | 请先填写名额"},
      {"places of spaces", " \n ", "免费", "2027-01-01 10:00", "2027-03-31 10:00", "提示 | 请先填写名额"},
      {"no offer", "20", "", "2027-01-01 10:00", "2027-03-31 10:00", "提示 | 请完善您的设置！"},
      {"no begin day", "20", "8折", "", "2027-03-31 10:00", "提示 | 请完善您的设置！"},
      {"no end day", "20", "8折", "2027-01-01 10:00", "", "提示 | 请完善您的设置！"},
      {"end before begin", "20", "8折", "2027-03-31 10:00", "2027-01-01 10:00", "提示 | 结束时间不能小于开始时间"},
      {"same day, earlier instant", "20", "8折", "2027-01-01 10:00", "2027-01-01 09:59",
       "提示 | 结束时间不能小于开始时间"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    fill(c.places, c.offer, c.begin, c.end);
    // An exact text, so a case refused for the wrong reason fails too.
    EXPECT_EQ(save(), c.alert);
    EXPECT_EQ(top(), page);
  }
  // Counted once after all the cases: not one of the seven reached the server.
  EXPECT_TRUE(server.requestsTo(kRoute).empty());
}

TEST_F(SetDiscountTest, SendsTheOfferAndClosesOnSuccess) {
  // Ten thousand digits, to show that the places have no limit of length on the device.
  const std::string manyPlaces(10000, '9');
  struct Case {
    const char* name;
    std::string places;
    std::string offer;
    std::string begin;
    std::string end;
    std::string discount;
    std::string category;
  };
  // 免费 goes out as discount 0 in category 3, an offer of n tenths as n in category 4. Equal
  // instants pass, so only an end strictly before the begin is refused. 二十 shows that the places
  // needn't be digits.
  const Case cases[] = {
      {"free", "20", "免费", "2027-01-01 10:00", "2027-03-31 10:00", "0", "3"},
      {"nine tenths, equal instants", "二十", "9折", "2027-01-01 10:00", "2027-01-01 10:00", "9", "4"},
      {"places as typed", manyPlaces, "1折", "2027-01-01 10:00", "2027-01-02 10:00", "1", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    fill(c.places, c.offer, c.begin, c.end);
    // The server keeps the requests of earlier cases, so each case looks for exactly one more than
    // before.
    const auto before = server.requestsTo(kRoute).size();
    EXPECT_EQ(save(), "提示 | 设置成功");
    const auto sent = server.requestsTo(kRoute);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().method, "POST");
    // The whole form is compared, so a field added, lost or renamed fails here. The dates are the
    // first ten characters of the input: "2027-01-01 10:00" goes out as 2027-01-01.
    EXPECT_EQ(sent.back().form,
              (net::form::Pairs{{"sign", sign(kPid)}, {"uid", kPid}, {"func", "open_free_or_discount"},
                                {"discount", c.discount}, {"maxnum", c.places}, {"timeend", c.end.substr(0, 10)},
                                {"timebegin", c.begin.substr(0, 10)}, {"category", c.category}}));
    EXPECT_EQ(top(), root);
  }
}

// A number of places is what it is without the blanks a keyboard or a paste left around it, its
// digits typed in full width as ASCII.
TEST_F(SetDiscountTest, PlacesWithBlanksAroundThemGoAsTheNumber) {
  for (const std::string& padded : testing_support::keyTexts("20")) {
    SCOPED_TRACE(padded);
    open();
    // Leaves the places empty; the padded text is entered on the next line.
    fill("", "免费", "2027-01-01 10:00", "2027-03-31 10:00");
    ASSERT_TRUE(harness.fillField(0, padded)) << harness.lastError();
    const auto before = server.requestsTo(kRoute).size();
    EXPECT_EQ(save(), "提示 | 设置成功");
    ASSERT_EQ(server.requestsTo(kRoute).size(), before + 1);
    EXPECT_EQ(server.requestsTo(kRoute).back().param("maxnum"), "20");
  }
}

TEST_F(SetDiscountTest, ARefusedOrFailedOfferKeepsThePage) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  // A code other than 0 shows its message, or nothing when there is none. A reply without a code
  // counts as damaged even though it has a message, and that message is not shown. A failed
  // request has a text of its own.
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 3}, {"msg", "名额过多"}}), "提示 | 名额过多"},
      {"refused without a message", FakeReply::json({{"code", 3}}), ""},
      {"no code", FakeReply::json({{"msg", "好"}}), "提示 | 服务器返回数据异常，请稍后重试"},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  // Opened and filled once, outside the loop: the same page is saved four times. Had a failed try
  // left the button locked or the input cleared, the next one would send nothing and the count of
  // 4 at the end would be short.
  open();
  fill("20", "8折", "2027-01-01 10:00", "2027-03-31 10:00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kRoute, c.reply);
    EXPECT_EQ(save(), c.alert);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(marked(), "8折");
  }
  EXPECT_EQ(server.requestsTo(kRoute).size(), 4u);
}

TEST_F(SetDiscountTest, ASecondTouchWhileTheOfferIsOnItsWaySendsNothing) {
  open();
  fill("20", "8折", "2027-01-01 10:00", "2027-03-31 10:00");
  FakeReply slow = FakeReply::json({{"code", 0}});
  // Keeps the first request open long enough for a second tap to fall between sending and reply.
  slow.delay = 0.5;
  server.on(kRoute, slow);
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  // Waits for the request to reach the server, not for its reply; settling here would let the page
  // close before the second tap.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kRoute).size() == 1; }));
  // The tap lands, so the button is still there; it's the page that ignores it while its request
  // is open.
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  settle();
  EXPECT_EQ(server.requestsTo(kRoute).size(), 1u);
  EXPECT_EQ(takeAlert(), "提示 | 设置成功");
  EXPECT_EQ(top(), root);
}

}  // namespace
}  // namespace clinic_test
