// The page of a refused student: it leads back to the form, with its own flag and avatar,
// and passes the form's result on to its opener.

#include <memory>
#include <vector>

#include "Account/CertifyFailViewController.h"
#include "StudentCertifyFixture.h"

namespace student_test {
namespace {

class CertifyFailTest : public StudentCertifyFixture {
 protected:
  std::shared_ptr<CertifyFailViewController> page;
  std::vector<bool> pageResumed;

  void openPage(std::shared_ptr<const ui::Image> icon) {
    page = AllocDeallocViewController::create<CertifyFailViewController>();
    page->setIcon(std::move(icon));
    page->setResumeBlock([this](bool success) { pageResumed.push_back(success); });
    push(page);
  }
  // The form the page's button opens.
  std::shared_ptr<StudentCertifyViewController> reopen() {
    EXPECT_TRUE(harness.tap("重新认证")) << harness.lastError();
    harness.advance(1);
    return std::dynamic_pointer_cast<StudentCertifyViewController>(top());
  }
};

TEST_F(CertifyFailTest, ShowsTheAvatarOrTheDefaultPicture) {
  openPage(picture(44, 44, 90));
  EXPECT_EQ(page->title(), "认证失败");
  EXPECT_EQ(harness.find<ui::ImageView>()->image()->size().width, 44);
  openPage(nullptr);
  EXPECT_EQ(harness.find<ui::ImageView>()->image()->name(), "icon_default");
}

TEST_F(CertifyFailTest, TheButtonOpensTheFormWithTheFailureFlagAndTheIcon) {
  openPage(picture(44, 44, 90));
  auto reopened = reopen();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->hospitalFlag(), "failStuToDoctorCer");
  EXPECT_EQ(avatar()->image()->size().width, 44) << "no cached avatar: the page's icon shows";
  EXPECT_EQ(reopened->state().iconUrl, "");
}

TEST_F(CertifyFailTest, TheFormsSuccessReachesThePagesOpenerOnce) {
  server.on(kSubmitRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "提交成功"}}));
  server.on("avatar.jpg", testing_support::FakeReply::text("", "image/jpeg", 404));
  cacheAvatar(picture(33, 33, 200));
  PersonalInfo().savePersonalInfoWithDict({{"photo", server.url("avatar.jpg")}});
  storeCards(1);
  openPage(picture(44, 44, 90));
  auto reopened = reopen();
  ASSERT_TRUE(reopened);
  ASSERT_TRUE(harness.tap("提交")) << harness.lastError();
  ASSERT_TRUE(waitFor(kSubmitRoute, 1));
  ASSERT_TRUE(settle([&] { return hudText() == "提交成功"; }));
  harness.advance(0.5);
  EXPECT_EQ(pageResumed, (std::vector<bool>{true}));
  harness.advance(1);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  // A failed fetch leaves no bytes behind: the readers load the avatar from its address.
  ASSERT_TRUE(settle([&] { return PhotoZBar::photoZbar().iconData.empty(); }));
  EXPECT_EQ(pageResumed.size(), 1u);
}

}  // namespace
}  // namespace student_test
