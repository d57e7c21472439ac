#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "ChatFixture.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/UnreadCounter.h"
#include "Tool/PlaceholderTextView.h"
#include "base/FileCalls.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "db/Database.h"
#include "media/ImagePickerController.h"
#include "media/PhotoLibrary.h"
#include "services/im/Store.h"
#include "support/BlankTexts.h"
#include "support/FailingStorage.h"
#include "support/FileSizeLimit.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Automation.h"
#include "ui/Button.h"
#include "ui/RefreshHeader.h"
#include "ui/ShownText.h"

namespace messaging_test {
namespace {

// The pages of history the IM store is asked for, as the database runs them: each
// statement that reads a conversation's messages older than a time, with the count it
// asks for and whether the main thread ran it. Every database connection the process
// opens is watched, so the store needs no hook of its own.
class HistoryReads {
 public:
  struct Read {
    long long count;
    bool onMain;
    bool operator==(const Read&) const = default;
  };

  static HistoryReads& shared() {
    static HistoryReads* const reads = [] {
      auto* made = new HistoryReads;
      sqlite3_auto_extension(reinterpret_cast<void (*)()>(&HistoryReads::watch));
      return made;
    }();
    return *reads;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    reads_.clear();
  }
  std::vector<Read> reads() {
    std::lock_guard lock(mutex_);
    return reads_;
  }
  std::vector<long long> counts() {
    std::vector<long long> out;
    for (const auto& read : reads()) out.push_back(read.count);
    return out;
  }

 private:
  static int watch(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &HistoryReads::traced, nullptr);
    return SQLITE_OK;
  }
  static int traced(unsigned, void*, void* statement, void* text) {
    const std::string sql = static_cast<const char*>(text);
    if (sql.find("FROM messages WHERE chatter = ? AND timestamp < ?") == std::string::npos) return 0;
    char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (!expanded) return 0;
    const std::string bound = expanded;
    sqlite3_free(expanded);
    const auto at = bound.rfind("LIMIT ");
    if (at == std::string::npos) return 0;
    const long long count = std::atoll(bound.c_str() + at + 6);
    auto& self = shared();
    std::lock_guard lock(self.mutex_);
    self.reads_.push_back({count, base::RunLoop::isMainThread()});
    return 0;
  }

  std::mutex mutex_;
  std::vector<Read> reads_;
};
// Watching starts before any test opens a store.
[[maybe_unused]] const bool watchingHistoryReads = (HistoryReads::shared(), true);

class ChatScreenTest : public ChatFixture {
 protected:
  void pullDown() {
    auto header = harness->find<ui::RefreshHeader>();
    ASSERT_TRUE(header);
    ASSERT_TRUE(header->pull());
    settle();
  }
  std::shared_ptr<DXMessageToolBar> bar() const { return harness->find<DXMessageToolBar>(); }
  // What the conversation holds, oldest first.
  std::vector<std::string> storedIds(const std::string& peer = kPatientIm) {
    std::vector<std::string> ids;
    for (const auto& m : client->conversationForChatter(peer, false)->loadNumbersOfMessages(100000, INT64_MAX))
      ids.push_back(m->messageId());
    return ids;
  }
  static std::string joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += id + " ";
    return out;
  }
  int firstVisibleRow() {
    auto list = table();
    list->layoutIfNeeded();
    auto paths = list->indexPathsForVisibleRows();
    return paths.empty() ? -1 : paths.front().row;
  }
};

TEST_F(ChatScreenTest, EachLoadShowsTwentyMoreOfTheNewestMessages) {
  // The page asked for is twenty more than the list holds, whatever came back before.
  struct Case {
    int stored;
    std::size_t afterOpen, afterPull;
    std::vector<long long> asked;
  };
  for (const Case& c : {Case{5, 5, 5, {20, 25}}, Case{45, 20, 40, {20, 40}}}) {
    SCOPED_TRACE(c.stored);
    conversation()->removeAllMessages();
    storeTexts(c.stored, kNow - kHour, 10);
    HistoryReads::shared().clear();
    openChat();
    EXPECT_EQ(HistoryReads::shared().counts(), std::vector<long long>{c.asked.front()});
    auto ids = rowIds();
    ASSERT_EQ(ids.size(), c.afterOpen);
    EXPECT_EQ(ids.back(), "m" + std::to_string(c.stored - 1)) << "the newest last";
    {
      auto list = table();
      list->layoutIfNeeded();
      auto paths = list->indexPathsForVisibleRows();
      ASSERT_FALSE(paths.empty());
      EXPECT_EQ(paths.back().row, list->numberOfRowsInSection(0) - 1) << "scrolled to the newest row";
    }
    pullDown();
    EXPECT_EQ(HistoryReads::shared().counts(), c.asked);
    ids = rowIds();
    ASSERT_EQ(ids.size(), c.afterPull);
    EXPECT_EQ(ids.front(), "m" + std::to_string(c.stored - c.afterPull));
    // A page that brings nothing new shows row 0; one that does keeps the row that was on top.
    if (c.afterPull == c.afterOpen) {
      EXPECT_EQ(firstVisibleRow(), 0);
    }
    EXPECT_EQ(rows().front().rfind("time ", 0), 0u) << "the first message has its time row";
    harness->back();
    settle();
  }
}

TEST_F(ChatScreenTest, HistoryTimeRowsFollowTheGapsFromTheLatestTimeRow) {
  const double t0 = kNow - 3 * kHour;  // 06:30
  for (auto [id, at] : std::vector<std::pair<const char*, double>>{
           {"a", t0}, {"b", t0 + 30}, {"c", t0 + 60}, {"d", t0 + 121}, {"e", t0 + 182}, {"f", t0 + 182}})
    store(text(id, id, at));
  openChat();
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 06:30", "text a", "text b", "text c", "time 06:32", "text d",
                                              "time 06:33", "text e", "time 06:33", "text f"}));
}

