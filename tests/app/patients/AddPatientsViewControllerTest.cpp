// Adding patients: the doctor's QR code with the name and post, saving it to the album,
// sharing the clinic link with the avatar, and the invitation by phone number.

#include <memory>
#include <string>
#include <vector>

#include "Account/PersonalInfo.h"
#include "Patients/AddPatientsByPhoneViewController.h"
#include "Patients/AddPatientsViewController.h"
#include "Patients/PatientsTexts.h"
#include "WritingFixture.h"
#include "services/Share.h"
#include "support/BlankTexts.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/TextField.h"

namespace patients_test {
namespace {

using base::Value;

// Drives the two add-patient pages against a fake server and a faked share service. SetUp stores
// the signed-in doctor and the clinic address, and a test then registers its replies before it
// opens a page, because the code page asks for its QR address as soon as it opens. The address in
// that reply leads to a second request for the picture itself. Later checks read what was recorded
// on the way: requests sent, alerts shown, share posts made and events counted.
class AddPatientsTest : public WritingTest {
 protected:
  // The doctor starts without a photo, so a share carries the default icon unless a test saves an
  // avatar address first. The second subject is stored through PersonalInfo, apart from the rest
  // of the doctor's data, and the page has to merge the two. ClinicSiteURL is the prefix of the
  // shared link.
  void SetUp() override {
    saveDoctor("");
    ASSERT_TRUE(PersonalInfo().savePersonalInfoWithDict({{"subject2", "高血压科"}}));
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClinicSiteURL", "http://clinic.example/"}});
  }
  // Being static and void, it can use ASSERT, but a failure there returns only from this helper
  // and the caller runs on. Calling it again with another photo replaces the stored doctor, so do
  // that before opening the page.
  static void saveDoctor(const std::string& photo) {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", kPid},
                                                     {"isjob", "1"},
                                                     {"realname", "王示例"},
                                                     {"subjectName", "心血管内科"},
                                                     {"job", "主治医师"},
                                                     {"hospital", "示例市第一人民医院"},
                                                     {"photo", photo}}));
  }
  std::shared_ptr<AddPatientsViewController> open() {
    auto screen = AllocDeallocViewController::create<AddPatientsViewController>();
    push(screen);
    return screen;
  }
  // Two replies are needed: getQrcode answers with an address only, and the picture is then
  // fetched from that address.
  void serveQrcode() {
    server.on("qr.png", testing_support::FakeReply::text(picture(40, 40, 0)->pngData(), "image/png"));
    reply("getQrcode", accepted(server.url("qr.png")));
  }
  // Null when no view carries the tag or the tagged view is no image view. The callers dereference
  // it directly, so the code page must be open.
  std::shared_ptr<ui::ImageView> qrcode() const {
    return std::dynamic_pointer_cast<ui::ImageView>(harness.findTag(PatientsTexts::Adding::kQrcodeTag));
  }
  // The button showing "发送" (the text may be found on its title label).
  std::shared_ptr<ui::Button> sendButton() const {
    // Climbs from the view holding the text through its superviews until one is a button. Null
    // when the text is not on the screen or no button encloses it.
    for (auto view = harness.find("发送"); view; view = view->superview())
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
    return nullptr;
  }
  // Waits on the image rather than on the request, since the picture comes in a second step after
  // the getQrcode reply.
  bool pictureArrived() {
    return harness.runUntil([&] { return qrcode()->image() != nullptr; });
  }
  std::shared_ptr<AddPatientsByPhoneViewController> openInvitation() {
    auto screen = AllocDeallocViewController::create<AddPatientsByPhoneViewController>();
    push(screen);
    return screen;
  }
  // Opens the share sheet and shares to `target`; the post it made.
  services::Share::Post shareTo(const std::string& target) {
    auto share = services::Share::shared();
    // All three apps are marked as installed, so the outcome does not depend on what an earlier
    // test left in the shared service.
    for (const char* app : {services::Share::kWechatApp, services::Share::kQQApp, services::Share::kSinaApp})
      share->setApplicationInstalled(app, true);
    // The share service is shared and its posts pile up, so the check is for exactly one more than
    // before, not for a total of one.
    const std::size_t before = share->posts().size();
    EXPECT_TRUE(harness.tap(harness.findPicture("share_to"))) << harness.lastError();
    // The sheet opens only after the avatar has been fetched or has failed, so it may not be there
    // right after the tap.
    EXPECT_TRUE(harness.runUntil([&] { return !harness.sheets().empty(); }));
    EXPECT_TRUE(harness.pressAlertButton(services::Share::displayName(target))) << harness.lastError();
    harness.advance(1);
    EXPECT_EQ(share->posts().size(), before + 1);
    // The checks above do not stop the helper, so an empty post stands in when nothing was shared,
    // and back() is not called on an empty list.
    return share->posts().empty() ? services::Share::Post{} : share->posts().back();
  }
};

