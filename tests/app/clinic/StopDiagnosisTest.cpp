// The stop-diagnosis notices: the list's requests and rows, the newest answer winning,
// replies that cannot be read; the form's folding pickers, what it refuses to send, the
// request, a doubled touch, and the list refreshed after a notice was added.

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Clinic/AddStopDiagnosisViewController.h"
#include "Clinic/StopDiagnosisListViewController.h"
#include "Clinic/StopDiagnosisTableViewCell.h"
#include "ClinicFixture.h"
#include "Tool/KeptSends.h"
#include "Tool/NSDateFormatterCategory.h"
#include "base/FileCalls.h"
#include "Tool/PlaceholderTextView.h"
#include "support/KeptOnDisk.h"
#include "ui/DatePicker.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

constexpr const char* kStopListRoute = "club/yuyueApp.interface.php?command=stoplist";
constexpr const char* kAddRoute = "club/yuyueApp.interface.php?command=addstop";

base::Value notice(const std::string& start, const std::string& end, const std::string& reason) {
  return {{"startdate", start}, {"enddate", end}, {"reason", reason}, {"state_name", "已发布"}};
}
base::Value notices(const std::vector<base::Value>& rows) {
  base::Value list = base::Value::array();
  for (const auto& row : rows) list.push_back(row);
  return accepted({{"data", list}});
}
class StopListTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<StopDiagnosisListViewController> list;

  StopListTest() { server.on(kStopListRoute, FakeReply::json(notices({notice("2027-01-05", "2027-01-07", "开会")}))); }
  void open() {
    list = AllocDeallocViewController::create<StopDiagnosisListViewController>();
    push(list);
  }
  // The rows on screen: "dates | reason".
  std::vector<std::string> rows() {
    std::vector<std::string> shown;
    list->tableView()->layoutIfNeeded();
    for (const auto& cell : list->tableView()->visibleCells()) {
      auto row = std::dynamic_pointer_cast<StopDiagnosisTableViewCell>(cell);
      shown.push_back(row->timeLabel()->text() + " | " + row->reasonLabel()->text());
    }
    return shown;
  }
};

TEST_F(StopListTest, TheListAsksForItsFirstFiveAtLoadAndOnAppearing) {
  std::vector<base::Value> five;
  for (int day = 1; day <= 5; ++day)
    five.push_back(notice("2027-02-0" + std::to_string(day), "2027-02-0" + std::to_string(day), "事由" + std::to_string(day)));
  server.on(kStopListRoute, FakeReply::json(notices(five)));
  open();
  EXPECT_EQ(list->title(), "停诊通知");
  const auto sent = server.requestsTo(kStopListRoute);
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& request : sent) {
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.form, (net::form::Pairs{{"command", "stoplist"}, {"userid", kPid}, {"sign", sign(kPid)},
                                              {"pagesize", "5"}, {"page", "1"}}));
  }
  ASSERT_EQ(rows().size(), 5u);
  EXPECT_EQ(rows().front(), "停诊日期 : 2027-02-01 - 2027-02-01 | 停诊原因 : 事由1");
  EXPECT_EQ(list->heightForRowAtIndexPath(*list->tableView(), {}), 60);

  // Appearing again asks again.
  navigation->pushViewController(ui::ViewController::create(), false);
  navigation->popViewControllerAnimated(false);
  settle();
  EXPECT_EQ(server.requestsTo(kStopListRoute).size(), 3u);
}

TEST_F(StopListTest, TheNewestRequestsAnswerDecides) {
  FakeReply slow = FakeReply::json(notices({notice("2026-01-01", "2026-01-02", "旧的")}));
  slow.delay = 0.4;
  server.on(kStopListRoute, slow);
  list = AllocDeallocViewController::create<StopDiagnosisListViewController>();
  navigation->pushViewController(list, false);
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kStopListRoute).size() == 2; }));
  server.on(kStopListRoute, FakeReply::json(notices({notice("2027-01-05", "2027-01-07", "新的")})));
  list->getStopList();
  settle();
  harness.advance(1);
  settle();
  EXPECT_EQ(rows(), std::vector<std::string>{"停诊日期 : 2027-01-05 - 2027-01-07 | 停诊原因 : 新的"});
}