TEST_F(ChatScreenTest, HistoryTimeRowsNameTheDay) {
  // Friday 2025-03-14 09:30.
  store(text("month", "上个月", kNow - 32 * kDay - 90 * kMinute));      // 2025-02-10 08:00
  store(text("tuesday", "星期二", kNow - 3 * kDay));                   // 2025-03-11 09:30
  store(text("yesterday", "昨天", kNow - kDay + 10 * kHour + 45 * kMinute));  // 2025-03-13 20:15
  store(text("today", "今天", kNow - 85 * kMinute));                   // 08:05
  store(text("tomorrow", "明天", kNow + kDay + 30 * kMinute));          // a clock ahead of the phone's
  openChat();
  const std::vector<std::string> expected{"time 25-2-10 08:00", "text 上个月", "time 星期二 09:30", "text 星期二",
                                          "time 昨天 20:15",    "text 昨天",   "time 08:05",         "text 今天",
                                          "time 25-3-15 10:00", "text 明天"};
  EXPECT_EQ(rows(), expected);
  // The message ahead of the clock stays through a rebuild and a pull-down.
  base::NotificationCenter::defaultCenter().post(ui::Application::kDidBecomeActiveNotification);
  settle();
  EXPECT_EQ(rows(), expected);
  pullDown();
  EXPECT_EQ(rows(), expected);
}

TEST_F(ChatScreenTest, ANewMessageGetsATimeRowOnlyMoreThanAMinuteAfterTheLatest) {
  store(text("old", "old", kNow - 5 * kMinute));
  openChat();
  leave(kPatientIm, "two-minutes", kNow - 3 * kMinute, services::im::MessageBody::makeText("两分钟后"), names("张三"));
  settle();
  leave(kPatientIm, "thirty-seconds", kNow - 3 * kMinute + 30, services::im::MessageBody::makeText("三十秒后"),
        names("张三"));
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 09:25", "text old", "time 09:27", "text 两分钟后", "text 三十秒后"}));
  EXPECT_EQ(conversation()->unreadMessagesCount(), 0u) << "read as they arrive";
  // Another peer's message is not shown here and stays unread.
  leaveText(kColleagueIm, "李医生", "在吗？", kNow - kMinute);
  settle();
  EXPECT_EQ(rows().size(), 5u);
  EXPECT_EQ(client->conversationForChatter(kColleagueIm, false)->unreadMessagesCount(), 1u);
}

TEST_F(ChatScreenTest, ANewMessagesTimeRowIsTheChatsTimeTextNotTheHistorysDayName) {
  openChat();
  const struct {
    const char* id;
    double at;
  } arrivals[] = {{"last-month", kNow - 32 * kDay - 90 * kMinute},  // 2025-02-10 08:00
                  {"tuesday", kNow - 3 * kDay},                     // 2025-03-11 09:30
                  {"today", kNow - 5 * kMinute}};
  for (const auto& arrival : arrivals) {
    leave(kPatientIm, arrival.id, arrival.at, services::im::MessageBody::makeText(arrival.id), names("张三"));
    settle();
  }
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 2025-02-10 08:00", "text last-month", "time 2025-03-11 09:30",
                                              "text tuesday", "time 09:25", "text today"}));
  // Read again as history, the same messages name their days.
  base::NotificationCenter::defaultCenter().post(ui::Application::kDidBecomeActiveNotification);
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 25-2-10 08:00", "text last-month", "time 星期二 09:30",
                                              "text tuesday", "time 09:25", "text today"}));
}

TEST_F(ChatScreenTest, TextsAndPicturesGoOutAsOneToOneMessagesEvenFromAGroupFlaggedChat) {
  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  media::PhotoLibrary::shared()->setPictures({ui::Image::withPixels(
      30, 40, std::vector<std::uint8_t>(std::size_t(30) * 40 * 4, 0x60))});
  openChat(true);
  chat->sendTextMessage("大家好");
  ASSERT_TRUE(harness->tap(bar()->moreButton()));
  ASSERT_TRUE(harness->tap("图片")) << harness->lastError();
  settle();
  auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(chat->presentedViewController());
  ASSERT_TRUE(picker);
  picker->pick(0);
  auto sent = [&] { return chat->conversation()->loadNumbersOfMessages(10, INT64_MAX); };
  ASSERT_TRUE(harness->runUntil([&] { return sent().size() == 2; }));
  for (const auto& message : sent()) {
    SCOPED_TRACE(message->messageId());
    EXPECT_FALSE(message->isGroup());
  }
}

TEST_F(ChatScreenTest, TheReturnKeySendsTheTextOnceAndBlankTextIsRefused) {
  openChat();
  auto input = bar()->inputTextView();
  // Typed, then the return key, as the keyboard sends them; a pasted run of zero-width
  // characters is as blank as spaces.
  for (const std::string& blank : testing_support::blankTexts({"   ", "\u200B\u200B", "\uFEFF \u2060"})) {
    SCOPED_TRACE(blank);
    ASSERT_TRUE(harness->fillField(0, blank)) << harness->lastError();
    ASSERT_TRUE(ui::automation::pressReturn().ok);
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->message(), "不能发送空白消息");
    EXPECT_TRUE(storedIds().empty()) << "nothing sent";
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
  ASSERT_TRUE(harness->fillField(0, "请把今天的血压也发给我")) << harness->lastError();
  ASSERT_TRUE(ui::automation::pressReturn().ok);
  settle();
  EXPECT_EQ(input->text(), "") << "the field empties";
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 09:30", "me text 请把今天的血压也发给我"}));
  auto sent = conversation()->latestMessage();
  ASSERT_TRUE(sent);
  EXPECT_EQ(storedIds().size(), 1u);
  EXPECT_EQ(base::stringMember(sent->ext(), "toRealName"), "张三");
  EXPECT_EQ(base::stringMember(sent->ext(), "fromRealName"), "王示例");
  EXPECT_TRUE(sent->ext().contains("fromAvatar"));
  EXPECT_TRUE(sent->ext().contains("toAvatar"));
  ASSERT_TRUE(harness->runUntil([&] { return sent->deliveryState() == services::im::DeliveryState::Delivered; }));
}

