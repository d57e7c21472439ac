// The invitation reward page: its request, the reply's code, the failure, the colleagues' row
// and grid, the show-more button, the colleagues' cards, the wallet link, the share bar, the
// share and the copied link.

#include <memory>
#include <string>
#include <vector>

#include "Contacts/NameCardInfoViewController.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "Mine/CopyableLabel.h"
#include "Mine/ExpertWalletViewController.h"
#include "Mine/MyWalletController.h"
#include "Mine/SendMoneyController.h"
#include "Mine/SendMoneyFriendNumberCell.h"
#include "Mine/SendMoneyModel.h"
#include "Mine/SendMoneySecondCell.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/ScreenMessage.h"
#include "services/Share.h"
#include "services/im/Client.h"
#include "services/im/LoopbackHub.h"
#include "ui/AlertView.h"
#include "ui/CollectionView.h"
#include "ui/MenuController.h"
#include "ui/Pasteboard.h"
#include "ui/Screen.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

// The fixed part of the query belongs to the route; id, bind and sign are added by the page and
// checked apart from it.
constexpr const char* kRoute = "app/other/index.interface.php?a=invitation&m=user";

// Ids run from 10001 and names from 医生0, so entry i can be found by its name and matched to an
// account by its id. A count of 0 still gives an array, not null.
base::Value colleagues(int count) {
  base::Value list = base::Value::array();
  for (int i = 0; i < count; ++i)
    list.push_back({{"photo", ""}, {"id", std::to_string(10001 + i)}, {"realname", "医生" + std::to_string(i)}});
  return list;
}

// The stated number and the list are separate arguments so that a test can make them disagree.
base::Value invitation(const base::Value& docNum, const base::Value& doclist) {
  return {{"code", 10000}, {"msg", "ok"},       {"reward", "120"},
          {"docNum", docNum}, {"doclist", doclist}, {"url", "https://calyra.example/invite?uid=10086"}};
}

class SendMoneyTest : public ProfileFixture {
 protected:
  std::shared_ptr<SendMoneyController> page;

  SendMoneyTest() { signIn({{"isdoctor", 1}, {"isjob", "1"}}); }
  // The screen is shared by the whole process, and one test changes its size. Resetting it keeps
  // that size out of the next test.
  ~SendMoneyTest() override { ui::Screen::main().reset(); }

  // The count is the total of requests to the route since the test began, not those of this call.
  // A second open() in one test must therefore pass 2, or the wait would be met by the earlier
  // request.
  void open(std::size_t count = 1) {
    page = AllocDeallocViewController::create<SendMoneyController>();
    push(page);
    ASSERT_TRUE(waitForRequests(kRoute, count));
    // An arrived request is not a handled one: the client must be idle and the queued work run
    // before the page shows the reply.
    ASSERT_TRUE(settle([] { return net::HttpClient::shared().runningCount() == 0; }));
    base::RunLoop::main().runPending();
    // The link, the reward and the colleagues come into view below the header picture.
    table()->setContentOffset({0, 360});
    table()->layoutIfNeeded();
  }
  std::shared_ptr<ui::TableView> table() { return tableOf(page); }
  // The colleagues are row 0 of section 2. Height and cell are asked from the page directly, so
  // they don't depend on what the table has on screen.
  double friendsRow() { return *page->heightForRowAtIndexPath(*table(), {2, 0}); }
  std::shared_ptr<SendMoneyFriendNumberCell> friendsCell() {
    return std::dynamic_pointer_cast<SendMoneyFriendNumberCell>(page->cellForRowAtIndexPath(*table(), {2, 0}));
  }
};

TEST_F(SendMoneyTest, TheRequestGoesToTheHostWithItsBindAndSign) {
  server.on(kRoute, FakeReply::json(invitation(3, colleagues(3))));
  open();
  const auto request = server.requestsTo(kRoute).at(0);
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/app/other/index.interface.php");
  EXPECT_EQ(request.param("id"), kPid);
  // The bind is a fixed word followed by the user's id, and the sign is the MD5 of that same text
  // with the API key appended.
  EXPECT_EQ(request.param("bind"), std::string("invitationuser") + kPid);
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String(std::string("invitationuser") + kPid + ApiSign::apiKey()));
  EXPECT_TRUE(harness.shows("https://calyra.example/invite?uid=10086"));
  EXPECT_TRUE(harness.shows("一共获得120元奖励"));
  EXPECT_TRUE(harness.shows("得到了3个好友的响应"));
}

TEST_F(SendMoneyTest, OnlyCode10000IsAccepted) {
  // Code 0 means success for the profile edits but is a refusal here, and the alert must carry the
  // server's own msg.
  server.on(kRoute, FakeReply::json({{"code", 0}, {"msg", "邀请未开放"}, {"url", "u"}}));
  open();
  ASSERT_TRUE(settle([&] { return !harness.alerts().empty(); }));
  EXPECT_EQ(harness.alerts().back()->message(), "邀请未开放");
  EXPECT_FALSE(harness.shows("u"));
}

