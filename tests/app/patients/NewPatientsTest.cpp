// The new patients and the patients served: their lists by `cat`, the empty rules, the
// invitation of a served patient with its alert and reload, and the touches that must not
// send a second message.

#include <memory>
#include <string>
#include <vector>

#include "Patients/NewPatientViewController.h"
#include "Patients/PatientInfoViewController.h"
#include "Patients/ServicePatientViewController.h"
#include "PatientsFixture.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace patients_test {
namespace {

using base::Value;

// servered is passed on as it is given, so a test can send text, a number or null. For null the
// key is still in the reply, with null as its value.
Value newList(std::initializer_list<std::pair<const char*, const char*>> patients, Value servered) {
  Value items = Value::array();
  for (const auto& [id, name] : patients) items.push_back(patient(id, name));
  return accepted({{"list", std::move(items)}, {"servered", std::move(servered)}});
}

// Served patients: id, name and whether they were invited.
Value servedList(std::initializer_list<std::tuple<const char*, const char*, Value>> patients) {
  Value items = Value::array();
  for (const auto& [id, name, hassend] : patients) {
    Value item = patient(id, name);
    // The flag is a Value and not a bool because the tests send it both as true or false and as
    // the text "1".
    item["hassend"] = hassend;
    items.push_back(std::move(item));
  }
  return accepted({{"list", std::move(items)}});
}

class NewPatientsTest : public PatientsTest {
 protected:
  void SetUp() override { signIn(); }

  std::shared_ptr<NewPatientViewController> openNew() {
    auto screen = AllocDeallocViewController::create<NewPatientViewController>();
    push(screen);
    return screen;
  }
  // Opens the served patients directly, without going through the new patients, so the first
  // patientList request in such a test is already this screen's.
  std::shared_ptr<ServicePatientViewController> openServed() {
    auto screen = AllocDeallocViewController::create<ServicePatientViewController>();
    push(screen);
    return screen;
  }
  // The table is looked up in the given screen, not in the top one, so the result does not depend
  // on what has been pushed since.
  std::shared_ptr<ui::TableView> tableOf(const std::shared_ptr<ui::ViewController>& screen) const {
    return allIn<ui::TableView>(screen->view()).front();
  }
  // The visible view showing `text` in the screen's own tree.
  std::shared_ptr<ui::View> showing(const std::shared_ptr<ui::ViewController>& screen, const std::string& text) const {
    for (const auto& view : allIn<ui::View>(screen->view())) {
      // A view that is neither a label nor a button leaves this empty. The text asked for must
      // therefore not be empty, or a plain view would match.
      std::string shown;
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) shown = label->text();
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) shown = button->titleLabel()->text();
      if (shown != text) continue;
      bool visible = true;
      // A view counts as hidden if it or one of its parents is. The walk stops below the screen's
      // own view, whose hidden state is not looked at.
      for (auto v = view; v && v != screen->view(); v = v->superview())
        if (v->isHidden()) visible = false;
      if (visible) return view;
    }
    return nullptr;
  }
  // The label right of the served-patients button.
  std::shared_ptr<ui::Label> serverLabel(const std::shared_ptr<ui::ViewController>& screen) const {
    // The label is found by its order among the subviews: it must come directly after the button.
    // A view put between the two would make this return null.
    const auto& views = screen->view()->subviews();
    for (std::size_t i = 0; i + 1 < views.size(); ++i)
      if (auto button = std::dynamic_pointer_cast<ui::Button>(views[i]);
          button && button->titleLabel()->text() == "服务过的患者")
        return std::dynamic_pointer_cast<ui::Label>(views[i + 1]);
    return nullptr;
  }
  // The invitation button of row `row` of the served patients.
  std::shared_ptr<ui::Button> inviteButton(const std::shared_ptr<ui::ViewController>& screen, int row) {
    // The title must be exactly 邀请. A patient already invited shows 已邀请, so this gives null for
    // such a row.
    auto cell = tableOf(screen)->cellForRowAtIndexPath({0, row});
    for (const auto& button : allIn<ui::Button>(cell))
      if (button->titleLabel()->text() == "邀请") return button;
    return nullptr;
  }
};