// A visitor may open 名片夹's 我的助理, but has no account to chat as: what he sends, a text or a
// picture, is answered by the words that ask him to log in, and his text stays in the input.
TEST_F(ChatScreenTest, AVisitorWhoSendsIsAskedToLogInAndKeepsWhatHeTyped) {
  bool off = false;
  client->asyncLogoff(false, [&](std::optional<services::im::Error>) { off = true; });
  ASSERT_TRUE(harness->runUntil([&] { return off; }));
  DoctorInfo::removeDoctorInfo();
  chat = AllocDeallocViewController::create<ChatViewController>("doctor_assistant", false);
  chat->setToUserRealName("我的助理");
  navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
  harness->host(navigation);
  navigation->pushViewController(chat, false);
  settle();

  for (const char* key : {"\n", "send"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(harness->fillField(0, "请问怎么认证")) << harness->lastError();
    if (std::string(key) == "\n")
      ASSERT_TRUE(ui::automation::pressReturn().ok);
    else
      bar()->sendFace();
    ASSERT_EQ(harness->alerts().size(), 1u);
    EXPECT_EQ(harness->alerts()[0]->message(), "请先登录");
    EXPECT_EQ(bar()->inputTextView()->text(), "请问怎么认证") << "his text stays";
    EXPECT_TRUE(rows().empty());
    ASSERT_TRUE(harness->pressAlertButton("确定"));
  }
  chat->keyBoardHidden();
  harness->advance(1);
  ASSERT_TRUE(harness->tap(bar()->moreButton())) << harness->lastError();
  harness->advance(1);
  ASSERT_TRUE(harness->tap("图片")) << harness->lastError();
  settle();
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->message(), "请先登录");
  EXPECT_TRUE(harness->presentedControllers().empty()) << "no album opens for a picture that cannot go";
}

TEST_F(ChatScreenTest, BackFromAnEmptyChatRemovesItsConversation) {
  for (bool withMessage : {false, true}) {
    SCOPED_TRACE(withMessage);
    if (withMessage) store(text("kept", "kept", kNow - kHour));
    openChat();
    harness->back();
    settle();
    bool listed = false;
    for (const auto& c : client->conversations()) listed = listed || c->chatter() == kPatientIm;
    EXPECT_EQ(listed, withMessage);
  }
}

TEST_F(ChatScreenTest, AFailedDeliveryShowsTheRetryButtonAndResendingTriesAgain) {
  chat = AllocDeallocViewController::create<ChatViewController>("uid_404", false);
  navigation = ZVNavigationController::create(AllocDeallocViewController::create<BasicViewController>());
  harness->host(navigation);
  navigation->pushViewController(chat, false);
  settle();
  chat->sendTextMessage("有人吗");
  settle();
  auto cell = harness->find<EMChatViewCell>();
  ASSERT_TRUE(cell);
  ASSERT_TRUE(harness->runUntil([&] {
    settle();
    cell = harness->find<EMChatViewCell>();
    return cell && !cell->activityView()->isHidden() && !cell->retryButton()->isHidden();
  }));
  EXPECT_TRUE(cell->activtiy()->isHidden());
  EXPECT_EQ(cell->messageModel()->status(), MessageModel::Failed);
  ASSERT_TRUE(harness->tap(cell->retryButton())) << harness->lastError();
  settle();
  auto again = harness->find<EMChatViewCell>();
  EXPECT_EQ(again->messageModel()->message->deliveryState(), services::im::DeliveryState::Failed) << "failed again";
  EXPECT_EQ(rowIds().size(), 1u) << "one row, resent in place";
}

TEST_F(ChatScreenTest, APictureFromTheAlbumGoesOutAsAPictureMessage) {
  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  media::PhotoLibrary::shared()->setPictures({ui::Image::withPixels(
      300, 400, std::vector<std::uint8_t>(std::size_t(300) * 400 * 4, 0x60))});
  openChat();
  ASSERT_TRUE(harness->tap(bar()->moreButton()));
  ASSERT_TRUE(harness->tap("图片")) << harness->lastError();
  settle();
  auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(chat->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType(), media::ImagePickerController::SourceType::PhotoLibrary);
  picker->pick(0);
  settle();
  ASSERT_TRUE(harness->runUntil([&] { return !storedIds().empty(); }));
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 09:30", "me picture"}));
  const auto body = conversation()->latestMessage()->bodies().at(0);
  EXPECT_EQ(body.type, services::im::BodyType::Image);
  EXPECT_EQ(body.size.width, 300);
  EXPECT_EQ(body.size.height, 400);
  EXPECT_TRUE(std::filesystem::exists(body.localPath));
}

