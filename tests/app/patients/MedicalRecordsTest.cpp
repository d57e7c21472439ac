// A patient's records: the list with its add button, rows and empty view, and a record's
// details with the writer's controls, the course entries' heights and their opening.

#include <memory>
#include <string>
#include <vector>

#include "Patients/AddMedicalRecordDetailViewController.h"
#include "Patients/AddMedicalRecordViewController.h"
#include "Patients/CourseRecordTableViewCell.h"
#include "Patients/CustomMedicalRecordInfoTableViewCell.h"
#include "Patients/MedicalDeatailSecondInfoViewController.h"
#include "Patients/MedicalRecordInfoViewController.h"
#include "Patients/MedicalRecordTableViewCell.h"
#include "Patients/MedicalRecordViewController.h"
#include "Patients/UpdateDiagnosisViewController.h"
#include "Patients/FirstMedicalRecordInfoTableViewCell.h"
#include "PatientsFixture.h"
#include "base/Text.h"
#include "ui/Automation.h"
#include "ui/Inspector.h"

namespace patients_test {
namespace {

using base::Value;

// One row of the list reply. The time is Unix seconds as text: 1741915800 is 2025-03-14 01:30 UTC,
// which the tests expect as 09:30 because they run in a zone eight hours ahead.
Value record(const char* id, const char* name, const char* content = "血压控制良好") {
  return {{"id", id}, {"did", kPid}, {"updatetime", "1741915800"}, {"content", content}, {"realname", name}};
}
// sickinfo and iscreate stand beside data at the top level of the reply, so the basic condition
// reaches the screen even when data is empty. Passing std::nullopt for iscreate leaves the key
// out, which is a different case from sending 0.
Value recordList(Value data, std::optional<int> iscreate = 0, const char* sickinfo = "高血压病史5年") {
  Value reply = {{"code", 0}, {"msg", ""}, {"data", std::move(data)}, {"sickinfo", sickinfo}};
  if (iscreate) reply["iscreate"] = *iscreate;
  return reply;
}
// Unlike a row's updatetime, addtime is already formatted text. Without imgs the entry carries an
// empty array, not a missing key.
Value entry(const char* id, const char* content, Value imgs = Value::array()) {
  return {{"id", id}, {"content", content}, {"addtime", "2025-03-10 09:00"}, {"imgs", std::move(imgs)}};
}
// did names the doctor who wrote the record. The tests pass kPid for the signed-in doctor and
// 10090 for another one, and the screen's controls depend on that difference.
Value detail(const char* did, Value entries, const char* sickname = "原发性高血压2级",
             const char* sickinfo = "高血压病史5年") {
  return accepted({{"did", did}, {"sickname", sickname}, {"sickinfo", sickinfo}, {"list", std::move(entries)}});
}

class MedicalRecordsTest : public PatientsTest {
 protected:
  void SetUp() override { signIn(); }

