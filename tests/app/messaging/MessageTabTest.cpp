/*
 * Drives the message tab against a fake server and an IM hub, and compares its rows by name,
 * detail, time and unread badge. Tests leave messages for the doctor, open the tab and read the
 * list, which joins two sources: the assistant's summary, fetched from the server, and the
 * conversations, read from the chat store. The assistant heads the list and the conversations
 * follow, newest first. Because the sources fail separately, many tests break one and check that
 * the other still shows. The later tests search, open, delete and refresh; what is left or
 * answered must be in place before the tab asks for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Messaging/ChatViewController.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/LastMessageText.h"
#include "Messaging/MessageAssitantViewController.h"
#include "Messaging/MessageExtension.h"
#include "MessagingFixture.h"
#include "Tool/ApiSign.h"
#include "Tool/Md5.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RunLoop.h"
#include "support/BlankTexts.h"
#include "db/Database.h"
#include "services/im/Store.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/SearchBar.h"
#include "ui/SearchResultsTableView.h"
#include "ui/TextField.h"
#include "ui/ShownText.h"

namespace messaging_test {
namespace {

using services::im::MessageBody;

// Times in the expected rows count from kNow, which reads as 09:30: a message left an hour before
// shows 08:30, one from a minute before 09:29.
class MessageTabTest : public MessagingFixture {
 protected:
  // The answer is in place before a test body runs, so a test that says nothing of the summary
  // still gets the assistant's row.
  MessageTabTest() { answerSummary(summary()); }

  // 张三 wrote today, 李医生 shared a link yesterday, 王女士 asked in the question area.
  void leaveThree() {
    // Two messages from one peer give a single row with 2 unread, and the text and time of the
    // later one: 20 minutes before 09:30 is 09:10.
    leaveText("uid_3001", "张三", "医生您好[):]", kNow - 3 * kDay);
    leaveText("uid_3001", "张三", "这是我昨天的血压记录", kNow - 20 * kMinute);
    leave("did_10087", "share-1", kNow - kDay - 2 * kHour, MessageBody::makeText("分享了一个链接"),
          MessageExtension::makeShare({"李医生", "", "王示例", ""}, {"", "", "家庭血压监测", "https://example.org", ""}));
    leaveText("qid_501", "王女士", "孩子发烧三天了", kNow - 2 * kDay - kHour);
  }

  // Types into the search field and returns the table in front, or null when no table is on
  // screen. With a search that shows no results, the front table may be the list itself.
  std::shared_ptr<ui::TableView> resultsAfterTyping(const std::string& text) {
    EXPECT_TRUE(harness->tap(harness->find<ui::SearchBar>()->searchField())) << harness->lastError();
    EXPECT_TRUE(harness->type(text)) << harness->lastError();
    base::RunLoop::main().runPending();
    // The results table lies over the list.
    for (auto& view : ui::automation::frontToBack())
      if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) return table;
    return nullptr;
  }
};

TEST_F(MessageTabTest, AVisitorSeesOnlyTheEmptyView) {
  // An empty pid is what makes the user a visitor. The list is hidden and the server is not asked
  // at all.
  ASSERT_TRUE(DoctorInfo().saveDoctorInfoWithDict({{"pid", ""}}));
  auto tab = openTab();
  EXPECT_TRUE(harness->shows("暂无消息"));
  EXPECT_TRUE(list(tab)->isHidden());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(MessageTabTest, ACertifiedDoctorSeesTheAssistantFirstThenConversationsNewestFirst) {
  leaveThree();
  auto tab = openTab();
  // The assistant stays on top although its 08:00 is older than the 09:10 below it; only the
  // conversations are sorted by time. Yesterday's message shows the day as a word and the one from
  // two days ago the weekday.
  const std::vector<Shown> expected{
      {"消息小助手", "您有一个新的患者提问", "08:00", "dot"},
      {"张三", "这是我昨天的血压记录", "09:10", "2"},
      {"李医生", "分享了一个链接给您", "昨天 07:30", "1"},
      {"王女士", "孩子发烧三天了", "星期三 08:30", "1"},
  };
  EXPECT_EQ(rows(*list(tab)), expected);
  EXPECT_FALSE(harness->shows("暂无消息"));
  // The summary is asked for the doctor, signed with the doctor's id.
  const auto request = server.requestsTo(kMsgListRoute).at(0);
  EXPECT_EQ(request.method, "GET");
  // The signature is the MD5 of the doctor's id followed by the API key, and the id is sent beside
  // it as userid.
  const net::form::Pairs parameters{{"sign", Md5::getMd5_32Bit_String("10086" + ApiSign::apiKey())}, {"command", "msgList"}, {"userid", "10086"}};
  EXPECT_EQ(request.query, parameters);
}

TEST_F(MessageTabTest, TheAssistantRowStandsWithoutUnreadNoticesButWithoutItsDot) {
  // A count of 0 removes the dot only; the row keeps its text and time.
  answerSummary(summary(0));
  auto tab = openTab();
  EXPECT_EQ(rows(*list(tab)), (std::vector<Shown>{{"消息小助手", "您有一个新的患者提问", "08:00", ""}}));
}

TEST_F(MessageTabTest, ASummaryOfAnyShapeStillHeadsTheList) {
  struct Case {
    const char* what;
    base::Value data;
    Shown row;
  };
  // Each summary is well formed JSON with a wrong or unusual part. Counts and stamps are also read
  // from text, and a stamp may be in seconds or in milliseconds: 1741910400 gives 08:00 and kNow *
  // 1000 gives 09:30. Whatever cannot be read as a time falls back to now, also 09:30.
  const Case cases[] = {
      {"data no object", "系统通知", {"消息小助手", "", "09:30", ""}},
      {"a count as text", {{"detail", "两条"}, {"msgTotal", "2"}, {"createtime", "1741910400"}},
       {"消息小助手", "两条", "08:00", "dot"}},
      {"a time in words", {{"detail", "无时间"}, {"msgTotal", 1}, {"createtime", "刚刚"}},
       {"消息小助手", "无时间", "09:30", "dot"}},
      {"types no list", {{"detail", "x"}, {"msgTotal", 0}, {"createtime", kNow * 1000}, {"data", "none"}},
       {"消息小助手", "x", "09:30", ""}},
      // A stamp beyond 64 bits is no stamp: now, as for a missing one.
      {"a stamp past 64 bits", {{"detail", "x"}, {"msgTotal", 0}, {"createtime", "17419104001741910400"}},
       {"消息小助手", "x", "09:30", ""}},
      {"a stamp of 1e300", {{"detail", "x"}, {"msgTotal", 0}, {"createtime", 1e300}}, {"消息小助手", "x", "09:30", ""}},
      {"a stamp of -1e300 as text", {{"detail", "x"}, {"msgTotal", 0}, {"createtime", "-1e300"}},
       {"消息小助手", "x", "09:30", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answerSummary({{"code", 0}, {"data", c.data}});
    auto tab = openTab();
    EXPECT_EQ(rows(*list(tab)), (std::vector<Shown>{c.row}));
  }
}

TEST_F(MessageTabTest, AnExpertSeesConversationsWithoutTheAssistant) {
  // These two fields together make the account an expert. Its tab does without the assistant, so
  // the summary is not requested either.
  signIn({{"isjob", "2"}, {"xiaozhan", {{"dati", "1"}}}});
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  auto tab = openTab();
  EXPECT_EQ(rows(*list(tab)), (std::vector<Shown>{{"张三", "你好", "08:30", "1"}}));
  EXPECT_TRUE(server.requestsTo(kMsgListRoute).empty());
}

TEST_F(MessageTabTest, ARefusedSummaryShowsItsMessageAndTheConversationsAlone) {
  // A code other than 0 with a message is the server's refusal, told in an alert. A reply that
  // breaks off, as in the next test, brings no alert.
  answerSummary({{"code", 3}, {"msg", "服务器维护中"}});
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  auto tab = openTab();
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->title(), "提示");
  EXPECT_EQ(harness->alerts()[0]->message(), "服务器维护中");
  EXPECT_EQ(rows(*list(tab)), (std::vector<Shown>{{"张三", "你好", "08:30", "1"}}));
}

TEST_F(MessageTabTest, AFailedSummaryStillListsTheConversationsTheStoreHolds) {
  // The first summary breaks off: the conversations show all the same, without a word.
  auto broken = testing_support::FakeReply::json(summary());
  // The reply is cut short on its way, so the tab gets a failure rather than a summary it could
  // read.
  broken.dropAfter = 4;
  server.on(kMsgListRoute, broken);
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  auto tab = openTab();
  EXPECT_EQ(rows(*list(tab)), (std::vector<Shown>{{"张三", "你好", "08:30", "1"}}));
  EXPECT_FALSE(list(tab)->isHidden());
  EXPECT_TRUE(harness->alerts().empty()) << "no message for a failure";

  // Once shown, the assistant row stays through a later failure, above the conversations as
  // they stand now.
  answerSummary(summary());
  tab->refreshDataSource();
  settle();
  ASSERT_EQ(rows(*list(tab)).size(), 2u);
  // The row is kept as it shows now, to be compared whole after the failure instead of against
  // fixed texts.
  const Shown assistant = rows(*list(tab)).front();
  EXPECT_EQ(assistant.name, "消息小助手");
  // With the server stopped the next refresh must fail. The message left afterwards shows that the
  // conversations are still read anew from the store.
  server.stop();
  leaveText("did_10087", "李医生", "在吗", kNow - kMinute);
  tab->refreshDataSource();
  settle();
  EXPECT_EQ(rows(*list(tab)),
            (std::vector<Shown>{assistant, {"李医生", "在吗", "09:29", "1"}, {"张三", "你好", "08:30", "1"}}));
  EXPECT_TRUE(harness->alerts().empty());
}

// A number that cannot be read is no number: the summary stands, read as if that number were
// missing (its time now, no unread notices), and the assistant heads the list above the
// conversations. One too small for a double is zero, the stamp 0 is.
TEST_F(MessageTabTest, ANumberThatCannotBeReadIsNoNumberAndTheAssistantStays) {
  // The count covers the whole process, so it is noted first and compared after the loops. A
  // reader that threw inside a run loop task would raise it even if the rows looked right.
  const auto thrown = base::RunLoop::thrownTasks().count;
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  const Shown conversation{"张三", "你好", "08:30", "1"};
  base::Value inStamp = summary();
  // A mark that the fake reply replaces with the bare number text. The numbers tried below, such
  // as NaN, cannot be written as ordinary JSON values.
  inStamp["data"]["createtime"] = "@number";
  base::Value inCount = summary();
  inCount["data"]["msgTotal"] = "@number";
  // Here the unreadable number sits in one entry of the type list. The assistant's own time and
  // count are sound, so its row must look as usual.
  base::Value inType = summary(1, base::Value::array({{{"type", 1}, {"msgnum", 1}, {"title", "问题广场"},
                                                       {"createtime", "@number"}}}));
  const struct {
    const char* what;
    const base::Value& reply;
    Shown assistant;
  } cases[] = {
      {"stamp", inStamp, {"消息小助手", "您有一个新的患者提问", "09:30", "dot"}},
      {"count", inCount, {"消息小助手", "您有一个新的患者提问", "08:00", ""}},
      {"type", inType, {"消息小助手", "您有一个新的患者提问", "08:00", "dot"}},
  };
  for (const char* number : {"1e309", "-1e309", "NaN", "Infinity", "-Infinity"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(number) + " in the " + c.what);
      // Five number texts in three places make fifteen replies. The tab is opened again for each,
      // so no row is left over from the case before.
      server.on(kMsgListRoute, testing_support::FakeReply::json(c.reply, "@number", number));
      auto tab = openTab();
      EXPECT_EQ(rows(*list(tab)), (std::vector<Shown>{c.assistant, conversation}));
      EXPECT_TRUE(harness->alerts().empty());
    }
  }
  EXPECT_EQ(base::RunLoop::thrownTasks().count, thrown) << base::RunLoop::thrownTasks().lastWhat;

  // 1e-400 is too small for a double and becomes 0, which is a valid stamp: the start of 1970,
  // shown as 08:00 in the local time the rows use.
  server.on(kMsgListRoute, testing_support::FakeReply::json(inStamp, "@number", "1e-400"));
  auto tab = openTab();
  EXPECT_EQ(rows(*list(tab)).front(), (Shown{"消息小助手", "您有一个新的患者提问", "1970-01-01 08:00", "dot"}));
}

TEST_F(MessageTabTest, ConversationsWithoutMessagesComeLast) {
  // Asking for the conversation creates it, so it stands in the store without a message.
  client->conversationForChatter("did_10088", false);
  leaveText("uid_3001", "张三", "早", kNow - 2 * kDay);
  leaveText("did_10087", "李医生", "晚", kNow - kHour);
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  // The assistant and three conversations. The empty one keeps its row at the end, though it has
  // no time to sort by.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1].name, "李医生");
  EXPECT_EQ(shown[2].name, "张三");
  EXPECT_EQ(shown[3], (Shown{"", "", "", ""})) << "no message: no name, text or time";
}

TEST_F(MessageTabTest, ConversationsOfTheSameTimeStandInTheOrderOfTheirChatters) {
  // Left in another order than the one expected, so the order of arrival cannot pass for the right
  // one. The three of equal time go by chatter, uid_3001 to uid_3003, and the newer uid_3000 comes
  // before them for its time alone.
  leaveText("uid_3003", "丙", "三", kNow - kHour);
  leaveText("uid_3001", "甲", "一", kNow - kHour);
  leaveText("uid_3000", "新", "最新", kNow - kMinute);
  leaveText("uid_3002", "乙", "二", kNow - kHour);
  auto tab = openTab();
  std::vector<std::string> names;
  for (const auto& row : rows(*list(tab))) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"消息小助手", "新", "甲", "乙", "丙"}));
}

// A latest message whose stored bodies or extension do not read shows what does read of
// it: its last body of a known kind, the names of an extension that is a dictionary.
TEST_F(MessageTabTest, AStoredMessageThatDoesNotReadShowsWhatReadsOfIt) {
  const struct {
    const char* name;
    const char* bodies;
    const char* ext;
    Shown row;
  } cases[] = {
      {"bodies that do not read", "not json", R"({"fromRealName":"甲"})", {"甲", "此为新功能,需要更新", "09:29", "1"}},
      {"a body of no known kind last", R"([{"type":1,"text":"留下"},{"type":99}])", R"({"fromRealName":"乙"})",
       {"乙", "留下", "09:28", "1"}},
      {"no bodies", "[]", R"({"fromRealName":"丙"})", {"丙", "此为新功能,需要更新", "09:27", "1"}},
      {"an extension that does not read", R"([{"type":1,"text":"你好"}])", R"({"fromRealName":)",
       {"用户4", "你好", "09:26", "1"}},
      {"an extension that is a list", R"([{"type":1,"text":"你好"}])", "[1,2]", {"用户5", "你好", "09:25", "1"}},
      {"a name that is a number", R"([{"type":1,"text":"你好"}])", R"({"fromRealName":12})",
       {"12", "你好", "09:24", "1"}},
  };
  // A second connection to the client's own database file, since rows with broken JSON are to be
  // put there as plain text, past the client's message types.
  auto database = db::Database::openAtPath(services::im::Store::folderFor(kDoctorIm) / "im.sqlite");
  ASSERT_TRUE(database);
  int n = 0;
  for (const auto& c : cases) {
    const std::string peer = "uid_" + std::to_string(++n);
    // Creates the conversation that the message row below belongs to.
    client->conversationForChatter(peer, false);
    // The timestamp is in milliseconds and a minute older for each case, so the rows keep the
    // order of the cases: 09:29 for the first, 09:24 for the sixth. With is_read at 0 each shows 1
    // unread.
    ASSERT_TRUE(database->execute(
        "INSERT INTO messages (id, chatter, sender, receiver, timestamp, is_group, group_sender, is_read, "
        "is_played, delivery, bodies, ext) VALUES (?, ?, ?, ?, ?, 0, '', 0, 0, 2, ?, ?)",
        peer + "-1", peer, peer, kDoctorIm, static_cast<std::int64_t>((kNow - n * kMinute) * 1000), c.bodies,
        c.ext));
  }
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  // The assistant takes row 0, so case i is found at row 1 + i. The size is checked first to keep
  // those indexes inside the list.
  ASSERT_EQ(shown.size(), 1u + std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(shown[1 + i], cases[i].row);
  }
}

// A group's row names the member who wrote last, as any row names its peer, and opens the
// group's chat under the group's subject.
TEST_F(MessageTabTest, AGroupRowNamesItsLastWriterAndOpensUnderTheGroupsSubject) {
  const std::string group = groupWithDoctor("会诊群");
  // An empty id would mean that the group was not made, and the text below would then have no
  // group to go to.
  ASSERT_FALSE(group.empty());
  receiveText("请会诊", group, true, names("李医生"));
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  ASSERT_EQ(shown.size(), 2u);
  // The name comes from the extension of the last message, not from the group; the subject appears
  // only as the title of the opened chat.
  EXPECT_EQ(shown[1], (Shown{"李医生", "请会诊", "09:30", "1"}));
  ASSERT_TRUE(harness->tap(list(tab)->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)))) << harness->lastError();
  harness->advance(1);
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->chatter(), group);
  EXPECT_EQ(chat->title(), "会诊群");
}

TEST_F(MessageTabTest, TheSubtitleFollowsTheLatestMessagesKind) {
  const std::string picture = (base::paths::tmp() / "p.jpg").string();
  // One small file serves as picture, video, thumbnail and voice alike, as the row names only the
  // kind of the message and does not show its content.
  ASSERT_TRUE(base::files::writeAtomically(picture, std::string("\xFF\xD8pic", 5)));
  // The minutes rise from message to message, so the rows come in the order they are left here.
  // The first also shows that an emoticon code in the text is turned into its emoji.
  leave("uid_1", "m1", kNow - 1 * kMinute, MessageBody::makeText("好的[(D)]"), names("甲"));
  leave("uid_2", "m2", kNow - 2 * kMinute, MessageBody::makeImage(picture, {10, 10}, 1), names("乙"));
  leave("uid_3", "m3", kNow - 3 * kMinute, MessageBody::makeVideo(picture, picture, {10, 10}, 3), names("丙"));
  leave("uid_4", "m4", kNow - 4 * kMinute, MessageBody::makeLocation(31.2, 121.5, "上海"), names("丁"));
  leave("uid_5", "m5", kNow - 5 * kMinute, MessageBody::makeVoice(picture, 2), names("戊"));
  // The doctor's own shared link: the peer is its receiver.
  keepOwn("did_10087", {MessageBody::makeText("分享了一个链接")}, kNow - 6 * kMinute,
          MessageExtension::makeShare({"王示例", "", "李医生", ""}, {"", "", "标题", "https://example.org", ""}));
  auto tab = openTab();
  std::vector<std::string> subtitles;
  for (const auto& row : rows(*list(tab))) subtitles.push_back(row.name + ":" + row.detail);
  // The link is the doctor's own, so the line says that he shared it. In leaveThree() the peer
  // shared one, and the line says it was shared with him.
  const std::vector<std::string> expected{
      "消息小助手:您有一个新的患者提问", "甲:好的\xF0\x9F\x91\x8D", "乙:[图片]", "丙:[视频]", "丁:[位置]",
      "戊:[语音]",                      "李医生:您分享了一个链接"};
  EXPECT_EQ(subtitles, expected);
}

TEST_F(MessageTabTest, MessagesOfAnyShapeShowEmptyTextsRatherThanFail) {
  const std::string longText(100000, 'a');
  // Without an extension there is no name to show, so the row is named after the conversation:
  // uid_1 gives 用户1.
  leave("uid_1", "no-ext", kNow - 1 * kMinute, MessageBody::makeText("没有扩展"), base::Value());
  leave("uid_2", "long", kNow - 2 * kMinute, MessageBody::makeText(longText), names("乙"));
  // An own message does not count as unread, so its badge stays empty.
  keepOwn("uid_4", {MessageBody::makeCommand("login")}, kNow - 4 * kMinute, base::Value());
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1], (Shown{"用户1", "没有扩展", "09:29", "1"}));
  EXPECT_EQ(shown[2].name, "乙");
  // The expected text is made with the same cut and the same limit as the row's, so this does not
  // depend on the number itself.
  EXPECT_EQ(shown[2].detail, ui::shownText(longText, ui::kMaxRowTextLength)) << "a row shows a bounded prefix";
  EXPECT_EQ(shown[3], (Shown{"用户4", "此为新功能,需要更新", "09:26", ""})) << "a kind the list does not name";
}

// A peer's extension that is no dictionary is no extension: its row reads as a row whose
// latest message carries none, whatever shape the extension takes, and is named by its
// conversation.
TEST_F(MessageTabTest, AnExtensionThatIsNoDictionaryIsNoExtension) {
  // A list that contains a valid dictionary of names, and text that happens to be JSON, must not
  // be searched for a name either.
  const std::pair<const char*, base::Value> shapes[] = {
      {"a list", base::Value::array({1, 2, 3})},
      {"a list of names", base::Value::array({names("甲")})},
      {"JSON text of a list", "[1,2,3]"},
      {"a number", 12},
      {"plain text", "甲"},
  };
  // An older message with a name stands in each conversation, so a row that borrowed the name from
  // it would show 乙 instead of the conversation's own.
  leave("uid_1", "uid_1-named", kNow - 3 * kMinute, MessageBody::makeText("早"), names("乙"));
  // This conversation has no extension on its latest message and gives the row that the shaped
  // ones have to match.
  leave("uid_1", "uid_1-none", kNow - 1 * kMinute, MessageBody::makeText("你好"), base::Value());
  int n = 1;
  for (const auto& [what, ext] : shapes) {
    // The peers start at uid_2, as uid_1 is the row to compare with. All latest messages have the
    // same time, so the rows stand in the order of their chatters.
    const std::string peer = "uid_" + std::to_string(++n);
    leave(peer, peer + "-named", kNow - 3 * kMinute, MessageBody::makeText("早"), names("乙"));
    leave(peer, peer + "-shaped", kNow - 1 * kMinute, MessageBody::makeText("你好"), ext);
  }
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  ASSERT_EQ(shown.size(), 2u + std::size(shapes));
  EXPECT_EQ(shown[1], (Shown{"用户1", "你好", "09:29", "2"}));
  for (std::size_t i = 0; i < std::size(shapes); ++i) {
    SCOPED_TRACE(shapes[i].first);
    // Shape i belongs to peer uid_(i + 2), so the first shape gives 用户2. Both messages are unread,
    // hence 2.
    EXPECT_EQ(shown[2 + i], (Shown{"用户" + std::to_string(i + 2), "你好", "09:29", "2"}));
  }
}

// A latest message of a kind no row draws, a body this version does not know, says so.
TEST_F(MessageTabTest, ALatestMessageOfAKindNoRowDrawsSaysSo) {
  const int kinds[] = {0, 6, 8, 99, -1};
  int n = 0;
  for (const int kind : kinds) {
    auto body = MessageBody::makeText("看不见");
    // The body keeps its text while its kind is overwritten with a number that the list does not
    // draw. The text must not show through.
    body.type = static_cast<services::im::BodyType>(kind);
    ++n;
    leave("uid_" + std::to_string(n), "kind-" + std::to_string(kind), kNow - n * kMinute, body, names("张三"));
  }
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  ASSERT_EQ(shown.size(), 1u + std::size(kinds));
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i]);
    EXPECT_EQ(shown[1 + i].name, "张三");
    EXPECT_EQ(shown[1 + i].detail, "此为新功能,需要更新");
  }
}

// A stamp no time text can show (past 2099, at or before 1974, the largest 64-bit number) is
// read as the time the message came: the row lists it at that time and shows it.
TEST_F(MessageTabTest, ALatestMessageStampedOutsideWhatTheClockShowsReadsAsTheTimeItCame) {
  // Stamps are in milliseconds. 4102444800000 is the start of 2100, just past the range, and
  // 1741915800 is a time given in seconds, which read as milliseconds falls in January 1970.
  const std::int64_t stamps[] = {INT64_MAX, 253402300800000, 4102444800000, 0, -1, INT64_MIN, 1741915800};
  int n = 0;
  for (const std::int64_t stamp : stamps) {
    const std::string peer = "uid_" + std::to_string(++n);
    // The sender needs an account at the hub before a message can be delivered in his name.
    ASSERT_FALSE(hub->createAccount(peer, "pw-" + peer).has_value());
    services::im::MessageRecord record;
    record.messageId = "stamp-" + std::to_string(n);
    record.from = peer;
    record.to = kDoctorIm;
    record.timestamp = stamp;
    record.bodies = {MessageBody::makeText("几点")};
    record.ext = names("张三");
    // Delivered through the hub, so the message arrives as one sent by a peer does. The next test
    // puts the same stamps straight into the store.
    ASSERT_FALSE(hub->deliverMessage(record).has_value());
  }
  // An ordinary message from 08:30 as a mark: a row sorted by its raw stamp of 0 or -1 would fall
  // below it.
  leaveText("uid_9", "李四", "早些", kNow - kHour);
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  ASSERT_EQ(shown.size(), 2u + std::size(stamps));
  for (std::size_t i = 0; i < std::size(stamps); ++i) {
    SCOPED_TRACE(stamps[i]);
    // The rows all have the time of arrival. A raw stamp used for either the order or the text
    // would make at least one of them differ.
    EXPECT_EQ(shown[1 + i], (Shown{"张三", "几点", "09:30", "1"}));
  }
  EXPECT_EQ(shown.back().name, "李四") << "the earlier message lists after them";
}

// A latest message the store already held with a stamp no time text can show is read as a
// received one is: its row shows the moment it is read, and lists first.
TEST_F(MessageTabTest, AStoredLatestMessageStampedOutsideWhatTheClockShowsReadsAsAReceivedOne) {
  const std::int64_t stamps[] = {INT64_MAX, 253402300800000, 4102444800000, 0, -1, INT64_MIN, 1741915800};
  int n = 0;
  for (const std::int64_t stamp : stamps) {
    const std::string peer = "uid_" + std::to_string(++n);
    services::im::MessageRecord record;
    record.messageId = "stored-" + std::to_string(n);
    record.from = peer;
    record.to = kDoctorIm;
    // The record goes into the store without delivery, so it states its conversation itself.
    record.conversationChatter = peer;
    record.timestamp = stamp;
    record.bodies = {MessageBody::makeText("几点")};
    record.ext = names("张三");
    // False means that the insert reported no error, with the odd stamp passed in as it is.
    ASSERT_FALSE(client->conversationForChatter(peer, false)->insertMessage(services::im::Message::create(record)));
  }
  leaveText("uid_9", "李四", "早些", kNow - kHour);
  auto tab = openTab();
  const auto shown = rows(*list(tab));
  ASSERT_EQ(shown.size(), 2u + std::size(stamps));
  for (std::size_t i = 0; i < std::size(stamps); ++i) {
    SCOPED_TRACE(stamps[i]);
    EXPECT_EQ(shown[1 + i].name, "张三");
    EXPECT_EQ(shown[1 + i].detail, "几点");
    EXPECT_EQ(shown[1 + i].time, "09:30");
  }
  EXPECT_EQ(shown.back().name, "李四") << "the earlier message lists after them";
}

// A peer's text may be megabytes: the row's line is made from its start, never from all of it.
TEST(LastMessageTextTest, ATenMegabyteTextGivesALineAsLongAsARowShows) {
  // Four bytes repeated 2,500,000 times make 10,000,000 bytes. The text consists of codes only, so
  // a cut before they are replaced could fall inside one.
  std::string text;
  for (int i = 0; i < 2'500'000; ++i) text += "[):]";
  const std::string line = LastMessageText::of({MessageBody::makeText(text)}, base::Value(), "uid_3001");
  // Cutting the line again changes nothing, so it already fits in a row.
  EXPECT_EQ(line, ui::shownText(std::string(line), ui::kMaxRowTextLength));
  // The limit counts characters, and one takes up to 4 bytes in UTF-8, hence the factor.
  EXPECT_LE(line.size(), 4 * ui::kMaxRowTextLength);
  // The line must begin with the emoji, which shows that the codes at the start were replaced and
  // not merely cut.
  EXPECT_EQ(line.rfind("\xF0\x9F\x98\x8A", 0), 0u) << "the emoticons shown as emoticons";
}

TEST_F(MessageTabTest, AQuestionAreaConversationOpensOnlyFromTheSearchResults) {
  leaveThree();
  auto tab = openTab();
  // In the list this row answers with an alert and opens nothing. The tab is still on top once the
  // alert is closed.
  ASSERT_TRUE(harness->tap("王女士")) << harness->lastError();
  ASSERT_EQ(harness->alerts().size(), 1u);
  EXPECT_EQ(harness->alerts()[0]->message(), "此为新功能,需要更新");
  ASSERT_TRUE(harness->pressAlertButton("确定"));
  EXPECT_EQ(top(), tab);

  auto results = resultsAfterTyping("王");
  ASSERT_TRUE(results);
  ASSERT_EQ(rows(*results), (std::vector<Shown>{{"王女士", "孩子发烧三天了", "星期三 08:30", "1"}}));
  ASSERT_TRUE(harness->tap(results->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0))));
  harness->advance(1);
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  // The same conversation opens from the results, and the chat takes over the name the row showed.
  EXPECT_EQ(chat->chatter(), "qid_501");
  EXPECT_EQ(chat->toUserRealName(), "王女士");
}

TEST_F(MessageTabTest, AChatOpenedFromTheResultsTakesTouchesAndBackFindsTheResults) {
  leaveThree();
  auto tab = openTab();
  auto results = resultsAfterTyping("张三");
  ASSERT_TRUE(results);
  ASSERT_TRUE(harness->tap(results->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)))) << harness->lastError();
  harness->advance(1);
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  // Without a window the results cannot lie over the chat and take its touches. The tap on the
  // toolbar button below tests this by use.
  EXPECT_FALSE(results->window()) << "the results left with the message tab";
  auto bar = harness->find<DXMessageToolBar>();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(harness->tap(bar->moreButton())) << harness->lastError();
  harness->advance(1);

  ASSERT_TRUE(harness->back()) << harness->lastError();
  harness->advance(1);
  EXPECT_EQ(top(), tab);
  // Going back brings the same results table to the window again, with no new typing.
  EXPECT_TRUE(results->window()) << "the search is still on";
  EXPECT_EQ(rows(*results), (std::vector<Shown>{{"张三", "这是我昨天的血压记录", "09:10", "2"}})) << "as they were";
}

TEST_F(MessageTabTest, SearchingMatchesTheAssistantByItsNameAndConversationsByTheirs) {
  leaveThree();
  auto tab = openTab();
  auto results = resultsAfterTyping("助手");
  ASSERT_TRUE(results);
  const auto shown = rows(*results);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].name, "消息小助手");
  auto cell = std::dynamic_pointer_cast<ChatListCell>(results->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  // The assistant's picture is checked as well as its name, since results are drawn by another
  // table than the list.
  EXPECT_EQ(cell->imageView()->image(), ui::Image::named("message_Assitant"));
  EXPECT_EQ(eventsSince(0), (std::vector<std::string>{"xxsearch"}));
  // A conversation matches by the name its row shows, not by its IM name.
  ASSERT_TRUE(harness->type("x")) << harness->lastError();
  EXPECT_EQ(results->numberOfRowsInSection(0), 0);
  // Ends this search first, so that the next word is typed into an empty field.
  ASSERT_TRUE(harness->find<ui::SearchBar>()->tapCancel());
  results = resultsAfterTyping("三");
  EXPECT_EQ(rows(*results), (std::vector<Shown>{{"张三", "这是我昨天的血压记录", "09:10", "2"}}));
  results = resultsAfterTyping("uid");
  EXPECT_EQ(results->numberOfRowsInSection(0), 0);
}

TEST_F(MessageTabTest, APaddedSearchFindsWhatItsWordFindsAndABlankOneLeavesTheList) {
  leaveThree();
  auto tab = openTab();
  ASSERT_TRUE(harness->tap(harness->find<ui::SearchBar>()->searchField())) << harness->lastError();
  // Gives null unless the results table is in the window. One that still exists after a search but
  // is no longer shown does not count as results.
  auto shownResults = [&]() -> std::shared_ptr<ui::TableView> {
    base::RunLoop::main().runPending();
    auto results = harness->find<ui::SearchResultsTableView>();
    return results && results->window() ? results : nullptr;
  };
  const std::vector<Shown> zhang{{"张三", "这是我昨天的血压记录", "09:10", "2"}};
  // Spaces around the word must not change the outcome: each padded form finds the same row as 张
  // alone.
  for (const std::string& padded : testing_support::paddedTexts("张")) {
    SCOPED_TRACE(padded);
    ASSERT_TRUE(harness->fillField(0, padded)) << harness->lastError();
    auto results = shownResults();
    ASSERT_TRUE(results);
    EXPECT_EQ(rows(*results), zhang);
  }
  // The blanks include the ideographic space and the zero-width space, which a check for the plain
  // space alone would let through as a search.
  for (const std::string& blank : testing_support::blankTexts({" ", "\u3000", "\u200B"})) {
    SCOPED_TRACE(blank);
    ASSERT_TRUE(harness->fillField(0, blank)) << harness->lastError();
    EXPECT_FALSE(shownResults()) << "what an empty search shows: the list below";
    EXPECT_EQ(rows(*list(tab)).size(), 4u);
  }
}

TEST_F(MessageTabTest, OpeningAConversationNamesTheChatAndReadsIt) {
  leaveThree();
  auto tab = openTab();
  ASSERT_TRUE(harness->tap("张三")) << harness->lastError();
  harness->advance(1);
  auto chat = std::dynamic_pointer_cast<ChatViewController>(top());
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->chatter(), "uid_3001");
  // The controller's title is the IM name, while the screen shows the peer's real name. The two
  // are kept apart, so a test for one says nothing of the other.
  EXPECT_EQ(chat->title(), "uid_3001");
  EXPECT_EQ(chat->toUserRealName(), "张三");
  EXPECT_TRUE(harness->shows("张三")) << "the chat's title";
  // Opening the chat is enough to mark its messages read. The row's badge is seen to go after the
  // way back below.
  EXPECT_EQ(client->conversationForChatter("uid_3001", false)->unreadMessagesCount(), 0u);
  ASSERT_TRUE(harness->back());
  harness->advance(1);
  settle();
  EXPECT_EQ(rows(*list(tab)).at(1), (Shown{"张三", "这是我昨天的血压记录", "09:10", ""}));
}

TEST_F(MessageTabTest, TheAssistantRowOpensTheNoticeTypes) {
  auto tab = openTab();
  ASSERT_TRUE(harness->tap("消息小助手")) << harness->lastError();
  harness->advance(1);
  EXPECT_TRUE(std::dynamic_pointer_cast<MessageAssitantViewController>(top()));
}

TEST_F(MessageTabTest, DeletingTheLastConversationKeepsTheAssistant) {
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  auto tab = openTab();
  // The swipe brings up the delete button that the next line presses.
  ASSERT_TRUE(harness->swipe(harness->find("张三"), ui::SwipeGestureRecognizer::Left)) << harness->lastError();
  ASSERT_TRUE(harness->tap("删除")) << harness->lastError();
  harness->advance(1);
  settle();
  EXPECT_EQ(rows(*list(tab)), (std::vector<Shown>{{"消息小助手", "您有一个新的患者提问", "08:00", "dot"}}));
  EXPECT_TRUE(client->conversationSummaries().empty()) << "the conversation and its messages are gone";
  // The assistant's row cannot be swiped away.
  EXPECT_FALSE(tab->canEditRowAtIndexPath(*list(tab), ui::IndexPath::forRow(0, 0)));
}

TEST_F(MessageTabTest, AnOlderSummaryLandingLastIsIgnored) {
  auto tab = openTab();
  // The next summary is slow and old; the one after it quick and new.
  base::Value old = summary();
  // The two summaries differ in this text only, which tells in the end which reply the row was
  // made from.
  old["data"]["detail"] = "旧的通知";
  answerSummary(old, 0.5);
  tab->refreshDataSource();
  // The first request came from opening the tab, the second from the refresh. Waiting until the
  // second has reached the server makes sure that it gets the slow answer before the answer is
  // replaced.
  ASSERT_TRUE(harness->runUntil([&] { return server.requestsTo(kMsgListRoute).size() == 2; }));
  base::Value fresh = summary();
  fresh["data"]["detail"] = "新的通知";
  answerSummary(fresh);
  leaveText("uid_3001", "张三", "你好", kNow - kHour);
  // The slow reply is still on its way when this newer request goes out, so the replies can land
  // in the wrong order.
  tab->refreshDataSource();
  settle();
  EXPECT_EQ(rows(*list(tab)).at(0).detail, "新的通知");
  EXPECT_EQ(rows(*list(tab)).size(), 2u);
}

TEST_F(MessageTabTest, AnUnreadChangeWhileTheTabShowsRebuildsTheList) {
  auto tab = openTab();
  const auto asked = server.requestsTo(kMsgListRoute).size();
  leaveText("uid_3001", "张三", "刚到的消息", kNow - kMinute);
  settle();
  // No refresh is called here. The new message alone must make the tab ask for the summary again
  // and read the conversations anew.
  EXPECT_GT(server.requestsTo(kMsgListRoute).size(), asked);
  EXPECT_EQ(rows(*list(tab)).at(1).detail, "刚到的消息");
}

}  // namespace
}  // namespace messaging_test
