// The introductions of the appointment-slot, family-doctor and phone-doctor services: the page's title and
// text, the apply button by the doctor's identity and the state My clinic handed over, the
// telephone number each refusal ends with, and the answers of the certification alert.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/AccountKeys.h"
#include "Clinic/FamilyDoctorSettingViewController.h"
#include "Clinic/PhoneDoctorSettingViewController.h"
#include "Clinic/ReservationPlusSettingViewController.h"
#include "ClinicFixture.h"
#include "base/UserDefaults.h"
#include "ui/TextView.h"

namespace clinic_test {
namespace {

// What one introduction page must show and do. The cases loop over a table of these, so a further
// service needs just one more entry. `event` is logged by a tap on the apply button, and `form` is
// the class name of the screen that tap pushes when applying is allowed.
struct Service {
  const char* name;
  std::function<std::shared_ptr<ServiceIntroductionPage>()> make;
  const char* title;
  std::string text;
  const char* event;
  const char* form;
  std::string doctorRefusal;  // a certified doctor's refusal notice
  std::string expertRefusal;  // a certified expert's
};

const std::string kRule =
    "抱歉！此项服务目前只针对二甲及以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话：";
// Differs from kRule by a single character, "二甲以上" against "二甲及以上", so the two texts cannot be
// merged. Both end in a colon because the telephone number is appended to them.
const std::string kPhoneRule =
    "抱歉！此项服务目前只针对二甲以上医院的主任医师、副主任医师、主治医师、住院医师，若您满足条件，可以联系客服电话：";

// Built from kRule and kPhoneRule when the program starts. Objects in one source file are
// initialised from top to bottom, so both strings must stay above this table.
const Service kServices[] = {
    {"appointment slots",
     [] { return AllocDeallocViewController::create<ReservationPlusSettingViewController>(); },
     "预约加号",
     "预约加号是Veskara网的一项免费预约转诊服务，通过协助专家筛选患者，把真正需要专家的重大疾病患者推荐给专家，"
     "把更多的宝贵时间留给关注的患者，提升门诊质量，保证专家可以更有效率的安排门诊工作。",
     "applyadd",
     "ReservationPlusApplyForViewController",
     kRule + kAdministratorPhone,
     kRule + kCustomerPhone},
    {"family doctor",
     [] { return AllocDeallocViewController::create<FamilyDoctorSettingViewController>(); },
     "家庭医生",
     "家庭医生服务面向公立一级及以上等级医院工作的全科医生，公立二级及以上等级医院的医师、主治医生、副主任医师、主任医师，"
     "具有二级公共营养师或国家二级心理咨询师证且有相关工作经验3年以上。在健康顾问团队的协助下，通过Veskara平台为广大用户"
     "提供个性化的健康管理与咨询服务。",
     "applyfamilydoc",
     "FamilyDoctorApplyForViewController",
     kRule + kCustomerPhone,
     kRule + kCustomerPhone},
    {"phone doctor",
     [] { return AllocDeallocViewController::create<PhoneDoctorSettingViewController>(); },
     "电话医生",
     "电话医生是Veskara网在一站式就医服务平台基础上增设的电话咨询服务，目的是节约医患时间成本、开启医患沟通绿色通道。",
     "applyteledoc",
     "PhoneDoctorApplyForViewController",
     kPhoneRule + kPhoneDoctorPhone,
     kPhoneRule + kCustomerPhone},
};

class IntroductionTest : public ClinicScreenTest {
 protected:
  std::shared_ptr<ServiceIntroductionPage> page;

  // googletest runs the constructor before SetUp(), so the settings are in place before a page is
  // opened. The three numbers are the ones the expected refusals in kServices end with.
  IntroductionTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()},
                         {"CustomerServicePhone", kCustomerPhone},
                         {"AdministratorPhone", kAdministratorPhone},
                         {"PhoneDoctorServicePhone", kPhoneDoctorPhone}});
  }
  // Serves many rounds within one test, so it first clears what the round before left: the pushed
  // screen and open alerts. A leftover alert would matter most, since apply() reports an alert in
  // preference to a screen.
  void open(const Service& service, int identityCode, const std::string& state) {
    navigation->popToRootViewControllerAnimated(false);
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_TRUE(DoctorInfo().saveDoctorInfoWithDict(identity(identityCode)));
    // Written in each round, not just for identity 50, so that the flag set for a 50 is false
    // again for the next doctor.
    base::UserDefaults::standard().setBool(identityCode == 50,
                                           std::string(kPid) + std::string(AccountKeys::kCheckingSuffix));
    page = service.make();
    // The state is handed over before the page is pushed.
    page->setState(state);
    push(page);
  }
  // Taps the apply button: the alert it brought ("tag title | message"), or the screen pushed.
  std::string apply() {
    // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(harness.tap("申请开通")) << harness.lastError();
    harness.advance(1);
    // An alert wins over the screen below it, and the latest one counts. A refusal reads "0 提示 | "
    // and then the notice, while a certification alert starts with 100, 101 or 1101.
    const auto alerts = harness.alerts();
    if (!alerts.empty())
      return std::to_string(alerts.back()->tag()) + " " + alerts.back()->title() + " | " + alerts.back()->message();
    return screen();
  }
  // Gives "nothing" while the page itself is still on top, otherwise the class name of the screen
  // above it.
  std::string screen() { return top() == page ? "nothing" : ui::Inspector::className(*top()); }
};

