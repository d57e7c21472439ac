// The message settings: the notification row read from the system's settings, the sound
// and vibration switches kept per doctor, and the do-not-disturb switch that sets the IM
// service's quiet hours, redrawn from the service when it refuses.

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "Messaging/MessageSettingViewController.h"
#include "Messaging/NotificationInfoTableViewCell.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/MessageSettingTableViewCell.h"
#include "Tool/ZVNavigationController.h"
#include "base/FileCalls.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace messaging_test {
namespace {

using services::im::NoDisturbStatus;
using services::im::PushOptions;

// Sections of the table from top to bottom, each read at row 0. The tests also loop from kSound to
// kNoDisturb, so the numbers must stay consecutive.
constexpr int kNotification = 0;
constexpr int kSound = 1;
constexpr int kVibration = 2;
constexpr int kNoDisturb = 3;

// Hosts the settings screen in a navigation controller and works its switches by taps. What comes
// of a tap is read from the defaults, from the client or from the hub, which stands for the IM
// service.
class MessageSettingsTest : public ImFixture {
 protected:
  std::shared_ptr<MessageSettingViewController> screen;
  std::shared_ptr<ui::TableView> table;

  MessageSettingsTest() : ImFixture(1741915800) {}

  // May be called several times in one test. Each call hosts a new screen, which shows what was
  // stored or held by the service at that moment, and points screen and table at it.
  void open() {
    screen = AllocDeallocViewController::create<MessageSettingViewController>();
    auto navigation = ZVNavigationController::create(ui::ViewController::create());
    harness->host(navigation);
    // The root controller gets its turn on the run loop before the settings are pushed onto it.
    base::RunLoop::main().runPending();
    navigation->pushViewController(screen, false);
    base::RunLoop::main().runPending();
    harness->advance(0.5);
    // Looked up only after the push and half a second of clock time, when the screen's table is in
    // the window.
    table = harness->find<ui::TableView>();
    ASSERT_TRUE(table);
  }
  // Returns null for the notification row, whose cell is of another class. The row is looked up
  // anew on each call, so no test holds on to a cell that a redraw may have replaced.
  std::shared_ptr<MessageSettingTableViewCell> switchRow(int section) {
    return std::dynamic_pointer_cast<MessageSettingTableViewCell>(
        table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section)));
  }
  bool isOn(int section) { return switchRow(section)->switchButton()->isOn(); }
  void flip(int section) {
    // A failed assertion returns from flip() only; the calling test runs on with the switch as it
    // was.
    ASSERT_TRUE(harness->tap(switchRow(section)->switchButton())) << harness->lastError();
    base::RunLoop::main().runPending();
  }
  // The push options the IM service keeps for the doctor, once it has some.
  PushOptions serviceOptions() {
    EXPECT_TRUE(harness->runUntil([&] { return hub->pushOptions(kDoctorIm).has_value(); }));
    // The fallback keeps a wait that ran out from reading an empty optional. The expectation above
    // has already failed the test by then.
    return hub->pushOptions(kDoctorIm).value_or(PushOptions{});
  }
  // Only the doctor's record changes, while the IM name stays kDoctorIm. Two doctors in a test
  // therefore differ by pid, the part that ends their defaults keys.
  static void signInAs(const std::string& pid, const std::string& name) {
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict(
        {{"pid", pid}, {"isjob", "1"}, {"realname", name}, {"huanxin_username", kDoctorIm}}));
  }
};

TEST_F(MessageSettingsTest, FourRowsOfFortyFourPointsWithTheirTitlesHeadersAndFooters) {
  open();
  EXPECT_EQ(screen->title(), "消息设置");
  ASSERT_EQ(table->numberOfSections(), 4);
  auto notification = std::dynamic_pointer_cast<NotificationInfoTableViewCell>(
      table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, kNotification)));
  ASSERT_TRUE(notification);
  EXPECT_EQ(notification->nameLabel()->text(), "新消息通知");
  const std::vector<std::string> titles = {"消息声音", "消息震动", "勿打扰模式"};
  for (int section = kSound; section <= kNoDisturb; ++section) {
    SCOPED_TRACE(section);
    ASSERT_TRUE(switchRow(section));
    // The titles begin with the first switch, so section 1 reads titles[0] and section 3 reads
    // titles[2].
    EXPECT_EQ(switchRow(section)->titleLabel()->text(), titles[static_cast<std::size_t>(section - 1)]);
    EXPECT_TRUE(switchRow(section)->describeLabel()->isHidden()) << "no line under the title unless given";
  }
  // One height per section. The two sections with 0.01 are those for which no footer view is
  // given, while the first and last leave room for their explanations.
  const double footers[] = {60, 0.01, 0.01, 40};
  for (int section = 0; section < 4; ++section) {
    SCOPED_TRACE(section);
    EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, section))->frame().height(), 44);
    EXPECT_EQ(screen->heightForHeaderInSection(*table, section), 16);
    EXPECT_EQ(screen->heightForFooterInSection(*table, section), footers[section]);
  }
  EXPECT_FALSE(screen->viewForFooterInSection(*table, kSound));
  EXPECT_FALSE(screen->viewForFooterInSection(*table, kVibration));
  EXPECT_TRUE(harness->shows(
      "如果你要关闭或开启Calyra的新消息通知,请在iPhone的\"设置\"-\"通知\"功能中,找到应用程序\"Calyra\"更改"));
  EXPECT_TRUE(harness->shows("开启勿打扰模式后，晚23:00~早7：00将不能接收到推送消息"));
}