TEST_F(ChatScreenTest, APullDownFetchesTheThumbnailsOfTheOlderMessagesItBrings) {
  leave(kPatientIm, "old-picture", kNow - 2 * kHour,
        services::im::MessageBody::makeImage(pictureFile("p.png", 80, 60), {80, 60}, 0.6, "p.png"), names("张三"));
  storeTexts(20, kNow - kHour, 10);
  openChat();
  auto thumbnail = [&] { return conversation()->loadMessage("old-picture")->bodies().at(0).thumbnailStatus; };
  EXPECT_NE(thumbnail(), services::im::DownloadStatus::Succeeded) << "not on the first page";
  pullDown();
  ASSERT_TRUE(harness->runUntil([&] { return thumbnail() == services::im::DownloadStatus::Succeeded; }));
  settle();
  EXPECT_EQ(rows().at(1), "picture");
  auto cell = std::dynamic_pointer_cast<EMChatViewCell>(chat->cellForRowAtIndexPath(*table(), ui::IndexPath::forRow(1, 0)));
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->messageModel()->thumbnailImage) << "the row was made again with its picture";
}

// A received picture's thumbnail the phone cannot write is told as the storage's failure (no
// room, a condition that lasts, one that may pass), never as a fetch that failed.
TEST_F(ChatScreenTest, AThumbnailThePhoneCannotWriteIsToldAsTheStoragesFailure) {
  using base::files::FileCall;
  struct Case {
    int errnum;
    const char* told;
  } cases[] = {
      {ENOSPC, "手机存储空间已满,聊天记录暂时无法保存"},
      {EROFS, "手机存储无法写入,聊天记录无法保存"},
      {EIO, "手机存储暂时无法写入,缩略图未能保存"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    const std::string id = "picture" + std::to_string(++n);
    // The thumbnail's file, in its message's folder, is named after the picture.
    base::files::FailingFileCalls failing({{c.errnum, FileCall::Open, "thumb-" + id + ".png"}});
    leave(kPatientIm, id, kNow - n * kMinute,
          services::im::MessageBody::makeImage(pictureFile(id + ".png", 80, 60), {80, 60}, 0.6, id + ".png"),
          names("张三"));
    openChat();
    ASSERT_TRUE(harness->runUntil([&] {
      return conversation()->loadMessage(id)->bodies().at(0).thumbnailStatus == services::im::DownloadStatus::Failed;
    }));
    settle();
    const auto told = harness->briefMessages();
    EXPECT_NE(std::find(told.begin(), told.end(), c.told), told.end()) << testing::PrintToString(told);
    EXPECT_EQ(std::find(told.begin(), told.end(), "缩略图获取失败"), told.end());
  }
}

TEST_F(ChatScreenTest, MessagesThatCannotBeShownInFullShowWhatTheyCan) {
  services::im::MessageBody command;
  command.type = services::im::BodyType::Command;
  command.action = "login";
  services::im::MessageBody unknown = services::im::MessageBody::makeText("");
  unknown.type = static_cast<services::im::BodyType>(42);
  auto badPicture = services::im::MessageBody::makeImage("", {-3, 0}, 0.6, "p.png");
  badPicture.thumbnailLocalPath = (sandbox.home() / "missing.png").string();
  base::Value oddNames = base::Value::object();
  oddNames["fromRealName"] = 7;
  oddNames["toAvatar"] = base::Value::array({1});
  store(message("cmd", kPatientIm, command, kNow - 20 * kMinute));
  store(message("unknown", kPatientIm, unknown, kNow - 18 * kMinute));
  store(message("picture", kPatientIm, badPicture, kNow - 16 * kMinute));
  store(message("place", kPatientIm, services::im::MessageBody::makeLocation(1, 2, ""), kNow - 14 * kMinute));
  store(message("odd", kPatientIm, services::im::MessageBody::makeText("半个[):"), kNow - 12 * kMinute, oddNames));
  store(text("long", std::string(100000, 'a'), kNow - 10 * kMinute));
  openChat();
  auto shown = rows();
  ASSERT_EQ(shown.size(), 12u);
  EXPECT_EQ(shown.back(), "text " + ui::shownText(std::string(100000, 'a'), ui::kMaxBubbleTextLength))
      << "a bounded length of the long text";
  shown.back() = "long text";
  EXPECT_EQ(shown, (std::vector<std::string>{"time 09:10", "text 此为新功能,需要更新", "time 09:12",
                                             "text 此为新功能,需要更新", "time 09:14",
                                             "picture", "time 09:16", "place ", "time 09:18", "text 半个[):",
                                             "time 09:20", "long text"}));
  EXPECT_EQ(conversation()->loadMessage("odd")->ext(), oddNames) << "nothing stored changes";
}

// A conversation of 100,000 messages opens on its newest page: the store is asked for 20
// messages, off the main thread, and only those become rows.
TEST_F(ChatScreenTest, AHundredThousandMessagesOpenOnTheirNewestTwenty) {
  constexpr int kStored = 100000;
  conversation();
  {
    // Written in one transaction beside the client's own connection.
    auto store = services::im::Store::open(kDoctorIm);
    ASSERT_TRUE(store);
    std::vector<services::im::MessageRecord> batch(kStored);
    for (int i = 0; i < kStored; ++i) {
      auto& record = batch[i];
      record.messageId = "m" + std::to_string(i);
      record.from = kPatientIm;
      record.to = kDoctorIm;
      record.conversationChatter = kPatientIm;
      record.timestamp = static_cast<std::int64_t>((kNow - kHour) * 1000) - std::int64_t(kStored - i) * 1000;
      record.isRead = true;
      record.deliveryState = services::im::DeliveryState::Delivered;
      record.bodies = {services::im::MessageBody::makeText(record.messageId)};
    }
    ASSERT_TRUE(store->saveMessages(batch));
  }
  HistoryReads::shared().clear();
  openChat();
  EXPECT_EQ(HistoryReads::shared().reads(), (std::vector<HistoryReads::Read>{{20, false}}));
  const auto ids = rowIds();
  ASSERT_EQ(ids.size(), 20u);
  EXPECT_EQ(ids.front(), "m99980");
  EXPECT_EQ(ids.back(), "m99999");
  EXPECT_EQ(rows().size(), 21u) << "one time row over twenty seconds of messages";
}

// Pull-downs, arrivals, sends and rebuilds interleaved, the screen's queue left running
// between them: the rows always end as the conversation's messages, each once, in order.
TEST_F(ChatScreenTest, InterleavedLoadsArrivalsAndDeliveriesKeepTheRowsInStepWithTheConversation) {
  storeTexts(30, kNow - 2 * kHour, 7);
  openChat();
  std::mt19937 random(22);
  int arrivals = 0;
  for (int step = 0; step < 60; ++step) {
    switch (random() % 5) {
      case 0: {
        services::im::MessageRecord record;
        record.messageId = "in-" + std::to_string(arrivals);
        record.from = kPatientIm;
        record.to = kDoctorIm;
        record.timestamp = static_cast<std::int64_t>(base::Date::now().timeIntervalSince1970() * 1000);
        ++arrivals;
        record.bodies = {services::im::MessageBody::makeText("来信")};
        record.ext = names("张三");
        ASSERT_FALSE(hub->deliverMessage(record));
        break;
      }
      case 1: chat->sendTextMessage("回复 " + std::to_string(step)); break;
      case 2:
        if (auto header = harness->find<ui::RefreshHeader>()) header->pull();
        break;
      case 3: chat->reloadData(); break;
      default: break;
    }
    // Messages sent and received later carry later times. Let some of what was queued
    // finish, not all.
    harness->advance(0.05);
    for (int i = 0; i < int(random() % 3); ++i) base::RunLoop::main().runPending();
    // The table may read any row meanwhile.
    auto list = table();
    for (int row = 0; row < list->numberOfRowsInSection(0); ++row)
      ASSERT_TRUE(chat->cellForRowAtIndexPath(*list, ui::IndexPath::forRow(row, 0)));
  }
  ASSERT_TRUE(harness->runUntil([&] {
    settle();
    const auto stored = storedIds();
    const auto shown = rowIds();
    return shown.size() <= stored.size() && std::equal(shown.begin(), shown.end(), stored.end() - shown.size());
  })) << ::testing::PrintToString(joined(rowIds())) << "\n" << ::testing::PrintToString(joined(storedIds()));
  const auto shown = rowIds();
  EXPECT_GE(shown.size(), 20u);
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "no row twice";
}

// The phone's storage fills during a chat: 张三's next three answers still show in the chat and
// the message tab, the doctor reads that the history cannot be saved now, and once there is
// room again the answers are in the store, in their order, read as the doctor read them.
TEST_F(ChatScreenTest, AStorageThatFillsDuringAChatKeepsTheNextAnswersAndWritesThemOnceThereIsRoom) {
  testing_support::FailingStorage storage;
  // The doctor's store opens again under the storage's layer.
  bool loggedOff = false;
  client->asyncLogoff(false, [&](std::optional<services::im::Error>) { loggedOff = true; });
  ASSERT_TRUE(harness->runUntil([&] { return loggedOff; }));
  login(client, kDoctorIm);
  auto counter = UnreadCounter::create();
  counter->start();
  leaveText(kPatientIm, "张三", "医生您好", kNow - 10 * kMinute);
  openChat();

  storage.set(testing_support::FailingStorage::Fault::Full);
  leaveText(kPatientIm, "张三", "答1", kNow - 3 * kMinute);
  leaveText(kPatientIm, "张三", "答2", kNow - 2 * kMinute);
  leaveText(kPatientIm, "张三", "答3", kNow - 1 * kMinute);
  settle();
  EXPECT_EQ(rows(), (std::vector<std::string>{"time 09:20", "text 医生您好", "time 09:27", "text 答1", "text 答2",
                                              "time 09:29", "text 答3"}));
  const auto alerts = harness->alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->message(), "手机存储空间已满,聊天记录暂时无法保存");
  ASSERT_TRUE(harness->pressAlertButton("确定"));

  navigation->popViewControllerAnimated(false);
  settle();
  chat.reset();
  auto tab = openTab();
  EXPECT_EQ(MessagingFixture::rows(*list(tab)), (std::vector<Shown>{{"张三", "答3", "09:29", ""}})) << "read in the chat";

  // Room is made; the next answer finds the three before it.
  storage.set(testing_support::FailingStorage::Fault::None);
  leaveText(kPatientIm, "张三", "答4", kNow);
  settle();
  EXPECT_EQ(MessagingFixture::rows(*list(tab)), (std::vector<Shown>{{"张三", "答4", "09:30", "1"}}));
  auto database = db::Database::openAtPath(services::im::Store::folderFor(kDoctorIm) / "im.sqlite");
  ASSERT_TRUE(database);
  std::vector<std::string> stored;
  auto found = database->query("SELECT bodies, is_read FROM messages WHERE chatter = ? ORDER BY timestamp, rowid",
                               std::string(kPatientIm));
  while (found.next()) {
    auto bodies = services::im::MessageRecord::bodiesFromJson(found.text("bodies"));
    stored.push_back((bodies.empty() ? "?" : bodies.front().text) + (found.integer("is_read") ? " read" : " unread"));
  }
  EXPECT_EQ(stored, (std::vector<std::string>{"医生您好 read", "答1 read", "答2 read", "答3 read", "答4 unread"}));
  EXPECT_TRUE(harness->alerts().empty()) << "nothing else is told";
  counter->stop();
}

