// The patient groups: the management with its add row and deletion by id, the new group with
// its refusals and single save, and the picker's ticks and hand-back.

#include <memory>
#include <string>
#include <vector>

#include "Patients/AddPatientGroupViewController.h"
#include "Patients/PatientsGroupSetViewController.h"
#include "Patients/UpdateGroupViewController.h"
#include "PatientsFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "support/BlankTexts.h"
#include "ui/Automation.h"
#include "ui/ImageView.h"

namespace patients_test {
namespace {

using base::Value;

Value groupsReply(std::initializer_list<std::pair<const char*, const char*>> entries) {
  Value items = Value::array();
  for (const auto& [id, name] : entries) items.push_back({{"id", id}, {"name", name}});
  return accepted(std::move(items));
}

// Every test starts with three groups and with deleting and adding accepted. A test that needs
// another answer sets its own reply, which then takes the place of the one from here.
class PatientGroupsTest : public PatientsTest {
 protected:
  void SetUp() override {
    signIn();
    reply("groupList", groupsReply({{"1", "高血压"}, {"2", "糖尿病"}, {"3", "复诊"}}));
    reply("groupDelete", done());
    reply("groupAdd", done());
  }
  std::shared_ptr<ui::TableView> table() const { return allIn<ui::TableView>(top()->view()).front(); }
  std::shared_ptr<PatientsGroupSetViewController> openManagement() {
    auto screen = AllocDeallocViewController::create<PatientsGroupSetViewController>();
    push(screen);
    return screen;
  }
  // The swipe uncovers the 删除 button, which is then touched. A failed ASSERT leaves only this
  // helper and not the test that called it, so the steps after the call still run.
  void deleteRow(const std::string& text) {
    auto outcome = ui::automation::swipeToDelete(text);
    ASSERT_TRUE(outcome) << outcome.error;
    ASSERT_TRUE(harness.tap("删除")) << harness.lastError();
  }
};

// The add row is part of the table but not a group: it comes last, is 60 points high instead of
// 44, and cannot be deleted. With no groups it is the only row.
TEST_F(PatientGroupsTest, TheManagementListsTheGroupsAndEndsWithTheAddRow) {
  auto screen = openManagement();
  EXPECT_EQ(top()->title(), "分组管理");
  EXPECT_EQ(rows(table()), (std::vector<std::string>{"高血压", "糖尿病", "复诊", "添加分组"}));
  const auto cells = table()->visibleCells();
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0]->frame().height(), 44);
  EXPECT_EQ(cells[3]->frame().height(), 60);
  // Index 2 is the last of the three groups and index 3 the add row, so the two checks sit on
  // either side of the limit.
  EXPECT_TRUE(screen->canEditRowAtIndexPath(*table(), {0, 2}));
  EXPECT_FALSE(screen->canEditRowAtIndexPath(*table(), {0, 3})) << "the add row cannot be deleted";

  reply("groupList", groupsReply({}));
  showAgain(screen);
  EXPECT_EQ(rows(table()), std::vector<std::string>{"添加分组"});

  // Events are counted from here, so that only those the touch causes are compared.
  const auto before = eventCount();
  ASSERT_TRUE(harness.tap("添加分组")) << harness.lastError();
  harness.advance(0.5);
  EXPECT_TRUE(topAs<AddPatientGroupViewController>());
  EXPECT_EQ(eventsSince(before), std::vector<std::string>{"Patientgroups"});
}

