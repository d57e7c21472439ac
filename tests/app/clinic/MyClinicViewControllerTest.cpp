// My clinic: the labels of the four services by their state values, the page each row
// opens for its label, the state request, and what a refusal or a failure leaves on screen.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/FamilyDoctorSettingViewController.h"
#include "Clinic/MyClinicFailedViewController.h"
#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/MyClinicViewController.h"
#include "Clinic/PhoneDoctorSettingViewController.h"
#include "Clinic/ReservationPlusSettingViewController.h"
#include "Clinic/SetFamilyDoctorViewController.h"
#include "Clinic/SetPhoneDoctorViewController.h"
#include "Clinic/SetReservationViewController.h"
#include "ClinicFixture.h"
#include "Questions/QuestionAreaSettingViewController.h"
#include "Tool/SettingTableViewCell.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// Drives the clinic screen against a fake server and checks what its four rows show and open. A
// test first sets the reply for the state route and then opens the screen, because the request
// goes out as the screen appears; changing the reply and calling reappear() makes the same screen
// ask again. Rows are found by section, 0 to 3, in the order of the fields dati, yuyue, phone and
// family, and are compared as name and label joined by a space.
class MyClinicTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<MyClinicViewController> clinic;

  void replyState(const base::Value& data) { server.on(kStateRoute, FakeReply::json(accepted(data))); }
  void open() {
    clinic = AllocDeallocViewController::create<MyClinicViewController>();
    push(clinic);
  }
  // The screen comes on screen again, as after a page opened from it is popped.
  void reappear() {
    navigation->pushViewController(ui::ViewController::create(), false);
    navigation->popViewControllerAnimated(false);
    settle();
  }
  // A service has a section of its own, so the index picks the section and the row is always 0.
  // The result is null when no cell stands there or the cell is of another class.
  std::shared_ptr<SettingTableViewCell> row(int index) {
    return std::dynamic_pointer_cast<SettingTableViewCell>(
        clinic->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, index)));
  }
  std::vector<std::string> shownLabels() {
    std::vector<std::string> labels;
    for (int i = 0; i < clinic->tableView()->numberOfSections(); ++i) {
      auto cell = row(i);
      // One text entry replaces the whole list instead of a null being dereferenced, so the test's
      // comparison fails and prints which row was absent.
      if (!cell) return {"<no row " + std::to_string(i) + ">"};
      EXPECT_FALSE(cell->userIdLabel()->isHidden());
      labels.push_back(cell->nameLabel()->text() + " " + cell->userIdLabel()->text());
    }
    return labels;
  }
};