TEST_F(StopListTest, RepliesThatCannotBeReadShowNothingNewOrKeepTheRows) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
    std::size_t rows;
  };
  const Case cases[] = {
      {"data is a list", FakeReply::json(accepted(base::Value::array())), "", 0},
      {"data is a text", FakeReply::json(accepted("x")), "", 0},
      {"rows that are no objects", FakeReply::json(accepted({{"data", {1, "x", notice("a", "b", "c")}}})), "", 1},
      {"refused", FakeReply::json({{"code", 1}, {"msg", "没有权限"}}), "提示 | 没有权限", 1},
      {"refused without a message", FakeReply::json({{"code", 1}}), "", 1},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    navigation->popToRootViewControllerAnimated(false);
    server.on(kStopListRoute, FakeReply::json(notices({notice("2027-01-05", "2027-01-07", "开会")})));
    open();
    ASSERT_EQ(rows().size(), 1u);
    server.on(kStopListRoute, c.reply);
    list->getStopList();
    settle();
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(rows().size(), c.rows);
  }
}

class StopFormTest : public StopListTest {
 protected:
  std::shared_ptr<AddStopDiagnosisViewController> form;

  StopFormTest() { server.on(kAddRoute, FakeReply::json({{"code", 0}, {"msg", "发布成功"}})); }
  void openForm() {
    form = AllocDeallocViewController::create<AddStopDiagnosisViewController>();
    push(form);
  }
  void tapRow(const char* row) {
    ASSERT_TRUE(harness.tap(row)) << harness.lastError();
    harness.advance(0.5);
  }
  // Fills the form as a doctor would; an empty text leaves that part untouched.
  void fill(const std::string& first, const std::string& last, const std::string& reason) {
    if (!first.empty()) form->beginDatePicker()->spinToDate(at(first));
    if (!last.empty()) form->endDataPicker()->spinToDate(at(last));
    form->reasonTextView()->setText(reason);
  }
  std::string submit() {
    EXPECT_TRUE(harness.tap("提交")) << harness.lastError();
    settle();
    return takeAlert();
  }
};

TEST_F(StopFormTest, EachDateRowFoldsItsPickerOpenAndShut) {
  openForm();
  EXPECT_EQ(form->title(), "停诊");
  EXPECT_EQ(form->reasonTextView()->placeholder(), "请输入停诊原因");
  EXPECT_EQ(form->scrollview()->contentSize(), (ui::Size{375, 550}));
  EXPECT_TRUE(form->beginDatePicker()->isHidden());
  EXPECT_EQ(form->beginDatePicker()->datePickerMode(), ui::DatePicker::Mode::Date);
  EXPECT_FALSE(form->beginDatePicker()->minimumDate());
  const double endTop = form->endTimeViewTopLayout();
  const double reasonTop = form->reasonViewTopLayout();
  const double reasonY = form->reasonTextView()->frame().y();

  tapRow("开始日期");
  EXPECT_FALSE(form->beginDatePicker()->isHidden());
  EXPECT_EQ(form->beginStateImageView()->image(), ui::Image::named("arrowUp"));
  EXPECT_EQ(form->endTimeViewTopLayout(), endTop + 162);
  tapRow("结束日期");
  EXPECT_FALSE(form->endDataPicker()->isHidden());
  EXPECT_FALSE(form->beginDatePicker()->isHidden());
  EXPECT_EQ(form->reasonViewTopLayout(), reasonTop + 162);
  EXPECT_EQ(form->reasonTextView()->frame().y(), reasonY + 2 * 162);

  tapRow("开始日期");
  EXPECT_TRUE(form->beginDatePicker()->isHidden());
  EXPECT_EQ(form->beginStateImageView()->image(), ui::Image::named("arrowDown"));
  EXPECT_EQ(form->endTimeViewTopLayout(), endTop);
  EXPECT_EQ(form->reasonTextView()->frame().y(), reasonY + 162);
}