// The invitation's own code is 10000 as the server wrote it: a fraction a double rounds to it, or
// the number written with a fraction or an exponent, is no acceptance.
TEST_F(SendMoneyTest, NoFractionOrExponentPassesForCode10000) {
  const struct {
    const char* code;
    const char* alert;
  } cases[] = {
      {"9999.999999999999999", "服务器返回数据异常，请稍后重试"},
      {"10000.000000000000001", "服务器返回数据异常，请稍后重试"},
      {"10000.0", "ok"},
      {"1e4", "ok"},
      {"1.0e4", "ok"},
      {R"("10000.0")", "服务器返回数据异常，请稍后重试"},
      {R"("10000 ")", "服务器返回数据异常，请稍后重试"},
      {"4294977296", "ok"},
  };
  // An alert of "ok" is the reply's msg shown as a refusal, not an acceptance; the other text
  // marks a code that could not be taken as a number. The last case, 4294977296, is 4294967296 +
  // 10000, so cutting it to 32 bits would leave exactly 10000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    base::Value reply = invitation(3, colleagues(3));
    // The marker is replaced by the case's raw text, because a number held in base::Value would
    // lose its spelling, such as 1e4 against 10000.
    reply["code"] = "@code";
    server.on(kRoute, FakeReply::json(reply, "@code", c.code));
    open(server.requestsTo(kRoute).size() + 1);
    ASSERT_TRUE(settle([&] { return !harness.alerts().empty(); }));
    EXPECT_EQ(harness.alerts().back()->message(), c.alert);
    EXPECT_FALSE(harness.shows("一共获得120元奖励"));
    // The alert has to go before the next pass, which waits for the alert list to be non-empty and
    // would otherwise be met by this one.
    ASSERT_TRUE(harness.pressAlertButton("确定"));
    navigation->popToRootViewControllerAnimated(false);
    base::RunLoop::main().runPending();
  }
}

TEST_F(SendMoneyTest, AFailureAlertsOnceHidesTheTableAndLeavesThePlaceholder) {
  server.on(kRoute, FakeReply::text("", "text/html", 500));
  hostStack();
  // This message stands before the request fails, so the single alert counted below is this one
  // and not the page's.
  ScreenMessage::showMessage("已有");
  open();
  EXPECT_EQ(harness.alerts().size(), 1u) << "an alert stands: no second one";
  EXPECT_TRUE(table()->isHidden());
  EXPECT_TRUE(page->view()->viewWithTag(BasicViewController::kNetworkErrorTag));
  ASSERT_TRUE(harness.pressAlertButton("确定"));
  // With the earlier alert dismissed, the same failure now brings up the page's own message.
  open(2);
  ASSERT_EQ(harness.alerts().size(), 1u);
  EXPECT_EQ(harness.alerts().back()->message(), "网络连接异常");
}

TEST_F(SendMoneyTest, TheColleaguesRowFollowsTheCountAndTheButton) {
  EXPECT_DOUBLE_EQ(SendMoneyFriendNumberCell::rowHeight(0, 0, 375), 45);
  EXPECT_DOUBLE_EQ(SendMoneyFriendNumberCell::rowHeight(5, 0, 375), 105);
  EXPECT_DOUBLE_EQ(SendMoneyFriendNumberCell::itemSide(375), 40);
  // The second argument is 0 while the row is folded. For 20 colleagues at width 375 that gives
  // 155, and unfolded 255, the same two heights the page must return before and after the button
  // is tapped.
  EXPECT_DOUBLE_EQ(SendMoneyFriendNumberCell::rowHeight(20, 0, 375), 155);
  EXPECT_DOUBLE_EQ(SendMoneyFriendNumberCell::rowHeight(20, 20, 375), 255);

  server.on(kRoute, FakeReply::json(invitation(20, colleagues(20))));
  open();
  EXPECT_DOUBLE_EQ(friendsRow(), 155);
  auto cell = friendsCell();
  EXPECT_FALSE(cell->showMoreBtn()->isHidden());
  ASSERT_TRUE(harness.tap(harness.find("查看更多"))) << harness.lastError();
  harness.advance(1);
  EXPECT_TRUE(page->isExpanded());
  EXPECT_DOUBLE_EQ(friendsRow(), 255);
  // The cell is asked for again after the toggle instead of reusing the earlier one. Its button is
  // turned while the row is open and back to identity once it is folded.
  EXPECT_NE(friendsCell()->showMoreBtn()->transform(), ui::Transform::identity());
  ASSERT_TRUE(harness.tap(harness.find("查看更多")));
  harness.advance(1);
  EXPECT_DOUBLE_EQ(friendsRow(), 155);
  EXPECT_EQ(friendsCell()->showMoreBtn()->transform(), ui::Transform::identity());
}