TEST_F(AddPatientsTest, TheCodeAndTheDoctorsPostArriveWithGetQrcode) {
  serveQrcode();
  auto screen = open();
  EXPECT_EQ(screen->title(), "添加患者");
  // Exactly one request goes out for one opening, and its id, bind and did all carry the doctor's
  // own id.
  const auto requests = sent("getQrcode");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].param("id"), kPid);
  EXPECT_EQ(requests[0].param("bind"), kPid);
  EXPECT_EQ(requests[0].param("did"), kPid);
  EXPECT_TRUE(harness.shows("王示例"));
  // The order is subject, second subject, post, hospital. Each part is followed by two blanks, the
  // last one too, so the trailing blanks belong to the expected text.
  EXPECT_TRUE(harness.shows("心血管内科  高血压科  主治医师  示例市第一人民医院  "));
  EXPECT_TRUE(pictureArrived());
  EXPECT_TRUE(harness.shows("手机号码添加患者"));

  ASSERT_TRUE(harness.tap("手机号码添加患者")) << harness.lastError();
  harness.advance(1);
  EXPECT_TRUE(topAs<AddPatientsByPhoneViewController>());
}

TEST_F(AddPatientsTest, ALongPressSavesTheCodeOnlyOnceItsPictureHasCome) {
  reply("getQrcode", accepted(server.url("qr.png")));
  // The getQrcode reply itself succeeds here. Only the bytes behind its address are no picture, so
  // the image view stays without an image to save.
  server.on("qr.png", testing_support::FakeReply::text("<html>no picture</html>"));
  auto screen = open();
  ASSERT_TRUE(harness.longPress(qrcode(), 1)) << harness.lastError();
  settle();
  EXPECT_TRUE(alerts().empty()) << "a QR address that is no picture saves nothing";

  // The code as a picture, at an address of its own: the bytes that were no picture may
  // still be on their way out of the picture caches.
  server.on("qr-picture.png", testing_support::FakeReply::text(picture(40, 40, 0)->pngData(), "image/png"));
  reply("getQrcode", accepted(server.url("qr-picture.png")));
  // A fresh page is needed because the new address is asked for when a page opens.
  navigation->popToRootViewControllerAnimated(false);
  screen = open();
  ASSERT_TRUE(pictureArrived());
  const struct {
    bool fails;
    const char* shown;
  } cases[] = {{false, "保存成功"}, {true, "保存失败,请在'设置->隐私->照片'中开启应用访问照片的权限"}};
  for (const auto& c : cases) {
    // The flag decides how the next save ends. The question comes first in both cases, and the
    // result alert follows only after the confirmation.
    media::PhotoLibrary::shared()->setSaveFails(c.fails);
    ASSERT_TRUE(harness.longPress(qrcode(), 1)) << harness.lastError();
    ASSERT_EQ(harness.alerts().size(), 1u);
    EXPECT_EQ(harness.alerts()[0]->title(), "保存图片到相册?");
    EXPECT_EQ(harness.alerts()[0]->message(), "");
    ASSERT_TRUE(harness.pressAlertButton("确定")) << harness.lastError();
    // The result is waited for, as the save need not have finished when the button press returns.
    ASSERT_TRUE(harness.runUntil([&] { return !alerts().empty(); }));
    EXPECT_EQ(alerts(), std::vector<std::string>{std::string("提示 | ") + c.shown});
    dismissAlerts();
  }
  // The library is still set to fail from the last case. A save would raise an alert whether it
  // worked or not, so silence after the cancel shows that none was tried.
  ASSERT_TRUE(harness.longPress(qrcode(), 1)) << harness.lastError();
  ASSERT_TRUE(harness.pressAlertButton("取消")) << harness.lastError();
  settle();
  EXPECT_TRUE(alerts().empty());
}

TEST_F(AddPatientsTest, AFailedCodeLeavesNoCodeAndNoLongPress) {
  // The body is the one a success would have, so it is the HTTP status 500 alone that makes this a
  // failure.
  server.on(route("getQrcode"), testing_support::FakeReply::json(done(), 500));
  auto screen = open();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 网络连接异常"});
  dismissAlerts();
  EXPECT_FALSE(qrcode()->image());
  EXPECT_TRUE(qrcode()->gestureRecognizers().empty());
  // The name waits for the reply as well: it is stored locally, yet is not shown when getQrcode
  // fails.
  EXPECT_FALSE(harness.shows("王示例"));
}

