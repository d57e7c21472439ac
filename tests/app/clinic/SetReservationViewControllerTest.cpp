// The appointment-slot settings: the overview's one request, the stored clinic types on the
// grid, the marks of the two choices in the overview's own pairing, the texts, replies that
// cannot be read. Its introduction is tested with the others (ServiceIntroductionPageTest).

#include <memory>
#include <string>
#include <vector>

#include "Clinic/MyClinicInfoTextViewController.h"
#include "Clinic/ReservationCollectionTimeInfoCollectionViewCell.h"
#include "Clinic/ReservationPlusTimeInfoViewController.h"
#include "Clinic/ReservationRangeViewController.h"
#include "Clinic/SetReservationViewController.h"
#include "Clinic/StopDiagnosisListViewController.h"
#include "Clinic/SureReservationTableViewCell.h"
#include "ClinicFixture.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// Checks the appointment settings through one fake reply: open() sets it and pushes a new
// overview, which asks for it once, and openRow() taps through to the pages that show its parts.
// The half-days live in a flat array of 32 texts, four per day with the headings included, at
// index day * 4 + period. An entry that no record fills stays "10". gridText() and marked() read
// what is on screen, while other checks look at the overview's own data.
constexpr const char* kSettingsRoute = "club/yuyueApp.interface.php?command=yuyuedoc";

// Day, period and type are untyped, so a record can hold numbers, digits as text or a text such as
// "x".
base::Value time(const base::Value& week, const base::Value& halfday, const base::Value& type) {
  return {{"week", week}, {"halfday", halfday}, {"type", type}};
}

base::Value settings(const base::Value& list) { return accepted({{"list", list}}); }

class SettingsTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<SetReservationViewController> overview;

  // Does not go back to the root by itself, so a test that opens several overviews in a loop has
  // to pop first.
  void open(const base::Value& reply) {
    server.on(kSettingsRoute, FakeReply::json(reply));
    overview = AllocDeallocViewController::create<SetReservationViewController>();
    push(overview);
  }
  void openRow(const std::string& title) {
    navigation->popToViewController(overview, false);
    ASSERT_TRUE(harness.tap(title)) << harness.lastError();
    harness.advance(1);
  }
  // The type text each half-day of the grid shows, by the day and period it carries.
  std::string gridText(const std::string& halfDay) {
    auto cell = std::dynamic_pointer_cast<ReservationCollectionTimeInfoCollectionViewCell>(harness.find(halfDay));
    return cell ? cell->reservationLabel()->text() : "<none>";
  }
  // Reads the visible rows only, in table order, and counts a row as marked when its image is not
  // hidden. The marker text for a wrong page keeps a failed opening from passing where no mark is
  // expected.
  std::vector<std::string> marked() {
    auto page = std::dynamic_pointer_cast<ReservationRangeViewController>(top());
    if (!page) return {"<no choice page>"};
    std::vector<std::string> texts;
    for (const auto& cell : page->tableView()->visibleCells())
      if (auto row = std::dynamic_pointer_cast<SureReservationTableViewCell>(cell);
          row && !row->selectedImageView()->isHidden())
        texts.push_back(row->contentLabel()->text());
    return texts;
  }
};

TEST_F(SettingsTest, TheOverviewAsksOncePerVisit) {
  open(settings({{"plus_range", "高血压"}}));
  EXPECT_EQ(overview->title(), "预约加号设置");
  for (const char* row : {"治疗范围", "可预约门诊时间", "领取挂号单方式", "就诊要求", "确认预约方式", "发布停诊时间"})
    EXPECT_TRUE(harness.shows(row)) << row;
  openRow("治疗范围");
  openRow("就诊要求");
  navigation->popToViewController(overview, false);
  settle();
  // Counted after two pages were opened and left again, so a request sent by a page or by the
  // return would show up here.
  const auto sent = server.requestsTo(kSettingsRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].form, (net::form::Pairs{{"command", "yuyuedoc"}, {"userid", kPid}, {"sign", sign(kPid)}}));
  openRow("发布停诊时间");
  EXPECT_TRUE(std::dynamic_pointer_cast<StopDiagnosisListViewController>(top()));
}