// A message the phone's storage cannot keep is not sent, for a text as for a picture: no row
// stands for it (no later start would show it, and the patient never has it), the doctor reads
// why in the words the storage's state takes (no room, a condition that lasts, one that may
// pass), and a text goes back to the input. Once the storage takes it, it is sent and kept.
TEST_F(ChatScreenTest, AMessageTheStorageCannotKeepLeavesNoRowIsToldAndItsTextGoesBackToTheInput) {
  using base::files::FileCall;
  using Faults = std::vector<base::files::FileCallFault>;
  const auto failing = [](Faults faults) {
    return [faults] { return std::shared_ptr<void>(std::make_shared<base::files::FailingFileCalls>(faults)); };
  };
  struct Case {
    const char* what;
    bool picture;
    std::function<std::shared_ptr<void>()> trouble;  // holds while what it gives lives
    const char* told;
  };
  const Case cases[] = {
      {"a text on a full storage", false, failing({{ENOSPC, FileCall::Write, "im.sqlite"}}),
       "手机存储空间已满,聊天记录暂时无法保存"},
      {"a text past the process's file-size limit", false,
       [] { return std::shared_ptr<void>(std::make_shared<testing_support::FileSizeLimit>(1)); },
       "手机存储空间已满,聊天记录暂时无法保存"},
      {"a text on a read-only file system", false, failing({{EROFS, FileCall::Write, "im.sqlite"}}),
       "手机存储无法写入,聊天记录无法保存"},
      {"a text meeting an I/O error", false, failing({{EIO, FileCall::Write, "im.sqlite"}}),
       "手机存储暂时无法写入,请稍后重新发送"},
      {"a picture that cannot be written out", true, failing({{ENOSPC, FileCall::Open, "chat-"}}),
       "手机存储空间已满,聊天记录暂时无法保存"},
      // Its file, written out first, takes its name; the store's copy of it cannot.
      {"a picture the store cannot take", true, failing({{EROFS, FileCall::Rename, "", 1, 1}}),
       "手机存储无法写入,聊天记录无法保存"},
  };
  media::PhotoLibrary::shared()->setAuthorizationStatus(media::AuthorizationStatus::Authorized);
  media::PhotoLibrary::shared()->setPictures({ui::Image::withPixels(
      30, 40, std::vector<std::uint8_t>(std::size_t(30) * 40 * 4, 0x60))});
  openChat();
  auto input = bar()->inputTextView();
  const auto pickPicture = [&] {
    // The keyboard of the text before goes first, as a finger leaving the field would have it.
    chat->keyBoardHidden();
    settle();
    ASSERT_TRUE(harness->tap(bar()->moreButton()));
    settle();
    ASSERT_TRUE(harness->tap("图片")) << harness->lastError();
    settle();
    auto picker = std::dynamic_pointer_cast<media::ImagePickerController>(chat->presentedViewController());
    ASSERT_TRUE(picker);
    picker->pick(0);
  };
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = rows();
    {
      const auto held = c.trouble();
      if (c.picture) {
        ASSERT_NO_FATAL_FAILURE(pickPicture());
      } else {
        ASSERT_TRUE(harness->fillField(0, "请把今天的血压也发给我")) << harness->lastError();
        ASSERT_TRUE(ui::automation::pressReturn().ok);
      }
      ASSERT_TRUE(harness->runUntil([&] { return !harness->alerts().empty(); }));
      settle();
    }
    const auto alerts = harness->alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), c.told);
    ASSERT_TRUE(harness->pressAlertButton("确定"));
    EXPECT_EQ(rows(), before) << "no row stands for it";
    EXPECT_EQ(storedIds().size(), sent) << "nothing was kept";
    EXPECT_EQ(input->text(), c.picture ? "" : "请把今天的血压也发给我") << "what was typed is back";

    // The storage takes it now.
    if (c.picture) {
      ASSERT_NO_FATAL_FAILURE(pickPicture());
    } else {
      ASSERT_TRUE(harness->fillField(0, input->text())) << harness->lastError();
      ASSERT_TRUE(ui::automation::pressReturn().ok);
    }
    ++sent;
    ASSERT_TRUE(harness->runUntil([&] { return storedIds().size() == sent; }));
    settle();
    EXPECT_EQ(rows().size(), before.size() + 1 + (before.empty() ? 1 : 0)) << "its row, with its time row first";
    EXPECT_EQ(input->text(), "");
    EXPECT_TRUE(harness->alerts().empty());
  }
}

