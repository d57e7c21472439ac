/*
 * Drives the services tab through a test harness and a fake server and checks what each tile does:
 * the event sent, then a screen pushed, a log-in presented or an alert. A tap first depends on the
 * identity signed in, then, for four of the clinic tiles, on the service states last read from the
 * server, so most tests sign in, set a reply, show the tab and then tap. Results are compared as
 * one line of text, built by the small helpers at the top. Later tests cover late, failed, refused
 * and malformed replies, the unread count on the circle tile, and the removal of alerts.
 */
#include <memory>
#include <string>
#include <vector>

#include "Clinic/NewServiceViewController.h"
#include "ClinicFixture.h"
#include "base/UserDefaults.h"
#include "base/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// This text and the next differ by the single character 及. The phone doctor uses the one without
// it and the other services use this one, so a shared constant would fail the comparisons.
const std::string kT1 =
    std::string("抱歉！此项服务目前只针对二甲及以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话：");
const std::string kT3 =
    std::string("抱歉！此项服务目前只针对二甲以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话：");
// Opening of the answer to state 3. The telephone and then the hours are appended to it, and the
// telephone depends on the service.
const std::string kR =
    std::string("抱歉，您的资料未通过我们的审核 如果您有问题，可以通过意见建议给我们留言或致电管理员，联系电话：");
const std::string kHours = "(工作日9:00-18:00)";

// The expected line for a plain notice: tag 0 and one button, so no routing hangs on it.
std::string message(const std::string& text) { return "alert 0 提示 | " + text + " [确定]"; }
// The tag depends on the identity and not on the service: 300 for identity 22 and the students,
// 301 for 21 and for 50 under its flag, 1101 for 40.
std::string certify(int tag, const std::string& service) {
  return "alert " + std::to_string(tag) + " 您还没有进行专业认证 | 开通" + service + "，需先通过专业认证！ [取消|去认证]";
}
// Here the tag goes with the service: 302 for appointment slots, 303 for the phone doctor, 304 for
// the family doctor. The comma after the first service name is the ASCII one, and the comparison
// is exact.
std::string apply(int tag, const std::string& service) {
  return "alert " + std::to_string(tag) + " 提示 | 您还没有开通" + service + ",离开通" + service +
         "只有一步之遥了，快去申请吧 [取消|去开通]";
}

// Indexed by tile tag minus 1000, so the order is the order of the tags: the first five are the
// clinic tiles, and 医圈 at index 11 is tile 1011.
const char* const kCaption[] = {"问题广场", "家庭医生", "预约加号", "患者管理", "电话医生",
                                "医学资讯", "临床指南", "药典",     "检查手册", "医学文献",
                                "医生的一天", "医圈",   "招聘",     "医学视频", "更多"};
// Runs parallel to the captions, with the same index. The mixed capitals are part of the event
// names and are compared exactly.
const char* const kEvent[] = {"question",     "familydoctor",      "registration",      "casecontrol",
                              "Calldoctor",   "Medicalinformation", "clinicalguideline", "pharmacopeia",
                              "manualcheck",  "medicalliterature", "DoctorLife",        "DoctorCircle",
                              "zhaopin",      "Medicalvideo",      "more"};

// A failed lookup or tap comes back as text instead of stopping the test, so the comparison in the
// caller prints the reason.
class NewServiceTest : public ServicesTabTest {
 protected:
  // Taps the tile as the user would and says what came of it, with the events it sent.
  std::string tapTile(int tag, std::vector<std::string>* events = nullptr) {
    // Counted before the tap, so events sent earlier, such as those of opening the tab, stay out
    // of the result.
    const auto before = eventCount();
    const auto tile = harness.findTag(tag);
    if (!tile) return "no tile " + std::to_string(tag);
    if (!harness.tap(tile)) return "tap refused: " + harness.lastError();
    std::string result = outcome();
    if (events) *events = eventsSince(before);
    return result;
  }
  // Reads the unread count from the circle tile. An empty string means the label is there but
  // blank, which differs from the two bracketed answers for a missing tile or label.
  std::string circleCount() {
    auto tile = std::dynamic_pointer_cast<ui::Button>(harness.findTag(1011));
    if (!tile) return "<no circle tile>";
    for (const auto& view : tile->subviews()) {
      auto label = std::dynamic_pointer_cast<ui::Label>(view);
      // The button's own caption is a label among its subviews too. Without this test the caption
      // could be returned as the count.
      if (label && label != tile->titleLabel()) return label->text();
    }
    return "<no count>";
  }
};

