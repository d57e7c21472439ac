/*
 * Drives two wheel controls: a general picker fed by a data source, and a date picker with limits
 * and a minute step. In the picker test one object is both data source and delegate; a spin of the
 * province wheel makes it switch the city list and reload the second wheel. That test also tells
 * spins, which the delegate hears of, from selections made in code, which it does not. The date
 * picker test spins to dates and compares the date kept, the text shown and the number of change
 * events.
 */
#include <gtest/gtest.h>

#include "base/DateFormatter.h"
#include "support/AppHarness.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/PickerView.h"
#include "ui/PickerViewDataSource.h"
#include "ui/PickerViewDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

// Provinces and their cities, as an address picker shows them.
struct Places : ui::PickerViewDataSource, ui::PickerViewDelegate {
  std::vector<std::string> provinces{"北京", "上海", "广东"};
  std::vector<std::vector<std::string>> cities{{"东城", "西城"}, {"浦东", "徐汇", "静安"}, {"广州", "深圳"}};
  // Selections in the order reported, each as row and then component: {1, 0} is row 1 of the
  // province wheel.
  std::vector<std::pair<int, int>> chosen;
  int province = 0;
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView&, int component) override {
    return static_cast<int>(component == 0 ? provinces.size() : cities[province].size());
  }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override {
    return component == 0 ? provinces[row] : cities[province][row];
  }
  void didSelectRow(ui::PickerView& picker, int row, int component) override {
    chosen.emplace_back(row, component);
    if (component == 0) {
      // province has to change before the reload, because the row counts and titles of the city
      // wheel are read through it.
      province = row;
      picker.reloadComponent(1);
      // Row 0 exists in each city list, while the old row may not: going from three cities to two
      // would leave row 2 out of range. A selection from code does not call back, so this does not
      // recurse.
      picker.selectRow(0, 1);
    }
  }
};

struct PickerTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness app;
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  void SetUp() override { app.host(screen); }
};

TEST_F(PickerTest, ASpinTellsTheDelegateAndDependentWheelsReload) {
  auto places = std::make_shared<Places>();
  auto picker = ui::PickerView::create({0, 451, 375, 216});
  picker->setDataSource(places);
  picker->setDelegate(places);
  screen->view()->addSubview(picker);
  EXPECT_EQ(picker->numberOfComponents(), 2);
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  EXPECT_NE(app.dump().find("PickerView (0,451,375,216) selected=[北京|东城]"), std::string::npos) << app.dump();

  ASSERT_TRUE(picker->spinToRow(1, 0));
  EXPECT_EQ(places->chosen, (std::vector<std::pair<int, int>>{{1, 0}}));
  // The first province has two cities and the second three, so 3 shows that the dependent wheel
  // was reloaded.
  EXPECT_EQ(picker->numberOfRowsInComponent(1), 3);
  EXPECT_NE(app.dump().find("selected=[上海|浦东]"), std::string::npos) << app.dump();

  // A tap on the row under the middle of the second wheel spins it there.
  auto below = picker->viewForRow(1, 1);
  ASSERT_TRUE(below);
  EXPECT_EQ(std::static_pointer_cast<ui::Label>(below)->text(), "徐汇");
  ASSERT_TRUE(app.tap(below)) << app.lastError();
  EXPECT_EQ(picker->selectedRowInComponent(1), 1);
  EXPECT_EQ(places->chosen.back(), (std::pair<int, int>{1, 1}));

  // From code: silent; out of range: refused with an error line.
  places->chosen.clear();
  // As the delegate is not called, places->province stays at 1 although the wheel now stands on
  // row 2.
  picker->selectRow(2, 0);
  testing::internal::CaptureStderr();
  picker->selectRow(9, 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("picker view: no row 9 in component 0"), std::string::npos);
  EXPECT_FALSE(picker->spinToRow(9, 0));
  EXPECT_TRUE(places->chosen.empty());
  EXPECT_EQ(picker->selectedRowInComponent(0), 2);
}

TEST_F(PickerTest, TheDatePickerKeepsWithinItsLimitsAndStepsAndReportsSpins) {
  // The formatter and the picker use the same time zone, so a date written here and the text the
  // picker shows agree.
  base::DateFormatter format("yyyy-MM-dd HH:mm", "zh_CN", "Asia/Shanghai");
  // The result is dereferenced unchecked, so each text passed in must match the pattern.
  auto at = [&](const char* text) { return *format.dateFromString(text); };
  auto picker = ui::DatePicker::create({0, 451, 375, 216});
  picker->setTimeZone("Asia/Shanghai");
  picker->setDatePickerMode(ui::DatePicker::Mode::Date);
  picker->setMinimumDate(at("2016-01-01 00:00"));
  picker->setMaximumDate(at("2016-12-31 00:00"));
  picker->setDate(at("2015-06-01 10:00"));
  EXPECT_EQ(picker->date(), at("2016-01-01 00:00"));
  int changes = 0;
  picker->addAction([&changes](ui::Control&) { ++changes; }, ui::Control::ValueChanged);
  screen->view()->addSubview(picker);

  // Date mode narrows what is shown, not what is kept: 09:00 survives in the date although the
  // text is only the day.
  EXPECT_EQ(picker->spinToDate(at("2016-03-08 09:00")), at("2016-03-08 09:00"));
  EXPECT_EQ(changes, 1);
  EXPECT_NE(app.dump().find("DatePicker (0,451,375,216) \"2016-03-08\""), std::string::npos) << app.dump();
  // Past the maximum, so it lands on 31 December. That still differs from 8 March and counts as a
  // change.
  picker->spinToDate(at("2017-05-01 00:00"));
  EXPECT_EQ(picker->date(), at("2016-12-31 00:00"));
  EXPECT_EQ(changes, 2);
  picker->spinToDate(at("2018-01-01 00:00"));
  EXPECT_EQ(changes, 2) << "already at the maximum: nothing changed";

  picker->setDatePickerMode(ui::DatePicker::Mode::Time);
  // With both limits lifted, only the minute step can alter the next date.
  picker->setMinimumDate(std::nullopt);
  picker->setMaximumDate(std::nullopt);
  picker->setMinuteInterval(15);
  // With steps of 15 minutes, 09:52 becomes 09:45, which is both the step below and the nearest
  // one.
  picker->spinToDate(at("2016-03-08 09:52"));
  EXPECT_EQ(picker->displayedText(), "09:45");
  picker->setDatePickerMode(ui::DatePicker::Mode::DateAndTime);
  EXPECT_EQ(picker->displayedText(), "2016-03-08 09:45");
}

}  // namespace
