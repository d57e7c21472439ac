#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Account/NewLoginViewController.h"
#include "Clinic/TopImageInfoViewController.h"
#include "Messaging/ChooseFriendViewController.h"
#include "MessagingFixture.h"
#include "News/ConsultShareController.h"
#include "News/ShareView.h"
#include "base/Paths.h"

namespace messaging_test {
namespace {

// A page a doctor reads, with its share button: the banner or link page, and the shared article page.
struct Page {
  const char* what;
  std::function<std::shared_ptr<ui::ViewController>(const std::string& imageUrl)> make;
  const char* shareId;
};

class ShareEntryTest : public MessagingFixture {
 protected:
  std::string picture = server.url("share/picture.png");

  ShareEntryTest() {
    server.on("share/picture.png",
              testing_support::FakeReply::fromFile(base::Bundle::main().resourcePath() / "images" / "default_share_icon@2x.png",
                                                   "image/png"));
  }

  static std::vector<Page> pages() {
    return {
        {"link page",
         [](const std::string& imageUrl) {
           auto page = AllocDeallocViewController::create<TopImageInfoViewController>();
           TopImageModel model;
           model.title = "医生节特别活动";
           model.htmlUrl = "http://127.0.0.1:9/static/doctors-day.html";
           model.articleImageUrl = imageUrl;
           model.bannerId = "";
           page->setModel(model);
           return std::static_pointer_cast<ui::ViewController>(page);
         },
         ""},
        {"article page",
         [](const std::string& imageUrl) {
           auto page = AllocDeallocViewController::create<ConsultShareController>();
           page->setShareTitle("医生节特别活动");
           page->setShareId("77");
           page->setUrl("http://127.0.0.1:9/static/doctors-day.html");
           page->setImageUrl(imageUrl);
           return std::static_pointer_cast<ui::ViewController>(page);
         },
         "77"},
    };
  }

  void show(const std::shared_ptr<ui::ViewController>& page) {
    navigation = ZVNavigationController::create(ui::ViewController::create());
    harness->host(navigation);
    navigation->pushViewController(page, false);
    settle();
  }
  // The share button, as its label names it, and the sheet once it has slid in with the picture.
  std::shared_ptr<ShareView> openSheet() {
    if (!harness->tap("分享")) return nullptr;
    harness->advance(0.5);
    EXPECT_TRUE(harness->waitForPictures());
    settle();
    return harness->find<ShareView>();
  }
};

TEST_F(ShareEntryTest, TheNameCardTargetPushesTheChooserWithTheFourValues) {
  signIn({{"isdoctor", 1}, {"isjob", "1"}});
  for (const auto& page : pages()) {
    SCOPED_TRACE(page.what);
    auto shown = page.make(picture);
    show(shown);
    ASSERT_TRUE(openSheet()) << harness->lastError();
    ASSERT_TRUE(harness->tap("名片夹")) << harness->lastError();
    settle();
    auto chooser = std::dynamic_pointer_cast<ChooseFriendViewController>(navigation->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->titleStr(), "医生节特别活动");
    EXPECT_EQ(chooser->shareUrl(), "http://127.0.0.1:9/static/doctors-day.html");
    EXPECT_EQ(chooser->imageUrl(), picture);
    EXPECT_EQ(chooser->shareId(), page.shareId);
    EXPECT_FALSE(harness->find<ShareView>()) << "the sheet has closed";
    EXPECT_TRUE(harness->presentedControllers().empty());
  }
}

TEST_F(ShareEntryTest, AVisitorIsAskedToLogInInsteadExceptOnTheSharedArticlePage) {
  signIn({{"pid", ""}});
  for (const auto& page : pages()) {
    SCOPED_TRACE(page.what);
    auto shown = page.make("");
    show(shown);
    ASSERT_TRUE(openSheet()) << harness->lastError();
    ASSERT_TRUE(harness->tap("名片夹")) << harness->lastError();
    settle();
    EXPECT_EQ(navigation->topViewController(), shown) << "no chooser";
    const auto presented = harness->presentedControllers();
    // The shared article's sheet sets no log-in: it only closes.
    if (page.what == std::string("article page")) {
      EXPECT_TRUE(presented.empty());
      EXPECT_FALSE(harness->find<ShareView>());
      continue;
    }
    ASSERT_EQ(presented.size(), 1u);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented[0]);
    ASSERT_TRUE(stack);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front()));
    shown->dismissViewControllerAnimated(false);
    settle();
  }
}

}  // namespace
}  // namespace messaging_test