// The caption is set before the tab reappears, so the test shows that giving the page its own
// title does not overwrite the text under the tab icon.
TEST_F(NewServiceTest, TheTabShowsItsTitleTheTilesAndKeepsTheTabCaption) {
  signIn(identity(20));
  open();
  tab->tabBarItem()->setTitle("服务");
  reappear();
  EXPECT_EQ(tab->navigationItem()->title(), "VeskaraCalyra");
  EXPECT_EQ(tab->tabBarItem()->title(), "服务");
  EXPECT_FALSE(tab->navigationItem()->leftBarButtonItem());
  for (int i = 0; i < 15; ++i) {
    auto tile = std::dynamic_pointer_cast<ui::Button>(harness.findTag(1000 + i));
    ASSERT_TRUE(tile) << 1000 + i;
    EXPECT_EQ(tile->titleForState(ui::Control::Normal), kCaption[i]);
  }
  EXPECT_TRUE(harness.findPicture("home_bg"));
}

// Builds the tab bar controller by hand, because the tab has to sit inside one for its bar to be
// cleared.
TEST_F(NewServiceTest, ComingOnScreenTakesTheSystemTabButtonsAway) {
  signIn(identity(20));
  tab = AllocDeallocViewController::create<NewServiceViewController>();
  navigation = ZVNavigationController::create(tab);
  auto tabs = ui::TabBarController::create();
  tabs->setViewControllers({navigation});
  // A button plays the system's control and a plain view plays the custom bar. The two differ in
  // type, and both are direct subviews of the bar.
  auto systemButton = ui::Button::create();
  auto customBar = ui::View::create();
  tabs->tabBar()->addSubview(systemButton);
  tabs->tabBar()->addSubview(customBar);
  harness.host(tabs);
  settle();
  EXPECT_FALSE(systemButton->superview());
  EXPECT_EQ(customBar->superview(), tabs->tabBar()) << "only the system's controls go";
}

// Every tile for a visitor and for a certified doctor whose services are all open: the
// event first, then the screen or the log-in.
TEST_F(NewServiceTest, TilesSendTheirEventAndOpenTheirScreen) {
  struct Case {
    int identity;
    int tag;
    std::string result;
  };
  // Visitors are sent to log in by the five clinic tiles, yet news and the circle open for them.
  // Tile 1013 sends its event and opens nothing.
  const Case cases[] = {
      {0, 1000, "present NewLoginViewController"},
      {0, 1001, "present NewLoginViewController"},
      {0, 1002, "present NewLoginViewController"},
      {0, 1003, "present NewLoginViewController"},
      {0, 1004, "present NewLoginViewController"},
      {0, 1005, "push ConsultController"},
      {0, 1011, "push DoctorGroupViewController"},
      {20, 1000, "push QuestionAreaViewController"},
      {20, 1001, "push FamilyDoctorViewController"},
      {20, 1002, "push ReservationPlusViewController"},
      {20, 1003, "push ManagePatientsViewController"},
      {20, 1004, "push CallDoctorViewController"},
      {20, 1005, "push ConsultController"},
      {20, 1006, "push ClinicGuideViewController"},
      {20, 1007, "push PharmaController"},
      {20, 1008, "push CheckBookController"},
      {20, 1009, "push LiteratureViewController"},
      {20, 1010, "push DoctorOneDayViewController"},
      {20, 1011, "push DoctorGroupViewController"},
      {20, 1012, "push EmploymentViewController"},
      {20, 1013, "nothing"},
      {20, 1014, "push AddServiceViewController"},
  };
  // The four states are, in order, question area, appointment slots, phone doctor and family
  // doctor. Open means 2 for the middle two and 1 for the family doctor.
  signIn(identity(20));
  replyState(state(1, 2, 2, 1));
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.identity) + " " + std::to_string(c.tag));
    // Only the identity changes here, with no new showing of the tab, so the visitor rows rely on
    // the tile reading the identity at the moment of the tap. The clinic tiles are already laid
    // out for a doctor.
    signIn(identity(c.identity));
    std::vector<std::string> events;
    EXPECT_EQ(tapTile(c.tag, &events), c.result);
    // The news screen sends its own event as it is set up, after the tile's.
    std::vector<std::string> expected{kEvent[c.tag - 1000]};
    // Tile 1005 therefore gives the same event twice: once from the tile, once from the screen.
    if (c.result == "push ConsultController") expected.push_back("Medicalinformation");
    // The drug reference and the handbook send theirs and their first tab's as they are set up.
    if (c.result == "push PharmaController") expected.insert(expected.end(), {"WesternMedicine", "pharmacopeia"});
    // For tile 1008 the full list is manualcheck, manualcheck, Chemicalexamination. The tile's own
    // event comes first because it is sent before the screen is built.
    if (c.result == "push CheckBookController") expected.insert(expected.end(), {"manualcheck", "Chemicalexamination"});
    EXPECT_EQ(events, expected);
    reset();
  }
}

