#include "Messaging/UnreadCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ImFixture.h"
#include "base/Calendar.h"
#include "services/im/Conversation.h"
#include "base/FileCalls.h"
#include "base/Paths.h"
#include "services/im/Store.h"
#include "support/FailingStorage.h"
#include "ui/ViewController.h"

namespace messaging_test {
namespace {

// What the tab shell and the message tab hear from the counter.
struct CountHeard : UnreadCounter::Observer {
  std::vector<int> counts;
  int conversations = 0;
  int friends = 0;
  int loginCommands = 0;
  int elsewhere = 0;
  void unreadCountChanged(int count) override { counts.push_back(count); }
  void conversationsChanged() override { ++conversations; }
  void friendsChanged() override { ++friends; }
  void loginCommandReceived() override { ++loginCommands; }
  void loggedInElsewhere() override { ++elsewhere; }
};

class UnreadCounterTest : public ImFixture {
 protected:
  std::shared_ptr<UnreadCounter> counter = UnreadCounter::create();
  std::shared_ptr<CountHeard> heard = std::make_shared<CountHeard>();

  UnreadCounterTest() {
    counter->addObserver(heard);
    counter->start();
  }
};

std::shared_ptr<services::im::Message> incoming(const std::string& peer, services::im::MessageBody body,
                                                base::Value ext = base::Value::object(), bool isGroup = false,
                                                const std::string& groupSender = "") {
  services::im::MessageRecord record;
  record.messageId = services::im::MessageRecord::newMessageId();
  record.from = isGroup ? groupSender : peer;
  record.to = isGroup ? peer : kDoctorIm;
  record.conversationChatter = peer;
  record.isGroup = isGroup;
  record.groupSenderName = groupSender;
  record.bodies = {std::move(body)};
  record.ext = std::move(ext);
  return services::im::Message::create(record);
}

// --- sound and vibration ---

TEST_F(UnreadCounterTest, NewMessagesPlayAtMostOnceInThreeSeconds) {
  setBoolDefault("Sound10086", true);
  setBoolDefault("Vibration10086", true);
  receiveText("第一条");
  EXPECT_EQ(played(), (std::vector<std::string>{"in.caf", "vibrate"}));
  clock.advance(2);
  receiveText("两秒后");
  EXPECT_EQ(played().size(), 2u);
  clock.advance(0.999);
  receiveText("还差一点");
  EXPECT_EQ(played().size(), 2u);
  // Three seconds after the first sound.
  clock.advance(0.001);
  receiveText("三秒后");
  EXPECT_EQ(played(), (std::vector<std::string>{"in.caf", "vibrate", "in.caf", "vibrate"}));
}

TEST_F(UnreadCounterTest, SoundAndVibrationFollowTheDoctorsOwnSwitches) {
  struct Case {
    std::optional<bool> sound, vibration;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {true, false, {"in.caf"}},
      {false, true, {"vibrate"}},
  };
  for (const auto& c : cases) {
    testing_support::Sandbox fresh;
    ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", "10086"}, {"isjob", "1"}}));
    if (c.sound) setBoolDefault("Sound10086", *c.sound);
    if (c.vibration) setBoolDefault("Vibration10086", *c.vibration);
    // Another doctor's switches do not count.
    setBoolDefault("Sound42", true);
    setBoolDefault("Vibration42", true);
    auto fresher = UnreadCounter::create();
    fresher->didReceiveMessage(incoming(kColleagueIm, services::im::MessageBody::makeText("你好")));
    EXPECT_EQ(played(), c.played);
  }
}

// --- messages while the application is not active ---

TEST_F(UnreadCounterTest, NoDisturbPeriodAllowsNoticesFromEightToTwentyTwoFiftyNine) {
  struct Case {
    int hour, minute;
    bool notice;
  };
  const Case cases[] = {{7, 59, false}, {8, 0, true}, {12, 30, true}, {22, 59, true}, {23, 0, false}, {0, 0, false}};
  services::im::PushOptions options;
  options.noDisturbStatus = services::im::NoDisturbStatus::Period;
  options.noDisturbStartHour = 23;
  options.noDisturbEndHour = 8;
  setPushOptions(options);
  ui::Application::shared().enterBackground();

  base::Calendar calendar;
  for (const auto& c : cases) {
    auto day = calendar.components(base::Date::now());
    day.hour = c.hour;
    day.minute = c.minute;
    day.second = 0;
    // The next such moment, so the clock only moves forward.
    auto when = *calendar.dateFromComponents(day);
    if (when <= base::Date::now()) when = when.addingTimeInterval(24 * 3600);
    clock.advance(when.timeIntervalSince(base::Date::now()));
    const auto before = notices().size();
    receiveText("你好");
    EXPECT_EQ(notices().size() - before, c.notice ? 1u : 0u) << c.hour << ":" << c.minute;
  }
  // Nothing plays while the application is not active.
  EXPECT_TRUE(played().empty());
}

TEST_F(UnreadCounterTest, NoDisturbStatusDecidesNoticesInTheBackground) {
  struct Case {
    services::im::NoDisturbStatus status;
    bool notice;
  };
  const Case cases[] = {{services::im::NoDisturbStatus::Off, true}, {services::im::NoDisturbStatus::AllDay, false}};
  ui::Application::shared().enterBackground();
  for (const auto& c : cases) {
    services::im::PushOptions options;
    options.noDisturbStatus = c.status;
    setPushOptions(options);
    const auto before = notices().size();
    receiveText("你好");
    EXPECT_EQ(notices().size() - before, c.notice ? 1u : 0u) << static_cast<int>(c.status);
  }
}

TEST_F(UnreadCounterTest, AnIgnoredGroupStaysSilent) {
  setBoolDefault("Sound10086", true);
  setBoolDefault("Vibration10086", true);
  auto ignored = hub->createGroup("会诊群", kColleagueIm, {kColleagueIm, kDoctorIm}, false);
  auto heardGroup = hub->createGroup("科室群", kColleagueIm, {kColleagueIm, kDoctorIm}, false);
  ASSERT_TRUE(ignored && heardGroup);
  bool done = false;
  client->asyncIgnoreGroupPushNotification(*ignored, true, [&](std::optional<services::im::Error> error) {
    EXPECT_FALSE(error.has_value());
    done = true;
  });
  ASSERT_TRUE(harness->runUntil([&] { return done; }));

  receiveText("忽略的群", *ignored, true);
  EXPECT_TRUE(played().empty());
  ui::Application::shared().enterBackground();
  receiveText("忽略的群", *ignored, true);
  EXPECT_TRUE(notices().empty());

  // Another group is heard.
  receiveText("另一个群", *heardGroup, true);
  EXPECT_EQ(notices().size(), 1u);
}

// --- local notice texts ---

TEST_F(UnreadCounterTest, NoticeTextsShowTheSenderAndTheContent) {
  const std::string group = groupWithDoctor("会诊群");
  ASSERT_FALSE(group.empty());
  services::im::PushOptions options;
  options.displayStyle = services::im::PushDisplayStyle::MessageContent;
  setPushOptions(options);
  ui::Application::shared().enterBackground();

  using services::im::MessageBody;
  struct Case {
    std::shared_ptr<services::im::Message> message;
    std::string text;
  };
  const Case cases[] = {
      {incoming("did_7", MessageBody::makeText("你好"), {{"fromRealName", "王医生"}}), "王医生:你好"},
      {incoming("did_7", MessageBody::makeText("你好"), {{"fromRealName", ""}}), "用户7:你好"},
      {incoming("did_7", MessageBody::makeText("你好")), "用户7:你好"},
      {incoming("uid_55", MessageBody::makeImage("/tmp/x.jpg", {10, 10}, 1)), "用户55:[图片]"},
      {incoming("did_7", MessageBody::makeVideo("/tmp/x.mp4", "", {10, 10}, 3)), "用户7:[视频]"},
      {incoming("did_7", MessageBody::makeLocation(31.2, 121.5, "上海")), "用户7:[位置]"},
      {incoming("did_7", MessageBody::makeVoice("/tmp/x.amr", 2)), "用户7:[语音]"},
      {incoming("did_7", MessageBody::makeCommand("noop")), "用户7:"},
      {incoming(group, MessageBody::makeText("开会"), base::Value::object(), true, "did_7"), "did_7(会诊群):开会"},
      {incoming("group-unknown", MessageBody::makeText("开会"), {{"fromRealName", "王医生"}}, true, "did_7"),
       "王医生:开会"},
  };
  for (const auto& c : cases) {
    ui::Application::shared().cancelAllLocalNotifications();
    counter->didReceiveMessage(c.message);
    ASSERT_EQ(notices().size(), 1u);
    const auto& notice = notices().front();
    EXPECT_EQ(notice.alertBody, c.text);
    EXPECT_EQ(notice.alertAction, "查看");
    EXPECT_EQ(notice.soundName, ui::LocalNotification::kDefaultSoundName);
    EXPECT_TRUE(notice.timeZone.empty());
    ASSERT_TRUE(notice.fireDate);
    EXPECT_DOUBLE_EQ(*notice.fireDate, base::Date::now().timeIntervalSince1970());
  }

  // Without the content style only the general text is shown.
  options.displayStyle = services::im::PushDisplayStyle::Summary;
  setPushOptions(options);
  ui::Application::shared().cancelAllLocalNotifications();
  counter->didReceiveMessage(cases[0].message);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices().front().alertBody, "您有一条新消息");
}

// --- friends ---

TEST_F(UnreadCounterTest, AFriendRequestPlaysAndNotifiesInTheBackground) {
  setBoolDefault("Sound10086", true);
  counter->didReceiveBuddyRequest(kColleagueIm, "我是七号");
  EXPECT_EQ(played(), std::vector<std::string>{"in.caf"});
  EXPECT_EQ(heard->friends, 1);
  EXPECT_TRUE(notices().empty());

  ui::Application::shared().enterBackground();
  counter->didReceiveBuddyRequest("did_8", "");
  EXPECT_EQ(heard->friends, 2);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices().front().alertBody, "did_8 请求加你为好友");
  EXPECT_EQ(notices().front().alertAction, "查看");
  EXPECT_TRUE(notices().front().soundName.empty()) << "a friend request's notice is silent";
}