// Every field at one value (or missing): the family doctor reads its values its own way.
TEST_F(MyClinicTest, EachServiceReadsItsValueIntoItsLabel) {
  struct Case {
    const char* value;  // nullptr: the fields are missing
    std::vector<std::string> labels;
  };
  // The same number differs by service: 1 is 已开通 for 问题广场 and 家庭医生 but 审核中 for the two between
  // them, and 4 is 已开通 for 预约加号 alone. Missing fields read like 0, which for 家庭医生 is 审核中. An
  // unknown value such as 7 falls to 未开通, except for 家庭医生, where it becomes 不可开通.
  const Case cases[] = {
      {"1", {"已开通", "审核中", "审核中", "已开通"}},
      {"2", {"未开通", "已开通", "已开通", "审核不通过"}},
      {"3", {"未开通", "审核不通过", "审核不通过", "不可开通"}},
      {"4", {"未开通", "已开通", "未开通", "不可开通"}},
      {"0", {"未开通", "未开通", "未开通", "审核中"}},
      {"5", {"未开通", "未开通", "未开通", "未开通"}},
      {"-1", {"不可开通", "不可开通", "不可开通", "不可开通"}},
      {"-2", {"不可开通", "不可开通", "不可开通", "不可开通"}},
      {"7", {"未开通", "未开通", "未开通", "不可开通"}},
      {nullptr, {"未开通", "未开通", "未开通", "审核中"}},
  };
  const char* const names[] = {"问题广场", "预约加号", "电话医生", "家庭医生"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "missing");
    base::Value data = base::Value::object();
    // A null value leaves the object empty, which is the missing case; otherwise the four fields
    // get the same integer.
    if (c.value)
      for (const char* field : {"dati", "yuyue", "phone", "family"}) data[field] = base::intValue(c.value);
    replyState(data);
    open();
    std::vector<std::string> expected;
    for (int i = 0; i < 4; ++i) expected.push_back(std::string(names[i]) + " " + c.labels[static_cast<std::size_t>(i)]);
    EXPECT_EQ(shownLabels(), expected);
    // The stack goes back to its root, as the next case opens a new screen on it.
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

// The page, its state or index, and the event of a row for the label its value gives.
TEST_F(MyClinicTest, ARowOpensThePageOfItsLabel) {
  struct Case {
    int row;
    base::Value state;  // dati, yuyue, phone, family
    std::string page;
    std::string detail;  // the state handed over, or the refused page's index
    const char* event;
  };
  // Turns what the opened page was given into one comparable text. A page of none of these classes
  // gives an empty text, which the table expects for the Set pages of an opened service.
  const auto stateOf = [](const std::shared_ptr<ui::ViewController>& page) -> std::string {
    if (auto question = std::dynamic_pointer_cast<QuestionAreaSettingViewController>(page)) return question->state();
    if (auto intro = std::dynamic_pointer_cast<ServiceIntroductionPage>(page)) return intro->state();
    if (auto refused = std::dynamic_pointer_cast<MyClinicFailedViewController>(page))
      return "index " + std::to_string(refused->index());
    if (auto review = std::dynamic_pointer_cast<MyClinicIngViewController>(page))
      return "from " + std::to_string(review->from());
    return "";
  };
  // Row 0 opens the same page whatever its label and hands the label over. Rows 1 to 3 branch: 审核中
  // opens the waiting page, 已开通 the service's Set page, 审核不通过 the failed page with the row number
  // as index, and the other two labels the introduction. So {3, state(0, 0, 0, 2)} reads 2 as
  // 审核不通过 for 家庭医生 and expects index 3.
  const Case cases[] = {
      {0, state(1, 0, 0, 0), "QuestionAreaSettingViewController", "已开通", "questionkt"},
      {0, state(-2, 0, 0, 0), "QuestionAreaSettingViewController", "不可开通", "questionkt"},
      {0, state(0, 0, 0, 0), "QuestionAreaSettingViewController", "未开通", "questionkt"},
      {1, state(0, 1, 0, 0), "MyClinicIngViewController", "from 0", "ktregistration"},
      {1, state(0, 4, 0, 0), "SetReservationViewController", "", "ktregistration"},
      {1, state(0, 3, 0, 0), "MyClinicFailedViewController", "index 1", "ktregistration"},
      {1, state(0, 0, 0, 0), "ReservationPlusSettingViewController", "未开通", "ktregistration"},
      {1, state(0, -1, 0, 0), "ReservationPlusSettingViewController", "不可开通", "ktregistration"},
      {2, state(0, 0, 1, 0), "MyClinicIngViewController", "from 0", "ktCalldoctor"},
      {2, state(0, 0, 2, 0), "SetPhoneDoctorViewController", "", "ktCalldoctor"},
      {2, state(0, 0, 3, 0), "MyClinicFailedViewController", "index 2", "ktCalldoctor"},
      {2, state(0, 0, -2, 0), "PhoneDoctorSettingViewController", "不可开通", "ktCalldoctor"},
      {3, state(0, 0, 0, 0), "MyClinicIngViewController", "from 0", "ktfamilydoctor"},
      {3, state(0, 0, 0, 1), "SetFamilyDoctorViewController", "", "ktfamilydoctor"},
      {3, state(0, 0, 0, 2), "MyClinicFailedViewController", "index 3", "ktfamilydoctor"},
      {3, state(0, 0, 0, 5), "FamilyDoctorSettingViewController", "未开通", "ktfamilydoctor"},
      {3, state(0, 0, 0, 4), "FamilyDoctorSettingViewController", "不可开通", "ktfamilydoctor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + c.state.dump());
    replyState(c.state);
    open();
    // The analytics object is shared and its events pile up over the cases, so the count is taken
    // after the screen has opened and before the tap.
    const auto before = services::Analytics::shared()->events().size();
    ASSERT_TRUE(harness.tap(row(c.row))) << harness.lastError();
    harness.advance(1);
    const auto events = services::Analytics::shared()->events();
    // One tap must log exactly one event; the assertion also keeps back() below from running on an
    // empty list.
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back(), c.event);
    EXPECT_EQ(ui::Inspector::className(*top()), c.page);
    EXPECT_EQ(stateOf(top()), c.detail);
    // The three are the root, the clinic screen and one opened page, so a second push would show
    // here.
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(0.5);
  }
}

TEST_F(MyClinicTest, TheStateIsPostedOnEveryAppearanceAndNoRowStandsBeforeTheReply) {
  replyState(state(1, 2, 2, 1));
  clinic = AllocDeallocViewController::create<MyClinicViewController>();
  // Pushed by hand rather than through open(), because the test has to look at the screen before
  // the reply has been handled.
  navigation->pushViewController(clinic, false);
  base::RunLoop::main().runPending();
  EXPECT_EQ(clinic->title(), "我的诊所");
  EXPECT_EQ(clinic->tableView()->numberOfSections(), 0) << "nothing to tap before the reply";
  settle();
  EXPECT_EQ(clinic->tableView()->numberOfSections(), 4);
  reappear();
  const auto requests = server.requestsTo(kStateRoute);
  ASSERT_EQ(requests.size(), 2u) << "asked again on coming back";
  for (const auto& request : requests) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.form, (net::form::Pairs{{"command", "zhensuo"}, {"userid", kPid}, {"sign", sign(kPid)}}));
  }
  EXPECT_TRUE(harness.alerts().empty());
}