// The tiles end at 1014, so 1015 is the first tag past them. No such tile exists to tap, so the
// handler is called directly, and it must send no event either.
TEST_F(NewServiceTest, AnUnknownTagDoesNothing) {
  signIn(identity(20));
  open();
  auto stranger = ui::Button::create();
  stranger->setTag(1015);
  const auto before = eventCount();
  tab->onclickItemButton(*stranger);
  EXPECT_EQ(outcome(), "nothing");
  EXPECT_TRUE(eventsSince(before).empty());
}

// The clinic gate on the identity, and for certified doctors and experts the test of each
// service's state.
TEST_F(NewServiceTest, TheClinicGateAndTheStateTests) {
  struct Case {
    int identity;
    base::Value state;
    int tag;
    std::string result;
  };
  // The same refusal can carry different telephones. For appointment slots at -1 or -2, identity
  // 30 gets the customer number and identity 20 the administrator's.
  const std::string T1 = message(kT1 + kCustomerPhone);
  const std::string T2 = message(kT1 + kAdministratorPhone);
  // The phone doctor follows the same split by identity, with its own wording and its own number
  // for identity 20.
  const std::string T3 = message(kT3 + kCustomerPhone);
  const std::string T4 = message(kT3 + kPhoneDoctorPhone);
  // In state 3 the slots answer is the same for identities 20 and 30, unlike the refusals at -1
  // and -2.
  const std::string R2 = message(kR + kAdministratorPhone + kHours);
  const std::string R3 = message(kR + kPhoneDoctorPhone + kHours);
  // The first five rows have every service open and still end in the certification alert, which
  // shows that the identity is tested before the state. The rest use identities 20 and 30, which
  // pass that gate.
  const Case cases[] = {
      {21, state(1, 2, 2, 1), 1000, certify(301, "问题广场")},
      {50, state(1, 2, 2, 1), 1001, certify(301, "家庭医生")},
      {40, state(1, 2, 2, 1), 1002, certify(1101, "预约加号")},
      {22, state(1, 2, 2, 1), 1003, certify(300, "患者管理")},
      {22, state(1, 2, 2, 1), 1004, certify(300, "电话医生")},
      // The question area: only -1 refuses.
      {20, state(-1, 0, 0, 0), 1000, T1},
      {30, state(-1, 0, 0, 0), 1000, T1},
      {20, state(-2, 0, 0, 0), 1000, "push QuestionAreaViewController"},
      {30, state(0, 0, 0, 0), 1000, "push QuestionAreaViewController"},
      // Appointment slots.
      {20, state(0, 2, 0, 0), 1002, "push ReservationPlusViewController"},
      {30, state(0, -1, 0, 0), 1002, T1},
      {20, state(0, -1, 0, 0), 1002, T2},
      {30, state(0, -2, 0, 0), 1002, T1},
      {20, state(0, -2, 0, 0), 1002, T2},
      {20, state(0, 3, 0, 0), 1002, R2},
      {30, state(0, 3, 0, 0), 1002, R2},
      {20, state(0, 4, 0, 0), 1002, apply(302, "预约加号")},
      {30, state(0, 1, 0, 0), 1002, apply(302, "预约加号")},
      {20, state(0, 0, 0, 0), 1002, apply(302, "预约加号")},
      // The phone doctor.
      {30, state(0, 0, 2, 0), 1004, "push CallDoctorViewController"},
      {30, state(0, 0, -1, 0), 1004, T3},
      {20, state(0, 0, -1, 0), 1004, T4},
      {30, state(0, 0, -2, 0), 1004, T3},
      {20, state(0, 0, -2, 0), 1004, T4},
      {20, state(0, 0, 3, 0), 1004, R3},
      {20, state(0, 0, 4, 0), 1004, apply(303, "电话医生")},
      {30, state(0, 0, 1, 0), 1004, apply(303, "电话医生")},
      // The family doctor.
      {20, state(0, 0, 0, 1), 1001, "push FamilyDoctorViewController"},
      {30, state(0, 0, 0, -1), 1001, T1},
      {20, state(0, 0, 0, -1), 1001, T1},
      {20, state(0, 0, 0, 0), 1001, apply(304, "家庭医生")},
      {30, state(0, 0, 0, 2), 1001, apply(304, "家庭医生")},
      {20, state(0, 0, 0, 5), 1001, apply(304, "家庭医生")},
      {20, state(0, 0, 0, -2), 1001, apply(304, "家庭医生")},
      // Patients: no state test.
      {20, state(-1, -1, -1, -1), 1003, "push ManagePatientsViewController"},
  };
  // Opened once as a doctor so that the clinic tiles are laid out. The cases then change identity
  // and state on this same tab.
  signIn(identity(20));
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.identity) + " " + c.state.dump() + " " + std::to_string(c.tag));
    signIn(identity(c.identity));
    // Identity 50 gets alert 301, the same as identity 21, with this flag set. The key starts with
    // the user's id, so the flag belongs to one account.
    if (c.identity == 50) base::UserDefaults::standard().setBool(true, std::string(kPid) + "checking");
    replyState(c.state);
    // The new reply reaches the tab only when it asks again, which showing it does. Without this
    // the tap would be judged by the previous case's state.
    reappear();
    std::vector<std::string> events;
    EXPECT_EQ(tapTile(c.tag, &events), c.result);
    EXPECT_EQ(events, std::vector<std::string>{kEvent[c.tag - 1000]}) << "the gate's answer sends no event of its own";
    reset();
    // Cleared after every case, so the flag cannot leak into a later identity.
    base::UserDefaults::standard().removeObjectForKey(std::string(kPid) + "checking");
  }
}

