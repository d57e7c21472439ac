// The patient page: what "patientHome" fills in, the ways on, moving the patient to another
// group through the picker, and deleting the patient with the conversation.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Messaging/ChatViewController.h"
#include "Patients/MedicalRecordViewController.h"
#include "Patients/PatientHealthViewController.h"
#include "Patients/PatientInfoViewController.h"
#include "Patients/UpdateGroupViewController.h"
#include "PatientsFixture.h"
#include "services/im/Client.h"
#include "services/im/Conversation.h"
#include "services/im/LoopbackHub.h"
#include "services/im/Message.h"
#include "ui/ActionSheet.h"

namespace patients_test {
namespace {

using base::Value;

// Drives the patient page by taps and judges it by what comes out: the requests the fake server
// recorded, the alerts standing, the screen on top and the conversations the messaging client
// still holds. SetUp signs the doctor in to both services and registers default replies; a test
// replaces a reply where it needs another, opens the page and taps. The client is set as the
// shared one, so a conversation deleted through it is gone from chatters() too.
constexpr const char* kPatientIm = "uid_501";

class PatientInfoTest : public PatientsTest {
 protected:
  // Has to stay above client: members are built in the order they are declared, and client is
  // created from a connection this hub gives.
  std::shared_ptr<services::im::LoopbackHub> hub = services::im::LoopbackHub::create();
  std::shared_ptr<services::im::Client> client = services::im::Client::create(hub->connect());
  std::shared_ptr<PatientInfoViewController> page;

  void SetUp() override {
    signIn();
    services::im::Client::setShared(client);
    EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
    EXPECT_FALSE(hub->createAccount("did_10086", "pw").has_value());
    client->asyncLogin("did_10086", "pw", nullptr);
    // The login is asynchronous and has no callback here, so its queued work gets its turn before
    // a test sends a message.
    base::RunLoop::main().runPending();
    home({{"gid", "1"}, {"gname", "高血压"}, {"sex", "1"}, {"age", "45"}});
    reply("groupList", accepted(Value::array({{{"id", "1"}, {"name", "高血压"}}, {{"id", "3"}, {"name", "复诊"}}})));
    reply("groupUserEdit", done());
    reply("patientdelete", done());
  }
  void TearDown() override { services::im::Client::setShared(nullptr); }

  void home(const Value& data, double delay = 0) { reply("patientHome", accepted(data), delay); }
  // With settleFirst false the page's requests are not waited for, which keeps a delayed
  // "patientHome" reply outstanding while the test taps.
  void open(bool settleFirst = true) {
    page = AllocDeallocViewController::create<PatientInfoViewController>();
    page->setModel({"501", kPatientIm, "张晓燕", "", "13900000501"});
    if (settleFirst) return push(page);
    if (!navigation) hostStack();
    navigation->pushViewController(page, false);
    base::RunLoop::main().runPending();
  }
  std::vector<std::string> chatters() {
    std::vector<std::string> found;
    for (const auto& summary : client->conversationSummaries()) found.push_back(summary.conversation->chatter());
    return found;
  }
  // Gives the deletion tests a conversation to lose. Without it chatters() would be empty from the
  // start, and finding it empty at the end would prove nothing.
  void writeToPatient() {
    client->asyncSendMessage(services::im::Message::create(kPatientIm, {services::im::MessageBody::makeText("您好")},
                                                            Value::object(), false),
                             nullptr, nullptr);
    base::RunLoop::main().runPending();
    ASSERT_EQ(chatters(), std::vector<std::string>{kPatientIm});
  }
  void tap(const std::string& text) {
    ASSERT_TRUE(harness.tap(text)) << text << ": " << harness.lastError();
    harness.advance(0.5);
  }
  // The menu, "删除患者" and the alert's answer.
  void askToDelete(const std::string& answer) {
    ASSERT_TRUE(harness.tap(harness.findPicture("questionAreaHomeRightBg"))) << harness.lastError();
    ASSERT_EQ(harness.sheets().size(), 1u);
    auto sheet = harness.sheets().front();
    EXPECT_EQ(sheet->title(), "");
    ASSERT_EQ(sheet->numberOfButtons(), 2);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), "取消");
    ASSERT_TRUE(harness.pressAlertButton("删除患者")) << harness.lastError();
    // Exactly one alert may stand here, so a test that asks twice has to dismiss the earlier
    // result alert first.
    ASSERT_EQ(harness.alerts().size(), 1u);
    auto alert = harness.alerts().front();
    EXPECT_EQ(alert->tag(), 701);
    EXPECT_EQ(alert->title() + " | " + alert->message(), "提示 | 删除该患者后将不会再接收到TA消息和不能给TA发送消息！");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    ASSERT_TRUE(harness.pressAlertButton(answer)) << harness.lastError();
  }
};

TEST_F(PatientInfoTest, SexIsFemaleOnlyForOne) {
  // "01" counts as one and "11" does not, so the value is judged as a whole number and not by its
  // first or last character. Text that is no number, even "女" itself, gives male.
  const struct {
    const char* sex;
    const char* shown;
  } cases[] = {{"1", "女"}, {"01", "女"}, {"0", "男"}, {"2", "男"}, {"", "男"}, {"女", "男"}, {"11", "男"}};
  for (const auto& c : cases) EXPECT_EQ(PatientInfoViewController::sexText(c.sex), c.shown) << c.sex;
}