TEST_F(AddPatientsTest, TheShareCarriesTheClinicLinkPerTarget) {
  serveQrcode();
  open();
  const std::size_t events = eventCount();
  // Built from ClinicSiteURL, the fixed query and the doctor's id, 10086.
  const std::string link = "http://clinic.example/index.php?r=doctor/share&did=10086";
  const std::string text = "我在Veskara网开通了在线诊所，我们可以随时\"面对面\"聊天。" + link;
  for (const char* target : {services::Share::kQQ, services::Share::kQzone, services::Share::kWechatSession,
                             services::Share::kWechatTimeline}) {
    SCOPED_TRACE(target);
    const auto post = shareTo(target);
    EXPECT_EQ(post.content.title, "王示例医生的Vesko诊所开通了！");
    EXPECT_EQ(post.content.url, link);
    EXPECT_EQ(post.content.text, text);
  }
  // Sina gets its link only inside the text. Title and url stay empty, unlike the four targets
  // above.
  const auto sina = shareTo(services::Share::kSina);
  EXPECT_EQ(sina.content.text, text);
  EXPECT_EQ(sina.content.title, "");
  EXPECT_EQ(sina.content.url, "");
  // Without an avatar the share carries the icon.
  ASSERT_TRUE(sina.content.image);
  EXPECT_EQ(sina.content.image->name(), "default_share_icon");
  // One event for each share made: four in the loop and one for Sina give five. The sheet opened
  // below is not part of this count.
  EXPECT_EQ(eventsSince(events), std::vector<std::string>(5, "ewmshare"));

  std::vector<std::string> targets;
  EXPECT_TRUE(harness.tap(harness.findPicture("share_to"))) << harness.lastError();
  ASSERT_TRUE(harness.runUntil([&] { return !harness.sheets().empty(); }));
  const auto sheet = harness.sheets().front();
  // Button order matters here: the targets in the order of shareTargets(), then the cancel button
  // last.
  for (int i = 0; i < sheet->numberOfButtons(); ++i) targets.push_back(sheet->buttonTitleAtIndex(i));
  std::vector<std::string> expected;
  for (const auto& target : AddPatientsViewController::shareTargets())
    expected.push_back(services::Share::displayName(target));
  expected.push_back("取消");
  EXPECT_EQ(targets, expected);
  EXPECT_EQ(AddPatientsViewController::shareTargets(),
            (std::vector<std::string>{"sina", "qzone", "qq", "wxsession", "wxtimeline"}));
}

TEST_F(AddPatientsTest, TheAvatarIsFetchedAndTheSheetOpensOnceAndOnlyOnAStandingPage) {
  serveQrcode();
  server.on("avatar.png", testing_support::FakeReply::text(picture(12, 12, 200)->pngData(), "image/png"));
  // The address has to be saved before the page opens and shares. The avatar's width of 12 tells
  // it apart from the icon.
  saveDoctor(server.url("avatar.png"));
  open();
  const auto post = shareTo(services::Share::kQQ);
  ASSERT_TRUE(post.content.image);
  EXPECT_EQ(post.content.image->size().width, 12);

  // A broken avatar gives the icon.
  server.on("avatar.png", testing_support::FakeReply::text("broken", "image/png"));
  // The reply still claims to be image/png, so the bytes decide. It also shows that the avatar is
  // fetched anew for this share, as the good picture from the same address is not used again.
  EXPECT_EQ(shareTo(services::Share::kQQ).content.image->name(), "default_share_icon");

  // Two touches while the avatar comes open one sheet; a page left meanwhile opens none.
  auto slow = testing_support::FakeReply::text(picture(12, 12, 200)->pngData(), "image/png");
  // The delay keeps the fetch open long enough for a second touch, and later for leaving the page,
  // to fall within it.
  slow.delay = 0.3;
  server.on("avatar.png", slow);
  // Holding the button keeps it alive and within reach after its page is popped.
  auto share = std::dynamic_pointer_cast<ui::Button>(harness.findPicture("share_to"));
  share->sendActionsForControlEvents(ui::Control::TouchDown);
  share->sendActionsForControlEvents(ui::Control::TouchDown);
  settle();
  EXPECT_EQ(harness.sheets().size(), 1u);
  ASSERT_TRUE(harness.pressAlertButton("取消")) << harness.lastError();
  // The first sheet must be gone before the next touch, or the final check for no sheets would see
  // the old one.
  harness.advance(1);
  share->sendActionsForControlEvents(ui::Control::TouchDown);
  navigation->popToRootViewControllerAnimated(false);
  settle();
  EXPECT_TRUE(harness.sheets().empty());
}