// Each case opens a new screen, checks what it shows, and then lets it appear again with another
// reply. The served count must come out as text whether it was sent as text or as a number, and
// empty for null.
TEST_F(NewPatientsTest, NewPatientsAskForCatOneOnEveryAppearanceAndShowTheServedCount) {
  const struct {
    const char* what;
    Value servered;
    std::string shown;
  } cases[] = {{"a text", "3", "3"}, {"a number", 12, "12"}, {"missing", nullptr, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("patientList", newList({{"601", "孙悦"}, {"602", "周明"}}, c.servered));
    // Requests add up over the cases, two for each, so the checks compare with the count at the
    // start of the case and not with a fixed number.
    const auto before = sent("patientList").size();
    auto screen = openNew();
    ASSERT_EQ(sent("patientList").size(), before + 1);
    EXPECT_EQ(sent("patientList").back().param("cat"), "1");
    // The bind ends in the cat that is asked for, here 1, after the doctor's id.
    EXPECT_EQ(sent("patientList").back().param("bind"), std::string(kPid) + "1");
    EXPECT_EQ(screen->title(), "新患者");
    EXPECT_EQ(rows(tableOf(screen)), (std::vector<std::string>{"孙悦", "周明"}));
    ASSERT_TRUE(serverLabel(screen));
    EXPECT_EQ(serverLabel(screen)->text(), c.shown);
    EXPECT_FALSE(showing(screen, "暂无新患者"));
    // One patient now answers in place of two, so rows that were added to the old ones instead of
    // replacing them would show.
    reply("patientList", newList({{"603", "钱多"}}, "4"));
    showAgain(screen);
    EXPECT_EQ(sent("patientList").size(), before + 2) << "asked again on appearing";
    EXPECT_EQ(rows(tableOf(screen)), std::vector<std::string>{"钱多"});
    navigation->popToViewController(root, false);
    settle();
  }
}

// Here the empty label lies over a table that stays visible. The served patients do the opposite
// and hide theirs, so the two screens cannot share one rule.
TEST_F(NewPatientsTest, AnEmptyNewListShowsItsLabelOverAVisibleTableAndARowOpensThePatient) {
  reply("patientList", newList({}, "0"));
  auto screen = openNew();
  EXPECT_TRUE(showing(screen, "暂无新患者"));
  EXPECT_FALSE(tableOf(screen)->isHidden());
  EXPECT_TRUE(rows(tableOf(screen)).empty());

  reply("patientList", newList({{"601", "孙悦"}}, "3"));
  showAgain(screen);
  EXPECT_FALSE(showing(screen, "暂无新患者"));
  ASSERT_TRUE(harness.tap("孙悦")) << harness.lastError();
  harness.advance(0.5);
  auto page = topAs<PatientInfoViewController>();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->model().patientId, "601");
  // The fixture's numbers are 139000 followed by the patient's id, so 601 gives 139000601 and a
  // mix-up between patients would be seen.
  EXPECT_EQ(page->model().mobile, "139000601");
}