TEST_F(PatientInfoTest, ThePageShowsThePatientAndLeadsOn) {
  // SetUp gave these values as texts; here gid, sex and age are numbers, and the page has to show
  // them the same way.
  home({{"gid", 1}, {"gname", "高血压"}, {"sex", 1}, {"age", 45}});
  open();
  EXPECT_EQ(page->title(), "张晓燕");
  EXPECT_EQ(sent("patientHome").front().param("uid"), "501");
  EXPECT_TRUE(harness.shows("女       45")) << "seven spaces between sex and age";
  EXPECT_TRUE(harness.shows("高血压"));

  const struct {
    const char* control;
    std::string title;
  } ways[] = {{"TA的健康动态", "TA的健康动态"}, {"TA的诊疗记录", "TA的诊疗记录"}, {"发消息", "张晓燕"}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.control);
    reply("treatmentIndex", accepted(Value::array()));
    tap(w.control);
    EXPECT_EQ(top()->title(), w.title);
    if (auto records = topAs<MedicalRecordViewController>()) {
      EXPECT_EQ(records->patientId(), "501");
    }
    navigation->popToViewController(page, false);
    settle();
  }
  EXPECT_EQ(sent("patientHome").size(), 1u) << "the page is not asked for again on return";
}

TEST_F(PatientInfoTest, TheGroupChangeSendsTheCurrentAndChosenGroupEvenWhenTheSame) {
  // The half second holds the group back, so the first tap below comes before the page knows it.
  home({{"gid", "1"}, {"gname", "高血压"}, {"sex", "0"}, {"age", "62"}}, 0.5);
  open(false);
  tap("所在分组");
  EXPECT_EQ(top(), page) << "no picker before the patient's group is known";
  settle();

  tap("所在分组");
  ASSERT_TRUE(topAs<UpdateGroupViewController>());
  settle();
  tap("高血压");
  settle();
  ASSERT_EQ(sent("groupUserEdit").size(), 1u);
  auto request = sent("groupUserEdit").back();
  EXPECT_EQ(request.param("lastgid"), "1");
  EXPECT_EQ(request.param("newgid"), "1");
  // Doctor, patient, old and new group joined: "10086" + "501" + "1" + "1".
  EXPECT_EQ(request.param("bind"), "1008650111");

  tap("所在分组");
  settle();
  tap("复诊");
  settle();
  EXPECT_EQ(sent("groupUserEdit").back().param("newgid"), "3");
  EXPECT_TRUE(harness.shows("复诊"));

  // Refused, or done without saying so: the page keeps its group.
  for (const Value& answer : {refused("患者已不在原分组"), Value{{"msg", "修改成功"}}}) {
    // The accepted move before this left the page at group 3. If a failed answer moved it to 1,
    // the second round would send lastgid "1" and fail.
    reply("groupUserEdit", answer);
    tap("所在分组");
    settle();
    tap("高血压");
    settle();
    EXPECT_EQ(sent("groupUserEdit").back().param("lastgid"), "3");
    EXPECT_TRUE(harness.shows("复诊"));
    EXPECT_EQ(alerts().size(), 1u);
    dismissAlerts();
  }
}

TEST_F(PatientInfoTest, CancelSendsNothing) {
  open();
  ASSERT_TRUE(harness.tap(harness.findPicture("questionAreaHomeRightBg")));
  // The first cancel answers the sheet; the second, inside askToDelete, answers the alert that
  // follows it.
  ASSERT_TRUE(harness.pressAlertButton("取消")) << harness.lastError();
  askToDelete("取消");
  settle();
  EXPECT_TRUE(sent("patientdelete").empty());
  EXPECT_EQ(top(), page);
}

TEST_F(PatientInfoTest, ADeletedPatientLeavesWithTheConversation) {
  writeToPatient();
  open();
  askToDelete("确定");
  settle();
  ASSERT_EQ(sent("patientdelete").size(), 1u);
  EXPECT_EQ(sent("patientdelete").front().param("uid"), "501");
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 删除成功"});
  EXPECT_EQ(top(), root) << "back to the list it came from";
  EXPECT_TRUE(chatters().empty());
}

TEST_F(PatientInfoTest, DeletedFromAChatThePageGoesBackToTheRoot) {
  writeToPatient();
  hostStack();
  // The plain screen makes the stack root, plain, chat, page, so going back one or two screens
  // would not reach the root.
  navigation->pushViewController(ui::ViewController::create(), false);
  navigation->pushViewController(AllocDeallocViewController::create<ChatViewController>(kPatientIm, false), false);
  // The chat's own requests find no server route here.
  settle();
  // askToDelete expects a single alert, so whatever the chat put up has to go first.
  dismissAlerts();
  open();
  askToDelete("确定");
  settle();
  EXPECT_EQ(top(), root);
}

TEST_F(PatientInfoTest, TheConversationGoesEvenWhenThePageHasClosed) {
  writeToPatient();
  open();
  reply("patientdelete", done(), 0.5);
  askToDelete("确定");
  // The request has to be on its way before the page goes; the delayed reply then lands with no
  // page left.
  ASSERT_TRUE(waitForRequests("patientdelete", 1));
  navigation->popToRootViewControllerAnimated(false);
  // Drops the test's own reference, which would otherwise keep the page alive after the pop.
  page.reset();
  settle();
  EXPECT_TRUE(chatters().empty());
  EXPECT_TRUE(alerts().empty()) << "only the page shows its alert";
}

TEST_F(PatientInfoTest, ADeleteNotConfirmedKeepsPageAndConversation) {
  writeToPatient();
  open();
  // The first answer carries the success text but no code, so the text alone must not count as a
  // deletion.
  for (const Value& answer : {Value{{"msg", "删除成功"}}, refused("患者不存在")}) {
    reply("patientdelete", answer);
    askToDelete("确定");
    settle();
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts(), std::vector<std::string>{"提示 | 删除成功"});
    EXPECT_EQ(top(), page);
    EXPECT_EQ(chatters(), std::vector<std::string>{kPatientIm});
    dismissAlerts();
  }
}

}  // namespace
}  // namespace patients_test