TEST_F(MessageSettingsTest, TheNotificationRowSaysWhetherTheSystemLetsNoticesThrough) {
  auto& application = ui::Application::shared();
  // An answer of 1 to a request for 7 still counts as on, so the row does not ask for everything
  // to be granted. Only the answer 0 shows as off here.
  const struct {
    int granted;
    const char* shown;
  } cases[] = {{7, "已开启"}, {0, "已关闭"}, {1, "已开启"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.granted);
    // The answer has to be set before the two registrations, and the screen opened after them, so
    // that the row reads the outcome of this case.
    application.setNotificationPermissionAnswer(c.granted);
    application.registerUserNotificationSettings(7);
    application.registerForRemoteNotificationTypes(7);
    open();
    auto row = std::dynamic_pointer_cast<NotificationInfoTableViewCell>(
        table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, kNotification)));
    EXPECT_EQ(row->stateLabel()->text(), c.shown);
  }
}

TEST_F(MessageSettingsTest, ANewDoctorHearsNothingAndEachDoctorKeepsHisOwnSwitches) {
  open();
  EXPECT_FALSE(isOn(kSound));
  EXPECT_FALSE(isOn(kVibration));
  // Only the sound is turned on, so the vibration key below shows that one switch does not write
  // the other's value.
  flip(kSound);
  auto& defaults = base::UserDefaults::standard();
  EXPECT_TRUE(defaults.boolForKey("Sound10086"));
  EXPECT_FALSE(defaults.boolForKey("Vibration10086"));

  // From here the keys end in 10087. The screen has to be opened again, as its switches were drawn
  // for the doctor before.
  signInAs("10087", "陈明");
  open();
  EXPECT_FALSE(isOn(kSound)) << "another doctor's sound is his own";
  flip(kVibration);
  EXPECT_TRUE(defaults.boolForKey("Vibration10087"));
  flip(kVibration);
  EXPECT_FALSE(defaults.boolForKey("Vibration10087"));
  // The third flip leaves the vibration on for 10087, so the return to 10086 has a foreign value
  // it could wrongly show.
  flip(kVibration);

  signInAs("10086", "王示例");
  open();
  EXPECT_TRUE(isOn(kSound));
  EXPECT_FALSE(isOn(kVibration));
  EXPECT_TRUE(defaults.boolForKey("Sound10086"));
  EXPECT_TRUE(defaults.boolForKey("Vibration10087"));
  // A second object over the same file sees what was written to disk, where the shared one could
  // answer from memory.
  const base::UserDefaults written(defaults.file());
  EXPECT_TRUE(written.boolForKey("Sound10086")) << "written out at once";
  EXPECT_TRUE(written.boolForKey("Vibration10087"));
}