// A stored text that is no UTF-8, as another writer may leave it, shows in the message tab and
// in the chat with each bad byte as U+FFFD; the message is never left out.
TEST_F(ChatScreenTest, AStoredTextThatIsNoUtf8ShowsWithItsBadBytesReplaced) {
  const std::string bad = "\xEF\xBF\xBD";
  const std::string named = R"({"fromRealName":"张三"})";
  const struct {
    const char* what;
    std::string bodies;
    std::string ext;
    std::string name;
    std::string text;
  } cases[] = {
      {"an overlong form", "[{\"type\":1,\"text\":\"你\xC0\xAF好\"}]", named, "张三", "你" + bad + bad + "好"},
      {"a byte order mark of UTF-16", "[{\"type\":1,\"text\":\"\xFF\xFE你好\"}]", named, "张三", bad + bad + "你好"},
      {"CESU-8", "[{\"type\":1,\"text\":\"笑\xED\xA0\xBD\xED\xB8\x80\"}]", named, "张三",
       "笑" + bad + bad + bad + bad + bad + bad},
      {"a NUL", std::string("[{\"type\":1,\"text\":\"a") + '\0' + "b\"}]", named, "张三", "a" + bad + "b"},
      {"half a surrogate pair escaped", R"([{"type":1,"text":"a\ud800b\udc00"}])", named, "张三", "a" + bad + "b" + bad},
      {"a whole pair escaped", R"([{"type":1,"text":"\ud83d\ude00"}])", named, "张三", "\xF0\x9F\x98\x80"},
      {"a raw line break", "[{\"type\":1,\"text\":\"第一行\n第二行\"}]", named, "张三", "第一行\n第二行"},
      {"a name that is no UTF-8", R"([{"type":1,"text":"你好"}])", "{\"fromRealName\":\"张\xFF三\"}", "张" + bad + "三",
       "你好"},
  };
  auto database = db::Database::openAtPath(services::im::Store::folderFor(kDoctorIm) / "im.sqlite");
  ASSERT_TRUE(database);
  const std::string insert =
      "INSERT INTO messages (id, chatter, sender, receiver, timestamp, is_group, group_sender, is_read, "
      "is_played, delivery, bodies, ext) VALUES (?, ?, ?, ?, ?, 0, '', 0, 0, 2, ?, ?)";
  const int n = static_cast<int>(std::size(cases));
  for (int i = 0; i < n; ++i) {
    // Each in a conversation of its own for the tab, and all of them, older, in the patient's chat.
    const std::string peer = "uid_90" + std::to_string(i);
    client->conversationForChatter(peer, false);
    ASSERT_TRUE(database->execute(insert, peer + "-1", peer, peer, kDoctorIm,
                                  static_cast<std::int64_t>((kNow - (i + 1) * kMinute) * 1000), cases[i].bodies,
                                  cases[i].ext));
    ASSERT_TRUE(database->execute(insert, "bad-" + std::to_string(i), kPatientIm, kPatientIm, kDoctorIm,
                                  static_cast<std::int64_t>((kNow - (2 * n - i) * kMinute) * 1000), cases[i].bodies,
                                  cases[i].ext));
  }
  conversation();

  auto tab = openTab();
  const auto listed = MessagingFixture::rows(*list(tab));
  std::vector<std::string> texts;
  openChat();
  for (const auto& row : rows())
    if (!row.starts_with("time ")) texts.push_back(row);
  ASSERT_EQ(texts.size(), std::size(cases));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto row = std::find_if(listed.begin(), listed.end(),
                                  [&](const Shown& shown) { return shown.detail == cases[i].text; });
    ASSERT_NE(row, listed.end()) << "the message tab lists it";
    EXPECT_EQ(row->name, cases[i].name);
    EXPECT_EQ(row->unread, "1");
    EXPECT_EQ(texts[static_cast<std::size_t>(i)], "text " + cases[i].text);
  }
}