// The students' accounts see no clinic tile; were one touched, it would ask them to certify.
TEST_F(NewServiceTest, StudentsGetTheCertificationAlertAndTheirLayoutStays) {
  for (const int student : {10, 11, 12, 13}) {
    SCOPED_TRACE(student);
    signIn(identity(student));
    open();
    // The tile is hidden for students and cannot be tapped, so a loose button with its tag is
    // passed to the handler.
    auto tile = ui::Button::create();
    tile->setTag(1002);
    tab->onclickItemButton(*tile);
    EXPECT_EQ(outcome(), certify(300, "预约加号"));
    reset();
    EXPECT_FALSE(harness.findTag(1000)) << "the clinic tiles are hidden";
    auto news = harness.findTag(1005);
    ASSERT_TRUE(news);
    // Doctors have the tools at 266, below a row 116 high. With that row hidden they start at 150.
    EXPECT_EQ(news->superview()->frame().y(), 150) << "the tools move up to the banner's edge";
  }
  // A student who becomes a doctor keeps the layout while the tab lives.
  signIn(identity(20));
  // The same tab is shown again and not opened anew, so this checks that a later showing does not
  // rebuild the layout for the new identity.
  reappear();
  EXPECT_FALSE(harness.findTag(1000));
}

TEST_F(NewServiceTest, DoctorsSeeTheClinicTilesAboveTheTools) {
  signIn(identity(20));
  open();
  ASSERT_TRUE(harness.findTag(1000));
  EXPECT_EQ(harness.findTag(1000)->frame().height(), 116);
  EXPECT_EQ(harness.findTag(1005)->superview()->frame().y(), 150 + 116) << "the tools start below the 116-point tiles";
}