TEST_F(MessageSettingsTest, TheQuietSwitchShowsOnForBothQuietStatesOnly) {
  const struct {
    NoDisturbStatus status;
    bool on;
  } cases[] = {{NoDisturbStatus::AllDay, true}, {NoDisturbStatus::Period, true}, {NoDisturbStatus::Off, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    // Hours 22 to 6 differ from the 23 to 7 that the switch itself asks for, so the state alone
    // decides what is shown.
    setPushOptions({.nickname = "",
                    .displayStyle = services::im::PushDisplayStyle::Summary,
                    .noDisturbStatus = c.status,
                    .noDisturbStartHour = 22,
                    .noDisturbEndHour = 6});
    open();
    EXPECT_EQ(isOn(kNoDisturb), c.on);
  }
}

TEST_F(MessageSettingsTest, TurningQuietOnAsksForElevenToSevenUnderTheDoctorsNameAndOffTurnsItOff) {
  open();
  ASSERT_FALSE(isOn(kNoDisturb));
  flip(kNoDisturb);
  // Waits for the service to hold options at all: it has none for this doctor until the flip sends
  // some.
  PushOptions kept = serviceOptions();
  EXPECT_EQ(kept.noDisturbStatus, NoDisturbStatus::Period) << "never the all-day state";
  EXPECT_EQ(kept.noDisturbStartHour, 23);
  EXPECT_EQ(kept.noDisturbEndHour, 7);
  EXPECT_EQ(kept.nickname, "李医生");
  EXPECT_EQ(kept.displayStyle, services::im::PushDisplayStyle::MessageContent);
  // The client's own copy must match the service's in full, nickname and display style included.
  EXPECT_EQ(client->pushOptions(), kept);

  flip(kNoDisturb);
  // Options from the first flip are already there, so waiting for their presence would return at
  // once. The wait is for the status to change.
  ASSERT_TRUE(harness->runUntil([&] { return serviceOptions().noDisturbStatus == NoDisturbStatus::Off; }));
  EXPECT_FALSE(isOn(kNoDisturb));
}

TEST_F(MessageSettingsTest, AQuietSwitchTheServiceDidNotTakeIsDrawnAgainFromTheService) {
  open();
  ASSERT_FALSE(isOn(kNoDisturb));
  bool loggedOff = false;
  // Logging off first leaves the service unable to take the change, with no fault injected into
  // storage or network.
  client->asyncLogoff(false, [&](std::optional<services::im::Error>) { loggedOff = true; });
  ASSERT_TRUE(harness->runUntil([&] { return loggedOff; }));
  flip(kNoDisturb);
  // The switch may stand on for a while after the tap, so its return is waited for rather than
  // checked at once.
  ASSERT_TRUE(harness->runUntil([&] { return !isOn(kNoDisturb); }));
  EXPECT_FALSE(hub->pushOptions(kDoctorIm).has_value()) << "the service keeps nothing new";
}

// The quiet option is kept on the phone before the service hears of it: one the phone's storage
// refuses is never sent, the switch stays as the service has it, and the doctor is told in words
// that name storage.
TEST_F(MessageSettingsTest, AQuietSwitchThePhoneCannotKeepIsNotSentAndTheDoctorIsTold) {
  // Each error number has its own wording: a full storage, one that cannot be written, and a
  // failure that may pass and is worth another try.
  const struct {
    int errnum;
    const char* told;
  } cases[] = {{ENOSPC, "手机存储空间已满,勿打扰模式未能保存"},
               {EROFS, "手机存储无法写入,勿打扰模式无法保存"},
               {EIO, "手机存储暂时无法写入,勿打扰模式未能保存,请稍后重试"}};
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    ASSERT_FALSE(isOn(kNoDisturb));
    {
      // Refuses writes to the chat store until the end of this block. The wait for the alert lies
      // inside, so the refusal still holds while the option is being saved.
      base::files::FailingFileCalls refused({{c.errnum, base::files::FileCall::Write, "im.sqlite"}});
      flip(kNoDisturb);
      ASSERT_TRUE(harness->runUntil([&] { return !harness->alerts().empty(); }));
    }
    EXPECT_EQ(harness->alerts()[0]->message(), c.told);
    // The alert is dismissed before the next case, whose wait would otherwise end at once on this
    // old one.
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    base::RunLoop::main().runPending();
    EXPECT_FALSE(isOn(kNoDisturb)) << "the switch shows what the service holds";
    EXPECT_FALSE(hub->pushOptions(kDoctorIm).has_value()) << "the service never heard of it";
    EXPECT_EQ(client->pushOptions().noDisturbStatus, NoDisturbStatus::Off);
  }
  // The same tap with storage working again, which shows that the refused attempts left the switch
  // usable.
  flip(kNoDisturb);
  EXPECT_EQ(serviceOptions().noDisturbStatus, NoDisturbStatus::Period) << "sent once the phone keeps it";
  EXPECT_TRUE(harness->alerts().empty());
}

// A chat store the phone cannot open now is the storage's failure, never the network's: the quiet
// switch says so in words that name storage, and nothing goes to the service.
TEST_F(MessageSettingsTest, AQuietSwitchOnAChatStoreThatCannotBeOpenedIsToldAsTheStorages) {
  bool loggedOff = false;
  // The session of the fixture is ended first, so that the login below starts a new one and has to
  // open the chat store again.
  client->asyncLogoff(false, [&](std::optional<services::im::Error>) { loggedOff = true; });
  ASSERT_TRUE(harness->runUntil([&] { return loggedOff; }));
  // The refusal has to stand before the login. Unlike the test above it fails Open, not Write, and
  // lasts to the end of the test.
  base::files::FailingFileCalls refused({{EROFS, base::files::FileCall::Open, "im.sqlite"}});
  login(client, kDoctorIm);
  open();
  flip(kNoDisturb);
  ASSERT_TRUE(harness->runUntil([&] { return !harness->alerts().empty(); }));
  std::vector<std::string> told;
  for (const auto& alert : harness->alerts()) told.push_back(alert->message());
  // The whole list is compared, so a second alert, for example one about the network, would fail
  // the test too.
  EXPECT_EQ(told, std::vector<std::string>{"手机存储无法写入,勿打扰模式无法保存"});
  EXPECT_FALSE(isOn(kNoDisturb));
  EXPECT_FALSE(hub->pushOptions(kDoctorIm).has_value()) << "the service never heard of it";
}

}  // namespace
}  // namespace messaging_test
