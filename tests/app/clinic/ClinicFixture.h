#pragma once
// The services tab as the tab shell holds it: the root of a navigation stack in a key
// window, over a fake API server that answers the banner, the clinic state and the circle
// count, with a manual clock and telephone numbers of the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Clinic/MyClinicTimeInfoTableViewCell.h"
#include "Clinic/NewServiceViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/NSDateFormatterCategory.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "services/Analytics.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Inspector.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace clinic_test {

inline constexpr const char* kBannerRoute = "club/doctorApp.interface.php?command=banner";
inline constexpr const char* kStateRoute = "club/yuyueApp.interface.php?command=zhensuo";
inline constexpr const char* kCircleRoute = "index.interface.php?a=dynamic&m=dynamic_new";
inline constexpr const char* kFamilyOrdersRoute = "family/family.interface.php?a=service_list";
inline constexpr const char* kFamilyCommentsRoute = "family/family.interface.php?a=doctor_comment";
inline constexpr const char* kPid = "10086";
inline constexpr double kNow = 1741915800.0;  // 2025-03-14 09:30 in Shanghai
inline constexpr const char* kCustomerPhone = "400-100-0001";
inline constexpr const char* kAdministratorPhone = "010-100-0002";
inline constexpr const char* kPhoneDoctorPhone = "400-100-0003";

inline std::string sign(const std::string& text) { return Md5::getMd5_32Bit_String(text + ApiSign::apiKey()); }
inline base::Value accepted(base::Value data) { return {{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}}; }
inline base::Value state(int dati, int yuyue, int phone, int family) {
  return {{"dati", dati}, {"yuyue", yuyue}, {"phone", phone}, {"family", family}, {"iszj", 0}};
}
inline base::Value circle(const base::Value& message) { return {{"code", 0}, {"msg", ""}, {"message", message}}; }

// The doctor's record for an identity code of the certification (DoctorIdenTool).
inline base::Value identity(int code) {
  switch (code) {
    case 0: return {{"pid", ""}};
    case 10: return {{"pid", kPid}, {"isdoctor", 14}};
    case 11: return {{"pid", kPid}, {"isdoctor", 13}, {"approveid", "0"}};
    case 12: return {{"pid", kPid}, {"isdoctor", 13}, {"approveid", "1"}};
    case 13: return {{"pid", kPid}, {"isdoctor", 12}};
    case 20: return {{"pid", kPid}, {"isdoctor", 1}, {"isjob", "1"}};
    case 21: return {{"pid", kPid}, {"isdoctor", 0}, {"isjob", "0"}, {"approveid", "0"}};
    case 22: return {{"pid", kPid}, {"isdoctor", 1}, {"isjob", "0"}};
    case 30: return {{"pid", kPid}, {"isdoctor", 1}, {"isjob", "2"}};
    default: return {{"pid", kPid}, {"isdoctor", 1}, {"isjob", "2"}, {"xiaozhan", {{"dati", -1}}}};  // 40, 50
  }
}

class ServicesTabTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<NewServiceViewController> tab;
  std::shared_ptr<ui::NavigationController> navigation;

  ServicesTabTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()},
                         {"CustomerServicePhone", kCustomerPhone},
                         {"AdministratorPhone", kAdministratorPhone},
                         {"PhoneDoctorServicePhone", kPhoneDoctorPhone}});
    server.on(kBannerRoute, testing_support::FakeReply::json(accepted(base::Value::array())));
    server.on(kStateRoute, testing_support::FakeReply::json(accepted(state(0, 0, 0, 0))));
    server.on(kCircleRoute, testing_support::FakeReply::json(circle({{"sunread", 0}, {"nunread", 0}})));
    // The family-doctor screen a tile opens loads its two lists at once.
    for (const char* route : {kFamilyOrdersRoute, kFamilyCommentsRoute})
      server.on(route, testing_support::FakeReply::json({{"code", 0}, {"msg", ""}, {"list", base::Value::array()}}));
  }
  ~ServicesTabTest() override { net::HttpClient::shared().cancelAll(); }

  static void signIn(const base::Value& record) { ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record)); }
  void replyState(const base::Value& data) {
    server.on(kStateRoute, testing_support::FakeReply::json(accepted(data)));
  }
  void replyBanners(const base::Value& rows) {
    server.on(kBannerRoute, testing_support::FakeReply::json(accepted(rows)));
  }

  // Shows the tab as the root of its stack and waits for its first requests' replies.
  void open() {
    show();
    settle();
  }
  // Shows the tab without waiting for anything.
  void show() {
    tab = AllocDeallocViewController::create<NewServiceViewController>();
    navigation = ZVNavigationController::create(tab);
    harness.host(navigation);
    base::RunLoop::main().runPending();
  }
  // The tab comes on screen again, as when a pushed screen is popped.
  void reappear() {
    navigation->pushViewController(ui::ViewController::create(), false);
    navigation->popViewControllerAnimated(false);
    settle();
  }
  void settle() {
    base::RunLoop::main().runPending();
    ASSERT_TRUE(harness.runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    base::RunLoop::main().runPending();
  }

  // What the last action brought up: an alert, a presented stack or a pushed screen.
  std::string outcome() {
    harness.advance(0.5);
    const auto alerts = harness.alerts();
    if (!alerts.empty()) {
      const auto& alert = alerts.back();
      std::string text = "alert " + std::to_string(alert->tag()) + " " + alert->title() + " | " + alert->message() + " [";
      for (int i = 0; i < alert->numberOfButtons(); ++i) text += (i ? "|" : "") + alert->buttonTitleAtIndex(i);
      return text + "]";
    }
    if (const auto presented = harness.presentedControllers(); !presented.empty()) {
      auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented.back());
      if (stack) return "present " + ui::Inspector::className(*stack->viewControllers().front());
    }
    if (navigation->viewControllers().size() > 1)
      return "push " + ui::Inspector::className(*navigation->topViewController());
    return "nothing";
  }
  // Back to the tab alone, with no alert, without routing anything.
  void reset() {
    for (const auto& alert : harness.alerts()) alert->dismissWithClickedButtonIndex(0, false);
    if (!harness.presentedControllers().empty()) tab->dismissViewControllerAnimated(false);
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
    settle();
  }

  static std::vector<std::string> eventsSince(std::size_t before) {
    const auto all = services::Analytics::shared()->events();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  static std::size_t eventCount() { return services::Analytics::shared()->events().size(); }
};

}  // namespace clinic_test

namespace clinic_test {

// A clinic screen pushed over a plain root, as the my-page tab or the services tab pushes
// it, for the signed-in first demo doctor, over the fake API server.
class ClinicScreenTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{kNow};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
  std::shared_ptr<ui::NavigationController> navigation;

  ClinicScreenTest() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()},
                         {"AdministratorPhone", kAdministratorPhone},
                         {"PhoneDoctorServicePhone", kPhoneDoctorPhone}});
    EXPECT_TRUE(DoctorInfo().saveDoctorInfoWithDict(identity(20)));
    navigation = ZVNavigationController::create(root);
    harness.host(navigation);
    base::RunLoop::main().runPending();
  }
  ~ClinicScreenTest() override { net::HttpClient::shared().cancelAll(); }

  void push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation->pushViewController(screen, false);
    settle();
  }
  void settle() {
    base::RunLoop::main().runPending();
    ASSERT_TRUE(harness.runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    harness.advance(0.5);
  }
  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
  static std::size_t eventCount() { return services::Analytics::shared()->events().size(); }
  static std::vector<std::string> eventsSince(std::size_t before) {
    const auto all = services::Analytics::shared()->events();
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
  }
  // The rows of the weekly times page on top, "星期一 8时--10时"; empty without one.
  std::vector<std::string> weekRows() {
    std::vector<std::string> rows;
    auto table = harness.find<ui::TableView>();
    if (!table) return rows;
    for (int i = 0; i < table->numberOfRowsInSection(0); ++i)
      if (auto cell = std::dynamic_pointer_cast<MyClinicTimeInfoTableViewCell>(
              table->cellForRowAtIndexPath(ui::IndexPath::forRow(i, 0))))
        rows.push_back(cell->weekLabel()->text() + " " + cell->timeLabel()->text());
    return rows;
  }
  // The message of the one standing alert, "" when none stands; dismisses it.
  std::string takeAlert() {
    const auto alerts = harness.alerts();
    if (alerts.empty()) return "";
    std::string text = alerts.back()->title() + " | " + alerts.back()->message();
    for (const auto& alert : alerts) alert->dismissWithClickedButtonIndex(0, false);
    harness.advance(0.5);
    return text;
  }
};

inline constexpr const char* kFeeRoute = "club/phoneApp.interface.php?command=doctime";
inline constexpr const char* kFormRoute = "family/open.interface.php?func=form_exec";
inline constexpr const char* kMenuRoute = "club/yuyueApp.interface.php?command=ordermenu";
inline constexpr const char* kListRoute = "club/yuyueApp.interface.php?command=orderlist";
// A moment written "yyyy-MM-dd HH:mm" in the process's time zone.
inline base::Date at(const std::string& text) {
  return *NSDateFormatterCategory::dateFormatterWithFormat("yyyy-MM-dd HH:mm").dateFromString(text);
}
}  // namespace clinic_test