// The buttons of the gate alerts, read against the state held when the button is pressed.
TEST_F(NewServiceTest, GateAlertButtonsRouteByTagAndTheStateHeldAtThatMoment) {
  // The events listed are those of the alert's button alone. The tile's own event is sent earlier
  // and is not counted.
  struct Case {
    int identity;
    base::Value state;
    int tag;
    std::string button;
    std::vector<std::string> events;
    std::string result;
  };
  // The services number their states differently. For slots and the phone doctor, 0 leads to the
  // form and 1 to the status page. For the family doctor, 0 leads to the status page and 2 to the
  // form. Identity 40 sends no event for either button, and identity 21 sends one only on cancel.
  const Case cases[] = {
      {20, state(0, 0, 0, 0), 1002, "去开通", {"open"}, "push ReservationPlusApplyForViewController"},
      {20, state(0, 1, 0, 0), 1002, "去开通", {"open"}, "push MyClinicIngViewController"},
      {20, state(0, 4, 0, 0), 1002, "取消", {"cancelkt"}, "nothing"},
      {20, state(0, 0, 0, 0), 1004, "去开通", {"open"}, "push PhoneDoctorApplyForViewController"},
      {30, state(0, 0, 1, 0), 1004, "去开通", {"open"}, "push MyClinicIngViewController"},
      {20, state(0, 0, 4, 0), 1004, "取消", {"cancelkt"}, "nothing"},
      {20, state(0, 0, 0, 0), 1001, "去开通", {"open"}, "push MyClinicIngViewController"},
      {20, state(0, 0, 0, 2), 1001, "去开通", {"open"}, "push FamilyDoctorApplyForViewController"},
      {20, state(0, 0, 0, 5), 1001, "取消", {"cancelkt"}, "nothing"},
      {22, state(0, 0, 0, 0), 1000, "去认证", {"gocertification"}, "push CertifyViewController"},
      {22, state(0, 0, 0, 0), 1000, "取消", {"cancelrz"}, "nothing"},
      {21, state(0, 0, 0, 0), 1003, "去认证", {}, "push CertifyingViewController"},
      {21, state(0, 0, 0, 0), 1003, "取消", {"cancelrz"}, "nothing"},
      {40, state(0, 0, 0, 0), 1004, "去认证", {}, "push ExpertCertifyController"},
      {40, state(0, 0, 0, 0), 1004, "取消", {}, "nothing"},
  };
  signIn(identity(20));
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + " " + c.state.dump() + " " + c.button);
    signIn(identity(c.identity));
    replyState(c.state);
    reappear();
    const std::string shown = tapTile(c.tag);
    // Tests that the text starts with "alert". Without a standing alert there is no button to
    // press, so the case stops here and shows what came instead.
    ASSERT_EQ(shown.rfind("alert", 0), 0u) << shown;
    // Taken after the tap, so the count already includes the tile's event.
    const auto before = eventCount();
    ASSERT_TRUE(harness.pressAlertButton(c.button)) << harness.lastError();
    EXPECT_EQ(outcome(), c.result);
    EXPECT_EQ(eventsSince(before), c.events);
    reset();
  }
}

// States 5 and 0 raise the same alert for the family doctor, so the text cannot tell which one is
// held. The screen behind the button can, and the status page belongs to 0.
TEST_F(NewServiceTest, AStateReplyArrivingWhileTheAlertStandsDecidesWhereItsButtonLeads) {
  signIn(identity(20));
  replyState(state(0, 0, 0, 5));
  open();
  ASSERT_EQ(tapTile(1001), apply(304, "家庭医生"));
  // Under review now: the next reply says so before the doctor answers.
  replyState(state(0, 0, 0, 0));
  // Called directly so that the tab asks for the state again while the alert is still up.
  tab->viewDidAppear(false);
  settle();
  ASSERT_TRUE(harness.pressAlertButton("去开通"));
  EXPECT_EQ(outcome(), "push MyClinicIngViewController");
}

// While the first request is running the tiles act as if each state were 0. Once that request has
// failed they report the network instead, as a later test shows.
TEST_F(NewServiceTest, TapsBeforeTheFirstStateReplyUseZero) {
  signIn(identity(20));
  auto slow = FakeReply::json(accepted(state(1, 2, 2, 1)));
  slow.delay = 3;
  server.on(kStateRoute, slow);
  show();
  // Waits until the server has the request, so the taps fall between the question and its answer.
  ASSERT_TRUE(harness.runUntil([&] { return !server.requestsTo(kStateRoute).empty(); }));
  // Family 0 is under review, so the application's confirmation opens the status page;
  // the other two offer the application and open their forms.
  const struct {
    int tag;
    std::string alert;
    std::string screen;
  } cases[] = {
      {1001, apply(304, "家庭医生"), "push MyClinicIngViewController"},
      {1002, apply(302, "预约加号"), "push ReservationPlusApplyForViewController"},
      {1004, apply(303, "电话医生"), "push PhoneDoctorApplyForViewController"},
  };
  // The loading overlay covers the page meanwhile; the tiles' action is what is tested.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    auto tile = std::dynamic_pointer_cast<ui::Button>(harness.findTag(c.tag));
    ASSERT_TRUE(tile);
    // With 0 for each service the alert comes up. The delayed reply would have opened the screens
    // straight away, so these alerts also show that it was not used.
    tab->onclickItemButton(*tile);
    EXPECT_EQ(outcome(), c.alert);
    ASSERT_TRUE(harness.pressAlertButton("去开通"));
    EXPECT_EQ(outcome(), c.screen);
    // Returns to the tab without animation and lets the pending work run, so the next tile starts
    // from the tab.
    navigation->popToRootViewControllerAnimated(false);
    base::RunLoop::main().runPending();
  }
  // Guards the test itself: had the request ended early, the taps would no longer be testing the
  // waiting state.
  EXPECT_GT(net::HttpClient::shared().runningCount(), 0u) << "no reply has come yet";
}

