/*
 * Checks the conversation list against slower ways of getting the same answers. Cases fill a
 * store, and its summaries, which give unread count and latest message for the whole list, are
 * compared with one query per conversation; the lighter listing is then compared with the
 * summaries. Further tests do the same through a logged-in client, with message rows written
 * straight into the database, and with a store whose table of unread counts is missing. Kept
 * counts are the delicate part, as saving, deleting and marking messages all have to leave them
 * right.
 */
#include <string>
#include <vector>

#include "ImFixture.h"
#include "db/Database.h"
#include "services/im/Store.h"

namespace im_test {
namespace {

constexpr std::int64_t kStart = 1500000000000;

// Chatter and number make up the id, so two calls with the same pair describe the same stored
// message, and saving the second rewrites the first. A higher number also gives a later time, by
// 1000 for each step.
MessageRecord record(const std::string& chatter, int n, bool read) {
  MessageRecord r;
  r.messageId = chatter + "-" + std::to_string(n);
  r.from = chatter;
  r.to = "did_1";
  r.conversationChatter = chatter;
  r.timestamp = kStart + n * 1000;
  r.isRead = read;
  r.deliveryState = DeliveryState::Delivered;
  r.bodies = {MessageBody::makeText("message " + std::to_string(n))};
  r.ext = {{"fromRealName", "患者"}};
  return r;
}

// A listed latest message reads as the full record of the same message.
void expectListedAs(const ListedMessage& listed, const MessageRecord& whole) {
  EXPECT_EQ(listed.from, whole.from);
  EXPECT_EQ(listed.timestamp, whole.timestamp);
  EXPECT_EQ(listed.bodies(), whole.bodies);
  EXPECT_EQ(listed.ext(), whole.ext);
}

// `unread` and `latestId` are what the conversation must show once `fill` has run, written down by
// hand so that two queries wrong in the same way still fail.
struct SummaryCase {
  const char* name;
  // Fills the store's conversation "uid_a" (and may touch others).
  std::function<void(Store&)> fill;
  std::size_t unread;
  const char* latestId;  // "" when the conversation has no message
};

class ConversationSummaryTest : public ImTest, public ::testing::WithParamInterface<SummaryCase> {
 protected:
  // The case's store: "uid_a" as it fills it, beside the group "group_b" with one unread.
  std::shared_ptr<Store> filledStore() {
    auto store = Store::open("did_1");
    // A null store is handed back for the caller to assert on, since ASSERT macros return without
    // a value and cannot be used in a function that returns one.
    if (!store) return nullptr;
    store->addConversation("uid_a", false);
    store->addConversation("group_b", true);
    // The unread message of the group is the older one, so its count of one and its read latest
    // message have to come from different rows.
    store->saveMessages({record("group_b", 1, false), record("group_b", 2, true)});
    GetParam().fill(*store);
    return store;
  }
};

// Each case against the per-row reads (unread count and latest message one query at a
// time), and against what the case says a user should see.
TEST_P(ConversationSummaryTest, GroupedQueryAnswersAsThePerRowReads) {
  const SummaryCase& c = GetParam();
  auto store = filledStore();
  ASSERT_TRUE(store);

  auto summaries = store->conversationSummaries();
  ASSERT_EQ(summaries.size(), 2u);
  for (const auto& summary : summaries) {
    SCOPED_TRACE(summary.chatter);
    // These reads ask for one conversation at a time and serve as the reference for the grouped
    // answer.
    EXPECT_EQ(summary.unreadCount, store->unreadCount(summary.chatter));
    EXPECT_EQ(summary.latestMessage, store->latestMessage(summary.chatter));
  }
  // The group is expected first in each case, although "uid_a" was added before it and, in some
  // cases, holds the later message. The fixed order lets the checks go by index.
  EXPECT_EQ(summaries[0].chatter, "group_b");
  EXPECT_TRUE(summaries[0].isGroup);
  const auto& a = summaries[1];
  EXPECT_EQ(a.chatter, "uid_a");
  EXPECT_FALSE(a.isGroup);
  EXPECT_EQ(a.unreadCount, c.unread);
  EXPECT_EQ(a.latestMessage ? a.latestMessage->messageId : std::string(), c.latestId);

  std::size_t total = 0;
  for (const auto& summary : summaries) total += summary.unreadCount;
  // The total is asked of the store separately and must equal the sum over the rows, so for the
  // case with 100 unread it is 101 with the one of the group.
  EXPECT_EQ(store->totalUnreadCount(), total);
}

// The listing reads only a list's columns of each latest message and makes no records:
// row by row it answers as the full summaries.
TEST_P(ConversationSummaryTest, TheListingAnswersAsTheFullSummaries) {
  auto store = filledStore();
  ASSERT_TRUE(store);
  const auto summaries = store->conversationSummaries();
  const auto listing = store->conversationListing();
  ASSERT_EQ(listing.size(), summaries.size());
  for (std::size_t i = 0; i < listing.size(); ++i) {
    SCOPED_TRACE(summaries[i].chatter);
    EXPECT_EQ(listing[i].chatter, summaries[i].chatter);
    EXPECT_EQ(listing[i].isGroup, summaries[i].isGroup);
    EXPECT_EQ(listing[i].unreadCount, summaries[i].unreadCount);
    // Presence is asserted before the contents, because the next line reads through both
    // optionals.
    ASSERT_EQ(listing[i].latestMessage.has_value(), summaries[i].latestMessage.has_value());
    if (summaries[i].latestMessage) expectListedAs(*listing[i].latestMessage, *summaries[i].latestMessage);
  }
}

// The last argument makes each case's name part of its test name, so names have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConversationSummaryTest,
    ::testing::Values(
        SummaryCase{"NoMessages", [](Store&) {}, 0, ""},
        SummaryCase{"OnlyReadMessages",
                    [](Store& s) { s.saveMessages({record("uid_a", 1, true), record("uid_a", 2, true)}); }, 0,
                    "uid_a-2"},
        SummaryCase{"OneUnread", [](Store& s) { s.saveMessages({record("uid_a", 1, true), record("uid_a", 2, false)}); },
                    1, "uid_a-2"},
        SummaryCase{"ManyUnread",
                    [](Store& s) {
                      std::vector<MessageRecord> batch;
                      // Messages whose number divides by three are unread: 0, 3 and so on up to
                      // 297, which makes 100. The latest, 299, leaves a remainder of 2 and is
                      // read.
                      for (int n = 0; n < 300; ++n) batch.push_back(record("uid_a", n, n % 3 != 0));
                      s.saveMessages(batch);
                    },
                    100, "uid_a-299"},
        SummaryCase{"DeletedLatestMessage",
                    [](Store& s) {
                      // Deleting the unread latest message has to do two things: take the count
                      // from 2 to 1 and let the message before it become the latest.
                      s.saveMessages({record("uid_a", 1, false), record("uid_a", 2, false)});
                      s.removeMessage("uid_a-2");
                    },
                    1, "uid_a-1"},
        SummaryCase{"EveryMessageDeleted",
                    [](Store& s) {
                      // The messages go but the conversation stays in the list, with no latest
                      // message and no unread left over in its count.
                      s.saveMessages({record("uid_a", 1, false)});
                      s.removeMessages("uid_a");
                    },
                    0, ""},
        SummaryCase{"AllMarkedRead",
                    [](Store& s) {
                      s.saveMessages({record("uid_a", 1, false), record("uid_a", 2, false)});
                      s.markAllRead("uid_a", true);
                    },
                    0, "uid_a-2"},
        SummaryCase{"MarkedUnreadAgainOneByOne",
                    [](Store& s) {
                      // Marking the same message unread twice must count it once; adding one for
                      // each call would give 2.
                      s.saveMessages({record("uid_a", 1, true), record("uid_a", 2, true)});
                      s.markRead("uid_a-1", false);
                      s.markRead("uid_a-1", false);  // no change the second time
                    },
                    1, "uid_a-2"},
        SummaryCase{"RewrittenAsRead",
                    [](Store& s) {
                      // The second save has the same id, so it replaces the row, and the count
                      // must drop from 1 to 0 instead of keeping the state of the first save.
                      s.saveMessages({record("uid_a", 1, false)});
                      s.saveMessage(record("uid_a", 1, true));
                    },
                    0, "uid_a-1"},
        SummaryCase{"SameTimeLatestIsTheLastStored",
                    [](Store& s) {
                      // Both records carry the same time, so time alone cannot decide. With
                      // another id the second is a row of its own, both count as unread, and the
                      // one stored last is the latest.
                      auto first = record("uid_a", 5, false);
                      auto second = record("uid_a", 5, false);
                      second.messageId = "uid_a-5b";
                      s.saveMessages({first, second});
                    },
                    2, "uid_a-5b"}),
    [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST_F(ImTest, ConversationSummariesFollowTheClientsConversations) {
  User user = loggedIn("did_1");
  User patient = loggedIn("uid_p");
  ASSERT_FALSE(send(patient, text("did_1", "医生您好")).has_value());
  ASSERT_FALSE(send(patient, text("did_1", "还在吗")).has_value());
  // Asking for the conversation is enough to put it in the list, which gives a row without any
  // message beside the one with two unread.
  user.client->conversationForChatter("uid_quiet", false);

  auto summaries = user.client->conversationSummaries();
  auto conversations = user.client->conversations();
  auto listing = user.client->conversationListing();
  ASSERT_EQ(summaries.size(), conversations.size());
  ASSERT_EQ(listing.size(), conversations.size());
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    SCOPED_TRACE(conversations[i]->chatter());
    // Compares pointers: the summary must hand out the same conversation object the client already
    // has, not a second one for the same chatter.
    EXPECT_EQ(summaries[i].conversation, conversations[i]);
    EXPECT_EQ(summaries[i].unreadCount, conversations[i]->unreadMessagesCount());
    // The same live object a chat screen holds.
    EXPECT_EQ(summaries[i].latestMessage, conversations[i]->latestMessage());
    EXPECT_EQ(listing[i].conversation, conversations[i]);
    EXPECT_EQ(listing[i].unreadCount, summaries[i].unreadCount);
    ASSERT_EQ(listing[i].latestMessage.has_value(), summaries[i].latestMessage != nullptr);
    // As the store reads the message (a live object may hold what the store does not keep).
    if (summaries[i].latestMessage)
      expectListedAs(*listing[i].latestMessage, *Store::open("did_1")->latestMessage(conversations[i]->chatter()));
  }
  EXPECT_EQ(user.client->totalUnreadMessagesCount(), 2u);

  // Removing the conversation takes its row from the summaries and from the listing, and leaves
  // the quiet one as it was.
  user.client->removeConversationByChatter("uid_p", false, false);
  summaries = user.client->conversationSummaries();
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(summaries[0].conversation->chatter(), "uid_quiet");
  EXPECT_EQ(summaries[0].latestMessage, nullptr);
  listing = user.client->conversationListing();
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].conversation->chatter(), "uid_quiet");
  EXPECT_FALSE(listing[0].latestMessage);
  // A removed conversation keeps its messages but no longer counts.
  EXPECT_EQ(user.client->totalUnreadMessagesCount(), 0u);
}

