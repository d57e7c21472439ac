/*
 * Checks sharing in two ways: posting straight to a target, and choosing the target from an action
 * sheet. Either way the post is recorded at once or on the press, while its result comes through
 * the main queue, so the tests run the queue before they read responses. Whether an application
 * counts as installed decides both the result code and which buttons the sheet shows.
 * Configuration belongs to the sandbox and is empty in a new one.
 */
#include "services/Share.h"

#include <gtest/gtest.h>

#include "base/RunLoop.h"
#include "services/ShareDelegate.h"
#include "support/Sandbox.h"
#include "ui/ActionSheet.h"
#include "ui/Image.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

using services::Share;
using services::ShareContent;
using services::ShareResponse;

namespace {

struct ShareTest : ::testing::Test {
  testing_support::Sandbox sandbox;
  std::shared_ptr<Share> share = Share::shared();

  std::vector<ShareResponse> responses;
  // Passes no controller to present from, and collects the results in the order in which they
  // complete.
  void post(const std::string& target, const ShareContent& content) {
    share->post(target, content, nullptr, [this](const ShareResponse& r) { responses.push_back(r); });
  }
};

TEST_F(ShareTest, ShareToAnUninstalledTargetIsRefusedAndToAnInstalledOneCompletesWith200) {
  share->setApplicationInstalled(Share::kWechatApp, true);
  // The content is given as text, image, link and title. Of the three targets only WeChat is
  // installed; QQ is known but missing, and "myspace" is no target at all.
  post(Share::kQQ, {"text", nullptr, "http://a.test", "title"});
  post(Share::kWechatSession, {"text", nullptr, "http://a.test", "title"});
  post("myspace", {"text", nullptr, "", ""});
  EXPECT_TRUE(responses.empty()) << "completions come on the main queue";
  base::RunLoop::main().runPending();
  ASSERT_EQ(responses.size(), 3u);
  EXPECT_EQ(responses[0].target, Share::kQQ);
  EXPECT_EQ(responses[0].code, Share::kNotInstalled);
  EXPECT_EQ(responses[1].code, Share::kSuccess);
  EXPECT_EQ(responses[2].code, Share::kUnknownTarget);
  // Refused posts are recorded too, so the count is three although one succeeded.
  ASSERT_EQ(share->posts().size(), 3u);
  EXPECT_EQ(share->posts()[1].content.text, "text");

  // The target's application is installed, so this post passes that check and the code set here is
  // what comes back.
  share->setResultCode(Share::kFailed);
  post(Share::kWechatTimeline, {"text", nullptr, "", ""});
  base::RunLoop::main().runPending();
  EXPECT_EQ(responses.back().code, Share::kFailed);
}

TEST_F(ShareTest, InstalledApplicationsComeFromSettingsUnlessSet) {
  EXPECT_FALSE(share->isWeChatInstalled());
  sandbox.setSettings({{"ShareInstalledApplications", {"qq", "sina"}}});
  EXPECT_TRUE(share->isQQInstalled());
  // Qzone has no entry of its own in the settings: it counts as installed through the QQ
  // application.
  EXPECT_TRUE(share->isInstalled(Share::kQzone));
  EXPECT_TRUE(share->isInstalled(Share::kSina));
  EXPECT_FALSE(share->isWeChatInstalled());
  // Setting one application by hand must not discard what the settings say about the others; Sina
  // is still installed afterwards.
  share->setApplicationInstalled(Share::kQQApp, false);
  EXPECT_FALSE(share->isQQInstalled());
  EXPECT_TRUE(share->isInstalled(Share::kSina)) << "the settings' list is the starting point";
  EXPECT_FALSE(share->isInstalled("unknown"));
}

TEST_F(ShareTest, TargetTitlesAndLinksFillTheContentExceptForSinaWeibo) {
  for (auto app : {Share::kWechatApp, Share::kQQApp, Share::kSinaApp}) share->setApplicationInstalled(app, true);
  share->setWeChat("wx084f2a44fea44a89", "secret", "http://default.wechat.test");
  share->setQQ("3846027519", "key", "http://default.qq.test");
  // Title and link for QQ alone. They win over the content's own title and over the default link
  // given to setQQ.
  share->setTargetData(Share::kQQ, "快来一起用吧", "http://store.test/app");
  const ShareContent content{"正在使用", ui::Image::empty(), "", "own title"};
  post(Share::kQQ, content);
  post(Share::kWechatSession, content);
  // Sent with neither link nor title, to show that nothing is filled in for this target; its link
  // stays inside the text.
  post(Share::kSina, {"看看这个http://x.test", nullptr, "", ""});
  const auto& posts = share->posts();
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0].content.title, "快来一起用吧");
  EXPECT_EQ(posts[0].content.url, "http://store.test/app");
  EXPECT_EQ(posts[1].content.title, "own title");
  // No target data was set for WeChat, so the content keeps its own title and only the empty link
  // is filled in.
  EXPECT_EQ(posts[1].content.url, "http://default.wechat.test") << "the configured default link";
  EXPECT_EQ(posts[2].content.url, "");
  EXPECT_EQ(posts[2].content.text, "看看这个http://x.test");
  EXPECT_FALSE(posts[2].presented);
}