// How the tab reads a state reply: numbers and numeric texts count, what is missing or no
// number reads 0, and a `data` that is no object leaves the values held.
TEST_F(NewServiceTest, StateRepliesAreReadLeniently) {
  struct Case {
    base::Value reply;
    std::string familyTile;
  };
  // 1.9 is cut to 1 and opens the service. 4294967297 is 2 to the 32nd plus 1, so keeping just the
  // low 32 bits would wrongly give 1; it has to read as out of range and raise the application
  // alert. The array holding a state with family -1 is no object, so the refusal inside it is not
  // read.
  const Case cases[] = {
      {accepted({{"family", "1"}}), "push FamilyDoctorViewController"},
      {accepted({{"family", 1.9}}), "push FamilyDoctorViewController"},
      {accepted({{"family", "-1"}}), message(kT1 + kCustomerPhone)},
      {accepted({{"dati", 1}}), apply(304, "家庭医生")},
      {accepted({{"family", nullptr}}), apply(304, "家庭医生")},
      {accepted({{"family", "abc"}}), apply(304, "家庭医生")},
      {accepted({{"family", 4294967297.0}}), apply(304, "家庭医生")},
      {accepted({{"family", "4294967297"}}), apply(304, "家庭医生")},
      {accepted({{"family", base::Value::array({1})}}), apply(304, "家庭医生")},
      {accepted("not an object"), "push FamilyDoctorViewController"},
      {accepted(base::Value::array({state(0, 0, 0, -1)})), "push FamilyDoctorViewController"},
      {accepted(nullptr), "push FamilyDoctorViewController"},
      {{{"code", 0}, {"msg", "成功"}}, "push FamilyDoctorViewController"},
  };
  signIn(identity(20));
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    // Each case first stores an open family doctor. A value kept then opens the screen and a value
    // read as 0 raises the alert, so the two outcomes cannot be confused.
    server.on(kStateRoute, FakeReply::json(accepted(state(1, 2, 2, 1))));
    reappear();
    server.on(kStateRoute, FakeReply::json(c.reply));
    reappear();
    EXPECT_EQ(tapTile(1001), c.familyTile);
    reset();
  }
}

// A reply with a code other than 0 is an answer with words, so they are shown. The slots state 2
// read earlier still opens its screen afterwards.
TEST_F(NewServiceTest, ARefusedStateReplyShowsItsMessageAndKeepsTheValues) {
  signIn(identity(20));
  replyState(state(1, 2, 2, 1));
  open();
  server.on(kStateRoute, FakeReply::json({{"code", 1}, {"msg", "诊所信息获取失败"}}));
  reappear();
  EXPECT_EQ(outcome(), message("诊所信息获取失败"));
  reset();
  EXPECT_EQ(tapTile(1002), "push ReservationPlusViewController");
}

// A server error, unlike a refusal, passes silently when states are already held. The phone
// doctor's earlier 2 still counts.
TEST_F(NewServiceTest, AFailedStateRequestShowsNothingAndKeepsTheValues) {
  signIn(identity(20));
  replyState(state(1, 2, 2, 1));
  open();
  server.on(kStateRoute, FakeReply::text("", "text/plain", 500));
  reappear();
  EXPECT_EQ(outcome(), "nothing");
  EXPECT_EQ(tapTile(1004), "push CallDoctorViewController");
}

