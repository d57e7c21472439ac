// The page of a certified student: its button opens the doctor certification with the
// continuation flag, and the certification's result comes back through it.

#include <memory>
#include <vector>

#include "Account/StudentCertifyDoctorViewController.h"
#include "StudentCertifyFixture.h"

namespace student_test {
namespace {

// Opens the certified student's page on the fixture's navigation stack and keeps, in pageResumed,
// each result its resume block receives, in the order of the calls. The tests reach the
// certification by tapping the page's button and then act on the screen that comes to the top.
class StudentCertifyDoctorTest : public StudentCertifyFixture {
 protected:
  std::shared_ptr<StudentCertifyDoctorViewController> page;
  std::vector<bool> pageResumed;

  void openPage() {
    page = AllocDeallocViewController::create<StudentCertifyDoctorViewController>();
    page->setResumeBlock([this](bool success) { pageResumed.push_back(success); });
    push(page);
  }
};

TEST_F(StudentCertifyDoctorTest, ContinuesToTheDoctorCertificationAsItsDelegate) {
  openPage();
  EXPECT_EQ(page->title(), "继续认证");
  ASSERT_TRUE(harness.tap("医生认证")) << harness.lastError();
  harness.advance(1);
  auto certify = std::dynamic_pointer_cast<CertifyViewController>(top());
  ASSERT_TRUE(certify);
  EXPECT_EQ(certify->hospitalFlag(), "stuContinueDocCertify");
  EXPECT_EQ(certify->delegate().lock().get(), static_cast<CertifyViewControllerDelegate*>(page.get()));
}

TEST_F(StudentCertifyDoctorTest, PassesTheCertificationsResultOn) {
  openPage();
  ASSERT_TRUE(harness.tap("医生认证")) << harness.lastError();
  harness.advance(1);
  auto certify = std::dynamic_pointer_cast<CertifyViewController>(top());
  ASSERT_TRUE(certify);
  for (bool success : {true, false}) {
    // The delegate is locked before each call because the certification holds it weakly. Calling
    // it by hand stands for a finished certification; true and then false on one page show that
    // the flag arrives unchanged and that the resume block serves more than once.
    auto delegate = certify->delegate().lock();
    ASSERT_TRUE(delegate);
    delegate->certifyViewController(*certify, success);
  }
  EXPECT_EQ(pageResumed, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace student_test
