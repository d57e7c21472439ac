#pragma once
// A signed-in user (pid "10086") whose identity each test chooses, a fake API server that
// stands for both the API base and the club host, a manual clock, and a window showing a
// navigation stack whose root is a plain screen, so profile screens can be pushed on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Tool/BasicViewController.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace mine_test {

inline constexpr const char* kPid = "10086";
inline constexpr const char* kEditRoute = "club/doctorApp.interface.php?command=info";
inline constexpr const char* kUploadRoute = "club/doctorApp.interface.php?command=imgload";

class ProfileFixture : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock;
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;

  ProfileFixture() {
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"ClubHostURL", server.baseURL() + "club/"}});
  }
  ~ProfileFixture() override { net::HttpClient::shared().cancelAll(); }

  // Fields of the stored doctor record that decide the identity.
  static void signIn(const base::Value& fields = {{"isdoctor", 1}}) {
    base::Value record = fields;
    record["pid"] = kPid;
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(record));
  }

  static std::string editSign() { return Md5::getMd5_32Bit_String(std::string(kPid) + "edit" + ApiSign::apiKey()); }

  void hostStack() {
    navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
    harness.host(navigation);
    base::RunLoop::main().runPending();
  }

  void push(const std::shared_ptr<ui::ViewController>& screen) {
    if (!navigation) hostStack();
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
  }

  std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }

  // Waits for the requests to `route` to reach `count`, then lets their replies land.
  bool waitForRequests(const std::string& route, std::size_t count) {
    const bool arrived = harness.runUntil([&] { return server.requestsTo(route).size() >= count; });
    return arrived;
  }

  // Runs until `condition` holds, with the replies of the server delivered.
  bool settle(const std::function<bool()>& condition) { return harness.runUntil(condition); }

  // The first view of class T in `view`'s tree (itself included), shown or hidden.
  template <typename T>
  static std::shared_ptr<T> firstIn(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
    for (const auto& subview : view->subviews())
      if (auto found = firstIn<T>(subview)) return found;
    return nullptr;
  }
  // A screen's table: the one of that tag, or its first; shown or hidden.
  static std::shared_ptr<ui::TableView> tableOf(const std::shared_ptr<ui::ViewController>& screen, int tag = 0) {
    if (tag == 0) return firstIn<ui::TableView>(screen->view());
    return std::dynamic_pointer_cast<ui::TableView>(screen->view()->viewWithTag(tag));
  }
  // A screen's bar buttons as its navigation bar shows them: the save button on the right,
  // the back arrow on the left.
  static std::shared_ptr<ui::Button> saveButtonOf(const std::shared_ptr<ui::ViewController>& screen) {
    auto item = screen->navigationItem()->rightBarButtonItem();
    return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
  }
  static std::shared_ptr<ui::Button> backButtonOf(const std::shared_ptr<ui::ViewController>& screen) {
    auto item = screen->navigationItem()->leftBarButtonItem();
    return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
  }
  // A label of the screen showing `text`, shown or hidden.
  static std::shared_ptr<ui::Label> labelOf(const std::shared_ptr<ui::ViewController>& screen,
                                            const std::string& text) {
    std::function<std::shared_ptr<ui::Label>(const std::shared_ptr<ui::View>&)> search =
        [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<ui::Label> {
      if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text) return label;
      for (const auto& subview : view->subviews())
        if (auto found = search(subview)) return found;
      return nullptr;
    };
    return search(screen->view());
  }

  // The text of the message overlay standing on the window, "" with none.
  std::string hudText() const {
    auto window = harness.window();
    if (!window) return {};
    for (const auto& view : window->subviews())
      if (auto hud = std::dynamic_pointer_cast<ui::ProgressHUD>(view))
        if (!hud->labelText().empty()) return hud->labelText();
    return {};
  }
};

// A plain picture of one shade.
inline std::shared_ptr<const ui::Image> picture(int width, int height, std::uint8_t shade) {
  return ui::Image::withPixels(width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, shade));
}
}  // namespace mine_test
