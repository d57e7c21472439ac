// The phone-doctor application: what it refuses to send without, the request in its order,
// what an accepted, refused or doubled submission does, the telephone page editable and
// read-only, and the apply button.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clinic/MyClinicIngViewController.h"
#include "Clinic/PhoneDoctorApplyForViewController.h"
#include "Clinic/PhoneDoctorSelectTimeViewController.h"
#include "Clinic/PhoneDoctorSetServiceCallViewController.h"
#include "ClinicFixture.h"
#include "PhoneApplicationForm.h"
#include "Tool/PlaceholderTextView.h"
#include "support/BlankTexts.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/PickerView.h"
#include "ui/Screen.h"
#include "ui/TextField.h"

namespace clinic_test {
namespace {

using testing_support::FakeReply;

// The same route the base fixture answers. The tests count requests on it to tell a submission
// from a refusal made on the device.
constexpr const char* kSaveRoute = "club/phoneApp.interface.php?command=phonedoc_save";

class PhoneApplicationTest : public PhoneApplicationForm {};

// Follows a complete form from its first request to the page after acceptance, including where the
// back button leads from there.
TEST_F(PhoneApplicationTest, TheApplicationGoesOutAndLeadsToTheReviewPage) {
  open();
  EXPECT_EQ(screen->title(), "申请开通");
  for (const char* row : {"接受服务电话", "服务费用", "服务时间", "服务说明"}) EXPECT_TRUE(harness.shows(row)) << row;
  // The fees are fetched when the form opens, before any row is touched.
  ASSERT_EQ(server.requestsTo(kFeeRoute).size(), 1u);
  fillAll();
  apply();
  const auto sent = server.requestsTo(kSaveRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // The pairs are compared in order. Unused telephones are sent as empty values and not left out.
  // The slots come out by weekday although Wednesday was entered first: Monday morning from 8 to
  // 10 for 5 patients is 1_1_8_10_5.
  EXPECT_EQ(sent[0].form, (net::form::Pairs{{"command", "phonedoc_save"},
                                            {"sign", sign(kPid)},
                                            {"userid", kPid},
                                            {"phone", "13800000001"},
                                            {"phone1", ""},
                                            {"phone2", ""},
                                            {"explanation", "工作日上午接听"},
                                            {"fee", "2"},
                                            {"phoneTime", "1_1_8_10_5,3_4_19_21_2"}}));
  auto review = std::dynamic_pointer_cast<MyClinicIngViewController>(top());
  ASSERT_TRUE(review);
  EXPECT_EQ(review->from(), 1);
  // Back from the review page skips the form, so an accepted application cannot be sent again from
  // there.
  ASSERT_TRUE(harness.back());
  harness.advance(1);
  EXPECT_EQ(top(), second);
}

TEST_F(PhoneApplicationTest, EachMissingSettingIsRefusedOnTheDevice) {
  // Each case leaves out one setting. The last flag visits the telephone page and saves it empty,
  // which must count the same as not visiting it.
  const struct {
    const char* name;
    bool phone, fee, slot, explanation;
    bool emptyPhone;
  } cases[] = {
      {"no telephone", false, true, true, true, false},
      {"an empty telephone", false, true, true, true, true},
      {"no fee", true, false, true, true, false},
      {"no slot", true, true, false, true, false},
      {"no description", true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous form, so no setting from an earlier case fills the gap under test.
    navigation->popToRootViewControllerAnimated(false);
    open();
    if (c.phone) phones("13800000001");
    if (c.emptyPhone) phones("", "", "");
    if (c.fee) fee("30元/10分钟");
    if (c.slot) {
      slot("星期一上午", 0, 2, "5");
      // The slot step ends on the grid; this save takes the choice back to the form.
      save();
    }
    if (c.explanation) explanation("说明");
    apply();
    EXPECT_EQ(takeAlert(), "提示 | 请完善您的设置！");
    // The server's record runs across all cases, so one request from any of them would show here.
    EXPECT_TRUE(server.requestsTo(kSaveRoute).empty());
    EXPECT_EQ(top(), screen);
  }
}

// Everything but the description is filled in, so the alert can come only from a text that has
// characters but none that can be seen.
TEST_F(PhoneApplicationTest, ADescriptionThatShowsNothingIsMissing) {
  for (const std::string& blank : testing_support::blankTexts({"  \n"})) {
    SCOPED_TRACE(blank);
    navigation->popToRootViewControllerAnimated(false);
    open();
    phones("13800000001");
    fee("30元/10分钟");
    slot("星期一上午", 0, 2, "5");
    save();
    explanation(blank);
    apply();
    EXPECT_EQ(takeAlert(), "提示 | 请完善您的设置！");
    EXPECT_TRUE(server.requestsTo(kSaveRoute).empty());
  }
}

TEST_F(PhoneApplicationTest, FeesThatFailedToLoadLeaveNothingToChoose) {
  for (const char* msg : {"暂无收费标准", ""}) {
    SCOPED_TRACE(msg);
    // Set before open(), because the form asks for its fees as it opens.
    server.on(kFeeRoute, FakeReply::json({{"code", 2}, {"msg", msg}}));
    open();
    EXPECT_EQ(takeAlert(), std::string("提示 | ") + msg) << "a refusal without words still shows its alert";
    EXPECT_TRUE(screen->feeArray().empty());
  }
}

TEST_F(PhoneApplicationTest, ARefusedOrFailedApplicationCanBeSentAgain) {
  // Only code 0 counts as accepted. A reply without a code is reported as bad data even though it
  // carries a message, and a refusal without a message still raises an alert with empty text.
  const struct {
    const char* name;
    FakeReply reply;
    std::string alert;
  } cases[] = {
      {"refused", FakeReply::json({{"code", 3}, {"msg", "资料有误"}}), "提示 | 资料有误"},
      {"refused without a message", FakeReply::json({{"code", 3}}), "提示 | "},
      {"no code", FakeReply::json({{"msg", "好"}}), "提示 | 服务器返回数据异常，请稍后重试"},
      {"server error", FakeReply::text("", "text/html", 500), "提示 | 网络连接异常"},
  };
  open();
  // Filled once for all four cases, so each new attempt also shows that the failure before it kept
  // the settings.
  fillAll();
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kSaveRoute, c.reply);
    apply();
    EXPECT_EQ(takeAlert(), c.alert);
    EXPECT_EQ(top(), screen);
    // The record keeps growing, so each case must add exactly one request: 1, 2, 3, 4.
    EXPECT_EQ(server.requestsTo(kSaveRoute).size(), ++sent);
  }
}

TEST_F(PhoneApplicationTest, ASecondTouchWhileTheApplicationIsOnItsWaySendsNothing) {
  open();
  fillAll();
  FakeReply slow = FakeReply::json({{"code", 0}});
  slow.delay = 0.5;
  server.on(kSaveRoute, slow);
  // Tapped directly, since the apply step would wait for the reply and leave no moment for a
  // second touch.
  ASSERT_TRUE(harness.tap("申请开通"));
  ASSERT_TRUE(harness.runUntil([&] { return server.requestsTo(kSaveRoute).size() == 1; }));
  // This tap must be accepted by the button, so it is the form that ignores it while the first
  // request is running.
  ASSERT_TRUE(harness.tap("申请开通"));
  settle();
  EXPECT_EQ(server.requestsTo(kSaveRoute).size(), 1u);
  EXPECT_TRUE(std::dynamic_pointer_cast<MyClinicIngViewController>(top()));
}

TEST_F(PhoneApplicationTest, TheTelephonePageHandsBackThreeTextsOrOnlyShowsThem) {
  // Empty until the page calls back, which keeps "not called" apart from "called with empty
  // texts".
  std::optional<std::vector<std::string>> handed;
  auto page = AllocDeallocViewController::create<PhoneDoctorSetServiceCallViewController>();
  page->setPhone("010-1");
  page->setPhone1("");
  page->setPhone2("020-2");
  page->setBackPhoneArray([&](const std::vector<std::string>& phones) { handed = phones; });
  push(page);
  EXPECT_EQ(page->title(), "接受服务电话");
  EXPECT_EQ(page->normalPhoneTextField()->placeholder(), "常用电话");
  EXPECT_EQ(page->standbyOneTextField()->placeholder(), "备用电话一");
  EXPECT_EQ(page->standbyTwoTextField()->placeholder(), "备用电话二");
  EXPECT_EQ(page->normalPhoneTextField()->keyboardType(), ui::KeyboardType::PhonePad);
  ASSERT_TRUE(harness.fillField(0, ""));
  save();
  // Only the first field was cleared. The third keeps the text it was given, and an empty
  // telephone is handed back without complaint, since the form checks it on applying.
  EXPECT_EQ(handed, (std::vector<std::string>{"", "", "020-2"}));
  EXPECT_EQ(top(), root);

  auto readOnly = AllocDeallocViewController::create<PhoneDoctorSetServiceCallViewController>();
  readOnly->setPhone("010-1");
  // With this set to 1 the page has no save button and its fields refuse input, as the next checks
  // show.
  readOnly->setWhereIndex(1);
  push(readOnly);
  EXPECT_EQ(harness.findPicture("save_btn"), nullptr);
  EXPECT_EQ(readOnly->normalPhoneTextField()->text(), "010-1");
  EXPECT_FALSE(harness.fillField(0, "999"));
  EXPECT_EQ(readOnly->normalPhoneTextField()->text(), "010-1");
}

// A telephone is what it is without the blanks a keyboard or a paste left around it, typed in
// full width as its ASCII form: handed back and sent so, and one of blanks alone is none.
TEST_F(PhoneApplicationTest, TelephonesWithBlanksAroundThemAreTheNumbers) {
  // Both lists are read with one index, so the same kind of blank or width is tried on both
  // numbers. They must be equally long.
  const auto usual = testing_support::keyTexts("13800000001");
  const auto standby = testing_support::keyTexts("010-1");
  for (std::size_t i = 0; i < usual.size(); ++i) {
    SCOPED_TRACE(usual[i] + " / " + standby[i]);
    std::optional<std::vector<std::string>> handed;
    auto page = AllocDeallocViewController::create<PhoneDoctorSetServiceCallViewController>();
    page->setBackPhoneArray([&](const std::vector<std::string>& typed) { handed = typed; });
    push(page);
    ASSERT_TRUE(harness.fillField(0, usual[i]));
    ASSERT_TRUE(harness.fillField(1, standby[i]));
    // An ideographic space alone must come back as an empty text.
    ASSERT_TRUE(harness.fillField(2, "\u3000"));
    save();
    EXPECT_EQ(handed, (std::vector<std::string>{"13800000001", "010-1", ""}));
  }

  open();
  // The usual number holds only blanks while the first standby is valid. A standby does not take
  // its place, so the application is refused.
  phones("\u3000\u200B", "13800000001");
  fee("30元/10分钟");
  slot("星期一上午", 0, 2, "5");
  save();
  explanation("说明");
  apply();
  EXPECT_EQ(takeAlert(), "提示 | 请完善您的设置！") << "the usual telephone is missing";
  // Only the telephones are entered again; the fee, slot and description survive the refusal. The
  // single request counted below is therefore this second attempt.
  phones(" 13800000001\t");
  apply();
  const auto sent = server.requestsTo(kSaveRoute);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].param("phone"), "13800000001");
}

TEST_F(PhoneApplicationTest, TheApplyButtonSitsByTheScreensWidth) {
  // The width is the screen's less two margins: 320 - 2 × 10 = 300, 375 - 2 × 16 = 343, 414 - 2 ×
  // 25 = 364. The top and height do not change.
  const std::pair<double, ui::Rect> frames[] = {
      {320, {10, 17, 300, 44}}, {375, {16, 17, 343, 44}}, {414, {25, 17, 364, 44}}};
  for (const auto& [width, frame] : frames) {
    SCOPED_TRACE(width);
    // Set before the form is opened, so that it is laid out for this width.
    ui::Screen::main().setSize({width, 667});
    navigation->popToRootViewControllerAnimated(false);
    open();
    auto button = std::dynamic_pointer_cast<ui::Button>(harness.findPicture("myClinicApply"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), frame);
    EXPECT_EQ(button->currentTitle(), "申请开通");
    EXPECT_EQ(button->backgroundImageForState(ui::Control::Highlighted), ui::Image::named("myClinicApply_selected"));
  }
}

}  // namespace
}  // namespace clinic_test