TEST_F(ShareTest, ConfigurationIsKeptAsGiven) {
  share->setAppKey("b7e2");
  share->openSinaSSO("http://sns.test/callback");
  share->hideNotInstalledPlatforms({"qq", "qzone", "wxsession", "wxtimeline"});
  share->setToast(false, 1000003);
  EXPECT_EQ(share->appKey(), "b7e2");
  EXPECT_EQ(share->sinaRedirectURL(), "http://sns.test/callback");
  EXPECT_EQ(share->hiddenWhenMissing(), (std::vector<std::string>{"qq", "qzone", "wxsession", "wxtimeline"}));
  EXPECT_FALSE(share->toastHidden());
  EXPECT_EQ(share->toastPosition(), 1000003);
  // A second sandbox while the first still exists; the shared object fetched under it has none of
  // the settings made above.
  testing_support::Sandbox fresh;
  EXPECT_EQ(Share::shared()->appKey(), "") << "a new install starts unconfigured";
}

TEST_F(ShareTest, UrlsFromConfiguredTargetsAreHandled) {
  share->setAppKey("b7e2");
  share->setWeChat("wx084f2a44fea44a89", "s", "");
  share->setQQ("3846027519", "k", "");
  // The scheme has to match the configured identifier: the WeChat identifier itself, "tencent"
  // before the QQ one, "wb" before the application key. A well-formed scheme with another
  // identifier, such as wx000, is refused.
  EXPECT_TRUE(share->handleOpenURL("wx084f2a44fea44a89://platformId=wechat"));
  EXPECT_TRUE(share->handleOpenURL("tencent3846027519://response"));
  EXPECT_TRUE(share->handleOpenURL("wbb7e2://response"));
  EXPECT_FALSE(share->handleOpenURL("http://example.test/"));
  EXPECT_FALSE(share->handleOpenURL("wx000://x"));
  EXPECT_FALSE(share->handleOpenURL("no scheme"));
  // Only the three accepted addresses are recorded.
  EXPECT_EQ(share->handledURLs().size(), 3u);
}

// Counts closings apart from finished shares, so a test can tell a cancelled sheet from a chosen
// target.
struct SheetEvents : services::ShareDelegate {
  std::vector<ShareResponse> finished;
  int closed = 0;
  void didFinishShare(const ShareResponse& r) override { finished.push_back(r); }
  void didCloseShareSheet() override { ++closed; }
};

struct ShareSheetTest : ShareTest {
  std::shared_ptr<ui::Window> window = ui::Window::create();
  std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
  std::shared_ptr<SheetEvents> events = std::make_shared<SheetEvents>();
  const std::vector<std::string> targets{Share::kSina, Share::kQzone, Share::kQQ, Share::kWechatSession,
                                         Share::kWechatTimeline};
  // The screen must be in a visible window before a sheet is presented over it. Sina is left out
  // of the list of platforms to hide, and WeChat is the only application installed.
  ShareSheetTest() {
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    share->hideNotInstalledPlatforms({"qq", "qzone", "wxsession", "wxtimeline"});
    share->setApplicationInstalled(Share::kWechatApp, true);
  }
  // Titles in button order, the cancel button included.
  static std::vector<std::string> titles(const ui::ActionSheet& sheet) {
    std::vector<std::string> out;
    for (int i = 0; i < sheet.numberOfButtons(); ++i) out.push_back(sheet.buttonTitleAtIndex(i));
    return out;
  }
};

TEST_F(ShareSheetTest, SheetListsTheTargetsInOrderLeavingOutHiddenMissingOnes) {
  auto sheet = share->presentShareSheet(screen, "b7e2", {"text", nullptr, "http://a.test", "t"}, targets, events);
  ASSERT_TRUE(sheet->isVisible());
  ASSERT_EQ(window->sheets().size(), 1u);
  // Qzone and QQ are missing and on the hide list, so they drop out. Sina is missing as well but
  // not on that list, so it stays. The rest keep the order of targets, with cancel last.
  EXPECT_EQ(titles(*sheet), (std::vector<std::string>{"新浪微博", "微信好友", "微信朋友圈", "取消"}));
  ASSERT_TRUE(sheet->pressButton("微信好友"));
  base::RunLoop::main().runPending();
  ASSERT_EQ(events->finished.size(), 1u);
  EXPECT_EQ(events->finished[0].target, Share::kWechatSession);
  EXPECT_EQ(events->finished[0].code, Share::kSuccess);
  ASSERT_EQ(share->posts().size(), 1u);
  // Posts chosen from a sheet are marked as presented; those made without a controller are not.
  EXPECT_TRUE(share->posts()[0].presented);
  EXPECT_FALSE(sheet->isVisible());
}

TEST_F(ShareSheetTest, SinaShownButNotInstalledIsRefusedAndCancelClosesTheSheet) {
  auto sheet = share->presentShareSheet(screen, "", {"text", nullptr, "", ""}, targets, events);
  // A visible button does not promise an installed application: the check happens again on
  // posting, and the refusal reaches the delegate as a finished share.
  sheet->pressButton("新浪微博");
  base::RunLoop::main().runPending();
  ASSERT_EQ(events->finished.size(), 1u);
  EXPECT_EQ(events->finished[0].code, Share::kNotInstalled);

  auto again = share->presentShareSheet(screen, "", {"text", nullptr, "", ""}, targets, events);
  again->pressButton("取消");
  base::RunLoop::main().runPending();
  // One closing after two sheets: choosing a target on the first did not count as closing it.
  EXPECT_EQ(events->closed, 1);
  // The one post is the refused share from the first sheet; cancelling records none.
  EXPECT_EQ(share->posts().size(), 1u);
}

}  // namespace
