// The daily sign-in of the "我的" tab: the card before and after the information, the sign
// button's answers, the dots of a new version, and odd information replies.

#include <memory>
#include <string>
#include <vector>

#include "Mine/MineViewController.h"
#include "Mine/SignView.h"
#include "ProfileFixture.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/BadgeValueButton.h"
#include "Tool/TabButtonHost.h"
#include "Tool/ToolKeys.h"
#include "Tool/UIColorExtension.h"
#include "Tool/ZVNavigationController.h"
#include "base/RunLoop.h"
#include "base/UserDefaults.h"
#include "net/HttpClient.h"
#include "ui/Image.h"
#include "ui/TabBarController.h"

namespace mine_test {
namespace {

using testing_support::FakeReply;

// Both requests go to one path and differ in the command of the query, so the query has to be part
// of the route.
constexpr const char* kInfoRoute = "club/qdApp.interface.php?command=qdInfo";
constexpr const char* kSaveRoute = "club/qdApp.interface.php?command=qdSave";

// Wraps the data as a successful reply. Cases that need a reply without a code or without data
// build it by hand.
base::Value info(const base::Value& data) { return {{"code", 0}, {"data", data}}; }

// The result is dereferenced unchecked, so the text must be a colour that the parser accepts.
ui::Color hex(const char* text) { return *UIColorExtension::colorWithHexString(text); }

// The tab buttons a badge finds in the tab shell's view.
class FakeTabButtons : public ui::View, public TabButtonHost {
 public:
  FakeTabButtons() {
    // Four buttons of 93.75 points fill a width of 375.
    for (int i = 0; i < 4; ++i) buttons_.push_back(ui::View::create({93.75 * i, 0, 93.75, 49}));
  }
  // Kept out of the constructor: the test calls it once the object is held by a shared_ptr.
  void attach() {
    for (auto& button : buttons_) addSubview(button);
  }
  std::shared_ptr<ui::View> tabButtonAt(int index) const override {
    // An index outside 0 to 3 gives no button instead of reading past the vector.
    return index >= 0 && index < 4 ? buttons_[static_cast<std::size_t>(index)] : nullptr;
  }
  // Gives the badge values in subview order. An empty string is a dot, and an empty optional is a
  // badge without a value. The index is not checked here and must lie between 0 and 3.
  std::vector<std::optional<std::string>> badges(int index) const {
    std::vector<std::optional<std::string>> out;
    for (const auto& view : buttons_[static_cast<std::size_t>(index)]->subviews())
      if (auto badge = std::dynamic_pointer_cast<BadgeValueButton>(view)) out.push_back(badge->badgeValue());
    return out;
  }

 private:
  std::vector<std::shared_ptr<ui::View>> buttons_;
};

class SignInTest : public ProfileFixture {
 protected:
  std::shared_ptr<MineViewController> mine;

  // The profile request is answered here but the sign-in information is not, so a test that wants
  // a filled card has to call answerInfo before it opens the screen.
  SignInTest() {
    server.on("club/doctorApp.interface.php?command=info", FakeReply::json({{"code", 0}, {"data", {{"realname", "王医生"}}}}));
    signIn({{"isdoctor", 1}, {"isjob", "1"}, {"approveid", "1"}});
  }

  void answerInfo(const base::Value& data) { server.on(kInfoRoute, FakeReply::json(info(data))); }

  // Waits for the requests to `route` to reach `count` and for their replies to land.
  void landed(const char* route, std::size_t count) {
    // The order matters. Before the request is sent nothing is running either, so its arrival is
    // awaited first, then the end of the running requests, and last the callbacks still queued on
    // the main loop.
    ASSERT_TRUE(waitForRequests(route, count));
    ASSERT_TRUE(settle([] { return net::HttpClient::shared().runningCount() == 0; }));
    base::RunLoop::main().runPending();
  }

  // Does not wait for the information, so a test can look at the card before any reply or let the
  // request fail.
  void open() {
    mine = AllocDeallocViewController::create<MineViewController>();
    push(mine);
    harness.advance(0.5);
  }
  // Opens the screen and waits for its first information to land.
  void openInformed() {
    // The server counts requests over the whole test, so rounds that open the screen again wait
    // for one more than before.
    const std::size_t before = server.requestsTo(kInfoRoute).size();
    open();
    landed(kInfoRoute, before + 1);
    harness.advance(1);
  }