  // The treatmentIndex reply has to be set before this is called, because pushing the screen sends
  // the request and the tests read the rows as soon as this returns.
  std::shared_ptr<MedicalRecordViewController> openList() {
    auto list = AllocDeallocViewController::create<MedicalRecordViewController>();
    list->setPatientId("501");
    push(list);
    return list;
  }
  // Both ids are set before the push because the first request is built from them: record 9001 and
  // patient 501 are sent as the bind 9001501. The treatmentList reply must be set beforehand.
  std::shared_ptr<MedicalRecordInfoViewController> openRecord() {
    auto screen = AllocDeallocViewController::create<MedicalRecordInfoViewController>();
    screen->setMedicalRecordId("9001");
    screen->setPatientId("501");
    push(screen);
    return screen;
  }
  // A record's details hold a second table for the course entries inside one of the rows. front()
  // gives the outer one, and the height test takes the inner one with back().
  std::shared_ptr<ui::TableView> table() const { return allIn<ui::TableView>(top()->view()).front(); }
  // The add button is known by its picture's name, since it has no text to look for. The list and
  // a record's details use the same picture, so one check serves both screens.
  bool hasAddButton() const { return harness.findPicture("medicalEidt") != nullptr; }
};

// One screen is taken through four replies in turn: two rows, none, one row, a refusal. Keeping
// the same screen is what shows that each state undoes the one before it.
TEST_F(MedicalRecordsTest, TheListAsksForThePatientsRecordsOnEveryAppearanceAndShowsTheRows) {
  reply("treatmentIndex", recordList(Value::array({record("9001", "王示例"), record("9002", "刘医生")})));
  auto list = openList();
  EXPECT_EQ(list->title(), "TA的诊疗记录");
  const auto request = sent("treatmentIndex").front();
  EXPECT_EQ(request.param("bind"), "10086501");
  EXPECT_EQ(request.param("uid"), "501");
  // rows() joins the texts of a cell with a bar, so a single comparison covers the doctor, the
  // content, the time and the order of the rows.
  EXPECT_EQ(rows(table()), (std::vector<std::string>{"王示例|血压控制良好|2025-03-14 09:30",
                                                      "刘医生|血压控制良好|2025-03-14 09:30"}));
  EXPECT_EQ(table()->visibleCells().front()->frame().height(), 60);

  // An empty reply has to hide the table and bring up the empty view. The reply after it must
  // reverse both, not just fill the table.
  reply("treatmentIndex", recordList(Value::array()));
  showAgain(list);
  EXPECT_TRUE(table()->isHidden());
  EXPECT_TRUE(harness.shows("暂无诊疗记录"));
  reply("treatmentIndex", recordList(Value::array({record("9003", "王示例")})));
  showAgain(list);
  EXPECT_FALSE(table()->isHidden());
  EXPECT_FALSE(harness.shows("暂无诊疗记录"));
  EXPECT_EQ(rows(table()).size(), 1u);
  EXPECT_EQ(sent("treatmentIndex").size(), 3u);

  // A refusal raises its alert but leaves the list alone: the one row of record 9003 from the
  // previous reply is still there.
  reply("treatmentIndex", refused("无权查看"));
  showAgain(list);
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 无权查看"});
  EXPECT_EQ(rows(table()).size(), 1u);
  dismissAlerts();

  // Opening a record sends its own request at once, so this reply has to be in place before the
  // row is touched.
  reply("treatmentList", detail(kPid, Value::array()));
  ASSERT_TRUE(harness.tap("王示例")) << harness.lastError();
  // Half a second lets the push finish before the top screen is read.
  harness.advance(0.5);
  auto record = topAs<MedicalRecordInfoViewController>();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->medicalRecordId(), "9003");
  EXPECT_EQ(record->patientId(), "501");
}

// Only an iscreate of 1 takes the button away; both 0 and a missing key leave it there.
TEST_F(MedicalRecordsTest, TheAddButtonFollowsIscreateAndHandsOnTheBasicCondition) {
  const struct {
    const char* what;
    std::optional<int> iscreate;
    bool button;
  } cases[] = {{"0", 0, true}, {"missing", std::nullopt, true}, {"1", 1, false}};
  reply("treatmentIndex", recordList(Value::array({record("9001", "王示例")}), 0));
  auto list = openList();
  // The cases run on one screen, and the last is the one with 1, so the button must also disappear
  // after it has been shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("treatmentIndex", recordList(Value::array({record("9001", "王示例")}), c.iscreate, "糖尿病史3年"));
    showAgain(list);
    EXPECT_EQ(hasAddButton(), c.button);
  }
  // With no rows at all, the condition handed on can only come from the top-level sickinfo. The
  // missing iscreate also has to bring back the button that the last case removed.
  reply("treatmentIndex", recordList(Value::array(), std::nullopt, "糖尿病史3年"));
  showAgain(list);
  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt"))) << harness.lastError();
  harness.advance(0.5);
  auto add = topAs<AddMedicalRecordViewController>();
  ASSERT_TRUE(add);
  EXPECT_EQ(add->title(), "添加诊疗记录");
  EXPECT_EQ(add->sickInfo(), "糖尿病史3年");
  EXPECT_EQ(add->patientId(), "501");
}