// With no state ever stored, a failed request leaves the tiles unable to tell an open service
// from one never applied for: they say the network failed, and the next showing asks again.
TEST_F(NewServiceTest, AFirstStateRequestThatFailsLeadsToNoApplicationPage) {
  // Patient management has no state test, so it opens in both columns. The question area shows the
  // failure too, although any answered state but -1 would open it.
  const struct {
    int tag;
    std::string failed;
    std::string answered;
  } cases[] = {
      {1000, message("网络连接异常"), "push QuestionAreaViewController"},
      {1001, message("网络连接异常"), "push FamilyDoctorViewController"},
      {1002, message("网络连接异常"), "push ReservationPlusViewController"},
      {1003, "push ManagePatientsViewController", "push ManagePatientsViewController"},
      {1004, message("网络连接异常"), "push CallDoctorViewController"},
  };
  // Covers two ways to fail: an error status, and a good reply cut off partway, whose contents
  // must not be used. Each round opens the tab anew, because the previous one ended with states
  // held.
  for (bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "the connection breaks off" : "the server fails");
    signIn(identity(20));
    auto broken = dropped ? FakeReply::json(accepted(state(1, 2, 2, 1))) : FakeReply::text("", "text/plain", 500);
    if (dropped) broken.dropAfter = 4;
    server.on(kStateRoute, broken);
    open();
    // The failure raises no alert by itself; it is reported when a tile that needs the state is
    // tapped.
    EXPECT_EQ(outcome(), "nothing");
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tag);
      EXPECT_EQ(tapTile(c.tag), c.failed);
      reset();
    }
    replyState(state(1, 2, 2, 1));
    reappear();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tag);
      EXPECT_EQ(tapTile(c.tag), c.answered);
      reset();
    }
  }
}

// A state server that holds the request and never answers: the overlay stays until the
// client gives up at its time-out, then goes; nothing is shown and the values held stay.
TEST_F(NewServiceTest, AStateServerThatNeverAnswersLosesTheOverlayAtTheClientsTimeOut) {
  signIn(identity(20));
  auto held = FakeReply::json(accepted(state(1, 2, 2, 1)));
  // Longer than the client's time-out, so the client gives up before any reply can arrive.
  held.delay = ApiSessionManager::kTimeout + 30;
  server.on(kStateRoute, held);
  show();
  ASSERT_TRUE(harness.runUntil([&] { return !server.requestsTo(kStateRoute).empty(); }));
  // One second short of the limit the overlay and the request must both still be there. The next
  // second brings the time-out.
  harness.advance(ApiSessionManager::kTimeout - 1);
  EXPECT_TRUE(harness.find<ui::ProgressHUD>()) << "still waiting for the reply";
  EXPECT_GT(net::HttpClient::shared().runningCount(), 0u);

  harness.advance(1);
  ASSERT_TRUE(harness.runUntil([] { return net::HttpClient::shared().runningCount() == 0; }));
  harness.advance(1);  // the overlay's fade
  EXPECT_FALSE(harness.find<ui::ProgressHUD>()) << "the time-out took the overlay away";
  EXPECT_EQ(outcome(), "nothing");
  EXPECT_EQ(tapTile(1002), message("网络连接异常")) << "no state came: no tile guesses one";
}

TEST_F(NewServiceTest, AnOlderStateReplyArrivingAfterANewerOneIsDropped) {
  signIn(identity(20));
  open();
  // The older reply says 5, which would raise the application alert, and the newer says 1, which
  // opens the screen. The tap at the end shows which of them was kept.
  auto late = FakeReply::json(accepted(state(0, 0, 0, 5)));
  late.delay = 1;
  server.on(kStateRoute, late);
  tab->viewDidAppear(false);
  // The count of two includes the request made by opening the tab. The reply may be changed only
  // once the slow request has reached the server, or that request could be given the newer answer.
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kStateRoute).size() >= 2; }));
  server.on(kStateRoute, FakeReply::json(accepted(state(0, 0, 0, 1))));
  tab->viewDidAppear(false);
  settle();
  EXPECT_EQ(tapTile(1001), "push FamilyDoctorViewController");
}

TEST_F(NewServiceTest, TheStateRequestIsSignedAndOnlyTheFirstShowsTheOverlay) {
  signIn(identity(20));
  auto slow = FakeReply::json(accepted(state(1, 2, 2, 1)));
  // The delay gives the overlay time to be seen before the reply removes it.
  slow.delay = 0.5;
  server.on(kStateRoute, slow);
  show();
  EXPECT_TRUE(harness.find<ui::ProgressHUD>()) << "the first request shows the overlay";
  settle();
  harness.advance(1);
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());

  reappear();
  // Covering the tab and uncovering it makes it appear again. With the first showing and the
  // reappearance this gives the three requests counted below.
  navigation->pushViewController(ui::ViewController::create(), false);
  navigation->popViewControllerAnimated(false);
  base::RunLoop::main().runPending();
  EXPECT_FALSE(harness.find<ui::ProgressHUD>()) << "later requests work unseen";
  settle();

  const auto requests = server.requestsTo(kStateRoute);
  ASSERT_GE(requests.size(), 3u);
  const auto& request = requests.front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("sign"), sign(kPid));
}

