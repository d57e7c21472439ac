/*
 * Checks how the stored record of the signed-in doctor becomes two numbers: a detailed state from
 * backIden() and a coarser kind from doctorOrStudent(). Neither takes an argument, so each test
 * first writes the record, through DoctorInfo or as a bare file, and then asks for the codes; a
 * user default named after the pid can also change the answer. The expected values fix which field
 * decides first: an empty pid, then the student values of isdoctor, then isjob 1 or 2. The
 * approveid field refines a student's 13 and the doctors whom isjob does not settle.
 */
#include <gtest/gtest.h>

#include <string>

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/UserDefaults.h"
#include "support/Sandbox.h"

using base::Value;

namespace {

struct DoctorIdenToolTest : ::testing::Test {
  testing_support::Sandbox sandbox;
};

// The first pair of checks runs with no record file in the new sandbox, the second with a file
// whose content is no archive; both must give 0 and not an error.
TEST_F(DoctorIdenToolTest, NobodySignedInIsAVisitor) {
  EXPECT_EQ(DoctorIdenTool::backIden(), 0);
  EXPECT_EQ(DoctorIdenTool::doctorOrStudent(), 0);

  // A record file that cannot be read is nobody, too.
  ASSERT_TRUE(base::files::writeAtomically(base::paths::documents() / "userInfo.arch", "not an archive"));
  EXPECT_EQ(DoctorIdenTool::backIden(), 0);
  EXPECT_EQ(DoctorIdenTool::doctorOrStudent(), 0);
}

TEST_F(DoctorIdenToolTest, CodeAndKindFollowTheStoredLogInReply) {
  struct Case {
    const char* what;
    Value reply;
    // The key is the pid followed by "checking", so a default counts for one doctor only: with pid
    // 7, "7checking" turns 40 into 50 while "8checking" leaves it at 40.
    const char* checkingDefault;  // the user default set to YES, if any
    int iden;
    // Coarser than iden: 10 to 13 give 2, 20 to 22 give 1, and 30, 40 and 50 give 3, 4 and 5.
    int kind;
  } cases[] = {
      {"empty pid", {{"pid", ""}, {"isjob", "1"}}, nullptr, 0, 0},
      {"pid and no identity fields", {{"pid", "7"}}, nullptr, 21, 1},
      {"student certified", {{"pid", "7"}, {"isdoctor", 14}}, nullptr, 10, 2},
      {"student wins over isjob", {{"pid", "7"}, {"isdoctor", "14"}, {"isjob", "1"}}, nullptr, 10, 2},
      {"student under review", {{"pid", "7"}, {"isdoctor", 13}, {"approveid", "0"}}, nullptr, 11, 2},
      {"student, absent approveid counts 0", {{"pid", "7"}, {"isdoctor", 13}}, nullptr, 11, 2},
      {"student refused", {{"pid", "7"}, {"isdoctor", 13}, {"approveid", "1"}}, nullptr, 12, 2},
      {"student, other approveid", {{"pid", "7"}, {"isdoctor", 13}, {"approveid", "2"}}, nullptr, 13, 2},
      {"isdoctor 12 whatever approveid", {{"pid", "7"}, {"isdoctor", 12}, {"approveid", "1"}}, nullptr, 13, 2},
      {"isdoctor 12 with isjob 1", {{"pid", "7"}, {"isdoctor", 12}, {"isjob", "1"}}, nullptr, 13, 2},
      {"doctor certified", {{"pid", "7"}, {"isjob", "1"}}, nullptr, 20, 1},
      {"isjob 1 as a number", {{"pid", "7"}, {"isjob", 1}}, nullptr, 20, 1},
      {"isjob 1 wins over approveid and isdoctor",
       {{"pid", "7"}, {"isjob", "1"}, {"approveid", "1"}, {"isdoctor", 5}},
       nullptr,
       20,
       1},
      {"expert without xiaozhan", {{"pid", "7"}, {"isjob", "2"}}, nullptr, 30, 3},
      {"expert, dati 0", {{"pid", "7"}, {"isjob", "2"}, {"xiaozhan", {{"dati", "0"}}}}, nullptr, 30, 3},
      {"expert, xiaozhan not a dictionary", {{"pid", "7"}, {"isjob", "2"}, {"xiaozhan", "-1"}}, nullptr, 30, 3},
      {"expert not verified", {{"pid", "7"}, {"isjob", "2"}, {"xiaozhan", {{"dati", -1}}}}, nullptr, 40, 4},
      {"expert verification submitted",
       {{"pid", "7"}, {"isjob", "2"}, {"xiaozhan", {{"dati", "-1"}}}},
       "7checking",
       50,
       5},
      {"another doctor's checking default",
       {{"pid", "7"}, {"isjob", "2"}, {"xiaozhan", {{"dati", "-1"}}}},
       "8checking",
       40,
       4},
      {"checking default without dati -1", {{"pid", "7"}, {"isjob", "2"}}, "7checking", 30, 3},
      {"doctor under review", {{"pid", "7"}, {"isdoctor", 0}, {"isjob", "0"}, {"approveid", "0"}}, nullptr, 21, 1},
      {"non-numeric isjob counts 0", {{"pid", "7"}, {"isjob", "abc"}}, nullptr, 21, 1},
      {"refused doctor", {{"pid", "7"}, {"approveid", "1"}}, nullptr, 22, 1},
      {"other isdoctor", {{"pid", "7"}, {"isdoctor", 1}}, nullptr, 22, 1},
      {"other isjob", {{"pid", "7"}, {"isjob", "3"}}, nullptr, 22, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& defaults = base::UserDefaults::standard();
    // The sandbox lasts for the whole test, not for one row. Without these removals the
    // "7checking" set by one row would still be there in the next, which expects 40 and would get
    // 50.
    defaults.removeObjectForKey("7checking");
    defaults.removeObjectForKey("8checking");
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(c.reply));
    if (c.checkingDefault) defaults.setBool(true, c.checkingDefault);
    EXPECT_EQ(DoctorIdenTool::backIden(), c.iden);
    EXPECT_EQ(DoctorIdenTool::doctorOrStudent(), c.kind);
  }
}

TEST_F(DoctorIdenToolTest, CertificationSubmissionsLeadToTheReviewStates) {
  // With isjob "1" the state is 20 although approveid is "1" and isdoctor is 2, so the later drop
  // to 21 can only come from the fields changed below.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "7"}, {"isjob", "1"}, {"approveid", "1"}, {"isdoctor", 2}}));
  ASSERT_EQ(DoctorIdenTool::backIden(), 20);

  // The doctor's second certification step.
  DoctorInfo doctor = DoctorInfo::doctorInfo();
  // All three fields have to change: isjob left at "1" would keep the state at 20, and approveid
  // left at "1" would not give the review state 21.
  doctor.approveid = "0";
  doctor.isjob = "0";
  doctor.isdoctor = 0;
  ASSERT_TRUE(doctor.saveUserInfo(doctor));
  EXPECT_EQ(DoctorIdenTool::backIden(), 21);

  // The student certification.
  DoctorInfo student = DoctorInfo::doctorInfo();
  student.approveid = "0";
  // The record still holds isjob "0" from the step before, but 13 is decided ahead of isjob, and
  // together with approveid "0" it gives 11.
  student.isdoctor = 13;
  ASSERT_TRUE(student.saveUserInfo(student));
  EXPECT_EQ(DoctorIdenTool::backIden(), 11);
}

}  // namespace