// The reply to the first request takes a second, while the one to the second request comes at
// once, so the older answer lands last. A screen that simply showed whatever arrived would end
// with 旧医生.
TEST_F(MedicalRecordsTest, OnlyTheNewestListIsShown) {
  reply("treatmentIndex", recordList(Value::array({record("1", "旧医生")})), 1.0);
  auto list = AllocDeallocViewController::create<MedicalRecordViewController>();
  list->setPatientId("501");
  // The screen is pushed by hand instead of with openList(), so that the test goes on while the
  // first reply is still under way.
  hostStack();
  navigation->pushViewController(list, false);
  // The first request must be out before the next reply is set, or it could be answered with the
  // newer list and there would be no late reply to ignore.
  ASSERT_TRUE(waitForRequests("treatmentIndex", 1));
  reply("treatmentIndex", recordList(Value::array({record("2", "新医生")})));
  showAgain(list);
  // The late reply has to land before the rows are read; otherwise the check would prove nothing.
  settle();
  EXPECT_EQ(rows(table()), std::vector<std::string>{"新医生|血压控制良好|2025-03-14 09:30"});
}

// The units are UTF-16 ones: a Chinese character counts as one, although it takes three bytes in
// UTF-8, and the emoji counts as two. Nineteen letters and an emoji make 21 units, so the whole
// emoji is dropped, while eighteen letters and an emoji make exactly 20 and stay.
TEST_F(MedicalRecordsTest, ARowShowsTwentyUnitsOfTheTextAndTheTimeInTheDevicesZone) {
  const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
  const struct {
    std::string content, shown;
  } cuts[] = {
      {twenty, twenty},
      {twenty + "多", twenty},
      {std::string(19, 'a') + "😀b", std::string(19, 'a')},  // the emoji would be cut in half
      {std::string(18, 'a') + "😀b", std::string(18, 'a') + "😀"},
      {"", ""},
  };
  for (const auto& c : cuts) {
    EXPECT_EQ(MedicalRecordTableViewCell::contentText(c.content), c.shown) << c.content;
    // The cut is made in UTF-16 units but the result is UTF-8, so a split pair would show up here
    // as invalid text.
    EXPECT_TRUE(base::text::isUtf8(MedicalRecordTableViewCell::contentText(c.content)));
  }
  // A time that is not a number reads as 0. Zero is midnight UTC on 1 January 1970, which is 08:00
  // in the tests' zone.
  const struct {
    const char* updatetime;
    const char* shown;
  } times[] = {{"1741915800", "2025-03-14 09:30"}, {"0", "1970-01-01 08:00"}, {"昨天", "1970-01-01 08:00"}};
  for (const auto& t : times) EXPECT_EQ(MedicalRecordTableViewCell::timeText(t.updatetime), t.shown) << t.updatetime;
}