TEST_F(MyClinicTest, ARefusalShowsItsMessageAndKeepsTheLabels) {
  // These numbers give 已开通 on all four rows: 1 for the first and last service, 2 for the two in
  // the middle.
  replyState(state(1, 2, 2, 1));
  open();
  server.on(kStateRoute, FakeReply::json({{"code", 1}, {"msg", "系统维护中"}}));
  reappear();
  EXPECT_EQ(takeAlert(), "提示 | 系统维护中");
  EXPECT_EQ(shownLabels(),
            (std::vector<std::string>{"问题广场 已开通", "预约加号 已开通", "电话医生 已开通", "家庭医生 已开通"}));
}

// A failure hides the table under the network placeholder; a later reply brings it back.
TEST_F(MyClinicTest, AFailureHidesTheTableUntilAReplyComes) {
  server.on(kStateRoute, FakeReply::text("", "text/html", 500));
  open();
  EXPECT_EQ(takeAlert(), "提示 | 网络连接异常");
  EXPECT_TRUE(clinic->tableView()->isHidden());
  EXPECT_TRUE(harness.find("网络出错，请重新加载! (C-1009)"));

  replyState(state(1, 2, 2, 1));
  reappear();
  EXPECT_FALSE(clinic->tableView()->isHidden());
  EXPECT_FALSE(harness.find("网络出错，请重新加载! (C-1009)"));
  EXPECT_EQ(shownLabels().size(), 4u);
  EXPECT_TRUE(harness.alerts().empty());
}

// Coming back asks again: a slow reply to the earlier request that lands after the newer one
// leaves the newer state on screen, and the row leads where the newer state says.
TEST_F(MyClinicTest, AnOlderStateReplyThatLandsAfterTheNewerOneChangesNothing) {
  replyState(state(1, 0, 0, 0));
  open();
  ASSERT_EQ(shownLabels().at(1), "预约加号 未开通");
  // Repeats the state already shown, 预约加号 未开通, but arrives half a second late; if it won, that
  // label would replace the newer 审核中.
  auto slow = FakeReply::json(accepted(state(1, 0, 0, 0)));
  slow.delay = 0.5;
  server.on(kStateRoute, slow);
  // The steps of reappear() without its settle(), since the slow request has to be still open when
  // the next one is sent.
  navigation->pushViewController(ui::ViewController::create(), false);
  navigation->popViewControllerAnimated(false);
  base::RunLoop::main().runPending();
  // The second request must have reached the server before the reply is changed below, or it could
  // be given the new, quick one.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kStateRoute).size() == 2; }));
  replyState(state(1, 1, 0, 0));
  reappear();
  ASSERT_EQ(server.requestsTo(kStateRoute).size(), 3u);
  EXPECT_EQ(shownLabels(),
            (std::vector<std::string>{"问题广场 已开通", "预约加号 审核中", "电话医生 未开通", "家庭医生 审核中"}));
  // The row's action must follow the newer state too: with 未开通 it would open the introduction page
  // instead of the waiting one.
  ASSERT_TRUE(harness.tap("预约加号")) << harness.lastError();
  settle();
  EXPECT_EQ(ui::Inspector::className(*top()), "MyClinicIngViewController");
}

}  // namespace
}  // namespace clinic_test