TEST_F(StopFormTest, ATurnedPickerShowsItsDay) {
  openForm();
  tapRow("开始日期");
  form->beginDatePicker()->spinToDate(at("2027-01-05 10:00"));
  EXPECT_EQ(form->beginLabel()->text(), "2027-01-05");
  EXPECT_EQ(form->endLabel()->text(), "");
  EXPECT_FALSE(form->endDate());
}

TEST_F(StopFormTest, TheFormRefusesWhatCannotBeSent) {
  struct Case {
    const char* name;
    std::string first;
    std::string last;
    std::string reason;
    std::string alert;
  };
  const Case cases[] = {
      {"a first day and no last", "2027-01-05 10:00", "", "开会", "提示 | 结束时间应该大于开始时间"},
      {"the last day before the first", "2027-01-07 10:00", "2027-01-05 10:00", "开会", "提示 | 结束时间应该大于开始时间"},
      {"the same day, an earlier instant", "2027-01-05 10:00", "2027-01-05 09:00", "开会",
       "提示 | 结束时间应该大于开始时间"},
      {"no day", "", "", "开会", "提示 | 请完善信息"},
      {"only the last day", "", "2027-01-07 10:00", "开会", "提示 | 请完善信息"},
      {"a reason of spaces", "2027-01-05 10:00", "2027-01-07 10:00", "  \n ", "提示 | 请完善信息"},
      {"no reason", "2027-01-05 10:00", "2027-01-07 10:00", "", "提示 | 请完善信息"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    navigation->popToRootViewControllerAnimated(false);
    openForm();
    fill(c.first, c.last, c.reason);
    EXPECT_EQ(submit(), c.alert);
    EXPECT_EQ(top(), form);
  }
  EXPECT_TRUE(server.requestsTo(kAddRoute).empty());
}

TEST_F(StopFormTest, TheNoticeGoesOutWithItsDaysAndReason) {
  const std::string longReason(10000, 'a');
  struct Case {
    const char* name;
    std::string first;
    std::string last;
    std::string reason;
    std::string starttime;
    std::string endtime;
  };
  const Case cases[] = {
      {"equal instants", "2027-01-05 10:00", "2027-01-05 10:00", "外出 & 开会=1", "2027-01-05", "2027-01-05"},
      {"two days", "2027-01-05 23:30", "2027-01-07 00:10", longReason, "2027-01-05", "2027-01-07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    navigation->popToRootViewControllerAnimated(false);
    openForm();
    fill(c.first, c.last, c.reason);
    const auto before = server.requestsTo(kAddRoute).size();
    EXPECT_EQ(submit(), "");
    const auto sent = server.requestsTo(kAddRoute);
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back().method, "POST");
    EXPECT_EQ(sent.back().form, (net::form::Pairs{{"command", "addstop"}, {"sign", sign(kPid)}, {"userid", kPid},
                                                  {"starttime", c.starttime}, {"endtime", c.endtime},
                                                  {"reason", c.reason}}));
    EXPECT_EQ(top(), root);
  }
}

TEST_F(StopFormTest, ARefusedOrFailedNoticeKeepsTheForm) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  const Case cases[] = {
      {"refused", FakeReply::json({{"code", 2}, {"msg", "日期重复"}}), "提示 | 日期重复"},
      {"refused without a message", FakeReply::json({{"code", 2}}), "提示 | "},
  };
  openForm();
  fill("2027-01-05 10:00", "2027-01-07 10:00", "开会");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kAddRoute, c.reply);
    EXPECT_EQ(submit(), c.alert);
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->beginLabel()->text(), "2027-01-05");
    EXPECT_EQ(form->reasonTextView()->text(), "开会");
  }
  EXPECT_EQ(server.requestsTo(kAddRoute).size(), 2u);
}