// The same record is opened twice, first as written by doctor 10090 and then by the signed-in
// doctor. Only the did in the reply differs, so it alone decides whether there is an add button
// and whether the diagnosis opens.
TEST_F(MedicalRecordsTest, TheWriterMayAddEntriesAndEditTheDiagnosisOthersOnlyRead) {
  reply("treatmentList", detail("10090", Value::array()));
  openRecord();
  EXPECT_EQ(top()->title(), "基本病情");
  const auto request = sent("treatmentList").front();
  EXPECT_EQ(request.param("bind"), "9001501");
  // The request carries an empty did; who wrote the record is learned from the reply.
  EXPECT_EQ(request.param("did"), "");
  EXPECT_FALSE(hasAddButton());
  ASSERT_TRUE(harness.tap("原发性高血压2级")) << harness.lastError();
  harness.advance(0.5);
  EXPECT_TRUE(topAs<MedicalRecordInfoViewController>()) << "another doctor's diagnosis opens nothing";
  EXPECT_TRUE(harness.shows("诊断") && harness.shows("病程记录"));

  // Going back to the root gives the second half a fresh screen that has not seen the other
  // doctor's reply.
  navigation->popToRootViewControllerAnimated(false);
  reply("treatmentList", detail(kPid, Value::array()));
  auto screen = openRecord();
  ASSERT_TRUE(hasAddButton());
  ASSERT_TRUE(harness.tap("高血压病史5年")) << harness.lastError();
  harness.advance(0.5);
  EXPECT_EQ(top(), screen) << "the basic condition is never edited here";
  ASSERT_TRUE(harness.tap("原发性高血压2级"));
  harness.advance(0.5);
  auto edit = topAs<UpdateDiagnosisViewController>();
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->title(), "诊断");
  EXPECT_EQ(edit->medicalRecordId(), "9001");

  // Back from the edit: the record is asked for again, and the button stays.
  reply("treatmentList", detail("10090", Value::array()));
  navigation->popToViewController(screen, false);
  settle();
  // The reload just answered with 10090 as the writer, so the button still being there shows that
  // a later reply does not withdraw it.
  EXPECT_TRUE(hasAddButton());
  ASSERT_TRUE(harness.tap(harness.findPicture("medicalEidt")));
  harness.advance(0.5);
  auto add = topAs<AddMedicalRecordDetailViewController>();
  ASSERT_TRUE(add);
  EXPECT_EQ(add->medicalRecordId(), "9001");
  EXPECT_EQ(add->patientId(), "501") << "whose record lists the entries";
  EXPECT_GE(sent("treatmentList").size(), 4u) << "on load and on every appearance";
}

