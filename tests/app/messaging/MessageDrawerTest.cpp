/*
 * Tests the drawer behind the message tab's add button: how it slides, which items each kind of
 * user gets, and what each item opens or asks. Tests sign a user in, open the tab, choose an item
 * by its tag and move the test clock past the animations, then read the top screen, alerts, logged
 * events and requests. The add-patient item has the longest path: login and certification are
 * checked first, and only then is the server asked whether patient management is open. The sign-in
 * has to come before the tab opens, as the tests do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Account/CertifyViewController.h"
#include "Account/CertifyingViewController.h"
#include "Account/NewLoginViewController.h"
#include "Contacts/AddNewFriendViewController.h"
#include "Contacts/InviteFriendViewController.h"
#include "Contacts/QRCodeViewController.h"
#include "MessagingFixture.h"
#include "Patients/AddPatientsViewController.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "base/Clock.h"
#include "ui/Button.h"
#include "ui/SearchBar.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace messaging_test {
namespace {

constexpr double kWidth = 375;

class MessageDrawerTest : public MessagingFixture {
 protected:
  std::shared_ptr<MessageViewController> tab;

  MessageDrawerTest() {
    // The answers of the good case: a doctor whose patient management is open. Tests that need
    // another one replace it.
    answerSummary(summary());
    server.on(kPatientListRoute, testing_support::FakeReply::json({{"code", 0}, {"data", {{"isopen", 1}}}}));
  }

  void open() { tab = openTab(); }

  void toggle() {
    ASSERT_TRUE(harness->tap("添加")) << harness->lastError();
    // Lets the slide play out on the test clock, so frames are read at rest and taps meet the
    // items where they end up.
    harness->advance(0.3);
    base::RunLoop::main().runPending();
  }

  // The list with its search bar, which the open drawer pushes aside.
  std::shared_ptr<ui::View> content() const { return list(tab)->superview(); }
  // Found through the item with tag 600, which therefore has to stay in the view tree even for
  // users who don't see it.
  std::shared_ptr<ui::View> drawer() const { return tab->view()->viewWithTag(600)->superview(); }
  std::shared_ptr<ui::Button> item(int tag) const {
    return std::dynamic_pointer_cast<ui::Button>(tab->view()->viewWithTag(tag));
  }

  // Taps the drawer's item and lets what it opens come in.
  void choose(int tag) {
    // The drawer must be closed beforehand, as the toggle would otherwise close it and the item
    // could not be tapped.
    toggle();
    ASSERT_TRUE(harness->tap(item(tag))) << harness->lastError();
    settle();
    // A full second covers the closing drawer and the new screen's transition, which settling
    // alone may not finish.
    harness->advance(1);
    base::RunLoop::main().runPending();
  }

  template <typename T>
  bool onTop() const {
    return std::dynamic_pointer_cast<T>(top()) != nullptr;
  }
};

TEST_F(MessageDrawerTest, TheBarButtonOpensAndClosesTheDrawerOverTheList) {
  open();
  EXPECT_TRUE(drawer()->isHidden());
  EXPECT_EQ(content()->frame().minX(), 0);

  toggle();
  EXPECT_FALSE(drawer()->isHidden());
  // The content is pushed left by the drawer's width and keeps its own width, so it slides and is
  // not squeezed. The drawer then starts at 375 - 130 = 245.
  EXPECT_EQ(content()->frame(), (ui::Rect{-130, 0, kWidth, content()->frame().height()}));
  EXPECT_EQ(drawer()->frame().minX(), kWidth - 130);
  EXPECT_EQ(drawer()->frame().width(), 130);
  for (int tag : {600, 601, 602, 603}) EXPECT_TRUE(item(tag)->isVisibleInWindow()) << tag;

  // A tap left of the drawer closes it.
  ASSERT_TRUE(harness->window()->sendTouch(ui::Touch::Phase::Began, {100, 300}));
  harness->window()->sendTouch(ui::Touch::Phase::Ended, {100, 300});
  harness->advance(0.5);
  base::RunLoop::main().runPending();
  EXPECT_EQ(content()->frame().minX(), 0);
  EXPECT_EQ(drawer()->frame().minX(), kWidth);
  EXPECT_TRUE(drawer()->isHidden());

  // The bar button closes it too.
  toggle();
  // This second tap closes the drawer; the time added below lets that slide end as well.
  toggle();
  harness->advance(0.5);
  EXPECT_TRUE(drawer()->isHidden());
  EXPECT_EQ(content()->frame().minX(), 0);
}

TEST_F(MessageDrawerTest, AVisitorIsAskedToLogInForEveryItem) {
  struct Case {
    int tag;
    std::vector<std::string> events;
  };
  const Case cases[] = {{600, {"Addpatient"}}, {601, {}}, {602, {"RichScan"}}, {603, {"Invite"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // An empty pid makes the user a visitor. It is saved before the tab opens in each round.
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", ""}}));
    open();
    // Read after opening, so events logged by the tab itself don't count.
    const auto before = services::Analytics::shared()->events().size();
    choose(c.tag);
    EXPECT_EQ(eventsSince(before), c.events);
    ASSERT_EQ(harness->presentedControllers().size(), 1u);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(harness->presentedControllers()[0]);
    ASSERT_TRUE(stack);
    EXPECT_TRUE(std::dynamic_pointer_cast<NewLoginViewController>(stack->viewControllers().front()));
    EXPECT_TRUE(drawer()->isHidden()) << "the drawer closed at once";
    EXPECT_EQ(content()->frame().minX(), 0);
    // The login comes before the gate: no visitor's tap reaches the server.
    EXPECT_TRUE(server.requestsTo(kPatientListRoute).empty());
    // The login screen is taken down so that the next round again finds exactly one presented
    // controller.
    tab->dismissViewControllerAnimated(false);
    harness->advance(1);
  }
}

TEST_F(MessageDrawerTest, AStudentHasNoAddPatientItemAndTheOthersMoveUp) {
  signIn({{"isdoctor", 12}});
  open();
  toggle();
  // The item is still there to be asked, just not visible; the others close the gap in steps of 64
  // points.
  EXPECT_FALSE(item(600)->isVisibleInWindow());
  EXPECT_EQ(item(601)->frame().minY(), 0);
  EXPECT_EQ(item(602)->frame().minY(), 64);
  EXPECT_EQ(item(603)->frame().minY(), 128);
}

TEST_F(MessageDrawerTest, ADoctorLaysOutAllFourItems) {
  open();
  toggle();
  EXPECT_TRUE(item(600)->isVisibleInWindow());
  EXPECT_EQ(item(601)->frame().minY(), 64);
  // Fourth place in steps of 64: 3 * 64 = 192.
  EXPECT_EQ(item(603)->frame().minY(), 192);
}

TEST_F(MessageDrawerTest, TheOtherItemsOpenTheirScreens) {
  open();
  const auto before = services::Analytics::shared()->events().size();
  choose(601);
  EXPECT_TRUE(onTop<AddNewFriendViewController>());
  EXPECT_TRUE(harness->shows("添加新朋友"));
  // Back to the tab, whose add button the next choice has to tap.
  navigation->popToRootViewControllerAnimated(false);
  choose(602);
  EXPECT_TRUE(onTop<QRCodeViewController>());
  EXPECT_TRUE(harness->shows("扫一扫"));
  navigation->popToRootViewControllerAnimated(false);
  choose(603);
  EXPECT_TRUE(onTop<InviteFriendViewController>());
  EXPECT_TRUE(harness->shows("邀请好友"));
  // Item 602 was chosen too, yet no "RichScan" is logged: a signed-in user's events differ from a
  // visitor's here.
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"Addpatient", "Invite"}));
}

TEST_F(MessageDrawerTest, ACertifiedDoctorWhosePatientManagementIsOpenAddsPatients) {
  open();
  const auto before = services::Analytics::shared()->events().size();
  toggle();
  // The test's clock moves on while a busy screen settles: the stamp is its second at the tap.
  const auto tapped = static_cast<long long>(base::Clock::current().wallNow());
  ASSERT_TRUE(harness->tap(item(600))) << harness->lastError();
  settle();
  harness->advance(1);
  base::RunLoop::main().runPending();
  EXPECT_TRUE(onTop<AddPatientsViewController>());
  EXPECT_TRUE(harness->shows("添加患者"));
  EXPECT_EQ(eventsSince(before), (std::vector<std::string>{"Addpatient"}));
  const auto request = server.requestsTo(kPatientListRoute).at(0);
  EXPECT_EQ(request.method, "GET");
  const std::string timestamp = request.param("timestamp");
  const net::form::Pairs expected{{"a", "chat"},
                                  {"m", "patientList"},
                                  {"sign", Md5::getMd5_32Bit_String(timestamp + "100860" + ApiSign::apiKey())},
                                  {"timestamp", timestamp},
                                  {"bind", "100860"},
                                  {"did", "10086"},
                                  {"cat", "0"}};
  EXPECT_EQ(request.query, expected);
  // The cast drops the fraction, so a tap at 1741915800.7 must send 1741915800.
  EXPECT_EQ(timestamp, std::to_string(tapped)) << "whole seconds since 1970";
}

TEST_F(MessageDrawerTest, TheGateSaysWhyNoPatientCanBeAdded) {
  struct Case {
    const char* what;
    testing_support::FakeReply reply;
    bool stopServer;
    const char* alert;
  };
  const Case cases[] = {
      {"not open", testing_support::FakeReply::json({{"code", 0}, {"data", {{"isopen", 0}}}}), false,
       "您的患者管理没有开通,请联系客服"},
      {"no data", testing_support::FakeReply::json({{"code", 0}, {"data", "x"}}), false,
       "您的患者管理没有开通,请联系客服"},
      {"refused", testing_support::FakeReply::json({{"code", 2}, {"msg", "请稍后再试"}}), false, "请稍后再试"},
      {"failed", {}, true, "网络连接异常"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.on(kPatientListRoute, c.reply);
    open();
    // Stopped after the tab has opened, so that only the gate's question fails.
    if (c.stopServer) server.stop();
    choose(600);
    EXPECT_EQ(top(), tab) << "nothing opens";
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->message(), c.alert);
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
}

TEST_F(MessageDrawerTest, AnExpertPassesToTheGate) {
  signIn({{"isjob", "2"}, {"xiaozhan", {{"dati", "1"}}}});
  open();
  choose(600);
  // One request shows that this record skips the certification alert and still has to pass the
  // gate.
  EXPECT_EQ(server.requestsTo(kPatientListRoute).size(), 1u);
  EXPECT_TRUE(onTop<AddPatientsViewController>());
}

TEST_F(MessageDrawerTest, OneGateQuestionAtATime) {
  auto slow = testing_support::FakeReply::json({{"code", 0}, {"data", {{"isopen", 1}}}});
  // Long enough for both calls below to fall before the answer.
  slow.delay = 0.3;
  server.on(kPatientListRoute, slow);
  open();
  toggle();
  // Called directly instead of tapped, so the second call does not depend on the drawer still
  // being open.
  tab->onclickRightDrawerButton(*item(600));
  tab->onclickRightDrawerButton(*item(600));
  settle();
  harness->advance(1);
  base::RunLoop::main().runPending();
  EXPECT_EQ(server.requestsTo(kPatientListRoute).size(), 1u);
  // The tab and one page on top of it.
  EXPECT_EQ(navigation->viewControllers().size(), 2u) << "one page, not two";
}

TEST_F(MessageDrawerTest, AGateAnswerAfterTheDoctorMovedOnOpensNothing) {
  auto slow = testing_support::FakeReply::json({{"code", 0}, {"data", {{"isopen", 1}}}});
  slow.delay = 0.3;
  server.on(kPatientListRoute, slow);
  open();
  toggle();
  ASSERT_TRUE(harness->tap(item(600)));
  // The question must be under way before the other screen is pushed, or there would be no late
  // answer to ignore.
  ASSERT_TRUE(harness->runUntil([&] { return !server.requestsTo(kPatientListRoute).empty(); }));
  // The doctor opens something else before the answer comes.
  navigation->pushViewController(AllocDeallocViewController::create<QRCodeViewController>(), false);
  settle();
  EXPECT_TRUE(onTop<QRCodeViewController>());
  // The tab and the scanner: the late answer, though it says open, adds no third screen.
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(MessageDrawerTest, DoctorsNotYetCertifiedAreLedToCertification) {
  struct Case {
    const char* what;
    base::Value record;
    int tag;
    const char* button;
    std::vector<std::string> events;
    bool certify, certifying;
  };
  const base::Value notCertified = {{"isdoctor", 1}, {"isjob", "0"}};
  const base::Value underReview = {{"isdoctor", 0}, {"isjob", "0"}, {"approveid", "0"}};
  // Both kinds of doctor see the same words; the alert's tag, 300 or 301, tells them apart and
  // decides which screen the second button opens. That button logs "gocertification" only for tag
  // 300, while cancelling logs "cancelrz" for both.
  const Case cases[] = {
      {"to certify", notCertified, 300, "去认证", {"Addpatient", "gocertification"}, true, false},
      {"to certify, cancelled", notCertified, 300, "取消", {"Addpatient", "cancelrz"}, false, false},
      {"under review", underReview, 301, "去认证", {"Addpatient"}, false, true},
      {"under review, cancelled", underReview, 301, "取消", {"Addpatient", "cancelrz"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    signIn(c.record);
    open();
    const auto before = services::Analytics::shared()->events().size();
    choose(600);
    ASSERT_EQ(harness->alerts().size(), 1u);
    auto alert = harness->alerts()[0];
    EXPECT_EQ(alert->tag(), c.tag);
    EXPECT_EQ(alert->title(), "您还没有进行专业认证");
    EXPECT_EQ(alert->message(), "开通患者管理，需先通过专业认证！");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "去认证");
    ASSERT_TRUE(harness->pressAlertButton(c.button));
    // The alert has to go and the certification screen come in before the top screen is read.
    harness->advance(1);
    base::RunLoop::main().runPending();
    EXPECT_EQ(eventsSince(before), c.events);
    EXPECT_EQ(onTop<CertifyViewController>(), c.certify);
    EXPECT_EQ(onTop<CertifyingViewController>(), c.certifying);
    // An uncertified doctor is stopped before the gate, whichever button is pressed.
    EXPECT_TRUE(server.requestsTo(kPatientListRoute).empty());
  }
}

}  // namespace
}  // namespace messaging_test