// No answer (a reply that says nothing, a server error, a lost connection) is no refusal: the
// notice may stand on the service, and the doctor is told so, never that it failed; sent again
// while his notices cannot be read, he is asked first, and "取消" sends nothing.
TEST_F(StopFormTest, ANoticeWithNoAnswerIsToldUnknownAndAskedAboutBeforeItGoesAgain) {
  const struct {
    const char* reason;
    FakeReply reply;
  } cases[] = {{"开会", FakeReply::json({{"msg", "好"}})}, {"外出", FakeReply::text("", "text/html", 500)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const FakeReply& reply = c.reply;
    navigation->popToRootViewControllerAnimated(false);
    settle();
    openForm();
    takeAlert();
    fill("2027-01-05 10:00", "2027-01-07 10:00", c.reason);
    server.on(kAddRoute, reply);
    const auto before = server.requestsTo(kAddRoute).size();
    EXPECT_EQ(submit(), "提示 | 没有收到回复，停诊通知可能已经提交，请稍后到“停诊通知”中查看");
    EXPECT_EQ(top(), form);
    server.on(kStopListRoute, FakeReply::text("", "text/html", 500));
    EXPECT_EQ(submit(), " | 这条停诊通知上次提交时没有收到回复，可能已经提交，确定要再次提交吗？");
    EXPECT_EQ(server.requestsTo(kAddRoute).size(), before + 1) << "asked, not sent";
    server.on(kStopListRoute, FakeReply::json(notices({notice("2027-01-05", "2027-01-07", "开会")})));
  }
}

// The notice is the doctor's from the tap of "提交": the process ended while it was on its way,
// the form offers it again, its days and reason, with words that it may have been sent where his
// notices cannot be read; once the service took one, the form opens empty.
TEST_F(StopFormTest, ANoticeEndedOnItsWayIsOfferedAgainInTheForm) {
  openForm();
  fill("2027-01-05 10:00", "2027-01-07 10:00", "外出参加学术会议");
  auto gate = std::make_shared<testing_support::ReplyGate>();
  server.on(kAddRoute, FakeReply::json({{"code", 0}}).heldBy(gate));
  ASSERT_TRUE(harness.tap("提交"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kAddRoute).size() == 1; }));
  net::HttpClient::shared().endSession();
  gate->open();
  navigation->popToRootViewControllerAnimated(false);
  form.reset();
  settle();
  takeAlert();

  server.on(kAddRoute, FakeReply::json({{"code", 0}}));
  server.on(kStopListRoute, FakeReply::text("", "text/html", 500));
  openForm();
  EXPECT_EQ(form->reasonTextView()->text(), "外出参加学术会议");
  EXPECT_EQ(form->beginLabel()->text(), "2027-01-05");
  EXPECT_EQ(takeAlert(), "提示 | 这条停诊通知上次提交时没有收到回复，可能已经提交，请先到“停诊通知”中查看，以免重复提交");
  EXPECT_EQ(submit(), " | 这条停诊通知上次提交时没有收到回复，可能已经提交，确定要再次提交吗？");
  ASSERT_TRUE(harness.tap("提交"));
  settle();
  ASSERT_TRUE(harness.pressAlertButton("提交"));
  settle();
  EXPECT_EQ(server.requestsTo(kAddRoute).size(), 2u);
  EXPECT_EQ(top(), root);
  openForm();
  EXPECT_EQ(form->reasonTextView()->text(), "");
  EXPECT_EQ(takeAlert(), "");
}

// The service's side of the doctor's notices: its list, newest first, which a notice it takes
// joins; whether the list can be read, and what a notice gets.
struct NoticeService {
  std::mutex mutex;
  std::vector<base::Value> notices;
  bool unreadable = false;
  bool takes = false;
  FakeReply answered = FakeReply::json({{"code", 0}, {"msg", "发布成功"}});
};