// The group to remove is looked up by its id when the answer arrives, because the list may have
// been reloaded since the swipe.
TEST_F(PatientGroupsTest, ADeleteRemovesTheGroupOfThatIdWhereverItIsThenAndAFailedOneNothing) {
  auto screen = openManagement();
  // The reply comes after a reload has put another group in front.
  reply("groupDelete", done(), 0.5);
  deleteRow("糖尿病");
  ASSERT_TRUE(waitForRequests("groupDelete", 1));
  EXPECT_EQ(sent("groupDelete").front().param("id"), "2");
  // 糖尿病 was at index 1 when it was swiped and is at index 2 in this list. Removing by the old
  // index would take out 高血压.
  reply("groupList", groupsReply({{"9", "新组"}, {"1", "高血压"}, {"2", "糖尿病"}, {"3", "复诊"}}));
  showAgain(screen);
  settle();
  EXPECT_EQ(rows(table()), (std::vector<std::string>{"新组", "高血压", "复诊", "添加分组"}));

  reply("groupDelete", refused("分组下还有患者"));
  deleteRow("复诊");
  settle();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 分组下还有患者"});
  EXPECT_EQ(rows(table()), (std::vector<std::string>{"新组", "高血压", "复诊", "添加分组"}));
  dismissAlerts();

  // Gone from the list by the time the server answers: nothing else is taken out.
  reply("groupDelete", done(), 0.5);
  deleteRow("高血压");
  ASSERT_TRUE(waitForRequests("groupDelete", 3));
  // 高血压 was at index 1, where 复诊 now stands. A removal by index, or one that did not cope with a
  // missing id, would take the wrong group.
  reply("groupList", groupsReply({{"9", "新组"}, {"3", "复诊"}}));
  showAgain(screen);
  settle();
  EXPECT_EQ(rows(table()), (std::vector<std::string>{"新组", "复诊", "添加分组"}));
}

// Blank names and names with an emoji are stopped on the screen with their own alerts. A good name
// is trimmed and sent once, and a refusal by the server leaves the screen and its text as they
// were.
TEST_F(PatientGroupsTest, ANewGroupIsRefusedBlankOrWithAnEmojiAndSentAsItsWordsOnce) {
  // The management goes underneath first, so that a successful save has the groups to return to.
  push(AllocDeallocViewController::create<PatientsGroupSetViewController>());
  auto screen = AllocDeallocViewController::create<AddPatientGroupViewController>();
  push(screen);
  EXPECT_EQ(screen->title(), "添加分组");
  auto text = allIn<PlaceholderTextView>(screen->view()).front();
  EXPECT_EQ(text->placeholder(), "请填写分组名");
  const auto save = harness.findPicture("save_btn");
  ASSERT_TRUE(save);

  struct Refusal {
    std::string name;
    const char* alert;
  };
  // Spaces, line breaks and zero-width spaces count as blank, so a name made up of them gets the
  // same alert as an empty one.
  std::vector<Refusal> refusals = {{"", "请输入分组名称"},
                                   {"   \n ", "请输入分组名称"},
                                   {"\u200B\u200B", "请输入分组名称"},
                                   {"高危😀", "分组名称不能包含表情字符，请重新输入。"}};
  for (const std::string& blank : testing_support::blankTexts()) refusals.push_back({blank, "请输入分组名称"});
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    text->setText(r.name);
    ASSERT_TRUE(harness.tap(save)) << harness.lastError();
    EXPECT_EQ(alerts(), std::vector<std::string>{std::string("提示 | ") + r.alert});
    dismissAlerts();
  }
  // Checked once after all the refusals: none of them may have reached the server.
  EXPECT_TRUE(sent("groupAdd").empty());

  // Half a second of delay keeps the save unanswered while the button is touched again.
  reply("groupAdd", done(), 0.5);
  text->setText(" 高危 ");
  ASSERT_TRUE(harness.tap(save));
  ASSERT_TRUE(waitForRequests("groupAdd", 1));
  ASSERT_TRUE(harness.tap(save)) << harness.lastError();
  settle();
  ASSERT_EQ(sent("groupAdd").size(), 1u) << "a second touch while saving sends nothing";
  EXPECT_EQ(sent("groupAdd").front().param("name"), "高危");
  EXPECT_TRUE(topAs<PatientsGroupSetViewController>()) << "saved: back to the groups";

  // A name of 10,000 characters makes an address longer than a server may take, which it
  // refuses (414): the doctor is told the text is too long, not that the network failed.
  server.on(route("groupAdd"), testing_support::FakeReply::text("", "text/plain", 414));
  // The successful save has closed the earlier screen, so the long name needs a new one.
  push(screen = AllocDeallocViewController::create<AddPatientGroupViewController>());
  allIn<PlaceholderTextView>(screen->view()).front()->setText(std::string(10000, 'a'));
  ASSERT_TRUE(harness.tap(harness.findPicture("save_btn")));
  settle();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 内容过长，请删减后再试"});
  EXPECT_EQ(top(), screen) << "refused: the screen stays";
  // The typed name must survive the refusal, so that the doctor can shorten it instead of typing
  // it again.
  EXPECT_EQ(allIn<PlaceholderTextView>(screen->view()).front()->text(), std::string(10000, 'a'));
}