TEST_F(IntroductionTest, EachPageIntroducesItsService) {
  for (const Service& service : kServices) {
    SCOPED_TRACE(service.name);
    open(service, 20, "未开通");
    EXPECT_EQ(page->title(), service.title);
    EXPECT_EQ(page->textView()->text(), service.text);
    EXPECT_EQ(page->textView()->lineSpacing(), 5);
    EXPECT_FALSE(page->textView()->isEditable());
    EXPECT_TRUE(harness.findPicture("loginBtnBg"));
    // Checked after the page has been opened, so it covers loading as well as showing the text.
    EXPECT_TRUE(server.requests().empty()) << "an introduction asks nothing";
  }
}

TEST_F(IntroductionTest, TheApplyButtonGoesByTheDoctorsIdentityAndTheState) {
  // Starts with a space because the alert's tag is put in front of it, in the form apply()
  // returns: "100" + certify.
  const std::string certify = " 提示 | 您还没有进行专业认证，需先通过专业认证！";
  for (const Service& service : kServices) {
    struct Case {
      int identity;
      const char* state;
      std::string outcome;
    };
    // The state decides only for identities 20 and 30: "不可开通" brings the refusal, "未开通" the form.
    // Identities 40 and 22 are tried with both states and get the same certification alert each
    // time. The alert's tag varies with the identity: 100 for 21 and 50, 1101 for 40, and 101 for
    // 22, 10 and 0.
    const Case cases[] = {
        {20, "不可开通", "0 提示 | " + service.doctorRefusal},
        {30, "不可开通", "0 提示 | " + service.expertRefusal},
        {20, "未开通", service.form},
        {30, "未开通", service.form},
        {21, "未开通", "100" + certify},
        {50, "未开通", "100" + certify},
        {40, "未开通", "1101" + certify},
        {40, "不可开通", "1101" + certify},
        {22, "未开通", "101" + certify},
        {22, "不可开通", "101" + certify},
        {10, "未开通", "101" + certify},
        {0, "未开通", "101" + certify},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(service.name) + " " + std::to_string(c.identity) + " " + c.state);
      open(service, c.identity, c.state);
      // Counted after open(), so that only events logged by the tap are compared. Exactly one is
      // expected, whether the tap ends in a form, a refusal or a certification alert.
      const auto before = eventCount();
      EXPECT_EQ(apply(), c.outcome);
      EXPECT_EQ(eventsSince(before), std::vector<std::string>{service.event});
    }
  }
}

TEST_F(IntroductionTest, TheCertificationAlertsAnswers) {
  struct Case {
    int identity;
    const char* button;
    std::string screen;
    std::vector<std::string> events;
  };
  // The same "去认证" button leads to a different screen for each identity, matching the three alert
  // tags 100, 101 and 1101. For identity 40 neither answer logs an event.
  const Case cases[] = {
      {21, "去认证", "CertifyingViewController", {"gocertification"}},
      {21, "取消", "nothing", {"cancelrz"}},
      {22, "去认证", "CertifyViewController", {"gocertification"}},
      {22, "取消", "nothing", {"cancelrz"}},
      {40, "去认证", "ExpertCertifyController", {}},
      {40, "取消", "nothing", {}},
  };
  for (const Service& service : kServices)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(service.name) + " " + std::to_string(c.identity) + " " + c.button);
      open(service, c.identity, "未开通");
      // Called just to bring up the alert; its text is checked in the case above.
      apply();
      // Taken after apply(), which logs the service's own event, so the lists in `cases` name only
      // what the answer adds.
      const auto before = eventCount();
      ASSERT_TRUE(harness.pressAlertButton(c.button)) << harness.lastError();
      harness.advance(1);
      EXPECT_EQ(screen(), c.screen);
      EXPECT_EQ(eventsSince(before), c.events);
    }
}

}  // namespace
}  // namespace clinic_test