TEST_F(SendMoneyTest, TheButtonHidesUpToTwelveAndAShortListShowsPlaceholders) {
  // Twelve is the last count without the button; 20 in the test above has it.
  for (int count : {0, 12}) {
    server.on(kRoute, FakeReply::json(invitation(count, colleagues(count))));
    open(count == 0 ? 1 : 2);
    EXPECT_TRUE(friendsCell()->showMoreBtn()->isHidden()) << count;
    navigation->popViewControllerAnimated(false);
  }
  // Five are announced but two are described. The grid follows the number, so three items have no
  // entry and show the default picture.
  server.on(kRoute, FakeReply::json(invitation(5, colleagues(2))));
  open(3);
  auto cell = friendsCell();
  ASSERT_EQ(cell->collectionView()->numberOfItemsInSection(0), 5);
  // Items must be laid out before the harness can find them by name or picture.
  cell->collectionView()->layoutIfNeeded();
  EXPECT_TRUE(harness.find("医生1"));
  EXPECT_TRUE(harness.find("doctor_defaultImage")) << "the missing entries";
}

TEST_F(SendMoneyTest, HostileCountsAreBounded) {
  struct Case {
    base::Value docNum;
    long long colleagues;
    int avatars;
  };
  // Text and negative numbers count as 0. A billion is kept as the number to display, but the
  // avatars built from it stop at 600.
  for (const Case& c : {Case{"abc", 0, 0}, Case{-3, 0, 0}, Case{1000000000, 1000000000, 600}}) {
    SendMoneyModel model = SendMoneyModel::modelWithDic({{"docNum", c.docNum}, {"doclist", {1, "x"}}});
    EXPECT_EQ(model.colleagues(), c.colleagues) << c.docNum.dump();
    EXPECT_EQ(model.avatars(), c.avatars);
    EXPECT_TRUE(model.colleague(0).is_null()) << "not an object";
    // Index 7 lies beyond the two entries of the list and gives null too, so a grid larger than
    // its list can ask for any item.
    EXPECT_TRUE(model.colleague(7).is_null());
  }
}

TEST_F(SendMoneyTest, AColleagueOpensTheFriendsOrTheStrangersCard) {
  auto hub = services::im::LoopbackHub::create();
  auto client = services::im::Client::create(hub->connect());
  // The shared client serves the whole process, so it is cleared again at the end of the test.
  services::im::Client::setShared(client);
  EXPECT_FALSE(client->registerSDK("clinic#doctors", "apns").has_value());
  // Account names are "did_" plus the user's id. 10086 is the signed-in user, 10001 matches 医生0
  // and becomes a buddy, and 10002 matches 医生1 and stays a stranger. The accounts are created
  // before they are paired.
  for (const char* name : {"did_10086", "did_10001", "did_10002"}) EXPECT_FALSE(hub->createAccount(name, "pw").has_value());
  EXPECT_FALSE(hub->makeBuddies("did_10086", "did_10001").has_value());
  client->asyncLogin("did_10086", "pw", nullptr);
  base::RunLoop::main().runPending();
  server.on(kRoute, FakeReply::json(invitation(2, colleagues(2))));
  open();
  ASSERT_TRUE(harness.tap("医生0")) << harness.lastError();
  ASSERT_TRUE(harness.tap("医生0"));
  ASSERT_TRUE(settle([&] { return top() != page; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<NameCardInfoViewController>(top()));
  harness.advance(1);
  // The three are the root, this page and one card; a second card from the second tap would make
  // four.
  EXPECT_EQ(harness.navigationStack().size(), 3u) << "two taps while the list is fetched open one card";
  navigation->popViewControllerAnimated(false);
  ASSERT_TRUE(harness.tap("医生1"));
  ASSERT_TRUE(settle([&] { return top() != page; }));
  EXPECT_TRUE(std::dynamic_pointer_cast<SearchFriendInfoViewController>(top()));
  navigation->popViewControllerAnimated(false);
  services::im::Client::setShared(nullptr);
}

TEST_F(SendMoneyTest, TheWalletLinkFollowsTheIdentity) {
  server.on(kRoute, FakeReply::json(invitation(0, colleagues(0))));
  enum class Opened { Wallet, Expert, Nothing };
  struct Case {
    base::Value fields;
    Opened opened;
  };
  const std::vector<Case> cases = {{{{"isdoctor", 1}, {"isjob", "1"}}, Opened::Wallet},
                                   {{{"isdoctor", 1}, {"isjob", "2"}}, Opened::Expert},
                                   {{{"isdoctor", 0}, {"isjob", "0"}, {"approveid", "0"}}, Opened::Nothing}};
  // open() waits for a running total, so the count has to grow with every pass.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    // Replaces the identity signed in by the constructor before the page is built, since the
    // link's target depends on it.
    signIn(c.fields);
    open(++sent);
    ASSERT_TRUE(harness.tap("我的钱包")) << harness.lastError();
    harness.advance(1);
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<MyWalletController>(top())), c.opened == Opened::Wallet);
    EXPECT_EQ(static_cast<bool>(std::dynamic_pointer_cast<ExpertWalletViewController>(top())),
              c.opened == Opened::Expert);
    EXPECT_EQ(top() == page, c.opened == Opened::Nothing);
    navigation->popToRootViewControllerAnimated(false);
    base::RunLoop::main().runPending();
  }
}

