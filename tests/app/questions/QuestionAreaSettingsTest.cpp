// The question-area introduction with its identity gates, and the settings page with the
// question-push switch: the flag kept per doctor the moment it moves, and leaving, which an
// expert's page does only once the server has taken the state.

#include <memory>
#include <string>
#include <vector>

#include "Account/CertifyViewController.h"
#include "Account/CertifyingViewController.h"
#include "Account/ExpertCertifyController.h"
#include "Questions/QuestionAreaSecondViewController.h"
#include "Questions/QuestionAreaSettingViewController.h"
#include "QuestionsFixture.h"
#include "Tool/MessageSettingTableViewCell.h"
#include "services/Analytics.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

namespace questions_test {
namespace {

using base::Value;
using testing_support::FakeReply;

// The request that carries an expert's switch state. The tests count the calls to it to tell
// whether leaving the page sent anything.
constexpr const char* kExpertOpenRoute = "club/doctorApp.interface.php?command=expertOpen";
const Value kCertifiedDoctor = {{"isjob", "1"}};
// Differs from the expert below in the value of dati alone: "1" passes the gate to the settings,
// "-1" brings up a certification alert.
const Value kCertifiedExpert = {{"isjob", "2"}, {"xiaozhan", {{"dati", "1"}}}};
const Value kExpertNotVerified = {{"isjob", "2"}, {"xiaozhan", {{"dati", "-1"}}}};
// This record leads to alert 100, while the two after it lead to alert 101, so the three together
// cover both ways for a record whose isjob is "0".
const Value kDoctorUnderReview = {{"isjob", "0"}, {"isdoctor", 0}, {"approveid", "0"}};
const Value kStudent = {{"isjob", "0"}, {"isdoctor", 14}};
const Value kDoctorToCertify = {{"isjob", "0"}, {"isdoctor", 1}, {"approveid", "2"}};

class QuestionAreaSettingsTest : public QuestionsTest {
 protected:
  // Both logs write into this one list, so a test can compare the order across the two
  // notifications. It is declared before them and therefore outlives them on destruction, as their
  // callbacks write to it.
  std::vector<std::string> posted;
  NotificationLog reload{"reload"};
  NotificationLog badges{"setBadegeView"};

  QuestionAreaSettingsTest() {
    // Points both base addresses at the fake server, so that the requests land there. The phone
    // number is the one the rule message must end with.
    sandbox.setSettings({{"APIBaseURL", server.baseURL()},
                         {"ClubHostURL", server.baseURL() + "club/"},
                         {"CustomerServicePhone", "400-111-2222"}});
    reload.onPost = [this] { posted.push_back("reload"); };
    badges.onPost = [this] { posted.push_back("setBadegeView"); };
  }