// A refusal that has only a code still raises an alert, with nothing after the title. The served
// patients stay silent in that case.
TEST_F(NewPatientsTest, NewPatientsShowARefusalEvenWithoutMessageAndKeepTheirList) {
  reply("patientList", newList({{"601", "孙悦"}}, "3"));
  auto screen = openNew();
  const struct {
    const char* what;
    Value reply;
    std::vector<std::string> alerts;
  } cases[] = {{"message", refused("服务器忙"), {"提示 | 服务器忙"}}, {"no message", {{"code", 3}}, {"提示 | "}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("patientList", c.reply);
    showAgain(screen);
    EXPECT_EQ(alerts(), c.alerts);
    // 孙悦 came with the first reply; neither refusal may clear the list.
    EXPECT_EQ(rows(tableOf(screen)), std::vector<std::string>{"孙悦"});
    dismissAlerts();
  }
}

// The invited flag is tried as false, as true and as the text "1"; the last two both count as
// invited.
TEST_F(NewPatientsTest, TheServedButtonOpensTheServedPatientsWithCatTwo) {
  reply("patientList", newList({}, "3"));
  auto screen = openNew();
  // Both screens ask for patientList and differ only in cat. The served reply is therefore set
  // after the new patients have loaded and before the touch that opens the second screen.
  reply("patientList", servedList({{"701", "吴芳", false}, {"702", "郑伟", true}, {"703", "冯磊", "1"}}));
  ASSERT_TRUE(harness.tap(showing(screen, "服务过的患者"))) << harness.lastError();
  settle();
  auto served = topAs<ServicePatientViewController>();
  ASSERT_TRUE(served);
  EXPECT_EQ(served->title(), "服务过的患者");
  EXPECT_EQ(sent("patientList").back().param("cat"), "2");
  EXPECT_EQ(rows(tableOf(served)), (std::vector<std::string>{"吴芳|邀请", "郑伟|已邀请", "冯磊|已邀请"}));
  EXPECT_FALSE(showing(served, "暂无患者"));

  // The count is taken before the touch and the new appearance, so a request caused by either of
  // them would be noticed.
  const auto before = sent("patientList").size();
  ASSERT_TRUE(harness.tap("郑伟")) << harness.lastError();
  harness.advance(0.5);
  EXPECT_EQ(top(), served) << "a served row opens nothing";
  showAgain(served);
  EXPECT_EQ(sent("patientList").size(), before) << "loaded once, not on every appearance";
}

// With no patients the table is hidden and the empty label shown. A refusal without a message
// raises no alert here, unlike on the new patients' screen.
TEST_F(NewPatientsTest, AnEmptyServedListHidesTheTableAndARefusalWithoutMessageShowsNothing) {
  reply("patientList", servedList({}));
  auto screen = openServed();
  EXPECT_TRUE(tableOf(screen)->isHidden());
  EXPECT_TRUE(showing(screen, "暂无患者"));

  const struct {
    const char* what;
    Value reply;
    std::vector<std::string> alerts;
  } cases[] = {{"message", refused("服务器忙"), {"提示 | 服务器忙"}}, {"no message", {{"code", 3}}, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("patientList", c.reply);
    // The load is called directly because this screen does not load again when it reappears.
    screen->getPatientsList();
    settle();
    EXPECT_EQ(alerts(), c.alerts);
    dismissAlerts();
  }
}

// 已邀请 has to come from the list the server sends after the invitation, not from a mark made on the
// row at the touch.
TEST_F(NewPatientsTest, AnInvitationSaysSentAndReloadsTheRowAsTheServerNowHasIt) {
  reply("patientList", servedList({{"701", "吴芳", false}, {"703", "冯磊", false}}));
  auto screen = openServed();
  // Both replies are set before the touch, because the successful answer starts the reload at
  // once, within the same settle().
  reply("patientSendmsg", done());
  reply("patientList", servedList({{"701", "吴芳", true}, {"703", "冯磊", false}}));
  ASSERT_TRUE(harness.tap(inviteButton(screen, 0))) << harness.lastError();
  settle();
  ASSERT_EQ(sent("patientSendmsg").size(), 1u);
  EXPECT_EQ(sent("patientSendmsg")[0].param("mobile"), "139000701");
  // For an invitation the bind ends in the mobile number, where the lists end it in the cat.
  EXPECT_EQ(sent("patientSendmsg")[0].param("bind"), std::string(kPid) + "139000701");
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 发送短信成功"});
  // One request is from opening the screen and one from the reload.
  EXPECT_EQ(sent("patientList").size(), 2u) << "reloaded after the invitation";
  EXPECT_EQ(rows(tableOf(screen)), (std::vector<std::string>{"吴芳|已邀请", "冯磊|邀请"}));
}

// A refusal shows the server's message, or nothing if there is none. A reply without a code counts
// as bad data: the fixed text is shown and not the server's "ok".
TEST_F(NewPatientsTest, AFailedOrUnclearInvitationSaysSoAndReloadsNothing) {
  reply("patientList", servedList({{"701", "吴芳", false}}));
  auto screen = openServed();
  const struct {
    const char* what;
    Value reply;
    std::vector<std::string> alerts;
  } cases[] = {
      {"refused", refused("手机号格式不正确"), {"提示 | 手机号格式不正确"}},
      {"refused without message", {{"code", 1}}, {}},
      {"no code", {{"msg", "ok"}}, {"提示 | 服务器返回数据异常，请稍后重试"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reply("patientSendmsg", c.reply);
    // The same row is invited in every case, so a failed attempt must leave its button working for
    // the next one.
    ASSERT_TRUE(harness.tap(inviteButton(screen, 0))) << harness.lastError();
    settle();
    EXPECT_EQ(alerts(), c.alerts);
    // The one request is the load on opening; a failure must not add another.
    EXPECT_EQ(sent("patientList").size(), 1u) << "nothing reloaded";
    dismissAlerts();
  }
}

TEST_F(NewPatientsTest, ASecondTouchWhileSendingAndAPatientWithoutMobileSendNothing) {
  Value list = servedList({{"701", "吴芳", false}, {"704", "无号", false}});
  // patient() gives everyone a number, so it is taken out of the finished reply. Index 1 is 704,
  // the second patient.
  list["data"]["list"][1].erase("mobile");
  reply("patientList", list);
  auto screen = openServed();
  // The answer takes 0.3 seconds, so the second touch falls while the first message is still being
  // sent.
  reply("patientSendmsg", done(), 0.3);
  auto button = inviteButton(screen, 0);
  ASSERT_TRUE(harness.tap(button)) << harness.lastError();
  ASSERT_TRUE(harness.tap(button)) << harness.lastError();
  settle();
  EXPECT_EQ(sent("patientSendmsg").size(), 1u) << "one message for a double touch";
  dismissAlerts();
  // The reload answered once more with hassend false, so the row still offers 邀请 and can be
  // touched again.
  ASSERT_TRUE(harness.tap(inviteButton(screen, 0))) << harness.lastError();
  settle();
  EXPECT_EQ(sent("patientSendmsg").size(), 2u) << "a touch after the answer sends again";
  dismissAlerts();

  ASSERT_TRUE(harness.tap(inviteButton(screen, 1))) << harness.lastError();
  settle();
  EXPECT_EQ(sent("patientSendmsg").size(), 2u) << "no number, no message";
  // Without a number the touch is simply ignored; no alert explains it.
  EXPECT_TRUE(alerts().empty());
}

}  // namespace
}  // namespace patients_test