TEST_F(AddPatientsTest, TheInvitationChecksTheNumber) {
  // The rule is eleven digits and nothing about their value: 00000000000 passes. Ten and twelve
  // digits fail, and so do eleven characters of which one is a blank, a hyphen or a plus sign. The
  // full-width row fails for having too few digits, not for its width.
  const struct {
    const char* phone;
    const char* shown;
  } cases[] = {
      {"", "请输入手机号"},
      {"1380000000", "请输入正确的手机号"},
      {"138000000001", "请输入正确的手机号"},
      {"138 0000000", "请输入正确的手机号"},
      {"138-0000000", "请输入正确的手机号"},
      {"+8613800000", "请输入正确的手机号"},
      {"１３８０００００", "请输入正确的手机号"},
      {"13800000000", ""},
      {"00000000000", ""},
      {"99999999999", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AddPatientsByPhoneViewController::phoneProblem(c.phone), c.shown) << c.phone;

  auto screen = openInvitation();
  EXPECT_EQ(screen->title(), "手机号码添加患者");
  EXPECT_EQ(harness.textField(0)->placeholder(), "请输入患者手机号");
  ASSERT_TRUE(harness.fillField(0, "138-0000000")) << harness.lastError();
  ASSERT_TRUE(harness.tap("发送")) << harness.lastError();
  settle();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 请输入正确的手机号"});
  dismissAlerts();
  ASSERT_TRUE(sendButton());
  // A number stopped by the local check must leave the button usable, with no request sent.
  EXPECT_TRUE(sendButton()->isEnabled());
  EXPECT_TRUE(sent("patientSendmsg").empty());
}

// A number is what it is without the blanks a keyboard or a paste left around it, and typed in
// full width: it passes the check and goes, signed, as its ASCII digits.
TEST_F(AddPatientsTest, ANumberWithBlanksAroundItIsInvited) {
  // A refusal keeps the page open, so the same field can be filled again for the next text. A
  // success would leave the page after the first round.
  reply("patientSendmsg", refused("该患者已是您的患者"));
  openInvitation();
  std::size_t count = 0;
  for (const std::string& padded : testing_support::keyTexts("13912345678")) {
    SCOPED_TRACE(padded);
    ASSERT_TRUE(harness.fillField(0, padded)) << harness.lastError();
    ASSERT_TRUE(harness.tap("发送")) << harness.lastError();
    settle();
    // The count grows by one each round, so a text that the check rejects fails here at once, with
    // the alert it caused as the message.
    ASSERT_EQ(sent("patientSendmsg").size(), ++count) << (alerts().empty() ? "" : alerts().front());
    EXPECT_EQ(sent("patientSendmsg").back().param("mobile"), "13912345678");
    // The signed value joins the doctor's id and the cleaned number: 10086 and 13912345678 give
    // 1008613912345678.
    EXPECT_EQ(sent("patientSendmsg").back().param("bind"), "1008613912345678");
    dismissAlerts();
  }
}

TEST_F(AddPatientsTest, TheInvitationWaitsForTheServerAndLeavesOnSuccess) {
  // The delayed refusal leaves time to see the button disabled and to touch it a second time
  // before the answer comes.
  reply("patientSendmsg", refused("该患者已是您的患者"), 0.3);
  auto screen = openInvitation();
  auto send = sendButton();
  ASSERT_TRUE(send);
  ASSERT_TRUE(harness.fillField(0, "13912345678")) << harness.lastError();
  send->sendActionsForControlEvents(ui::Control::TouchDown);
  base::RunLoop::main().runPending();
  EXPECT_FALSE(send->isEnabled());
  // The event is sent straight to the disabled button. The single request counted below shows that
  // it started nothing.
  send->sendActionsForControlEvents(ui::Control::TouchDown);
  settle();
  ASSERT_EQ(sent("patientSendmsg").size(), 1u);
  EXPECT_EQ(sent("patientSendmsg")[0].param("mobile"), "13912345678");
  EXPECT_EQ(sent("patientSendmsg")[0].param("bind"), "1008613912345678");
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 该患者已是您的患者"});
  // After a refusal the page is ready for another try: button enabled, page still on top, number
  // still in the field.
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(top(), screen);
  EXPECT_EQ(harness.textField(0)->text(), "13912345678");
  dismissAlerts();

  reply("patientSendmsg", done());
  ASSERT_TRUE(harness.tap("发送")) << harness.lastError();
  settle();
  EXPECT_EQ(alerts(), std::vector<std::string>{"提示 | 发送成功"});
  // Success pops the page, and its alert is still shown over the root page.
  EXPECT_EQ(top(), root);
}

}  // namespace
}  // namespace patients_test
