// The family-doctor application: the answer-hours encoding, the form's data, what it refuses
// on the device, what it sends and where it leads, and the discount row.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/FamilyDoctorApplyForViewController.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/ReservationPlusTreatmentRangeViewController.h"
#include "ClinicFixture.h"
#include "Tool/PlaceholderTextView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

const std::string kWords = "从医二十年，专注高血压和冠心病的长期管理，愿做您身边的家庭医生。";
const std::string kSpecial = "高血压、冠心病、心律失常、心力衰竭等心血管常见病的诊治与长期随访。";

// The grid is eight rows of four cells, and a cell's row is its index divided by four. Row 0 holds
// the heads and column 0 the labels, so cell 5 is the first period of day 1 and cell 31 the last
// period of day 7. An index above 31 would write past the end of the vector.
std::vector<std::string> grid(std::initializer_list<std::pair<int, const char*>> cells) {
  std::vector<std::string> texts(32);
  for (const auto& [index, text] : cells) texts[static_cast<std::size_t>(index)] = text;
  return texts;
}

// Each hour becomes "day_hour", the day being the cell's row: cell 15 lies in row 3, so "19时--22时"
// there gives 3_19 to 3_22 with both ends included. Hours of neighbouring periods are not merged:
// cells 5 and 6 both cover hour 12 of day 1, so 1_12 comes out twice.
TEST(FamilyDoctorTimeTextTest, EncodesEachHourOfEachRange) {
  struct Case {
    const char* name;
    std::vector<std::string> cells;
    std::string time;
  };
  const Case cases[] = {
      {"two days", grid({{5, "8时--10时"}, {15, "19时--22时"}}), "1_8,1_9,1_10,3_19,3_20,3_21,3_22"},
      {"both ends included", grid({{9, "8时--12时"}}), "2_8,2_9,2_10,2_11,2_12"},
      {"a shared hour twice", grid({{5, "8时--12时"}, {6, "12时--18时"}}),
       "1_8,1_9,1_10,1_11,1_12,1_12,1_13,1_14,1_15,1_16,1_17,1_18"},
      {"no range mark", grid({{5, "8时"}, {31, "20时--21时"}}), "7_20,7_21"},
      {"begin above end", grid({{5, "12时--8时"}}), ""},
      {"labels and heads are not periods", grid({{0, "1--2"}, {4, "1--2"}, {1, "1--2"}}), ""},
      {"empty grid", grid({}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FamilyDoctorApplyForViewController::timeText(c.cells), c.time) << c.name;
}

class FamilyApplicationTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<FamilyDoctorApplyForViewController> form;

  // The default reply is in place before a test body runs; a test that needs another one must set
  // it before open(), because opening the form is what reads it.
  FamilyApplicationTest() { replyForm(true); }
  void replyForm(bool discount) {
    server.on(kFormRoute, FakeReply::json(accepted({{"week_price", {{"min", 10}, {"max", 50}}},
                                                    {"month_price", {{"min", "100"}, {"max", "200"}}},
                                                    {"is_discount", discount}})));
  }
  void open() {
    form = AllocDeallocViewController::create<FamilyDoctorApplyForViewController>();
    push(form);
  }
  // A failed ASSERT leaves this helper but not the test that called it, so the steps after it
  // still run and may report failures of their own.
  void tap(const std::string& target) {
    ASSERT_TRUE(harness.tap(target)) << target << ": " << harness.lastError();
    harness.advance(1);
  }
  void enterText(const char* row, const std::string& text) {
    tap(row);
    auto editor = std::dynamic_pointer_cast<ReservationPlusTreatmentRangeViewController>(top());
    ASSERT_TRUE(editor);
    editor->textView()->setText(text);
    ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
    harness.advance(1);
  }
  // Both packages start folded, so each header is tapped before a fee below it can be. Both fees
  // are needed, as the price page refuses to save with one missing. The week fees (10 to 50) and
  // the month fees (100 to 200) have no text in common, so a fee's text names one row.
  void choosePrices(const char* week, const char* month) {
    tap("价格");
    tap("包周");
    tap(week);
    tap("包月");
    tap(month);
    ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
    harness.advance(1);
  }
  // The hours are written straight into the form's grid instead of being chosen on a page. Cell 5
  // belongs to day 1, so the application carries "1_8,1_9,1_10".
  void fillAll() {
    enterText("医生寄语", kWords);
    enterText("擅长疾病", kSpecial);
    choosePrices("30", "150");
    (*form->dateArray())[5] = "8时--10时";
  }
  // Gives back the alert that followed, or an empty string if there was none. It uses EXPECT
  // because gtest's ASSERT macros cannot stand in a function that returns a value.
  std::string apply() {
    EXPECT_TRUE(harness.tap("申请开通")) << harness.lastError();
    settle();
    return takeAlert();
  }
  std::vector<testing_support::RecordedRequest> applications() const {
    // The form's read and the application go to the same route. The read has no "week" field, so
    // that field tells the two apart.
    std::vector<testing_support::RecordedRequest> result;
    for (const auto& request : server.requestsTo(kFormRoute))
      if (net::form::find(request.form, "week")) result.push_back(request);
    return result;
  }
};

TEST_F(FamilyApplicationTest, ReadsTheFormOnceWithTheFeeRanges) {
  open();
  EXPECT_EQ(form->title(), "申请开通");
  const auto reads = server.requestsTo(kFormRoute);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].method, "POST");
  EXPECT_EQ(reads[0].form, (net::form::Pairs{{"sign", sign(kPid)}, {"uid", kPid}, {"func", "form_exec"}}));
  // Steps of ten from 10 to 50 make five options, and from 100 to 200 eleven, although the month
  // bounds arrive as strings.
  EXPECT_EQ(form->weekPriceArray()->size(), 5u);
  EXPECT_EQ(form->monthPriceArray()->size(), 11u);
  EXPECT_TRUE(form->isDiscount());
}