// --- the message store ---

// The phone fills up after a quit (the store closed, no WAL and no index beside it): at the next
// log-in the chat history shows as it stands, every conversation with its messages, and nothing is
// told while nothing failed; a message that comes meanwhile shows, and is told not kept in the
// words of a full phone, once; the next message once there is room keeps them all.
TEST_F(UnreadCounterTest, AFullPhoneAtALogInShowsTheChatHistoryAndTellsWhatItCannotKeep) {
  harness->host(ui::ViewController::create());
  for (int i = 1; i <= 13; ++i) receiveText("第" + std::to_string(i) + "条");
  bool loggedOff = false;
  client->asyncLogoff(false, [&](std::optional<services::im::Error>) { loggedOff = true; });
  ASSERT_TRUE(harness->runUntil([&] { return loggedOff; }));
  const auto messages = [&] {
    auto conversation = client->conversationForChatter(kColleagueIm, false);
    return conversation ? conversation->loadNumbersOfMessages(100, std::numeric_limits<std::int64_t>::max()).size()
                        : 0u;
  };
  {
    testing_support::FailingStorage storage;
    storage.set(testing_support::FailingStorage::Fault::Full);
    login(client, kDoctorIm);
    base::RunLoop::main().runPending();
    ASSERT_EQ(client->conversations().size(), 1u) << "the history shows";
    EXPECT_EQ(messages(), 13u);
    EXPECT_EQ(client->totalUnreadMessagesCount(), 13);
    EXPECT_TRUE(harness->alerts().empty()) << "nothing failed yet";
    receiveText("第14条");
    EXPECT_EQ(messages(), 14u) << "shown from memory";
    const auto alerts = harness->alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back()->message(), "手机存储空间已满,聊天记录暂时无法保存");
  }
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  receiveText("第15条");
  EXPECT_EQ(messages(), 15u);
  EXPECT_TRUE(harness->alerts().empty()) << "nothing else is told";
  bool loggedOffAgain = false;
  client->asyncLogoff(false, [&](std::optional<services::im::Error>) { loggedOffAgain = true; });
  ASSERT_TRUE(harness->runUntil([&] { return loggedOffAgain; }));
  login(client, kDoctorIm);
  EXPECT_EQ(messages(), 15u) << "every message kept";
}

