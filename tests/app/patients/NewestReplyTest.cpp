// The patients' screens that reload whenever they come on screen keep only the answer to
// their latest request: a slow reply to an earlier one that lands after it changes nothing.

#include <functional>
#include <memory>
#include <string>

#include "Patients/ManagePatientsViewController.h"
#include "Patients/MedicalRecordViewController.h"
#include "Patients/NewPatientViewController.h"
#include "Patients/PatientsGroupSetViewController.h"
#include "PatientsFixture.h"
#include "Tool/AllocDeallocViewController.h"

namespace patients_test {
namespace {

using base::Value;

// One reply serves the two screens that ask for patientList, so it carries newpatient and servered
// as well as the list.
Value patients(const char* name) {
  return accepted({{"list", Value::array({patient("501", name)})}, {"newpatient", 1}, {"servered", 0}});
}
Value groups(const char* name) { return accepted(Value::array({{{"id", "1"}, {"name", name}}})); }
// Built by hand because sickinfo and iscreate stand beside data and not inside it.
Value records(const char* content) {
  return {{"code", 0},
          {"msg", ""},
          {"data", Value::array({{{"id", "9001"}, {"did", kPid}, {"updatetime", "1741915800"}, {"content", content},
                                  {"realname", "王示例"}}})},
          {"sickinfo", "高血压病史5年"},
          {"iscreate", 0}};
}

class NewestReplyTest : public PatientsTest {
 protected:
  void SetUp() override { signIn(); }
};

// Every case follows the same steps on a different screen. The screen is made by a function, so it
// comes into being only after its slow reply has been set.
TEST_F(NewestReplyTest, AnOlderReplyThatLandsAfterTheNewerOneChangesNothing) {
  const struct {
    const char* screen;
    const char* m;
    std::function<std::shared_ptr<ui::ViewController>()> make;
    Value older;
    Value newer;
    const char* olderText;
    const char* newerText;
  } cases[] = {
      {"new patients", "patientList",
       [] { return AllocDeallocViewController::create<NewPatientViewController>(); }, patients("张晓燕"),
       patients("李建国"), "张晓燕", "李建国"},
      {"patient list", "patientList",
       [] { return AllocDeallocViewController::create<ManagePatientsViewController>(); }, patients("张晓燕"),
       patients("李建国"), "张晓燕", "李建国"},
      {"groups", "groupList",
       [] { return AllocDeallocViewController::create<PatientsGroupSetViewController>(); }, groups("高血压"),
       groups("糖尿病"), "高血压", "糖尿病"},
      {"records", "treatmentIndex",
       [] {
         auto screen = AllocDeallocViewController::create<MedicalRecordViewController>();
         screen->setPatientId("501");
         return screen;
       },
       records("旧的病程记录"), records("新的病程记录"), "旧的病程记录", "新的病程记录"},
  };
  hostStack();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    // Two of the cases ask for patientList, so the requests are counted from the start of each
    // case.
    const std::size_t before = sent(c.m).size();
    // This comes before the case's own reply on purpose: the groups case also uses groupList, and
    // there the slow older reply must be the one in force.
    reply("groupList", groups("高血压"));
    reply(c.m, c.older, 0.5);
    auto screen = c.make();
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
    // The earlier request has to be out before the newer reply is set, or it would get that one
    // and there would be no late answer.
    ASSERT_TRUE(waitForRequests(c.m, before + 1));
    reply(c.m, c.newer);
    showAgain(screen);
    // The number is a lower bound: the case needs a second request to exist, not an exact count.
    EXPECT_GE(sent(c.m).size(), before + 2);
    EXPECT_TRUE(harness.shows(c.newerText));
    EXPECT_FALSE(harness.shows(c.olderText));
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

}  // namespace
}  // namespace patients_test