class StopLookupTest : public StopFormTest {
 protected:
  std::shared_ptr<NoticeService> service = std::make_shared<NoticeService>();

  StopLookupTest() {
    server.answer(kStopListRoute, [service = service](const testing_support::RecordedRequest&) {
      std::lock_guard lock(service->mutex);
      if (service->unreadable) return FakeReply::text("", "text/html", 500);
      return FakeReply::json(notices(service->notices));
    });
    server.answer(kAddRoute, [service = service](const testing_support::RecordedRequest& request) {
      std::lock_guard lock(service->mutex);
      if (service->takes)
        service->notices.insert(service->notices.begin(),
                                notice(request.param("starttime"), request.param("endtime"), request.param("reason")));
      return service->answered;
    });
  }
  template <typename Change>
  void change(Change&& change) {
    std::lock_guard lock(service->mutex);
    change(*service);
  }
  // Submits a notice from 2027-01-05 to 2027-01-07 for `reason`, which the service takes or not,
  // with no answer, over a list that holds one notice of "开会" for those days.
  void submitWithNoAnswer(const std::string& reason, bool takes) {
    change([&](NoticeService& s) {
      s.notices = {notice("2027-01-05", "2027-01-07", "开会")};
      s.unreadable = false;
      s.takes = takes;
      s.answered = FakeReply::text("", "text/html", 500);
    });
    openForm();
    fill("2027-01-05 10:00", "2027-01-07 10:00", reason);
    EXPECT_EQ(submit(), "提示 | 没有收到回复，停诊通知可能已经提交，请稍后到“停诊通知”中查看");
  }
  void leave() {
    navigation->popToRootViewControllerAnimated(false);
    form.reset();
    settle();
  }
};

constexpr const char* kMayBeSent =
    "提示 | 这条停诊通知上次提交时没有收到回复，可能已经提交，请先到“停诊通知”中查看，以免重复提交";
constexpr const char* kAskAgain = " | 这条停诊通知上次提交时没有收到回复，可能已经提交，确定要再次提交吗？";