// A condition that stays until someone changes it (a read-only home, the store's folder a link out
// of the home) is told as lasting, never as one that passes by itself: on a read-only home the
// history shows at the log-in and the first message it cannot keep is told; the store reached
// through a link out of the home is not opened, and the log-in tells it. The history stays as it
// was, and keeps again once the condition is gone.
TEST_F(UnreadCounterTest, AStoreThatCannotBeWrittenForGoodIsToldSo) {
  harness->host(ui::ViewController::create());
  receiveText("第1条");
  const auto folder = services::im::Store::folderFor(kDoctorIm);
  const auto outside = sandbox.home().parent_path() / (sandbox.home().filename().string() + "-outside");
  struct Case {
    const char* what;
    std::function<std::function<void()>()> trouble;  // sets it up; gives what ends it
    bool shownAtTheLogIn;
  };
  const Case cases[] = {
      {"a read-only home",
       [] {
         auto readOnly = std::make_shared<base::files::FailingFileCalls>(
             std::vector<base::files::FileCallFault>{{EROFS, base::files::FileCall::Open}});
         return [readOnly]() mutable { readOnly.reset(); };
       },
       true},
      {"the store's folder a link out of the home",
       [&] {
         std::filesystem::create_directories(outside);
         std::filesystem::rename(folder, outside / "kept");
         std::filesystem::create_directory_symlink(outside / "kept", folder);
         return [&] {
           std::filesystem::remove(folder);
           std::filesystem::rename(outside / "kept", folder);
           std::filesystem::remove_all(outside);
         };
       },
       false},
  };
  const auto shown = [&] {
    auto conversation = client->conversationForChatter(kColleagueIm, false);
    return conversation ? conversation->loadNumbersOfMessages(100, std::numeric_limits<std::int64_t>::max()).size()
                        : 0u;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t kept = shown();
    bool loggedOff = false;
    client->asyncLogoff(false, [&](std::optional<services::im::Error>) { loggedOff = true; });
    ASSERT_TRUE(harness->runUntil([&] { return loggedOff; }));
    {
      auto end = c.trouble();
      login(client, kDoctorIm);
      base::RunLoop::main().runPending();
      if (c.shownAtTheLogIn) {
        EXPECT_EQ(shown(), kept) << "the history shows";
        EXPECT_TRUE(harness->alerts().empty()) << "nothing failed yet";
        receiveText("这一条");
      } else {
        EXPECT_TRUE(client->conversations().empty());
      }
      const auto alerts = harness->alerts();
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts.back()->message(), "手机存储无法写入,聊天记录无法保存");
      ASSERT_TRUE(harness->pressAlertButton("确定"));
      end();
    }
    receiveText("又一条");
    EXPECT_GE(shown(), kept + 1) << "the history was kept";
    EXPECT_TRUE(harness->alerts().empty()) << "nothing else is told";
  }
}

}  // namespace
}  // namespace messaging_test
