/*
 * Tests the invitation screen with its three rows: two share an invitation through WeChat or QQ,
 * and the third opens the address book. The share service is a shared object that records its
 * posts and target data, so the tests tap a row and then read what was recorded there and in the
 * analytics events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContactsScreenFixture.h"
#include "Contacts/FriendAddressBookStateViewController.h"
#include "Contacts/InviteFriendTableViewCell.h"
#include "Contacts/InviteFriendViewController.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

namespace {

constexpr const char* kStoreURL = "https://apps.example.com/calyra";
constexpr const char* kShareTitle = "快来跟我一起使用Calyra吧！";
constexpr const char* kShareText = "正在使用Calyra，它不仅可以让我在线坐诊，还可以与医界好友共同学习交流！";

class InviteFriendTest : public contacts_test::ContactsScreenTest {
 protected:
  std::shared_ptr<InviteFriendViewController> screen;

  InviteFriendTest() {
    // The store address has to be in the settings before the screen exists, since it is expected
    // as the link in the shared content.
    sandbox.setSettings({{"APIBaseURL", server.baseURL()}, {"AppStoreURL", kStoreURL}});
    auto share = services::Share::shared();
    // Both apps are marked as installed, so that neither share is held up by a missing app.
    share->setApplicationInstalled(services::Share::kWechatApp, true);
    share->setApplicationInstalled(services::Share::kQQApp, true);
    screen = AllocDeallocViewController::create<InviteFriendViewController>();
    push(screen);
  }

  // Gives null if the cell is of another class; the caller asserts on that before reading its
  // label and picture.
  std::shared_ptr<InviteFriendTableViewCell> row(int index) {
    return std::dynamic_pointer_cast<InviteFriendTableViewCell>(
        firstTable(screen->view())->cellForRowAtIndexPath(ui::IndexPath::forRow(index, 0)));
  }
};

TEST_F(InviteFriendTest, ThreeRowsWithTheirPicturesAndTexts) {
  EXPECT_EQ(screen->title(), "邀请好友");
  auto table = firstTable(screen->view());
  ASSERT_EQ(table->numberOfRowsInSection(0), 3);
  struct Case {
    std::string picture, text;
  };
  // The order matters: the index in this array is also the row number.
  const Case cases[] = {{"inviteByWx", "微信中邀请"}, {"inviteByqq", "QQ邀请"}, {"inviteByPhone", "手机号码邀请"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cases[i].text);
    auto cell = row(i);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->infoLabel()->text(), cases[i].text);
    ASSERT_TRUE(cell->avatarImageView()->image());
    EXPECT_EQ(cell->avatarImageView()->image()->name(), cases[i].picture);
    EXPECT_TRUE(ui::Image::named(cases[i].picture)) << "the picture is a resource";
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(i, 0)).height(), 45);
  }
}

TEST_F(InviteFriendTest, WeChatAndQQEachShareTheInvitationToTheirOwnTarget) {
  struct Case {
    // The field other names the target that must stay untouched while this row is tapped.
    std::string text, target, other, event;
  };
  const Case cases[] = {
      {"微信中邀请", services::Share::kWechatSession, services::Share::kQQ, "WeChat"},
      {"QQ邀请", services::Share::kQQ, services::Share::kWechatSession, "QQ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto share = services::Share::shared();
    // The share service lives on between rounds, so in the QQ round the WeChat target would still
    // hold the title from the first one. Clearing it makes the later check of the other target
    // meaningful.
    share->setTargetData(c.other, "", "");
    // Posts pile up over both rounds; each tap must add exactly one.
    const auto before = share->posts().size();
    ASSERT_TRUE(harness->tap(c.text)) << harness->lastError();
    settle();
    ASSERT_EQ(share->posts().size(), before + 1);
    const auto& post = share->posts().back();
    EXPECT_EQ(post.target, c.target);
    EXPECT_EQ(post.content.text, kShareText);
    EXPECT_EQ(post.content.title, kShareTitle);
    EXPECT_EQ(post.content.url, kStoreURL);
    ASSERT_TRUE(post.content.image);
    EXPECT_EQ(post.content.image->name(), "default_share_icon");
    EXPECT_TRUE(post.presented);
    // The title and link are also set on the tapped target itself, apart from the general content
    // of the post.
    EXPECT_EQ(share->targetData(c.target).title, kShareTitle);
    EXPECT_EQ(share->targetData(c.target).url, kStoreURL);
    EXPECT_EQ(share->targetData(c.other).title, "") << "the other target is left alone";
    EXPECT_EQ(services::Analytics::shared()->events().back(), c.event);
    EXPECT_EQ(top(), screen) << "the screen stays and shows nothing";
    EXPECT_EQ(alert(), "");
  }
}

TEST_F(InviteFriendTest, PhoneNumbersOpenTheAddressBookInInviteMode) {
  ASSERT_TRUE(harness->tap("手机号码邀请")) << harness->lastError();
  settle();
  auto book = std::dynamic_pointer_cast<FriendAddressBookStateViewController>(top());
  ASSERT_TRUE(book);
  // Type 1 is what sets the address book to inviting.
  EXPECT_EQ(book->type(), 1);
  EXPECT_EQ(services::Analytics::shared()->events().back(), "telenumber");
}

}  // namespace