// A refusal of the form's read shows its alert even without words.
TEST_F(FamilyApplicationTest, ARefusedFormReadShowsItsAlertEvenWithoutWords) {
  for (const char* msg : {"暂无数据", ""}) {
    SCOPED_TRACE(msg);
    server.on(kFormRoute, FakeReply::json({{"code", 1}, {"msg", msg}}));
    open();
    EXPECT_EQ(takeAlert(), std::string("提示 | ") + msg);
    EXPECT_TRUE(form->weekPriceArray()->empty());
  }
}

TEST_F(FamilyApplicationTest, EachMissingValueIsRefusedOnTheDevice) {
  struct Case {
    const char* name;
    bool words, special, prices, time;
  };
  const Case cases[] = {
      {"no message", false, true, true, true},
      {"no diseases", true, false, true, true},
      {"no fees", true, true, false, true},
      {"no hours", true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new form, so a value entered in the case before cannot fill the gap under
    // test.
    navigation->popToRootViewControllerAnimated(false);
    open();
    if (c.words) enterText("医生寄语", kWords);
    if (c.special) enterText("擅长疾病", kSpecial);
    if (c.prices) choosePrices("30", "150");
    if (c.time) (*form->dateArray())[5] = "8时--10时";
    EXPECT_EQ(apply(), "提示 | 请完善您的设置!");
    EXPECT_EQ(top(), form);
  }
  EXPECT_TRUE(applications().empty());
}

TEST_F(FamilyApplicationTest, TheApplicationGoesOutInOrderAndLeadsToTheReviewPage) {
  open();
  fillAll();
  // This must wait until the form is filled: the form reads its fee ranges from the same route,
  // and this reply has none.
  server.on(kFormRoute, FakeReply::json({{"code", 0}, {"msg", "提交成功"}}));
  EXPECT_EQ(apply(), "");
  const auto sent = applications();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].form, (net::form::Pairs{{"sign", sign(kPid)}, {"uid", kPid}, {"func", "form_exec"},
                                            {"words", kWords}, {"time", "1_8,1_9,1_10"}, {"month", "150"},
                                            {"week", "30"}, {"special", kSpecial}}));
  auto review = std::dynamic_pointer_cast<MyClinicIngViewController>(top());
  ASSERT_TRUE(review);
  EXPECT_EQ(review->from(), 1);
}

TEST_F(FamilyApplicationTest, ARefusedOrFailedApplicationStaysAndASecondTouchWaits) {
  open();
  fillAll();
  struct Case {
    FakeReply reply;
    std::string alert;
  };
  // A refusal without words still alerts, a reply without a code counts as bad data, and HTTP 500
  // as a network failure. The form keeps its values after each, so the next case can apply again
  // without entering them.
  const Case cases[] = {
      {FakeReply::json({{"code", 1}, {"msg", "价格不合法"}}), "提示 | 价格不合法"},
      {FakeReply::json({{"code", 1}}), "提示 | "},
      {FakeReply::json({{"msg", "好"}}), "提示 | 服务器返回数据异常，请稍后重试"},
      {FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  for (const auto& c : cases) {
    server.on(kFormRoute, c.reply);
    EXPECT_EQ(apply(), c.alert);
    EXPECT_EQ(top(), form);
  }
  // One request for each case shows that the alerts came from the replies and not from the
  // device's own check.
  EXPECT_EQ(applications().size(), 4u);

  FakeReply slow = FakeReply::json({{"code", 0}});
  slow.delay = 0.5;
  server.on(kFormRoute, slow);
  ASSERT_TRUE(harness.tap("申请开通"));
  // The second touch has to fall while the first request is still unanswered, hence the slow reply
  // and the wait for the request to be recorded. The count then stays at 5.
  ASSERT_TRUE(harness.runUntil([&] { return applications().size() == 5; }));
  ASSERT_TRUE(harness.tap("申请开通"));
  settle();
  EXPECT_EQ(applications().size(), 5u);
  EXPECT_TRUE(std::dynamic_pointer_cast<MyClinicIngViewController>(top()));
}

TEST_F(FamilyApplicationTest, TheDiscountRowNeedsTheServersLeave) {
  replyForm(false);
  open();
  tap("折扣设置");
  EXPECT_EQ(takeAlert(), "提示 | 您没有权限折扣设置");
  EXPECT_EQ(top(), form);
  navigation->popToRootViewControllerAnimated(false);
  replyForm(true);
  open();
  tap("折扣设置");
  EXPECT_EQ(ui::Inspector::className(*top()), "SetDiscountViewController");
}

TEST_F(FamilyApplicationTest, BadFormDataBuildsNoRunawayList) {
  // A text instead of a range reads as 0 to 0 and gives the single option "0". "abc" also reads as
  // 0, and the maximum beside it would mean about a hundred billion steps of ten, so that list is
  // cut at kMaxOptions.
  server.on(kFormRoute, FakeReply::json(accepted({{"week_price", "十到五十"},
                                                  {"month_price", {{"min", "abc"}, {"max", 1000000000000LL}}},
                                                  {"is_discount", "x"}})));
  open();
  EXPECT_EQ(form->weekPriceArray()->size(), 1u);
  EXPECT_EQ(form->monthPriceArray()->size(), FamilyDoctorPrices::kMaxOptions);
  EXPECT_FALSE(form->isDiscount());
}

}  // namespace
}  // namespace clinic_test
