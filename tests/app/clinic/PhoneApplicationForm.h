/*
 * Works the form the way a user does: each step taps a row, fills the page it opens and saves,
 * which leads back. The constructor sets the server's replies, open() must come before any step,
 * and apply() sends what the steps gathered. The steps assert inside void functions, so a failure
 * ends that step while the calling test runs on.
 */
#pragma once
// The phone-doctor application form opened over a second screen, with the steps that fill
// it: its telephones, fee, time slots and explanation, and the apply button.

#include <memory>
#include <string>

#include "Clinic/PhoneDoctorApplyForViewController.h"
#include "Clinic/PhoneDoctorSelectTimeViewController.h"
#include "ClinicFixture.h"
#include "Tool/PlaceholderTextView.h"
#include "ui/PickerView.h"

namespace clinic_test {

inline constexpr const char* kPhoneFeeRoute = "club/phoneApp.interface.php?command=doctime";
inline constexpr const char* kPhoneSaveRoute = "club/phoneApp.interface.php?command=phonedoc_save";

class PhoneApplicationForm : public ClinicScreenTest {
 protected:
  // Lies under the form, so a test can tell whether going back from a later page skips the form.
  std::shared_ptr<ui::ViewController> second = ui::ViewController::create();
  // Null until open(), which replaces it with a new form on each call.
  std::shared_ptr<PhoneDoctorApplyForViewController> screen;

  PhoneApplicationForm() {
    // The option shown as 50元/20分钟 has key 2, and the key is what the application sends.
    server.on(kPhoneFeeRoute, testing_support::FakeReply::json(accepted(base::Value::array(
                             {base::Value{{"key", "1"}, {"time", "10"}, {"money", "30"}},
                              base::Value{{"key", "2"}, {"time", "20"}, {"money", "50"}}}))));
    server.on(kPhoneSaveRoute, testing_support::FakeReply::json({{"code", 0}, {"msg", "提交成功"}}));
  }

  void open() {
    push(second);
    screen = AllocDeallocViewController::create<PhoneDoctorApplyForViewController>();
    push(screen);
  }
  void tapAndSettle(const std::string& target) {
    ASSERT_TRUE(harness.tap(target)) << target << ": " << harness.lastError();
    harness.advance(0.5);
  }
  void save() {
    ASSERT_TRUE(harness.tap(harness.findPicture("save_btn"))) << harness.lastError();
    harness.advance(0.5);
  }
  // Fields left out are saved as empty, which clears what was entered before.
  void phones(const std::string& phone, const std::string& phone1 = "", const std::string& phone2 = "") {
    tapAndSettle("接受服务电话");
    ASSERT_TRUE(harness.fillField(0, phone));
    ASSERT_TRUE(harness.fillField(1, phone1));
    ASSERT_TRUE(harness.fillField(2, phone2));
    save();
  }
  void fee(const char* option) {
    tapAndSettle("服务费用");
    tapAndSettle(option);
    save();
  }
  // Fills the slot `label` from the hours at rows `begin` and `end` of its period.
  void slot(const char* label, int begin, int end, const std::string& patients, bool openGrid = true) {
    // Pass false when the grid of slots is still showing, as it is after a previous slot was
    // saved.
    if (openGrid) tapAndSettle("服务时间");
    tapAndSettle(label);
    tapAndSettle("设置时段");
    auto editor = std::dynamic_pointer_cast<PhoneDoctorSelectTimeViewController>(top());
    ASSERT_TRUE(editor);
    // Rows count from the start of the period: morning rows 0 and 2 are 8 and 10 o'clock, evening
    // rows 1 and 3 are 19 and 21.
    ASSERT_TRUE(editor->beginPickerView()->spinToRow(begin, 0));
    ASSERT_TRUE(editor->endPickerView()->spinToRow(end, 0));
    ASSERT_TRUE(harness.fillField(0, patients));
    // Returns to the grid, so the caller must save once more to reach the form.
    save();
  }
  void explanation(const std::string& text) {
    tapAndSettle("服务说明");
    auto field = harness.find<PlaceholderTextView>();
    ASSERT_TRUE(field);
    field->setText(text);
    save();
  }
  // The parameter hides the member of the same name.
  void leaveTo(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->popToViewController(screen, false);
    harness.advance(0.5);
  }
  void apply() {
    tapAndSettle("申请开通");
    settle();
  }
  void fillAll() {
    phones("13800000001");
    fee("50元/20分钟");
    // Wednesday goes in before Monday, so the order sent can be checked.
    slot("星期三晚上", 1, 3, "2");
    slot("星期一上午", 0, 2, "5", false);
    save();
    explanation("工作日上午接听");
  }
};

}  // namespace clinic_test
