/*
 * Launches the application against a fake server and checks which alert, if any, the version reply
 * leads to. A reply has to be registered before the launch, because the request goes out during
 * start-up; finishVersionCheck() then waits for the outcome, and the standing alerts are read
 * after that. The tests with a table relaunch for each case, so that alerts and opened URLs are
 * judged for one reply at a time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "Shell/GuideViewController.h"
#include "ui/AlertView.h"

namespace shell_test {
namespace {

using base::Value;
using testing_support::FakeReply;

struct VersionCheckTest : ShellTest {
  std::vector<std::shared_ptr<ui::AlertView>> alerts() const { return ui::Application::shared().standingAlerts(); }

  // Collects the titles in index order, so comparing the result with a list also fixes the
  // position of the buttons and not just their presence.
  static std::vector<std::string> buttons(const ui::AlertView& alert) {
    std::vector<std::string> titles;
    for (int i = 0; i < alert.numberOfButtons(); ++i) titles.push_back(alert.buttonTitleAtIndex(i));
    return titles;
  }
};

TEST_F(VersionCheckTest, AsksTheClubHostWithOnlyTheCommand) {
  ASSERT_TRUE(launch());
  finishVersionCheck();
  auto requests = server.requestsTo(kVersionRoute);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/app/1.1/club/doctorApp.interface.php");
  // The whole list of pairs is compared, which rules out extra parameters; the empty "sign" below
  // confirms that this request goes out unsigned.
  EXPECT_EQ(requests[0].query, (net::form::Pairs{{"command", "update_versions_ios"}}));
  EXPECT_EQ(requests[0].param("sign"), "");
  EXPECT_EQ(server.requestCount(), 1u) << "the start-up sends nothing else";
}

// An alert needs a successful response, code 0 (as a number or as text) and a version given as
// text that differs from kVersion. Versions are compared for difference, not order, so the older
// 2.2.9 still brings an alert. A force flag of 1 or "1" takes away the "以后再说" button; without a
// flag both buttons stay.
TEST_F(VersionCheckTest, TheReplyDecidesWhetherAndHowTheUpdateIsOffered) {
  struct Case {
    const char* what;
    FakeReply reply;
    std::optional<std::vector<std::string>> buttons;  // nothing: no alert
  } cases[] = {
      {"the same version", FakeReply::json({{"code", 0}, {"currentVersion", kVersion}, {"versionInfo", "x"}}),
       std::nullopt},
      {"a newer version",
       FakeReply::json({{"code", 0}, {"currentVersion", "2.4.0"}, {"versionInfo", "新功能"}, {"isforceUpdate", 0}}),
       std::vector<std::string>{"以后再说", "马上更新"}},
      {"an older version is offered all the same",
       FakeReply::json({{"code", 0}, {"currentVersion", "2.2.9"}, {"versionInfo", "旧版"}}),
       std::vector<std::string>{"以后再说", "马上更新"}},
      {"forced",
       FakeReply::json({{"code", 0}, {"currentVersion", "3.0"}, {"versionInfo", "必须更新"}, {"isforceUpdate", 1}}),
       std::vector<std::string>{"马上更新"}},
      {"forced as text", FakeReply::json({{"code", "0"}, {"currentVersion", "3.0"}, {"isforceUpdate", "1"}}),
       std::vector<std::string>{"马上更新"}},
      {"no code says nothing of success", FakeReply::json({{"currentVersion", "3.0"}}), std::nullopt},
      {"a failure code", FakeReply::json({{"code", 1}, {"currentVersion", "3.0"}, {"msg", "失败"}}), std::nullopt},
      {"a version that is a number", FakeReply::json({{"code", 0}, {"currentVersion", 3.0}}), std::nullopt},
      {"no version", FakeReply::json({{"code", 0}}), std::nullopt},
      {"an array", FakeReply::json(Value::array({1, 2})), std::nullopt},
      {"a text", FakeReply::json("2.4.0"), std::nullopt},
      {"not JSON", FakeReply::text("<html>busy</html>"), std::nullopt},
      {"a server error", FakeReply::json({{"code", 0}, {"currentVersion", "3.0"}}, 500), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kVersionRoute, c.reply);
    markGuideSeen();
    ASSERT_TRUE(relaunch());
    finishVersionCheck();
    auto standing = alerts();
    // These cases must leave the loop body here, since c.buttons holds no value and is
    // dereferenced further down.
    if (!c.buttons) {
      EXPECT_TRUE(standing.empty());
      continue;
    }
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(buttons(*standing[0]), *c.buttons);
  }
}

TEST_F(VersionCheckTest, TheAlertShowsTheNewVersionAndItsNotes) {
  answerVersion({{"code", 0}, {"currentVersion", "2.4.0"}, {"versionInfo", "1. 更快\n2. 更稳"}, {"isforceUpdate", 0}});
  ASSERT_TRUE(launch());
  finishVersionCheck();
  auto standing = alerts();
  ASSERT_EQ(standing.size(), 1u);
  EXPECT_EQ(standing[0]->title(), "发现新版本2.4.0");
  EXPECT_EQ(standing[0]->message(), "1. 更快\n2. 更稳");
  // Index 0 is "以后再说" in the unforced form, so the cancel role belongs to the button that
  // postpones.
  EXPECT_EQ(standing[0]->cancelButtonIndex(), 0);
  EXPECT_TRUE(std::dynamic_pointer_cast<GuideViewController>(delegate->window()->rootViewController()))
      << "the alert stands over the first screen";
}

TEST_F(VersionCheckTest, UpdateNowOpensTheStorePageLaterOnlyCloses) {
  struct Case {
    const char* what;
    int forced;
    const char* button;
    bool opensStore;
  } cases[] = {
      {"unforced, later", 0, "以后再说", false},
      {"unforced, update", 0, "马上更新", true},
      {"forced, update", 1, "马上更新", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answerVersion({{"code", 0}, {"currentVersion", "9.0"}, {"versionInfo", "新"}, {"isforceUpdate", c.forced}});
    ASSERT_TRUE(relaunch());
    finishVersionCheck();
    ASSERT_TRUE(harness->pressAlertButton(c.button)) << harness->lastError();
    EXPECT_TRUE(alerts().empty()) << "the alert closes, also in the forced form";
    // The third case expects exactly one URL although the second has opened one too, so the list
    // has to start empty after a relaunch.
    const auto& opened = ui::Application::shared().openedURLs();
    if (c.opensStore) {
      EXPECT_EQ(opened, (std::vector<std::string>{kStoreURL}));
    } else {
      EXPECT_TRUE(opened.empty());
    }
  }
}

TEST_F(VersionCheckTest, AFailedRequestShowsNothing) {
  // Stopping the server before the launch makes the request itself fail, unlike the cases above
  // where a reply arrives and is rejected. The window must still get its first screen.
  server.stop();
  ASSERT_TRUE(launch());
  finishVersionCheck();
  EXPECT_TRUE(alerts().empty());
  EXPECT_NE(delegate->window()->rootViewController(), nullptr);
}

}  // namespace
}  // namespace shell_test