TEST_F(SendMoneyTest, TheShareBarComesUpPastTheThreshold) {
  EXPECT_EQ(SendMoneyController::shareBarThreshold(320, 568), 584);
  EXPECT_EQ(SendMoneyController::shareBarThreshold(320, 480), 584);
  EXPECT_EQ(SendMoneyController::shareBarThreshold(375, 667), 654);
  EXPECT_EQ(SendMoneyController::shareBarThreshold(414, 736), 705);
  // A size without a threshold returns an empty optional.
  EXPECT_FALSE(SendMoneyController::shareBarThreshold(768, 1024));
  ui::Screen::main().setSize({320, 568});
  server.on(kRoute, FakeReply::json(invitation(0, colleagues(0))));
  open();
  // At width 320 the threshold is 584. An offset of 600 passes it and puts the bar at y 460; 500
  // falls short and puts it at 504, which is 44 points lower.
  table()->setContentOffset({0, 600});
  EXPECT_DOUBLE_EQ(page->shareBtn()->frame().y(), 568 - 108);
  table()->setContentOffset({0, 500});
  EXPECT_DOUBLE_EQ(page->shareBtn()->frame().y(), 568 - 64);
}

TEST_F(SendMoneyTest, SharingSendsTheSentenceAndTheLink) {
  server.on(kRoute, FakeReply::json(invitation(0, colleagues(0))));
  open();
  services::Share::shared()->setApplicationInstalled(services::Share::kQQApp, true);
  page->shareBtnAction();
  harness.advance(0.5);
  // The title and link for QQ are already set when the choices are shown, before one is pressed.
  const auto qq = services::Share::shared()->targetData(services::Share::kQQ);
  EXPECT_EQ(qq.title, "快来跟我一块使用Calyra吧！");
  EXPECT_EQ(qq.url, "https://calyra.example/invite?uid=10086");
  ASSERT_TRUE(harness.pressAlertButton("QQ")) << harness.lastError();
  harness.advance(1);
  ASSERT_FALSE(services::Share::shared()->posts().empty());
  // The link is joined to the end of the sentence with no space between them.
  EXPECT_EQ(services::Share::shared()->posts().back().content.text,
            "我正在使用Calyra，它不仅可以让我在线坐诊，还可以与医届好友共同学习讨论。https://calyra.example/invite?uid=10086");
}

TEST_F(SendMoneyTest, TheLinkIsCopiedWhole) {
  server.on(kRoute, FakeReply::json(invitation(0, colleagues(0))));
  open();
  // The cast matters: the link has to be a CopyableLabel for the long press to bring up the copy
  // menu.
  auto label = std::dynamic_pointer_cast<CopyableLabel>(harness.find("https://calyra.example/invite?uid=10086"));
  ASSERT_TRUE(label);
  ASSERT_TRUE(harness.longPress(label, 1)) << harness.lastError();
  ASSERT_TRUE(ui::MenuController::shared().isMenuVisible());
  EXPECT_EQ(ui::MenuController::shared().menuItems().size(), 1u);
  ASSERT_TRUE(ui::MenuController::shared().tapItem("拷贝"));
  EXPECT_EQ(ui::Pasteboard::general().string(), "https://calyra.example/invite?uid=10086");
  ASSERT_FALSE(harness.alerts().empty());
  EXPECT_EQ(harness.alerts().back()->message(), "复制成功");
}

TEST_F(SendMoneyTest, TheRewardLineColoursTheReward) {
  const auto text = SendMoneySecondCell::rewardText("120");
  EXPECT_EQ(text.string(), "一共获得120元奖励");
  // Positions count characters, not bytes. 一共获得 takes 0 to 3, the reward 120 takes 4 to 6, and 元
  // at 7 is back to text with no font of its own.
  EXPECT_EQ(text.attributesAt(4).font->pointSize, 30);
  EXPECT_EQ(text.attributesAt(6).font->pointSize, 30);
  EXPECT_FALSE(text.attributesAt(7).font);
}

}  // namespace
}  // namespace mine_test