// A list row's latest message keeps its bodies and extension as stored until something
// reads them; then they read as the store's own reading of the row, whatever was stored.
TEST_F(ImTest, AListedLatestMessageReadsItsStoredBodiesAndExtensionWhenAsked) {
  // The texts go into the table as they stand, well formed or not; `bodyCount` is how many bodies
  // should be readable from them.
  struct Stored {
    const char* name;
    const char* bodies;
    const char* ext;
    std::size_t bodyCount;
  } cases[] = {
      {"text and extension", R"([{"type":1,"text":"您好"}])", R"({"fromRealName":"患者","count":3})", 1},
      {"picture", R"([{"type":2,"remotePath":"http://host/p.jpg","width":640,"height":480}])", "", 1},
      {"bodies that do not read", "not json", "[1,2]", 0},
      {"a body of no known kind", R"([{"type":99},{"type":1,"text":"留下"}])", "{}", 1},
      // 4294967297 once wrapped into a kind of 1, a text.
      {"a kind beyond an int", R"([{"type":4294967297,"text":"x"},{"type":1,"text":"留下"}])", "{}", 1},
  };
  User user = loggedIn("did_1");
  // The conversation has to exist, as the rows below are inserted into the messages table alone
  // and would not put it in the list.
  auto conversation = user.client->conversationForChatter("uid_a", false);
  // A second connection to the account's database, used to store texts that the store's own saving
  // might never write.
  auto database = db::Database::openAtPath(Store::folderFor("did_1") / "im.sqlite");
  ASSERT_TRUE(database);
  int n = 0;
  std::string latest;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = latest = "uid_a-" + std::to_string(++n);
    // Goes around the store while the client is logged in, so the summaries have to find a row the
    // client was never told about. Each row is later than the one before, which makes it the
    // latest message.
    ASSERT_TRUE(database->execute(
        "INSERT INTO messages (id, chatter, sender, receiver, timestamp, is_group, group_sender, is_read, "
        "is_played, delivery, bodies, ext) VALUES (?, 'uid_a', 'uid_a', 'did_1', ?, 0, '', 0, 0, 2, ?, ?)",
        id, kStart + n, c.bodies, c.ext));
    // Another Store reads the same row, and its reading is the reference for both the message
    // object and the listing.
    const auto expected = Store::open("did_1")->latestMessage("uid_a");
    ASSERT_TRUE(expected);
    // Text that is not JSON gives no bodies at all, while a body of an unknown kind is dropped by
    // itself: of the two stored in such a row, the readable text remains.
    EXPECT_EQ(expected->bodies.size(), c.bodyCount);

    auto summaries = user.client->conversationSummaries();
    ASSERT_EQ(summaries.size(), 1u);
    auto message = summaries[0].latestMessage;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->messageId(), id);
    EXPECT_EQ(message->bodies(), expected->bodies);
    EXPECT_EQ(message->ext(), expected->ext);
    // The whole record is compared as well, so sender, time and flags are covered besides the two
    // texts read on demand.
    EXPECT_EQ(message->record(), *expected);

    auto listing = user.client->conversationListing();
    ASSERT_EQ(listing.size(), 1u);
    ASSERT_TRUE(listing[0].latestMessage);
    expectListedAs(*listing[0].latestMessage, *expected);
  }

  // Flags and an extension set before the stored texts are read leave the bodies as stored.
  ASSERT_TRUE(database->execute("UPDATE messages SET bodies = ?, ext = ? WHERE id = ?",
                                R"([{"type":1,"text":"再问"}])", R"({"fromRealName":"患者"})", latest));
  auto summaries = user.client->conversationSummaries();
  ASSERT_EQ(summaries.size(), 1u);
  auto message = summaries[0].latestMessage;
  ASSERT_TRUE(message);
  // Both setters run before bodies() is first called. Reading the stored texts later must not
  // bring back the old extension or undo the flag.
  message->setIsRead(true);
  message->setExt({{"answered", true}});
  ASSERT_EQ(message->bodies().size(), 1u);
  EXPECT_EQ(message->bodies()[0].text, "再问");
  EXPECT_TRUE(message->isRead());
  // The extension that was set replaces the stored one as a whole, so "fromRealName" is gone and
  // not merged in.
  EXPECT_EQ(message->ext(), base::Value({{"answered", true}}));
}

TEST_F(ImTest, AStoreWrittenBeforeUnreadCountsWereKeptCountsItsUnreadMessages) {
  {
    // The block closes this store before the table is dropped, so the next open starts from the
    // file alone.
    auto store = Store::open("did_1");
    store->addConversation("uid_a", false);
    store->saveMessages({record("uid_a", 1, false), record("uid_a", 2, false), record("uid_a", 3, true)});
  }
  {
    // An older store: the same messages, no counts.
    auto database = db::Database::openAtPath(Store::folderFor("did_1") / "im.sqlite");
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->execute("DROP TABLE unread_counts"));
  }
  auto store = Store::open("did_1");
  auto summaries = store->conversationSummaries();
  ASSERT_EQ(summaries.size(), 1u);
  // With the table gone, opening the store has to count again from the messages themselves: two of
  // the three were saved as unread.
  EXPECT_EQ(summaries[0].unreadCount, 2u);
  EXPECT_EQ(store->totalUnreadCount(), 2u);
}

}  // namespace
}  // namespace im_test