// Each text is left empty once for the writer and once for another doctor. An empty text must not
// leave a button that has no name to be read out, yet the touches must work as they do with text.
TEST_F(MedicalRecordsTest, AnEmptyDiagnosisOrConditionLeavesNoNamelessControl) {
  const struct {
    const char* what;
    const char* did;
    const char* sickname;
    const char* sickinfo;
    bool writer;
  } cases[] = {
      {"another doctor's record without a condition", "10090", "原发性高血压2级", "", false},
      {"the writer's record without a condition", kPid, "原发性高血压2级", "", true},
      {"another doctor's record without a diagnosis", "10090", "", "高血压病史5年", false},
      {"the writer's record without a diagnosis", kPid, "", "高血压病史5年", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("treatmentList", detail(c.did, Value::array(), c.sickname, c.sickinfo));
    auto screen = openRecord();
    for (const auto& button : ui::automation::unlabelledButtons())
      ADD_FAILURE() << "nameless " << ui::Inspector::className(*button) << " at " << button->frame().minY();
    // A touch on the empty condition is the row's own and opens nothing.
    auto cells = allIn<FirstMedicalRecordInfoTableViewCell>(table());
    // The diagnosis is the first of these two cells and the basic condition the last, which the
    // two touches below rely on.
    ASSERT_EQ(cells.size(), 2u);
    // The cell itself is touched, because an empty condition has no text to find it by.
    ASSERT_TRUE(harness.tap(cells.back())) << harness.lastError();
    harness.advance(0.5);
    EXPECT_EQ(top(), screen);
    // The writer's diagnosis, empty or not, still opens its edit.
    ASSERT_TRUE(harness.tap(allIn<ui::Button>(cells.front()).front())) << harness.lastError();
    harness.advance(0.5);
    EXPECT_EQ(topAs<UpdateDiagnosisViewController>() != nullptr, c.writer);
    navigation->popToRootViewControllerAnimated(false);
  }
}

// An entry is 78 points high only if it has both text and pictures; with one of them or neither it
// is 57. The section is the sum, so two entries of 57 and 78 make 135, and with no entries it
// takes kEmptyHeight.
TEST_F(MedicalRecordsTest, CourseEntriesAre57Or78PointsHighAndTheSectionTheirSum) {
  const struct {
    const char* what;
    Value entries;
    std::vector<double> heights;
    double section;
  } cases[] = {
      {"text and pictures", Value::array({entry("1", "复查", Value::array({"a.jpg"}))}), {78}, 78},
      {"text only", Value::array({entry("1", "复查")}), {57}, 57},
      {"pictures only", Value::array({entry("1", "", Value::array({"a.jpg"}))}), {57}, 57},
      {"neither", Value::array({entry("1", "")}), {57}, 57},
      {"two", Value::array({entry("1", "复查"), entry("2", "复查", Value::array({"a.jpg"}))}), {57, 78}, 135},
      {"none", Value::array(), {}, CustomMedicalRecordInfoTableViewCell::kEmptyHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("treatmentList", detail(kPid, c.entries));
    openRecord();
    auto course = allIn<CustomMedicalRecordInfoTableViewCell>(table()).front();
    EXPECT_EQ(course->frame().height(), c.section);
    std::vector<double> heights;
    // The cells are gathered in the order of the entries, so the comparison also catches heights
    // that are swapped between two rows.
    for (const auto& cell : allIn<CourseRecordTableViewCell>(course)) heights.push_back(cell->frame().height());
    EXPECT_EQ(heights, c.heights);
    navigation->popToRootViewControllerAnimated(false);
  }
  reply("treatmentList", detail(kPid, Value::array({entry("1", "", Value::array({"a.jpg"}))})));
  openRecord();
  // The inner table is the last one found. Its row gives the time and then [图片] for the picture,
  // with no empty part between them for the missing text.
  EXPECT_EQ(rows(allIn<ui::TableView>(table()).back()), std::vector<std::string>{"2025-03-10 09:00|[图片]"})
      << "the empty text line collapsed";
}

// The late reply names another doctor and an old entry, the prompt one the signed-in doctor and a
// new entry. The entries and the add button must therefore both come from the second reply.
TEST_F(MedicalRecordsTest, OnlyTheNewestRecordIsShown) {
  reply("treatmentList", detail("10090", Value::array({entry("1", "旧记录")})), 1.0);
  auto screen = AllocDeallocViewController::create<MedicalRecordInfoViewController>();
  screen->setMedicalRecordId("9001");
  screen->setPatientId("501");
  hostStack();
  navigation->pushViewController(screen, false);
  // Only once the first request is out is the newer reply set, so that the slow one really belongs
  // to the earlier request.
  ASSERT_TRUE(waitForRequests("treatmentList", 1));
  reply("treatmentList", detail(kPid, Value::array({entry("2", "新记录")})));
  showAgain(screen);
  settle();
  EXPECT_FALSE(harness.shows("旧记录"));
  EXPECT_TRUE(harness.shows("新记录"));
  EXPECT_TRUE(hasAddButton()) << "the writer of the newest reply";
}

// The second entry is touched, not the first, so a screen that handed on the first entry's id
// would fail. treatmentid is the record's id and tdid the entry's own.
TEST_F(MedicalRecordsTest, AnEntryOpensWithItsRecordAndId) {
  reply("treatmentList", detail("10090", Value::array({entry("91", "第一次"), entry("92", "第二次")})));
  openRecord();
  ASSERT_TRUE(harness.tap("第二次")) << harness.lastError();
  harness.advance(0.5);
  auto opened = topAs<MedicalDeatailSecondInfoViewController>();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->title(), "病程记录");
  EXPECT_EQ(opened->treatmentid(), "9001");
  EXPECT_EQ(opened->tdid(), "92");
}

}  // namespace
}  // namespace patients_test