// A received message of a kind no row draws (a body this version does not know) shows as a
// row that says so, as it arrives and when the chat opens again on it.
TEST_F(ChatScreenTest, AMessageOfAKindNoRowDrawsShowsARowThatSaysSo) {
  const int kinds[] = {0, 6, 8, 99, -1};
  openChat();
  double at = kNow - 10 * kMinute;
  for (const int kind : kinds) {
    services::im::MessageRecord record;
    record.messageId = "kind-" + std::to_string(kind);
    record.from = kPatientIm;
    record.to = kDoctorIm;
    record.timestamp = static_cast<std::int64_t>((at += kMinute) * 1000);
    record.bodies = {services::im::MessageBody::makeText("看不见")};
    record.bodies.front().type = static_cast<services::im::BodyType>(kind);
    record.ext = names("张三");
    ASSERT_FALSE(hub->deliverMessage(record).has_value());
  }
  settle();
  const std::vector<std::string> expected(std::size(kinds), "text 此为新功能,需要更新");
  auto messageRows = [&] {
    std::vector<std::string> out;
    for (const auto& row : rows())
      if (row.rfind("time ", 0) != 0) out.push_back(row);
    return out;
  };
  EXPECT_EQ(messageRows(), expected) << "as they arrive";
  EXPECT_EQ(rowIds().size(), std::size(kinds));
  openChat();
  EXPECT_EQ(messageRows(), expected) << "read back from the store";
}

// A received stamp no time text can show (the largest 64-bit number, 9999, 2100, 0, negative)
// is read as the time the message came: the chat places it there, among the others, and its
// time row reads that time.
TEST_F(ChatScreenTest, AStampOutsideWhatTheClockShowsIsPlacedAtTheTimeTheMessageCame) {
  const std::int64_t stamps[] = {INT64_MAX, 253402300800000, 4102444800000, 0, -1};
  store(text("earlier", "早些", kNow - kHour));
  openChat();
  int n = 0;
  for (const std::int64_t stamp : stamps) {
    services::im::MessageRecord record;
    record.messageId = "stamp-" + std::to_string(++n);
    record.from = kPatientIm;
    record.to = kDoctorIm;
    record.timestamp = stamp;
    record.bodies = {services::im::MessageBody::makeText("第" + std::to_string(n) + "条")};
    record.ext = names("张三");
    ASSERT_FALSE(hub->deliverMessage(record).has_value());
    settle();
  }
  const std::vector<std::string> expected{"time 08:30", "text 早些", "time 09:30", "text 第1条", "text 第2条",
                                          "text 第3条", "text 第4条", "text 第5条"};
  EXPECT_EQ(rows(), expected) << "as they arrive";
  const std::vector<std::string> ids{"earlier", "stamp-1", "stamp-2", "stamp-3", "stamp-4", "stamp-5"};
  EXPECT_EQ(rowIds(), ids);
  openChat();
  EXPECT_EQ(rowIds(), ids) << "read back from the store";
  for (const auto& row : rows())
    if (row.rfind("time ", 0) == 0) {
      EXPECT_TRUE(row == "time 08:30" || row == "time 09:30") << row;
    }
  for (const auto& message : conversation()->loadNumbersOfMessages(10, INT64_MAX))
    if (message->messageId() != "earlier") {
      EXPECT_GE(message->timestamp(), static_cast<std::int64_t>(kNow * 1000));
      EXPECT_LT(message->timestamp(), static_cast<std::int64_t>((kNow + kMinute) * 1000));
    }
}