TEST_F(SettingsTest, TheGridShowsEachHalfDaysClinicType) {
  // With day * 4 + period, (1, 1) goes to 5 and (7, 3) to 31, the last entry. (8, 1) would be 33
  // and (-1, 1) would be -3, so neither reaches the array.
  open(settings({{"time",
                  {time(1, 1, 1), time("1", "2", "0"), time(2, 1, 2), time(3, 3, 3), time(4, 2, 4), time(7, 3, 5),
                   // The same half-day again: the later record holds.
                   time(2, 3, 1), time(2, 3, 5),
                   // Outside the grid, on a heading, or no day at all.
                   time(8, 1, 1), time(-1, 1, 1), time(0, 2, 1), time("x", 1, 1), time(5, 1, "9")}}}));
  openRow("可预约门诊时间");
  auto grid = std::dynamic_pointer_cast<ReservationPlusTimeInfoViewController>(top());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->title(), "可预约门诊时间");
  // Both sides are pointers: the page works on the overview's array, not on a copy.
  EXPECT_EQ(grid->timeArray(), overview->timeArray());
  // Types 0 to 5 read 普通, 专家, 特需, 专科, 会诊 and 夜诊. Tuesday evening was stored as 1 and then as 5, so
  // it shows 夜诊. Friday morning holds the unknown type "9" and shows nothing, like Saturday
  // afternoon, which has no record.
  const std::pair<const char*, const char*> cells[] = {
      {"星期一上午", "专家"}, {"星期一下午", "普通"}, {"星期二上午", "特需"}, {"星期三晚上", "专科"},
      {"星期四下午", "会诊"}, {"星期日晚上", "夜诊"}, {"星期二晚上", "夜诊"}, {"星期五上午", ""},
      {"星期六下午", ""},
  };
  for (const auto& [halfDay, text] : cells) EXPECT_EQ(gridText(halfDay), text) << halfDay;
  // "x" counts as day 0, and 0 * 4 + 1 is 1.
  EXPECT_EQ(overview->timeArray()->at(1), "1") << "a day that is no number lands on a heading";
  EXPECT_EQ(overview->timeArray()->at(2), "1") << "(0, 2) lands on the afternoon heading";
  // Friday evening, 5 * 4 + 3, has no record. The filler must differ from "0", which is a real
  // type.
  EXPECT_EQ(overview->timeArray()->at(23), "10");
  EXPECT_TRUE(harness.shows("上午"));
  EXPECT_TRUE(harness.shows("星期日"));
}

TEST_F(SettingsTest, EachChoiceMarksItsOptionInTheOverviewsPairing) {
  struct Case {
    const char* istrue;
    const char* treatlimit;
    std::vector<std::string> visit;
    std::vector<std::string> confirm;
  };
  // The first two cases give the fields opposite values, so reading one field for the other would
  // mark the wrong option. Empty, unknown and non-numeric values mark nothing.
  const Case cases[] = {
      {"1", "2", {"复诊患者于新患者均可预约"}, {"必须本人确认才能生效"}},
      {"2", "1", {"仅接收复诊患者预约"}, {"委托给工作人员安排预约加号"}},
      {"", "", {}, {}},
      {"3", "abc", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.istrue) + "/" + c.treatlimit);
    navigation->popToRootViewControllerAnimated(false);
    open(settings({{"istrue", c.istrue}, {"treatlimit", c.treatlimit}}));
    openRow("就诊要求");
    EXPECT_EQ(top()->title(), "就诊要求");
    EXPECT_EQ(marked(), c.visit);
    // A tap changes nothing.
    ASSERT_TRUE(harness.tap("仅接收复诊患者预约"));
    // For istrue "1" the tapped option is not the marked one, and in the last two cases nothing is
    // marked, so a page that took the tap would show it here.
    EXPECT_EQ(marked(), c.visit);
    openRow("确认预约方式");
    EXPECT_EQ(marked(), c.confirm);
  }
}

TEST_F(SettingsTest, TheTextRowsShowTheStoredTexts) {
  open(settings({{"plus_range", "高血压、冠心病等心血管疾病"}, {"plusline", "就诊当日凭短信到门诊分诊台领取"}}));
  openRow("治疗范围");
  auto text = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->title(), "治疗范围");
  EXPECT_EQ(text->textInfo(), "高血压、冠心病等心血管疾病");
  openRow("领取挂号单方式");
  // `text` still points at the first page, so it has to be fetched again from the top.
  text = std::dynamic_pointer_cast<MyClinicInfoTextViewController>(top());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textInfo(), "就诊当日凭短信到门诊分诊台领取");
}

TEST_F(SettingsTest, RepliesThatCannotBeReadLeaveTheSettingsEmpty) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::string alert;
  };
  const Case cases[] = {
      {"list is a text", FakeReply::json(settings("x")), ""},
      {"list is a list", FakeReply::json(settings(base::Value::array())), ""},
      {"time is an object", FakeReply::json(settings({{"plus_range", "甲"}, {"time", {{"week", 1}}}})), ""},
      {"time rows that are no objects", FakeReply::json(settings({{"time", {1, "x", base::Value()}}})), ""},
      {"refused", FakeReply::json({{"code", 4}, {"msg", "未开通"}}), "提示 | 未开通"},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    navigation->popToRootViewControllerAnimated(false);
    // Set here and not through open(), which takes only a JSON body and could not give the server
    // error.
    server.on(kSettingsRoute, c.reply);
    overview = AllocDeallocViewController::create<SetReservationViewController>();
    push(overview);
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(overview->model().istrue, "");
    // Compares all 32 entries, so a bad record that wrote even onto a heading would fail.
    EXPECT_EQ(*overview->timeArray(), std::vector<std::string>(32, "10"));
    openRow("可预约门诊时间");
    EXPECT_EQ(gridText("星期一上午"), "");
  }
}

}  // namespace
}  // namespace clinic_test