TEST_F(NewServiceTest, TheCircleCountShowsUpToNinetyNine) {
  struct Case {
    base::Value reply;
    std::string shown;
  };
  // The two unread numbers are added: 90 and 9 give 99, shown as it is, while 100 becomes 99+.
  // Twice 2147483647 overflows a 32-bit int, so the sum must be held or capped so that it does not
  // turn negative. A sum of 0 shows nothing.
  const Case cases[] = {
      {circle({{"sunread", 0}, {"nunread", 0}}), ""},
      {circle({{"sunread", 90}, {"nunread", 9}}), "99"},
      {circle({{"sunread", "100"}, {"nunread", 0}}), "99+"},
      {circle({{"sunread", 1}}), "1"},
      {{{"code", 0}, {"msg", ""}}, ""},
      {circle("12"), ""},
      {circle({{"sunread", "abc"}, {"nunread", nullptr}}), ""},
      {circle({{"sunread", 2147483647}, {"nunread", 2147483647}}), "99+"},
  };
  signIn(identity(20));
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    // Every case starts from a visible 7. Unlike the service states, a count whose data is missing
    // or unreadable is cleared and not kept.
    server.on(kCircleRoute, FakeReply::json(circle({{"sunread", 7}})));
    reappear();
    ASSERT_EQ(circleCount(), "7");
    server.on(kCircleRoute, FakeReply::json(c.reply));
    reappear();
    EXPECT_EQ(circleCount(), c.shown);
    EXPECT_EQ(outcome(), "nothing");
  }
  const auto request = server.requestsTo(kCircleRoute).front();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.param("a"), "dynamic");
  EXPECT_EQ(request.param("m"), "dynamic_new");
  EXPECT_EQ(request.param("userid"), kPid);
  EXPECT_EQ(request.param("bind"), kPid);
  EXPECT_EQ(request.param("sign"), sign(kPid));
}

// A refusal is the exception to that clearing: the message is shown and the 5 stays on the tile.
TEST_F(NewServiceTest, ARefusedCircleCountShowsItsMessageAndKeepsTheCount) {
  signIn(identity(20));
  server.on(kCircleRoute, FakeReply::json(circle({{"sunread", 5}})));
  open();
  server.on(kCircleRoute, FakeReply::json({{"code", 2}, {"msg", "医圈维护中"}}));
  reappear();
  EXPECT_EQ(outcome(), message("医圈维护中"));
  EXPECT_EQ(circleCount(), "5");
}

// The tab is shown twice, so neither the first appearance nor a later one asks on behalf of
// somebody with no account. With no request there is no overlay either.
TEST_F(NewServiceTest, AVisitorAsksForNeitherTheStateNorTheCircleCount) {
  signIn(identity(0));
  open();
  reappear();
  EXPECT_TRUE(server.requestsTo(kStateRoute).empty());
  EXPECT_TRUE(server.requestsTo(kCircleRoute).empty());
  EXPECT_FALSE(harness.find<ui::ProgressHUD>());
}

TEST_F(NewServiceTest, TheForcedLogOutRemovesAStandingGateAlertWithoutRoutingIt) {
  for (const int tag : {1000, 1002, 1004}) {
    SCOPED_TRACE(tag);
    // For identity 20 the question area opens in any answered state but -1. Identity 22 gets the
    // certification alert whatever the state is.
    signIn(identity(tag == 1000 ? 22 : 20));
    open();
    ASSERT_EQ(tapTile(tag).rfind("alert", 0), 0u);
    const auto before = eventCount();
    tab->removeAlertView();
    EXPECT_EQ(outcome(), "nothing");
    // Pressing cancel on these alerts would send an event, so an empty list shows that removal
    // does not count as a press.
    EXPECT_TRUE(eventsSince(before).empty());
    EXPECT_FALSE(tab->alertView());
  }
}

// Plain notices with tag 0 go through the same removal call as the gate alerts.
TEST_F(NewServiceTest, TheForcedLogOutRemovesAShownMessage) {
  signIn(identity(20));
  replyState(state(-1, 0, 0, 0));
  open();
  ASSERT_EQ(tapTile(1000), message(kT1 + kCustomerPhone));
  tab->removeAlertView();
  EXPECT_EQ(outcome(), "nothing");
}

}  // namespace
}  // namespace clinic_test
