// The circle composer as the share sheet opens it: the link card, the 150-character
// comment, the shared-link post and what its outcome shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Circle/PublishInforMationViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "net/HttpClient.h"
#include "support/AppHarness.h"
#include "support/FakeApiServer.h"
#include "support/ManualClockScope.h"
#include "support/Sandbox.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

using testing_support::FakeReply;

constexpr const char* kPostRoute = "index.interface.php?a=dynamic&m=dynamic_add";

class ShareComposerTest : public ::testing::Test {
 protected:
  testing_support::Sandbox sandbox;
  testing_support::FakeApiServer server;
  testing_support::ManualClockScope clock{1741915800.0};
  testing_support::AppHarness harness;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<PublishInforMationViewController> screen;

  ShareComposerTest() { sandbox.setSettings({{"APIBaseURL", server.baseURL()}}); }
  ~ShareComposerTest() override { net::HttpClient::shared().cancelAll(); }

  void open(const std::string& shareId = "1001") {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isdoctor", 1}, {"isjob", "1"}}));
    screen = AllocDeallocViewController::create<PublishInforMationViewController>();
    screen->setShareUrl("http://127.0.0.1:9/a.html");
    screen->setShareTitle("2型糖尿病血糖管理专家共识发布");
    screen->setShareId(shareId);
    screen->setShareImageUrl("");
    screen->setIsShare(true);
    screen->setIsRelaNmae(true);
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness.host(navigation);
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
  }
  void land() {
    EXPECT_TRUE(harness.runUntil([] {
      return net::HttpClient::shared().runningCount() == 0 && ApiSessionManager::uploadsBeingEncoded() == 0;
    }));
    base::RunLoop::main().runPending();
  }
  std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& message : ui::Application::shared().takeBriefMessages()) texts.push_back(message.text);
    return texts;
  }
};

TEST_F(ShareComposerTest, TheCardShowsTheItemAndTheCommentStopsAt150Characters) {
  open();
  EXPECT_EQ(screen->navigationItem()->title(), "实名动态");
  EXPECT_TRUE(harness.shows("2型糖尿病血糖管理专家共识发布"));
  EXPECT_TRUE(harness.findPicture("default_share_icon"));
  auto text = harness.find<PlaceholderTextView>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->placeholder(), "跟小伙伴说点什么吧~");

  messages();
  ASSERT_TRUE(harness.fillField(0, std::string(150, 'a')));
  EXPECT_EQ(text->text().size(), 150u);
  ASSERT_TRUE(harness.type("b"));
  EXPECT_EQ(text->text(), std::string(150, 'a'));
  ASSERT_TRUE(harness.fillField(0, std::string(160, 'c')));
  EXPECT_EQ(text->text(), std::string(150, 'c'));
  harness.advance(1);
  EXPECT_EQ(messages(), std::vector<std::string>{"请输入0~150字"}) << "the notice shows once";
}

TEST_F(ShareComposerTest, TheShareGoesOutAsARealNamePostWithTheLink) {
  for (const std::string shareId : {"1001", ""}) {
    SCOPED_TRACE(shareId);
    open(shareId);
    server.on(kPostRoute, FakeReply::json({{"code", 0}}));
    ASSERT_TRUE(harness.fillField(0, "值得一看"));
    ASSERT_TRUE(harness.tap("发表"));
    EXPECT_TRUE(harness.shows("发表中..."));
    land();
    const auto sent = server.requestsTo(kPostRoute).back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/app/1.1/index.interface.php");
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.form) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "m", "userid", "bind", "type", "sign", "content", "image", "source",
                                               "share_source", "share_link", "share_img", "share_title"}));
    EXPECT_TRUE(sent.header("Content-Type").starts_with("multipart/form-data"));
    EXPECT_EQ(sent.param("userid"), "10086");
    EXPECT_EQ(sent.param("bind"), "100861");
    EXPECT_EQ(sent.param("type"), "1");
    EXPECT_EQ(sent.param("sign"), Md5::getMd5_32Bit_String("100861" + ApiSign::apiKey()));
    EXPECT_EQ(sent.param("content"), "值得一看");
    EXPECT_EQ(sent.param("source"), "3");
    EXPECT_EQ(sent.param("share_source"), shareId.empty() ? "2" : "1");
    EXPECT_EQ(sent.param("share_link"), "http://127.0.0.1:9/a.html");
    EXPECT_EQ(sent.param("share_title"), "2型糖尿病血糖管理专家共识发布");
    harness.advance(1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"分享成功"}));
    EXPECT_FALSE(harness.shows("发表中..."));
    EXPECT_NE(navigation->topViewController(), screen) << "the composer closes";
  }
}

TEST_F(ShareComposerTest, AFailedShareKeepsTheComposerOpen) {
  open();
  server.on(kPostRoute, FakeReply::text("", "text/html", 500));
  ASSERT_TRUE(harness.tap("发表"));
  land();
  harness.advance(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"分享失败"}));
  EXPECT_FALSE(harness.shows("发表中..."));
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(server.requestsTo(kPostRoute).back().param("content"), "") << "an empty comment goes out";
}

}  // namespace