// A group is found by its name: the name typed with blanks around it goes without them, and its
// letters and digits typed in full width go as ASCII, as the name of the group beside which it is
// added.
TEST_F(PatientGroupsTest, ANameWithBlanksAroundItGoesAsTheName) {
  push(AllocDeallocViewController::create<PatientsGroupSetViewController>());
  std::size_t count = 0;
  for (const std::string name : {"复诊", "2型DM"})
    for (const std::string& padded : testing_support::keyTexts(name)) {
      SCOPED_TRACE(padded);
      push(AllocDeallocViewController::create<AddPatientGroupViewController>());
      ASSERT_TRUE(harness.fillField(0, padded)) << harness.lastError();
      ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
      // The count goes up by one for each save, so a form that is refused on the screen fails
      // here, and the alert it raised is printed with the failure.
      ASSERT_TRUE(waitForRequests("groupAdd", ++count)) << (alerts().empty() ? "" : alerts().front());
      EXPECT_EQ(sent("groupAdd").back().param("name"), name);
      settle();
      EXPECT_TRUE(topAs<PatientsGroupSetViewController>());
    }
}

// The ids are compared as numbers: "07" ticks group 7, an empty id reads as 0 and ticks 未分组, and
// "5" matches no group and ticks nothing.
TEST_F(PatientGroupsTest, ThePickerTicksTheGroupReadAsAnIntegerAndHandsTheTouchedOneBack) {
  reply("groupList", groupsReply({{"0", "未分组"}, {"7", "高血压"}, {"12", "复诊"}}));
  const struct {
    const char* selected;
    const char* ticked;
  } cases[] = {{"07", "高血压"}, {"", "未分组"}, {"12", "复诊"}, {"5", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selected);
    auto picker = AllocDeallocViewController::create<UpdateGroupViewController>();
    picker->setSelectedGroupId(c.selected);
    push(picker);
    EXPECT_EQ(picker->title(), "所在分组");
    // A row counts as ticked if it has an image view that is not hidden and holds a picture. All
    // such rows are collected, so a second tick would fail the comparison too.
    std::vector<std::string> ticked;
    for (const auto& cell : table()->visibleCells())
      for (const auto& image : allIn<ui::ImageView>(cell))
        if (!image->isHidden() && image->image()) ticked.push_back(allIn<ui::Label>(cell).front()->text());
    // An empty name in the table of cases stands for no tick at all.
    EXPECT_EQ(ticked, c.ticked[0] ? std::vector<std::string>{c.ticked} : std::vector<std::string>{});
    navigation->popToRootViewControllerAnimated(false);
  }
  EXPECT_EQ(sent("groupList").size(), 4u) << "once per picker";

  std::vector<std::string> handed;
  auto picker = AllocDeallocViewController::create<UpdateGroupViewController>();
  picker->setSelectedGroupId("7");
  picker->setBackModel([&](const PatientGroupModel& group) {
    // The note on the end records when the call comes: the picker must hand the group back while
    // it is still on top, and leave afterwards.
    handed.push_back(group.groupId + " " + group.groupName + (top() == picker ? " (picker on top)" : ""));
  });
  push(picker);
  ASSERT_TRUE(harness.tap("复诊")) << harness.lastError();
  harness.advance(0.5);
  EXPECT_EQ(handed, std::vector<std::string>{"12 复诊 (picker on top)"});
  EXPECT_EQ(top(), root) << "then it leaves";
  // Moving the patient is left to whoever receives the group; the picker sends no request for it.
  EXPECT_TRUE(sent("groupUserEdit").empty()) << "the picker moves no one itself";
}

// The same reply, a code of 3 and no message, is given to both group screens. The picker stays
// silent with an empty table, while the management raises an alert with no text after its title.
TEST_F(PatientGroupsTest, ThePickerShowsNothingForARefusalWithoutMessage) {
  reply("groupList", {{"code", 3}});
  push(AllocDeallocViewController::create<UpdateGroupViewController>());
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(rows(table()).empty());
  navigation->popToRootViewControllerAnimated(false);
  reply("groupList", {{"code", 3}});
  push(AllocDeallocViewController::create<PatientsGroupSetViewController>());
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | "}) << "the management shows an empty one";
}

}  // namespace
}  // namespace patients_test