// A notice whose answer never came is looked up among his notices as the form opens again: one
// the service took after the time-out is not offered; one it did not take is offered as unsent,
// without words. A notice named only by its days and reason cannot be told from the same one
// that was the newest before it: that, and a list that cannot be read, are offered as may be sent.
TEST_F(StopLookupTest, TheNextOpeningLooksTheNoticeUp) {
  const struct {
    const char* name;
    const char* reason;
    bool takes;
    bool unreadable;
    const char* offered;
    const char* told;
  } cases[] = {
      {"taken", "外出", true, false, "", ""},
      {"not taken", "外出", false, false, "外出", ""},
      {"the notices cannot be read", "外出", false, true, "外出", kMayBeSent},
      {"taken, the same as the newest before it", "开会", true, false, "开会", kMayBeSent},
      {"not taken, the same as the newest", "开会", false, false, "开会", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    submitWithNoAnswer(c.reason, c.takes);
    leave();
    change([&](NoticeService& s) { s.unreadable = c.unreadable; });
    openForm();
    EXPECT_EQ(form->reasonTextView()->text(), c.offered);
    EXPECT_EQ(takeAlert(), c.told);
    ASSERT_TRUE(form->reasonTextView()->replaceText(""));
    leave();
  }
}

// The same notice again after no answer is looked up among his notices before he is asked:
// taken, it does not go twice and the form closes as for a notice taken now; not taken, it goes
// at once; he is asked only where the list cannot tell.
TEST_F(StopLookupTest, ANoticeSubmittedAgainIsLookedUpBeforeHeIsAsked) {
  const struct {
    const char* name;
    const char* reason;
    bool takes;
    bool unreadable;
    std::size_t sent;
    const char* told;
  } cases[] = {
      {"taken", "外出", true, false, 1, ""},
      {"not taken", "外出", false, false, 2, ""},
      {"the notices cannot be read", "外出", false, true, 1, kAskAgain},
      {"taken, the same as the newest before it", "开会", true, false, 1, kAskAgain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = server.requestsTo(kAddRoute).size();
    submitWithNoAnswer(c.reason, c.takes);
    change([&](NoticeService& s) {
      s.unreadable = c.unreadable;
      s.answered = FakeReply::json({{"code", 0}, {"msg", "发布成功"}});
    });
    EXPECT_EQ(submit(), c.told);
    EXPECT_EQ(server.requestsTo(kAddRoute).size() - before, c.sent);
    EXPECT_EQ(top() == root, c.told == std::string()) << "closed as taken";
    if (top() == form) {
      ASSERT_TRUE(form->reasonTextView()->replaceText(""));
    }
    leave();
  }
}

// A notice the service refused while the phone could not note the refusal stays marked gone out;
// the form, opened again, finds it missing from his notices and offers it as unsent.
TEST_F(StopLookupTest, ARefusalThePhoneCouldNotNoteIsOfferedAsUnsent) {
  auto gate = std::make_shared<testing_support::ReplyGate>();
  change([&](NoticeService& s) {
    s.notices = {notice("2027-01-05", "2027-01-07", "开会")};
    s.answered = FakeReply::json({{"code", 2}, {"msg", "日期重复"}}).heldBy(gate);
  });
  openForm();
  fill("2027-01-05 10:00", "2027-01-07 10:00", "外出");
  ASSERT_TRUE(harness.tap("提交"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kAddRoute).size() == 1; }));
  {
    base::files::FailingFileCalls full({{ENOSPC, base::files::FileCall::Open, ""}});
    gate->open();
    ASSERT_TRUE(harness.runUntil([&] { return !harness.alerts().empty(); }));
  }
  EXPECT_EQ(takeAlert(), "提示 | 日期重复");
  const auto kept = testing_support::keptOnDisk(KeptSends::keyOf("clinic.stop", kPid));
  ASSERT_TRUE(kept);
  ASSERT_EQ(kept->stage, KeptSends::Stage::Out) << "the refusal could not be noted";
  leave();

  openForm();
  EXPECT_EQ(form->reasonTextView()->text(), "外出");
  EXPECT_EQ(form->beginLabel()->text(), "2027-01-05");
  EXPECT_EQ(takeAlert(), "");
}

TEST_F(StopFormTest, ASecondTouchWhileTheNoticeIsOnItsWaySendsNothing) {
  openForm();
  fill("2027-01-05 10:00", "2027-01-07 10:00", "开会");
  FakeReply slow = FakeReply::json({{"code", 0}});
  slow.delay = 0.5;
  server.on(kAddRoute, slow);
  ASSERT_TRUE(harness.tap("提交"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kAddRoute).size() == 1; }));
  ASSERT_TRUE(harness.tap("提交"));
  settle();
  EXPECT_EQ(server.requestsTo(kAddRoute).size(), 1u);
  EXPECT_EQ(top(), root);
}

TEST_F(StopFormTest, TheListShowsTheNewNoticeAfterTheForm) {
  server.on(kStopListRoute, FakeReply::json(notices({})));
  open();
  EXPECT_TRUE(rows().empty());
  ASSERT_TRUE(harness.tap(harness.findPicture("messageAdd")));
  harness.advance(1);
  form = std::dynamic_pointer_cast<AddStopDiagnosisViewController>(top());
  ASSERT_TRUE(form);
  fill("2027-01-05 10:00", "2027-01-07 10:00", "外出参加学术会议");
  server.on(kStopListRoute, FakeReply::json(notices({notice("2027-01-05", "2027-01-07", "外出参加学术会议")})));
  EXPECT_EQ(submit(), "");
  settle();
  EXPECT_EQ(top(), list);
  EXPECT_EQ(rows(), std::vector<std::string>{"停诊日期 : 2027-01-05 - 2027-01-07 | 停诊原因 : 外出参加学术会议"});
}

}  // namespace
}  // namespace clinic_test