  std::shared_ptr<ui::Button> barButton() { return saveButtonOf(mine); }
  void touchSignIn() {
    auto button = barButton();
    ASSERT_TRUE(button);
    ASSERT_TRUE(harness.tap(button)) << harness.lastError();
    harness.advance(1);
  }
  std::shared_ptr<SignView> card() { return mine->winSignview(); }
  // Leaves the clock alone after the tap, unlike touchSignIn, so that the caller can still see the
  // button in its state before the reply.
  void touchSign() {
    ASSERT_TRUE(harness.tap(card()->btnIndex())) << harness.lastError();
  }
};

TEST_F(SignInTest, AVisitorIsAskedToLogInAndKeepsTheDot) {
  // The flag stands for the dot of a new version. The password and the doctor record are then
  // removed, which turns the signed-in user of the fixture into a visitor.
  base::UserDefaults::standard().setBool(true, ToolKeys::kSignIn);
  base::UserDefaults::standard().removeObjectForKey("pwd");
  DoctorInfo::removeDoctorInfo();
  open();
  touchSignIn();
  EXPECT_FALSE(harness.find<SignView>()) << "no card";
  // A visitor's touch must not use up the dot; it is still there after a later log-in.
  EXPECT_TRUE(base::UserDefaults::standard().boolForKey(ToolKeys::kSignIn));
  EXPECT_TRUE(server.requestsTo(kInfoRoute).empty());
}

TEST_F(SignInTest, TheCardBeforeAnyInformationAsksForItAndIsFilledInPlace) {
  open();
  ASSERT_TRUE(settle([&] { return hudText() == "网络原因，签到信息获取失败"; })) << "no route: the request fails";
  harness.advance(1);
  // The first request has failed by now. The touch below sends the second one, so its reply has to
  // be in place before the touch.
  answerInfo({{"point", "350"}, {"score", "5"}, {"score_new", "5"}, {"qd_flag", false}});
  touchSignIn();
  // Made before the second information lands: empty points, the placeholder, enabled.
  landed(kInfoRoute, 2);
  harness.advance(1);
  // The card was already standing when the reply came, so its labels must change without a second
  // touch.
  EXPECT_EQ(card()->lbScore()->text(), "350") << "filled in place";
  EXPECT_EQ(card()->lbPlus()->text(), "+5");
  EXPECT_TRUE(card()->btnIndex()->isEnabled());
  EXPECT_TRUE(card()->window()) << "the card stands in the window";
}

TEST_F(SignInTest, AFreshCardWithoutInformationHasNoPointsAndThePlaceholder) {
  open();
  auto fresh = card();
  EXPECT_EQ(fresh->lbScore()->text(), "");
  // +3 is what the card shows as long as it has no usable score.
  EXPECT_EQ(fresh->lbPlus()->text(), "+3");
  EXPECT_TRUE(fresh->btnIndex()->isEnabled());
}

TEST_F(SignInTest, SignedAndUnsignedCardsDifferInButtonTextAndColour) {
  struct Case {
    bool signedIn;
    const char* colour;
    const char* bar;
  };
  // The plus text comes from score before the sign-in and from score_new after it. The reply holds
  // 3 and 6, so the text shows which field was read.
  for (const Case& c : {Case{false, "#f4b311", "sign_not_normal"}, Case{true, "#999999", "sign_in_normal"}}) {
    SCOPED_TRACE(c.signedIn);
    answerInfo({{"point", "120"}, {"score", "3"}, {"score_new", "6"}, {"qd_flag", c.signedIn}});
    openInformed();
    EXPECT_EQ(card()->lbScore()->text(), "120");
    EXPECT_EQ(card()->lbPlus()->text(), c.signedIn ? "+6" : "+3");
    EXPECT_EQ(card()->lbPlus()->textColor(), hex(c.colour));
    // A day already signed leaves the button disabled, so it cannot be signed twice.
    EXPECT_EQ(card()->btnIndex()->isEnabled(), !c.signedIn);
    EXPECT_EQ(barButton()->currentBackgroundImage()->name(), c.bar);
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
}

TEST_F(SignInTest, AScoreOfZeroMakesTheSignButtonDoNothing) {
  answerInfo({{"point", "120"}, {"score", "0"}, {"score_new", "5"}, {"qd_flag", false}});
  // The route is answered all the same, so a request sent by mistake would be recorded as an
  // ordinary one.
  server.on(kSaveRoute, FakeReply::json({{"code", 0}}));
  openInformed();
  touchSignIn();
  touchSign();
  harness.advance(1);
  EXPECT_TRUE(server.requestsTo(kSaveRoute).empty());
  // Nothing was sent, so no reply could enable the button again; it must not have been disabled in
  // the first place.
  EXPECT_TRUE(card()->btnIndex()->isEnabled());
}

TEST_F(SignInTest, SignButtonAnswers) {
  struct Case {
    const char* name;
    std::optional<base::Value> reply;  // nothing: the request fails
    const char* points;
    bool enabled;
    const char* message;
  };
  // The points grow only on code 0: 350 + 5 = 355. Any other reply leaves them at 350 and the
  // button disabled, while a failed request enables it for another try. The server's message is
  // expected for code -1 alone.
  const Case cases[] = {
      {"accepted", base::Value{{"code", 0}, {"msg", "签到成功"}}, "355", false, ""},
      {"already", base::Value{{"code", -1}, {"msg", "今天已经签到过了"}}, "350", false, "今天已经签到过了"},
      {"other code", base::Value{{"code", 3}, {"msg", "别的原因"}}, "350", false, ""},
      {"no code", base::Value{{"msg", "签到成功"}}, "350", false, ""},
      {"failure", std::nullopt, "350", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answerInfo({{"point", "350"}, {"score", "5"}, {"score_new", "5"}, {"qd_flag", false}});
    if (c.reply)
      server.on(kSaveRoute, FakeReply::json(*c.reply));
    else
      server.on(kSaveRoute, FakeReply::text("", "text/plain", 500));
    // Earlier rounds have already sent their requests, so this round is measured from here.
    const std::size_t before = server.requestsTo(kSaveRoute).size();
    openInformed();
    touchSignIn();
    touchSign();
    // Checked before the reply is awaited: the disabled button is what keeps a second touch from
    // sending a second sign-in.
    EXPECT_FALSE(card()->btnIndex()->isEnabled()) << "disabled until the reply";
    landed(kSaveRoute, before + 1);
    // An empty message means that the case makes no claim about the text on screen.
    if (std::string(c.message).size()) {
      EXPECT_EQ(hudText(), c.message);
    }
    harness.advance(1);
    EXPECT_EQ(card()->lbScore()->text(), c.points);
    EXPECT_EQ(card()->btnIndex()->isEnabled(), c.enabled);
    if (std::string(c.name) == "accepted") {
      EXPECT_EQ(card()->lbPlus()->text(), "+5");
      EXPECT_EQ(card()->lbPlus()->textColor(), hex("#999999"));
      // After the accepted sign-in the plus label has to be fully opaque and back at its resting
      // height, ready for the next showing.
      EXPECT_EQ(card()->lbPlus()->alpha(), 1);
      EXPECT_EQ(card()->lbPlus()->frame().origin.y, SignView::kPlusY);
      EXPECT_EQ(barButton()->currentBackgroundImage()->name(), "sign_in_normal");
    }
    const auto saves = server.requestsTo(kSaveRoute);
    ASSERT_EQ(saves.size(), before + 1) << "one sign-in per touch";
    EXPECT_EQ(saves.back().param("score"), "5");
    EXPECT_EQ(saves.back().param("uid"), kPid);
    // The sign is the MD5 of the user id followed directly by the key, with nothing between them.
    EXPECT_EQ(saves.back().param("sign"), Md5::getMd5_32Bit_String(std::string(kPid) + ApiSign::apiKey()));
    // The card stands in the window, above the page, so it is closed before the page is popped.
    ASSERT_TRUE(harness.tap(card()->btnCancel()));
    harness.advance(1);
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
}

TEST_F(SignInTest, ClosingAndOpeningAgainReusesTheCard) {
  answerInfo({{"point", "350"}, {"score", "5"}, {"score_new", "5"}, {"qd_flag", false}});
  openInformed();
  touchSignIn();
  auto first = card();
  // A mark that no reply contains. A new card, or one filled again from the information, would
  // show 350 instead.
  first->lbScore()->setText("999");
  ASSERT_TRUE(harness.tap(first->btnCancel()));
  harness.advance(1);
  EXPECT_FALSE(first->window()) << "closed: out of the window";
  touchSignIn();
  EXPECT_EQ(card(), first);
  EXPECT_EQ(card()->lbScore()->text(), "999");
  EXPECT_TRUE(card()->window());
}

TEST_F(SignInTest, TheFirstTouchOfANewVersionRemovesOnlyTheSignInDots) {
  base::UserDefaults::standard().setBool(true, ToolKeys::kSignIn);
  answerInfo({{"point", "350"}, {"score", "5"}, {"score_new", "5"}, {"qd_flag", false}});
  // Built by hand instead of through open(), because the tab's dot needs a tab shell with buttons
  // around the screen.
  mine = AllocDeallocViewController::create<MineViewController>();
  auto shell = ui::TabBarController::create();
  shell->setViewControllers({ZVNavigationController::create(mine)});
  auto buttons = std::make_shared<FakeTabButtons>();
  buttons->attach();
  shell->view()->addSubview(buttons);
  harness.host(shell);
  harness.advance(1);
  auto dot = BadgeValueButton::create();
  // An empty string makes a plain dot, on tab 3; the "4" below is a message count on tab 1.
  dot->setBadgeValue(std::string());
  dot->badgeValueWithViewController(*mine, 3);
  auto count = BadgeValueButton::create();
  count->setBadgeValue("4");
  count->badgeValueWithViewController(*mine, 1);
  // The information has to land first, so that the touch below meets a finished screen.
  landed(kInfoRoute, 1);
  harness.advance(1);
  ASSERT_EQ(buttons->badges(3).size(), 1u);
  ASSERT_TRUE(firstIn<BadgeValueButton>(barButton())) << "the bar button's dot";

  ASSERT_TRUE(harness.tap(barButton()));
  harness.advance(1);
  EXPECT_TRUE(buttons->badges(3).empty()) << "the tab's dot goes";
  // The removal must aim at the sign-in tab and not at every badge in the shell.
  EXPECT_EQ(buttons->badges(1), (std::vector<std::optional<std::string>>{"4"})) << "the message count stays";
  EXPECT_FALSE(firstIn<BadgeValueButton>(barButton()));
  // The key is removed, not set to false, so the stored value must be null.
  EXPECT_TRUE(base::UserDefaults::standard().objectForKey(ToolKeys::kSignIn).is_null());
}

TEST_F(SignInTest, OddInformationShowsWhatItCan) {
  struct Case {
    const char* name;
    base::Value reply;
    const char* message;  // "" when the card is filled
    const char* points;
    const char* plus;
  };
  // The first three lack an object under data or a code, and count as failed. The others are
  // accepted: points are shown as the text that came, even "abc", while a score that is no number
  // falls back to +3. 1e30 is a number too large for an integer and must come through unchanged.
  const Case cases[] = {
      {"no data", {{"code", 0}}, "签到信息获取失败", "", "+3"},
      {"data no object", {{"code", 0}, {"data", "350"}}, "签到信息获取失败", "", "+3"},
      {"no code", {{"data", {{"point", "350"}}}}, "签到信息获取失败", "", "+3"},
      {"letters", info({{"point", "abc"}, {"score", "abc"}, {"score_new", "abc"}}), "", "abc", "+3"},
      {"empty", info({{"point", ""}, {"score", ""}, {"score_new", ""}}), "", "", "+3"},
      {"huge", info({{"point", "1e30"}, {"score", "1e30"}, {"score_new", "1e30"}}), "", "1e30", "+1e30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply is sent as the case gives it, without the wrapping of answerInfo, which would add
    // the missing code.
    server.on(kInfoRoute, FakeReply::json(c.reply));
    const std::size_t before = server.requestsTo(kInfoRoute).size();
    open();
    landed(kInfoRoute, before + 1);
    // With an empty message the condition holds at once, so the filled cards wait for nothing
    // here.
    ASSERT_TRUE(settle([&] { return !std::string(c.message).size() || hudText() == c.message; }));
    harness.advance(1);
    EXPECT_EQ(card()->lbScore()->text(), c.points);
    EXPECT_EQ(card()->lbPlus()->text(), c.plus);
    navigation->popToRootViewControllerAnimated(false);
    harness.advance(1);
  }
}

}  // namespace
}  // namespace mine_test