  // The state is the text that decides, together with the signed-in record, where the set button
  // leads. It is given to the page before the push.
  std::shared_ptr<QuestionAreaSettingViewController> openIntroduction(const std::string& state) {
    auto page = AllocDeallocViewController::create<QuestionAreaSettingViewController>();
    page->setState(state);
    push(page);
    finishAnimations();
    return page;
  }
  // Pushes a new page on top of whatever is showing. A test that calls it again gets a page that
  // reads the flag of the doctor signed in at that time.
  std::shared_ptr<QuestionAreaSecondViewController> openSettings() {
    auto page = AllocDeallocViewController::create<QuestionAreaSecondViewController>();
    push(page);
    finishAnimations();
    return page;
  }
  std::shared_ptr<MessageSettingTableViewCell> pushRow() const { return harness.find<MessageSettingTableViewCell>(); }
  // Taps the real switch instead of setting its value, so that the page's own handler runs and
  // stores the flag.
  void flip() {
    ASSERT_TRUE(harness.tap(pushRow()->switchButton())) << harness.lastError();
    base::RunLoop::main().runPending();
  }
  // The flag has the reverse sense of the switch: true means that pushes are off. A key that was
  // never written reads false, which is why a new doctor finds the switch on.
  static bool offFlag(const std::string& pid = kPid) {
    return base::UserDefaults::standard().boolForKey("questionAreaSet" + pid);
  }
  std::vector<std::string> eventsSince(std::size_t from) const {
    const auto all = services::Analytics::shared()->events();
    // The start is held to the size of the log, so a log shorter than expected gives an empty list
    // instead of an iterator past the end.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  // Runs the work that is already pending but does not wait for a reply. Tests can therefore check
  // the state between the press and the server's answer, and call settle() when they want the
  // answer.
  void pressBack() {
    ASSERT_TRUE(harness.back()) << harness.lastError();
    base::RunLoop::main().runPending();
  }
};

TEST_F(QuestionAreaSettingsTest, TheIntroductionTellsWhoMayAnswerAndItsCancelButtonDoesNothing) {
  signIn();
  auto page = openIntroduction("未开通");
  EXPECT_EQ(page->title(), "问题广场");
  auto text = harness.find<ui::TextView>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text(),
            "  经过专业认证的医生可以通过回复患者的提问来赚取报酬，级别越高所得报酬也越多。注：为了保证医生的真实性，"
            "让患者受到真是可靠的回复，所以需要医生进行实名认证。");
  EXPECT_FALSE(text->isEditable());
  EXPECT_EQ(text->lineSpacing(), 5);
  ASSERT_TRUE(harness.tap("取消")) << harness.lastError();
  finishAnimations();
  // The page must still be on top: cancel neither pops it nor raises an alert.
  EXPECT_EQ(top(), page);
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_TRUE(harness.shows("去设置"));
}

TEST_F(QuestionAreaSettingsTest, TheSetButtonLeadsEachIdentityItsOwnWay) {
  // Kept in a named string because the cases hold only its c_str() pointer, which stays valid as
  // long as the string lives and is unchanged.
  const std::string rule =
      "抱歉！此项服务目前只针对二甲及以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话"
      "："
      "400-111-2222";
  // The identity is judged before the state: the doctor under review has the same closed state as
  // the first two rows, yet gets alert 100 and not the rule message. For a certified record the
  // state decides between the rule and the settings. The submitted mark turns the unverified
  // expert's alert from 1101 into 100.
  const struct {
    const char* name;
    Value record;
    bool submitted;
    const char* state;
    const char* message;  // the rule message, or nullptr
    int alertTag;         // the certification alert's tag, or 0
    bool settings;        // the settings page comes up
  } cases[] = {
      {"doctor, closed", kCertifiedDoctor, false, "不可开通", rule.c_str(), 0, false},
      {"expert, closed", kCertifiedExpert, false, "不可开通", rule.c_str(), 0, false},
      {"doctor, not open", kCertifiedDoctor, false, "未开通", nullptr, 0, true},
      {"expert, open", kCertifiedExpert, false, "已开通", nullptr, 0, true},
      {"doctor under review", kDoctorUnderReview, false, "不可开通", nullptr, 100, false},
      {"expert verification submitted", kExpertNotVerified, true, "未开通", nullptr, 100, false},
      {"expert not verified", kExpertNotVerified, false, "未开通", nullptr, 1101, false},
      {"student", kStudent, false, "未开通", nullptr, 101, false},
      {"doctor who must certify", kDoctorToCertify, false, "未开通", nullptr, 101, false},
      {"visitor", Value(), false, "未开通", nullptr, 101, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A null record stands for a visitor, so the stored doctor is removed. Otherwise the one
    // signed in by the previous case would remain.
    if (c.record.is_null()) {
      DoctorInfo::removeDoctorInfo();
    } else {
      signIn(c.record);
    }
    // Written in each pass, also when false, because the defaults outlast a case and an earlier
    // true would change the alert. The key is the doctor's id followed by "checking".
    base::UserDefaults::standard().setBool(c.submitted, std::string(kPid) + "checking");
    const auto events = services::Analytics::shared()->events().size();
    auto page = openIntroduction(c.state);
    ASSERT_TRUE(harness.tap("去设置")) << harness.lastError();
    finishAnimations();
    EXPECT_EQ(eventsSince(events), std::vector<std::string>{"wdset"});
    if (c.settings) {
      EXPECT_TRUE(std::dynamic_pointer_cast<QuestionAreaSecondViewController>(top()));
      EXPECT_TRUE(harness.alerts().empty());
      // The settings page raises no alert, so there is nothing left to inspect or dismiss.
      continue;
    }
    EXPECT_EQ(top(), page);
    // An ASSERT, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(harness.alerts().size(), 1u);
    auto alert = harness.alerts().front();
    // The rule message has a single button and leads nowhere. The certification alerts share one
    // text and differ by their tag.
    if (c.message) {
      EXPECT_EQ(alert->title(), "提示");
      EXPECT_EQ(alert->message(), c.message);
      EXPECT_EQ(alert->numberOfButtons(), 1);
    } else {
      EXPECT_EQ(alert->tag(), c.alertTag);
      EXPECT_EQ(alert->title(), "提示");
      EXPECT_EQ(alert->message(), "您还没有进行专业认证，需先通过专业认证！");
      EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
      EXPECT_EQ(alert->buttonTitleAtIndex(1), "去认证");
    }
    // Index 0 is the cancel button. The alert has to go before the next pass, which again expects
    // exactly one.
    alert->dismissWithClickedButtonIndex(0, false);
    finishAnimations();
  }
}

TEST_F(QuestionAreaSettingsTest, TheCertificationAlertsOpenTheirScreensAndCountWhatTheyShouldCount) {
  // Alerts 100 and 101 log an event for either button, while 1101 adds none to the "wdset" of the
  // set button. A null opened means that the introduction must stay on top.
  const struct {
    const char* name;
    Value record;
    bool submitted;
    const char* button;
    std::vector<std::string> events;
    std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
  } cases[] = {
      {"100, go",
       kDoctorUnderReview,
       false,
       "去认证",
       {"wdset", "gocertification"},
       [](const auto& s) { return std::dynamic_pointer_cast<CertifyingViewController>(s) != nullptr; }},
      {"100, cancel", kExpertNotVerified, true, "取消", {"wdset", "cancelrz"}, nullptr},
      {"101, go",
       kDoctorToCertify,
       false,
       "去认证",
       {"wdset", "gocertification"},
       [](const auto& s) { return std::dynamic_pointer_cast<CertifyViewController>(s) != nullptr; }},
      {"101, cancel", kStudent, false, "取消", {"wdset", "cancelrz"}, nullptr},
      {"1101, go",
       kExpertNotVerified,
       false,
       "去认证",
       {"wdset"},
       [](const auto& s) { return std::dynamic_pointer_cast<ExpertCertifyController>(s) != nullptr; }},
      {"1101, cancel", kExpertNotVerified, false, "取消", {"wdset"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signIn(c.record);
    base::UserDefaults::standard().setBool(c.submitted, std::string(kPid) + "checking");
    // Taken before the page opens, so that the comparison covers the whole way from the
    // introduction to the alert's button.
    const auto events = services::Analytics::shared()->events().size();
    auto page = openIntroduction("未开通");
    ASSERT_TRUE(harness.tap("去设置")) << harness.lastError();
    ASSERT_TRUE(harness.pressAlertButton(c.button)) << harness.lastError();
    finishAnimations();
    EXPECT_EQ(eventsSince(events), c.events);
    // An empty std::function tests as false, and calling it would throw.
    if (c.opened)
      EXPECT_TRUE(c.opened(top()));
    else
      EXPECT_EQ(top(), page);
  }
}

TEST_F(QuestionAreaSettingsTest, TheSwitchShowsTheDoctorsFlagAndStoresItTheMomentItMoves) {
  signIn();
  auto page = openSettings();
  EXPECT_EQ(page->title(), "设置");
  ASSERT_TRUE(pushRow());
  EXPECT_EQ(pushRow()->titleLabel()->text(), "问答");
  EXPECT_FALSE(pushRow()->describeLabel()->isHidden());
  EXPECT_EQ(pushRow()->describeLabel()->text(), "关闭后不再推送问题");
  EXPECT_TRUE(pushRow()->switchButton()->isOn()) << "pushes are on on a fresh install";
  EXPECT_EQ(pushRow()->frame().height(), 44);

  flip();
  EXPECT_TRUE(offFlag());
  // A second object made from the same file reads what was written to disk, whereas the shared one
  // could answer from memory. The key is spelled out in full to fix its exact form.
  EXPECT_TRUE(base::UserDefaults(base::UserDefaults::standard().file()).boolForKey("questionAreaSet10086"))
      << "written out at once";
  EXPECT_TRUE(server.requests().empty()) << "nothing is sent while the page stands";

  // Another doctor on the same phone has his own flag.
  signIn({{"pid", "10087"}});
  openSettings();
  EXPECT_TRUE(pushRow()->switchButton()->isOn());
  // Flipped off and on again, the second doctor's flag ends false while the first doctor's stays
  // true, so neither writes over the other.
  flip();
  flip();
  EXPECT_FALSE(offFlag("10087"));
  EXPECT_TRUE(offFlag());

  // The first doctor comes back to a new page, which must find his switch off from the stored
  // flag.
  signIn();
  openSettings();
  EXPECT_FALSE(pushRow()->switchButton()->isOn());
}

TEST_F(QuestionAreaSettingsTest, ADoctorLeavesWithTheListsToldFirstAndNothingSent) {
  signIn();
  auto page = openSettings();
  // The switch is moved first, so that there is a change that could be sent. For a doctor it must
  // stay on the phone.
  flip();
  pressBack();
  finishAnimations();
  EXPECT_EQ(posted, (std::vector<std::string>{"reload", "setBadegeView"}));
  EXPECT_EQ(top(), root);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(QuestionAreaSettingsTest, AnExpertLeavesOnlyOnceTheServerHasTakenTheState) {
  signIn(kCertifiedExpert);
  server.on(kExpertOpenRoute, FakeReply::json({{"code", 0}, {"msg", "设置成功"}}));
  // The state follows the switch: off goes out as "2" and on as "1". The second case leaves the
  // switch alone, so the state is sent even when nothing was changed.
  const struct {
    bool flip;
    const char* state;
  } cases[] = {{true, "2"}, {false, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    posted.clear();
    // The first pass leaves the flag set. Without clearing it the second page would open with the
    // switch off and send "2" instead of "1".
    switchQuestionAreaOff(false);
    openSettings();
    if (c.flip) flip();
    // The log keeps the request of the earlier pass, so the check is for exactly one more.
    const auto before = server.requestsTo(kExpertOpenRoute).size();
    pressBack();
    EXPECT_TRUE(posted.empty()) << "nothing is told before the server answers";
    // Lets the reply arrive. The notifications and the pop are expected only after this.
    settle();
    auto requests = server.requestsTo(kExpertOpenRoute);
    ASSERT_EQ(requests.size(), before + 1);
    const auto& request = requests.back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.param("userid"), kPid);
    EXPECT_EQ(request.param("state"), c.state);
    EXPECT_EQ(request.param("sign"), sign({kPid, c.state}));
    EXPECT_EQ(posted, (std::vector<std::string>{"reload", "setBadegeView"}));
    EXPECT_EQ(top(), root);
  }
}

TEST_F(QuestionAreaSettingsTest, AnExpertWhoseStateWasNotTakenStaysToTryAgain) {
  signIn(kCertifiedExpert);
  // One page and one flip serve all the cases, because the point is that the same page remains and
  // the flag stays off through failure after failure.
  auto page = openSettings();
  flip();
  // The cases are a refusal with words, a reply that lacks its code, and an HTTP 500. The second
  // shows that a missing code must not pass for the success code 0, even with a msg of "ok".
  const struct {
    const char* name;
    std::function<void()> arrange;
    const char* alert;
  } cases[] = {
      {"refused",
       [&] {
         server.on(kExpertOpenRoute, FakeReply::json({{"code", 3}, {"msg", "设置失败"}}));
       },
       "设置失败"},
      {"no code",
       [&] {
         server.on(kExpertOpenRoute, FakeReply::json({{"msg", "ok"}}));
       },
       "服务器返回数据异常，请稍后重试"},
      {"failed", [&] { server.on(kExpertOpenRoute, FakeReply::text("", "text/html", 500)); }, "网络连接异常"},
  };
  // Raised once per pass, so the expected totals are 1, 2 and 3. A page that stopped sending after
  // the first failure would fall behind.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    pressBack();
    settle();
    EXPECT_EQ(server.requestsTo(kExpertOpenRoute).size(), ++sent) << "each back arrow tries again";
    EXPECT_EQ(alertMessage(), c.alert);
    EXPECT_EQ(top(), page);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(offFlag()) << "the flag keeps what the switch said";
    // Cleared so that the next pass reads its own alert and not this one.
    dismissAlert();
  }
  // A refusal without words keeps the page without an alert.
  server.on(kExpertOpenRoute, FakeReply::json({{"code", 3}}));
  pressBack();
  settle();
  EXPECT_TRUE(harness.alerts().empty());
  EXPECT_EQ(top(), page);
}

TEST_F(QuestionAreaSettingsTest, AnExpertsStateGoesOutOnceWhileTheServerIsSlow) {
  signIn(kCertifiedExpert);
  auto reply = FakeReply::json({{"code", 0}, {"msg", "设置成功"}});
  // The delay keeps the first request unanswered while the back arrow is pressed twice more.
  reply.delay = 0.3;
  server.on(kExpertOpenRoute, reply);
  openSettings();
  pressBack();
  pressBack();
  pressBack();
  settle();
  EXPECT_EQ(server.requestsTo(kExpertOpenRoute).size(), 1u);
  EXPECT_EQ(posted, (std::vector<std::string>{"reload", "setBadegeView"}));
  EXPECT_EQ(top(), root) << "one pop, not the screens beneath";
}

}  // namespace
}  // namespace questions_test
