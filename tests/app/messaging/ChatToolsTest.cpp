/*
 * Drives the chat screen's tool panel and side drawer from the outside, against a scripted server.
 * A test sets a reply per route, opens a chat, taps by title or view, settles, and then reads the
 * input bar, the alerts, the navigation stack and the requests the server recorded. A reply must
 * be set before the tap or push that asks for it, and setting a route again replaces its reply,
 * which is how the table-driven tests change the answer between rounds. The fixture's `chat` holds
 * the chat opened last, and tests compare it with the top controller to see that a picker has
 * closed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Clinic/ChatPlusViewController.h"
#include "Messaging/ChatToolMoreView.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/RightSlideView.h"
#include "Patients/UpdateGroupViewController.h"
#include "Questions/QuestionAreaQuickReplyViewController.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "Tool/NSDateCommon.h"
#include "Tool/NoPictureViewController.h"
#include "Tool/PlaceholderTextView.h"
#include "media/Camera.h"
#include "media/ImagePickerController.h"
#include "media/PhotoLibrary.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace messaging_test {
namespace {

using testing_support::FakeReply;
using testing_support::RecordedRequest;

// A route is a path with the parameters that name the command, because several commands share one
// path: patientHome, groupList, groupUserEdit and quickReplyList differ in `m` alone. The clinic
// times are posted with `command` in the form, so the text after the question mark need not come
// from the URL.
constexpr const char* kClinicTimesRoute = "club/yuyueApp.interface.php?command=yuyuedoc";
constexpr const char* kPatientHomeRoute = "index.interface.php?a=chat&m=patientHome";
constexpr const char* kGroupListRoute = "index.interface.php?a=chat&m=groupList";
constexpr const char* kGroupUserEditRoute = "index.interface.php?a=chat&m=groupUserEdit";
constexpr const char* kPhraseListRoute = "index.interface.php?a=chat&m=quickReplyList";
constexpr const char* kTemplateListRoute = "club/doctorApp.interface.php?command=templateList";
// The peer's id decides which tools and which drawer the chat gets: this one brings the
// question-area set, `kSecondPatient` the patient set.
constexpr const char* kQuestionPeer = "qid_501";
constexpr const char* kSecondPatient = "uid_3002";
constexpr const char* kCameraRefused = "请在iPhone的'设置-隐私-相机'选项中,允许Calyra访问你的相机";
constexpr const char* kBadReply = "服务器返回数据异常，请稍后重试";

// The server's envelope: code 0 with `data` is success, while `refused` gives code 1 and no
// `data`, and its `msg` is the text the tests expect in the alert.
base::Value accepted(base::Value data) { return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}}; }
base::Value refused(const std::string& msg) { return {{"code", 1}, {"msg", msg}}; }
// The half-days sit at data.list.time. `times` may be any value, so that a test can also send
// something that is no array.
base::Value clinicTimes(base::Value times) { return accepted({{"list", {{"time", std::move(times)}}}}); }
// Both parts are values rather than ints because the server may send them as numbers or as texts,
// "3" as well as 3.
base::Value halfDay(base::Value week, base::Value halfday) { return {{"week", std::move(week)}, {"halfday", std::move(halfday)}}; }

// Keeps the order and any repeated name, so comparing the result checks the order in which the
// parameters were sent and not just their presence.
std::vector<std::string> parameterNames(const net::form::Pairs& pairs) {
  std::vector<std::string> out;
  for (const auto& pair : pairs) out.push_back(pair.first);
  return out;
}

// The chat module's sign: the time stamp and `bind` as sent, then the key.
std::string chatSign(const RecordedRequest& request) {
  // Reads `bind` back from the request, so this proves the sign fits what was sent but not that
  // `bind` is right; the tests check `bind` separately against written-out values.
  return Md5::getMd5_32Bit_String(request.param("timestamp") + request.param("bind") + ApiSign::apiKey());
}

class ChatToolsTest : public ChatFixture {
 protected:
  // Defaults for tests that set nothing else: state 2 gives a patient's chat the full panel of
  // five tools, and the clinic is open Monday morning (1, 1) and Wednesday afternoon (3, 2). A
  // test that wants another answer overrides the route before the request is made.
  ChatToolsTest() {
    server.on(kClinicTimesRoute, FakeReply::json(clinicTimes({halfDay(1, 1), halfDay(3, 2)})));
    server.on(kServiceStateRoute, FakeReply::json(serviceState(2)));
  }

  // The chat with `chatter`, pushed as the message tab pushes it.
  std::shared_ptr<ChatViewController> openChatWith(const std::string& chatter, const std::string& name) {
    auto screen = AllocDeallocViewController::create<ChatViewController>(chatter, false);
    screen->setToUserRealName(name);
    // The navigation controller is made once, over a plain root screen, so there is something to
    // go back to. Later calls push onto the same stack, and a chat opened earlier stays alive
    // beneath the new one.
    if (!navigation) {
      navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
      harness->host(navigation);
    }
    navigation->pushViewController(screen, false);
    settle();
    // From here `chat` means the new screen. A test that still needs the previous chat has to copy
    // the pointer before calling.
    chat = screen;
    return screen;
  }
  // Pops the top screen but leaves `chat` pointing at it. The helpers that use ASSERT return void
  // because gtest requires it, and a failed ASSERT ends the helper, not the test that called it.
  void leaveChat() {
    ASSERT_TRUE(harness->back()) << harness->lastError();
    settle();
  }
  // Looked up at each call and not kept, so after a push or a pop the answer comes from the bar of
  // the chat then on screen.
  std::shared_ptr<DXMessageToolBar> bar() const { return harness->find<DXMessageToolBar>(); }
  std::string input() const { return bar()->inputTextView()->text(); }
  // May be called repeatedly: with the panel already on screen the more button is not touched, so
  // `tapTool` and `panelItems` can follow each other in any order.
  void openPanel() {
    if (harness->find<ChatToolMoreView>()) return;
    ASSERT_TRUE(harness->tap(bar()->moreButton())) << harness->lastError();
    settle();
  }
  // The more panel's items, in order, once the doctor has opened it.
  std::vector<std::string> panelItems() {
    openPanel();
    std::vector<std::string> items;
    // Without a panel the list comes back empty, so the caller's comparison fails instead of a
    // null pointer being followed.
    if (auto panel = harness->find<ChatToolMoreView>())
      for (const auto& item : panel->dataSource()) items.push_back(base::stringMember(item, "text"));
    return items;
  }
  void tapTool(const std::string& title) {
    openPanel();
    ASSERT_TRUE(harness->tap(title)) << harness->lastError();
    settle();
  }
  // Found while shut as well, when it lies just beyond the right edge, so a result that is not
  // null does not mean the drawer is open.
  std::shared_ptr<RightSlideView> drawer() const { return harness->find<RightSlideView>(); }
  // Null when the chat has no such button, which is what a colleague's chat is expected to give.
  std::shared_ptr<ui::View> drawerButton() const { return harness->findPicture("questionAreaHomeRightBg"); }
  void toggleDrawer() {
    ASSERT_TRUE(harness->tap(drawerButton())) << harness->lastError();
    settle();
  }
  // Collects messages, not titles. The camera refusal carries its text in the title, so that test
  // reads the alert directly.
  std::vector<std::string> alertMessages() const {
    std::vector<std::string> out;
    for (const auto& alert : harness->alerts()) out.push_back(alert->message());
    return out;
  }
};

// The state is requested when the chat opens, so each round scripts the reply first and then opens
// a fresh chat. Two or three tools fit a panel of height 100, and five need 200. The drawer's
// label depends on the peer alone: it stays the same for a patient when the state request fails.
TEST_F(ChatToolsTest, ThePanelFollowsThePeerAndTheClinicsState) {
  struct Case {
    const char* chatter;
    FakeReply reply;
    std::vector<std::string> items;
    double height;
    // The drawer's label; none: no navigation button.
    const char* drawerLabel;
    std::vector<std::string> alerts;
  };
  const std::vector<std::string> pictures{"图片", "拍照"};
  const std::vector<Case> cases{
      {kColleagueIm, FakeReply::json(serviceState(2)), pictures, 100, nullptr, {}},
      {kPatientIm, FakeReply::json(serviceState(2)), {"图片", "拍照", "快捷回复", "门诊时间", "加号"}, 200, "所在分组", {}},
      {kPatientIm, FakeReply::json(serviceState(1)), {"图片", "拍照", "快捷回复"}, 100, "所在分组", {}},
      {kQuestionPeer, FakeReply::json(serviceState(2)), {"快捷回复", "举报"}, 100, "纠正科室", {}},
      // Until a usable state comes, and for good when none does, the pictures only.
      {kPatientIm, FakeReply::text("", "text/html", 500), pictures, 100, "所在分组", {"网络连接异常"}},
      {kPatientIm, FakeReply::json(refused("请先登录")), pictures, 100, "所在分组", {"请先登录"}},
      {kPatientIm, FakeReply::json({{"code", 0}, {"msg", ""}}), pictures, 100, "所在分组", {}},
      {kPatientIm, FakeReply::json(accepted("开通")), pictures, 100, "所在分组", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chatter) + " " + std::to_string(&c - cases.data()));
    server.on(kServiceStateRoute, c.reply);
    openChatWith(c.chatter, "某人");
    EXPECT_EQ(alertMessages(), c.alerts);
    // The alert has to go before the panel can be used.
    for (const auto& alert : c.alerts) ASSERT_TRUE(harness->pressAlertButton("确定")) << alert;
    const auto requests = server.requestsTo(kServiceStateRoute);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().method, "GET");
    EXPECT_EQ(parameterNames(requests.back().query), (std::vector<std::string>{"command", "userid", "sign"}));
    // This older form of sign covers the doctor's id and the key, without the time stamp and
    // `bind` that `chatSign` needs.
    EXPECT_EQ(requests.back().param("sign"), Md5::getMd5_32Bit_String("10086" + ApiSign::apiKey()));
    // Must come before the height check: `panelItems` opens the panel that the next line
    // dereferences.
    EXPECT_EQ(panelItems(), c.items);
    EXPECT_EQ(harness->find<ChatToolMoreView>()->frame().height(), c.height);
    EXPECT_EQ(drawerButton() != nullptr, c.drawerLabel != nullptr);
    if (c.drawerLabel) {
      EXPECT_EQ(drawer()->contentLabel()->text(), c.drawerLabel);
    }
    // Removes this round's chat, so the lookups of the next round cannot meet its panel or drawer.
    leaveChat();
  }
}

// Weekdays run from 1 to 7 with 7 as Sunday, and half-days from 1 to 3 for morning, afternoon and
// evening. So in the third case ("3", "2") and (7, 3) remain, while week 8, half-day 0 and week 0
// drop out. Entries are joined by ";" and closed by "。"; with none left, the greeting stands alone
// without a full stop. A `time` that is no array counts as empty.
TEST_F(ChatToolsTest, ClinicTimesGreetThePatientWithEachHalfDay) {
  struct Case {
    base::Value times;
    std::string text;
  };
  const std::string greeting = "张三，您好！我的门诊时间是：";
  const std::vector<Case> cases{
      {base::Value::array({halfDay(1, 1), halfDay(3, 2)}), greeting + "周一上午;周三下午。"},
      {base::Value::array(), greeting},
      // Days and half-days as texts read as their numbers; those out of range are left out.
      {base::Value::array({halfDay("3", "2"), halfDay(8, 1), halfDay(2, 0), halfDay(0, 3), halfDay(7, 3)}),
       greeting + "周三下午;周日晚上。"},
      {"周一上午", greeting},
  };
  openChat();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    server.on(kClinicTimesRoute, FakeReply::json(clinicTimes(c.times)));
    tapTool("门诊时间");
    // Compared whole, so it also shows that a new tap replaces the text of the round before and
    // does not add to it.
    EXPECT_EQ(input(), c.text);
  }
  const auto request = server.requestsTo(kClinicTimesRoute).back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(parameterNames(request.form), (std::vector<std::string>{"command", "userid", "sign"}));
  EXPECT_EQ(request.param("userid"), "10086");
  EXPECT_EQ(request.param("sign"), Md5::getMd5_32Bit_String("10086" + ApiSign::apiKey()));

  // A refusal shows the server's words and leaves the input as it was.
  server.on(kClinicTimesRoute, FakeReply::json(refused("门诊时间未设置")));
  tapTool("门诊时间");
  EXPECT_EQ(alertMessages(), (std::vector<std::string>{"门诊时间未设置"}));
  // The bare greeting is what the last round of the loop left in the input.
  EXPECT_EQ(input(), greeting);
}

// First confirms with nothing chosen, which must raise an alert and keep the picker open, then
// chooses a half-day and confirms again. The two entries on offer match the clinic times set in
// the constructor.
TEST_F(ChatToolsTest, TheExtraSlotPickerHandsBackTheDayAndTheHalfDay) {
  openChat();
  tapTool("加号");
  auto picker = std::dynamic_pointer_cast<ChatPlusViewController>(harness->topViewController());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(harness->shows("周一上午"));
  EXPECT_TRUE(harness->shows("周三下午"));
  ASSERT_TRUE(harness->tap("完成")) << harness->lastError();
  settle();
  // Fatal, because the following lines index the first alert.
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->message(), "请为患者选择加号时间");
  // Closes the alert so that the next taps reach the picker.
  harness->alerts()[0]->dismissWithClickedButtonIndex(0, false);
  EXPECT_EQ(harness->topViewController(), picker) << "nothing chosen, nothing handed back";

  ASSERT_TRUE(harness->tap("周三下午")) << harness->lastError();
  ASSERT_TRUE(harness->tap("完成")) << harness->lastError();
  settle();
  EXPECT_EQ(harness->topViewController(), chat);
  // Friday 14 March: the next Wednesday.
  EXPECT_EQ(input(), "张三 ，您好！已经在03月19日下午为您加号。请准时前往门诊，直接找到我并出示本条信息作为加号凭证。");
}

// Calls `slotOf` directly, with a given moment as today, so no screen is needed. Today itself
// counts while the half-day is still ahead: on Friday the 14th at 09:30, Friday afternoon is the
// 14th. On Monday the 3rd at 09:30 the morning has already begun, so Monday morning becomes the
// 10th. Other weekdays move forward by less than a week: from Friday the 14th, Thursday is six
// days on, the 20th.
TEST_F(ChatToolsTest, TheSlotsDayIsTheComingDateOfItsHalfDay) {
  struct Case {
    double today;
    const char* entry;
    const char* day;
  };
  const double monday = kNow - 11 * kDay;  // 2025-03-03 09:30
  for (const Case c : {Case{kNow, "周三下午", "03月19日"}, Case{kNow, "周五下午", "03月14日"},
                       Case{kNow, "周四上午", "03月20日"}, Case{kNow, "周日晚上", "03月16日"},
                       Case{monday, "周三上午", "03月05日"}, Case{monday, "周一上午", "03月10日"}}) {
    SCOPED_TRACE(c.entry);
    // Compares month and day; the year and the time of day within the slot are not checked here.
    EXPECT_EQ(NSDateCommon::stringWithDateFormat(ChatPlusViewController::slotOf(c.entry, base::Date(c.today)).time,
                                                 "MM月dd日"),
              c.day);
  }
}

// The two stores differ in route and in field: a patient's phrases come in `word`, the question
// area's templates in `content`. A chosen phrase lands in the input and the list closes.
TEST_F(ChatToolsTest, QuickRepliesComeFromTheStoreOfTheChatsKind) {
  server.on(kPhraseListRoute, FakeReply::json(accepted(base::Value::array({{{"id", "7"}, {"word", "请按时服药，注意休息。"}}}))));
  server.on(kTemplateListRoute,
            FakeReply::json(accepted(base::Value::array({{{"id", "1"}, {"content", "请详细描述您的症状。"}}}))));
  openChat();
  tapTool("快捷回复");
  ASSERT_TRUE(std::dynamic_pointer_cast<QuestionAreaQuickReplyViewController>(harness->topViewController()));
  ASSERT_TRUE(harness->tap("请按时服药，注意休息。")) << harness->lastError();
  settle();
  EXPECT_EQ(harness->topViewController(), chat);
  EXPECT_EQ(input(), "请按时服药，注意休息。");
  EXPECT_EQ(server.requestsTo(kPhraseListRoute).size(), 1u);
  EXPECT_TRUE(server.requestsTo(kTemplateListRoute).empty());

  // Pushed over the first chat without leaving it, and the server's counts run on. A phrase count
  // still at 1 afterwards therefore shows that this chat did not ask the patient store.
  openChatWith(kQuestionPeer, "王女士");
  tapTool("快捷回复");
  ASSERT_TRUE(harness->tap("请详细描述您的症状。")) << harness->lastError();
  settle();
  EXPECT_EQ(input(), "请详细描述您的症状。");
  EXPECT_EQ(server.requestsTo(kTemplateListRoute).size(), 1u);
  EXPECT_EQ(server.requestsTo(kPhraseListRoute).size(), 1u) << "the patient phrases only for a patient";
}

// The drawer is 130 wide. In a view 320 wide it would lie at 320 when shut and at 190 when open,
// with the table shifted to -130 and the cover filling 0 to 190.
TEST_F(ChatToolsTest, TheDrawerOpensAndClosesByItsButtonAndItsCover) {
  openChat();
  const double width = chat->view()->bounds().width();
  // Besides answering, each call checks that table and drawer agree, so a half-finished move fails
  // wherever the state is asked.
  auto isOpen = [&] {
    const bool drawerIn = drawer()->frame().minX() == width - 130;
    EXPECT_EQ(drawerIn, table()->frame().minX() == -130) << "the table moves with the drawer";
    return drawerIn;
  };
  EXPECT_FALSE(isOpen());
  EXPECT_EQ(drawer()->frame(), (ui::Rect{width, 0, 130, chat->view()->bounds().height()}));
  toggleDrawer();
  EXPECT_TRUE(isOpen());
  // The cover is added last and so lies on top of the chat's other views, where it takes touches
  // meant for the table. It exists while the drawer is open.
  const auto cover = chat->view()->subviews().back();
  EXPECT_EQ(cover->frame(), (ui::Rect{0, 0, width - 130, chat->view()->bounds().height()}));
  toggleDrawer();
  EXPECT_FALSE(isOpen());
  EXPECT_NE(chat->view()->subviews().back(), cover) << "the cover goes";

  // Opened again because the cover went with the last close.
  toggleDrawer();
  ASSERT_TRUE(harness->tap(chat->view()->subviews().back())) << harness->lastError();
  settle();
  EXPECT_FALSE(isOpen()) << "a touch on the cover closes it";
  EXPECT_EQ(bar()->frame().minX(), 0) << "the input bar never moves";
}

// Follows one whole move: a tap on the drawer asks for the patient's group and the group list, a
// tap on a group sends the change and returns to the chat. The replies mix forms on purpose: "07"
// against "7", an id as a number, and an entry that is no object and must be left out.
TEST_F(ChatToolsTest, TheDrawerMovesThePatientToAnotherGroup) {
  server.on(kPatientHomeRoute, FakeReply::json(accepted({{"gid", "07"}, {"gname", "高血压"}})));
  server.on(kGroupListRoute, FakeReply::json(accepted(base::Value::array(
                                 {{{"id", "7"}, {"name", "高血压"}}, {{"id", 8}, {"name", "糖尿病"}}, "坏的一项"}))));
  server.on(kGroupUserEditRoute, FakeReply::json({{"code", 0}, {"msg", "修改成功"}}));
  openChat();
  toggleDrawer();
  ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
  settle();

  const auto home = server.requestsTo(kPatientHomeRoute).at(0);
  EXPECT_EQ(home.method, "GET");
  // The patient commands' one order: the sign follows the bound values.
  EXPECT_EQ(parameterNames(home.query), (std::vector<std::string>{"a", "m", "timestamp", "bind", "sign", "did", "uid"}));
  // The bound values joined without a separator: did "10086" and uid "3001".
  EXPECT_EQ(home.param("bind"), "100863001");
  EXPECT_EQ(home.param("did"), "10086");
  EXPECT_EQ(home.param("uid"), "3001");
  EXPECT_EQ(home.param("sign"), chatSign(home));

  auto groups = std::dynamic_pointer_cast<UpdateGroupViewController>(harness->topViewController());
  ASSERT_TRUE(groups);
  EXPECT_EQ(groups->title(), "所在分组");
  // The patient's group "07" is the group 7.
  auto tick = harness->findPicture("choose_check");
  ASSERT_TRUE(tick);
  // Tick and name share a superview, which shows that the tick stands in that group's row.
  EXPECT_TRUE(harness->find("高血压")->superview() == tick->superview());
  EXPECT_FALSE(harness->shows("坏的一项"));
  ASSERT_TRUE(harness->tap("糖尿病")) << harness->lastError();
  settle();

  const auto edit = server.requestsTo(kGroupUserEditRoute).at(0);
  EXPECT_EQ(parameterNames(edit.query),
            (std::vector<std::string>{"a", "m", "timestamp", "bind", "sign", "did", "uid", "lastgid", "newgid"}));
  // "10086", "3001", "07" and "8" joined. The old group goes back exactly as the server wrote it,
  // "07", although it was matched as 7 for the tick; the number 8 is sent as text.
  EXPECT_EQ(edit.param("bind"), "100863001078");
  EXPECT_EQ(edit.param("lastgid"), "07");
  EXPECT_EQ(edit.param("newgid"), "8");
  EXPECT_EQ(edit.param("sign"), chatSign(edit));
  EXPECT_EQ(harness->topViewController(), chat);
  EXPECT_TRUE(harness->alerts().empty()) << "a move that worked says nothing";
  EXPECT_EQ(drawer()->frame().minX(), chat->view()->bounds().width() - 130) << "the drawer stays open";
}

// Three ways of having no group: `gid` absent, empty or null. All must act alike: no row is
// ticked, and `lastgid` is still sent, but empty, so `bind` is "10086" + "3001" + "" + "2".
TEST_F(ChatToolsTest, APatientInNoGroupIsPutInOneFromTheDrawer) {
  server.on(kGroupListRoute, FakeReply::json(accepted(base::Value::array({{{"id", "2"}, {"name", "糖尿病"}}}))));
  server.on(kGroupUserEditRoute, FakeReply::json({{"code", 0}, {"msg", "修改成功"}}));
  const base::Value homes[] = {accepted({{"gname", ""}}), accepted({{"gid", ""}}), accepted({{"gid", nullptr}})};
  openChat();
  // Once is enough for all rounds, since the drawer stays open after a move; another toggle inside
  // the loop would shut it.
  toggleDrawer();
  for (const auto& home : homes) {
    SCOPED_TRACE(home.dump());
    server.on(kPatientHomeRoute, FakeReply::json(home));
    // Counted before the tap, so that the check below proves exactly one new request and `back()`
    // is this round's.
    const auto sent = server.requestsTo(kGroupUserEditRoute).size();
    ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<UpdateGroupViewController>(harness->topViewController()));
    EXPECT_FALSE(harness->findPicture("choose_check")) << "no group chosen";
    ASSERT_TRUE(harness->tap("糖尿病")) << harness->lastError();
    settle();
    ASSERT_EQ(server.requestsTo(kGroupUserEditRoute).size(), sent + 1);
    const auto edit = server.requestsTo(kGroupUserEditRoute).back();
    EXPECT_EQ(edit.param("lastgid"), "");
    EXPECT_EQ(edit.param("newgid"), "2");
    EXPECT_EQ(edit.param("bind"), "1008630012");
    EXPECT_TRUE(harness->alerts().empty());
    EXPECT_EQ(harness->topViewController(), chat);
  }
}

TEST_F(ChatToolsTest, TwoQuickTapsOnTheDrawerAskOnceAndPushOnePicker) {
  server.on(kGroupListRoute, FakeReply::json(accepted(base::Value::array({{{"id", "2"}, {"name", "糖尿病"}}}))));
  auto slow = FakeReply::json(accepted({{"gid", "2"}}));
  // Keeps the first request unanswered while the second tap arrives. For the same reason there is
  // no `settle()` between the two taps.
  slow.delay = 0.3;
  server.on(kPatientHomeRoute, slow);
  openChat();
  toggleDrawer();
  ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
  ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
  settle();
  EXPECT_EQ(server.requestsTo(kPatientHomeRoute).size(), 1u);
  const auto& stack = navigation->viewControllers();
  // Counts through the whole stack, because a second picker would leave the top controller looking
  // just the same.
  const auto pickers = std::count_if(stack.begin(), stack.end(), [](const auto& screen) {
    return std::dynamic_pointer_cast<UpdateGroupViewController>(screen) != nullptr;
  });
  EXPECT_EQ(pickers, 1);
  // Once answered, the drawer asks again.
  ASSERT_TRUE(harness->back()) << harness->lastError();
  settle();
  ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
  settle();
  EXPECT_EQ(server.requestsTo(kPatientHomeRoute).size(), 2u);
}

// `picker` tells how far a round gets: a refused patient home stops before the group list is
// shown, while the other two fail on the change itself. In each case there is one alert and the
// chat is on top afterwards, so the picker closes even when the move fails.
TEST_F(ChatToolsTest, AGroupMoveThatCannotBeMadeSaysSoAndMovesNothing) {
  server.on(kGroupListRoute, FakeReply::json(accepted(base::Value::array({{{"id", "2"}, {"name", "糖尿病"}}}))));
  struct Case {
    base::Value home;
    base::Value edit;
    std::string alert;
    bool picker;
  };
  const std::vector<Case> cases{
      {refused("患者不存在"), nullptr, "患者不存在", false},
      // A move the server answers without `code` is no success.
      {accepted({{"gid", "1"}}), {{"msg", "ok"}}, kBadReply, true},
      {accepted({{"gid", "1"}}), refused("分组不存在"), "分组不存在", true},
  };
  const auto edits = [&] { return server.requestsTo(kGroupUserEditRoute).size(); };
  openChat();
  toggleDrawer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alert);
    server.on(kPatientHomeRoute, FakeReply::json(c.home));
    // A null `edit` means the round must not reach the change, so no reply is scripted for it.
    if (!c.edit.is_null()) server.on(kGroupUserEditRoute, FakeReply::json(c.edit));
    ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
    settle();
    ASSERT_EQ(std::dynamic_pointer_cast<UpdateGroupViewController>(harness->topViewController()) != nullptr, c.picker);
    if (c.picker) {
      ASSERT_TRUE(harness->tap("糖尿病")) << harness->lastError();
      settle();
    }
    EXPECT_EQ(alertMessages(), (std::vector<std::string>{c.alert}));
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    EXPECT_EQ(harness->topViewController(), chat);
  }
  // A group the list gives no id is no place to move to: nothing is sent.
  server.on(kPatientHomeRoute, FakeReply::json(accepted({{"gid", "1"}})));
  server.on(kGroupListRoute, FakeReply::json(accepted(base::Value::array({{{"name", "无编号"}}}))));
  // Taken after the loop, whose rounds already sent changes of their own.
  const auto sent = edits();
  ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
  settle();
  ASSERT_TRUE(harness->tap("无编号")) << harness->lastError();
  settle();
  EXPECT_EQ(alertMessages(), (std::vector<std::string>{kBadReply}));
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  EXPECT_EQ(edits(), sent);

  // A question-area peer's drawer asks nothing.
  const auto asked = server.requestsTo(kPatientHomeRoute).size();
  // The same tap that asks for a patient's group must here send nothing and push nothing.
  openChatWith(kQuestionPeer, "王女士");
  toggleDrawer();
  ASSERT_TRUE(harness->tap(drawer())) << harness->lastError();
  settle();
  EXPECT_EQ(server.requestsTo(kPatientHomeRoute).size(), asked);
  EXPECT_EQ(harness->topViewController(), chat);
}

// The two refusals look different: without the camera there is an alert and nothing is presented,
// without the album an explaining page is presented inside a navigation controller. The allowed
// camera round shows that the same tap does open a picker once access is given.
TEST_F(ChatToolsTest, ARefusedCameraOrAlbumOpensNoPicker) {
  struct Case {
    const char* tool;
    bool allowed;
  };
  openChat();
  for (const Case c : {Case{"拍照", false}, Case{"图片", false}, Case{"拍照", true}}) {
    SCOPED_TRACE(std::string(c.tool) + (c.allowed ? " allowed" : " refused"));
    const auto status = c.allowed ? media::AuthorizationStatus::Authorized : media::AuthorizationStatus::Denied;
    media::Camera::setAuthorizationStatus(status);
    media::PhotoLibrary::shared()->setAuthorizationStatus(status);
    tapTool(c.tool);
    const auto presented = harness->presentedControllers();
    // The condition counts as 1 when true, so a refused camera expects 0 presented controllers and
    // the other rounds expect 1. Wrapping in `std::string` compares the text, not the pointers.
    ASSERT_EQ(presented.size(), 1u - (c.tool == std::string("拍照") && !c.allowed));
    if (c.tool == std::string("拍照") && !c.allowed) {
      ASSERT_EQ(harness->alerts().size(), 1u);
      EXPECT_EQ(harness->alerts()[0]->title(), kCameraRefused);
      ASSERT_TRUE(harness->pressAlertButton("好"));
      // Nothing was presented, so `presented[0]` below would be out of range.
      continue;
    }
    if (!c.allowed) {
      auto page = std::dynamic_pointer_cast<ui::NavigationController>(presented[0]);
      ASSERT_TRUE(page);
      EXPECT_TRUE(std::dynamic_pointer_cast<NoPictureViewController>(page->viewControllers().front()));
    } else {
      auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(presented[0]);
      ASSERT_TRUE(picker);
      EXPECT_EQ(picker->sourceType(), media::ImagePickerController::SourceType::Camera);
    }
    // Otherwise the next round would count this controller too.
    presented[0]->dismissViewControllerAnimated(false);
    settle();
  }
}

// The sheet's button count includes the cancel button, so five reasons give six titles with cancel
// last.
TEST_F(ChatToolsTest, ReportOffersItsFiveReasons) {
  openChatWith(kQuestionPeer, "王女士");
  tapTool("举报");
  const auto sheets = harness->sheets();
  ASSERT_EQ(sheets.size(), 1u);
  std::vector<std::string> buttons;
  for (int i = 0; i < sheets[0]->numberOfButtons(); ++i) buttons.push_back(sheets[0]->buttonTitleAtIndex(i));
  EXPECT_EQ(buttons, (std::vector<std::string>{"广告内容", "无意义提问", "重复提问", "非医学类咨询", "其他理由", "取消"}));
  EXPECT_EQ(sheets[0]->title(), "");
}

TEST_F(ChatToolsTest, WithTwoChatsAliveOnlyTheTouchedPanelsChatActs) {
  openChat();
  // Kept because `openChatWith` is about to point `chat` at the second patient.
  auto beneath = chat;
  openChatWith(kSecondPatient, "李四");
  tapTool("门诊时间");
  // The name in the greeting shows which chat acted. Had both heard the tap, the chat beneath
  // would hold a greeting of its own once uncovered.
  EXPECT_EQ(input(), "李四，您好！我的门诊时间是：周一上午;周三下午。");
  leaveChat();
  EXPECT_EQ(harness->topViewController(), beneath);
  EXPECT_EQ(bar()->inputTextView()->text(), "") << "the chat beneath took nothing";
}

}  // namespace
}  // namespace messaging_test