// A stamp no time text can show that the store already held (the largest 64-bit number, 9999,
// 2100, 0, negative, seconds) is read as a received one is: the message is in its chat, at the
// moment it is read, in the order it was stored, after the messages of earlier times and before
// one a peer's clock put later, and its time row reads that moment.
TEST_F(ChatScreenTest, AStoredStampOutsideWhatTheClockShowsIsReadAsAReceivedOneIs) {
  const std::int64_t stamps[] = {INT64_MAX, 253402300800000, 4102444800000, 0, -1, INT64_MIN, 1741910400};
  store(text("earlier", "早些", kNow - kHour));
  int n = 0;
  for (const std::int64_t stamp : stamps) {
    ++n;
    auto message = text("stored-" + std::to_string(n), "第" + std::to_string(n) + "条", 0);
    message->update([&](services::im::MessageRecord& record) { record.timestamp = stamp; });
    ASSERT_FALSE(conversation()->insertMessage(message));
  }
  store(text("ahead", "明天见", kNow + kDay));
  openChat();
  const std::vector<std::string> ids{"earlier",  "stored-1", "stored-2", "stored-3", "stored-4",
                                     "stored-5", "stored-6", "stored-7", "ahead"};
  EXPECT_EQ(rowIds(), ids);
  // Each read as the same moment, each of them is given its time row, as history rows of one
  // moment are.
  std::vector<std::string> expected{"time 08:30", "text 早些"};
  for (int i = 1; i <= 7; ++i) {
    expected.push_back("time 09:30");
    expected.push_back("text 第" + std::to_string(i) + "条");
  }
  auto shown = rows();
  ASSERT_GE(shown.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  for (const auto& row : shown) EXPECT_EQ(row.find("00-1-1"), std::string::npos) << row;
  // The conversation's latest, as the store gives it, is the one a peer's clock put later; without
  // it, the last stored.
  ASSERT_TRUE(conversation()->latestMessage());
  EXPECT_EQ(conversation()->latestMessage()->messageId(), "ahead");
}

// The chat screen as the table sees it: how often the number of rows it answers changes, which
// is how often rows went in.
class CountingChat : public ChatViewController {
 public:
  using ChatViewController::ChatViewController;
  int numberOfRowsInSection(ui::TableView& table, int section) override {
    const int rows = ChatViewController::numberOfRowsInSection(table, section);
    if (rows != lastRows) ++changes;
    lastRows = rows;
    return rows;
  }
  int lastRows = -1;
  int changes = 0;
};

// A burst of 1,200 messages arriving at once while the chat is open: every one is stored and
// shown, once and in order, and the rows go in once per batch the client receives, not once
// each. Each is acknowledged to the service once, and only once the store holds it.
TEST_F(ChatScreenTest, ABurstOfMessagesIsStoredWholeAndDrawnOncePerBatch) {
  constexpr int kBurst = 1200;
  // The store as another reader of its file sees it, when the service hears an acknowledgement.
  auto reader = services::im::Store::open(kDoctorIm);
  ASSERT_TRUE(reader);
  std::vector<std::string> acknowledged;
  std::vector<std::string> acknowledgedUnstored;
  hub->setKeeper({nullptr, [&](const std::string&, const std::vector<std::string>& ids) {
                    const auto held = reader->held(ids);
                    for (const auto& id : ids) {
                      acknowledged.push_back(id);
                      if (!held.contains(id)) acknowledgedUnstored.push_back(id);
                    }
                  }});
  auto counting = AllocDeallocViewController::create<CountingChat>(kPatientIm, false);
  chat = counting;
  auto root = AllocDeallocViewController::create<BasicViewController>();
  navigation = ZVNavigationController::create(root);
  harness->host(navigation);
  navigation->pushViewController(chat, false);
  settle();
  const int changesBefore = counting->changes;
  const auto at = static_cast<std::int64_t>(kNow * 1000);
  for (int i = 0; i < kBurst; ++i) {
    services::im::MessageRecord record;
    record.messageId = "burst-" + std::to_string(i);
    record.from = kPatientIm;
    record.to = kDoctorIm;
    record.timestamp = at + i;
    record.bodies = {services::im::MessageBody::makeText("第" + std::to_string(i) + "条")};
    record.ext = names("张三");
    ASSERT_FALSE(hub->deliverMessage(record).has_value());
  }
  settle();
  std::vector<std::string> expected;
  for (int i = 0; i < kBurst; ++i) expected.push_back("burst-" + std::to_string(i));
  EXPECT_EQ(storedIds(), expected);
  EXPECT_EQ(rowIds(), expected);
  EXPECT_EQ(acknowledged, expected);
  EXPECT_TRUE(acknowledgedUnstored.empty()) << acknowledgedUnstored.size() << " acknowledged before they were stored";
  const int batches = static_cast<int>((kBurst + services::im::Client::kReceivedBatch - 1) /
                                       services::im::Client::kReceivedBatch);
  EXPECT_LE(counting->changes - changesBefore, batches);
  EXPECT_EQ(conversation()->unreadMessagesCount(), 0u) << "read as they show";
  hub->setKeeper({});
}

}  // namespace
}  // namespace messaging_test
