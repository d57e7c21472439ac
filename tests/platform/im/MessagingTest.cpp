/*
 * Checks messaging from end to end: what one client sends is followed through the hub into the
 * peer's delegate events, conversations, unread counts and stored history. A typical test logs in
 * two users, sends through the fixture's helpers, which run the main loop until the completion has
 * come, and then compares both sides. Time stands still unless a test advances the manual clock,
 * so time stamps and paging bounds can be worked out exactly. Failures are provoked too, by
 * unknown receivers, malformed messages and failing file calls, to see which error is reported and
 * what is left behind.
 */
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "ImFixture.h"
#include "base/Dispatch.h"
#include "base/FileCalls.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "services/im/Store.h"

namespace im_test {
namespace {

class MessagingTest : public ImTest {
 protected:
  // The extension that goes with a message to name both sides. The sender's avatar is built from
  // the sender's name and the receiver's is left empty, so an empty value travels along with the
  // filled ones.
  static base::Value names(const std::string& from, const std::string& to) {
    return {{"fromRealName", from}, {"fromAvatar", "http://img/" + from}, {"toRealName", to}, {"toAvatar", ""}};
  }

};

// Follows a text and a picture from the doctor to the patient, then looks at the sender's copy,
// and last at the two downloads on the receiver's side.
TEST_F(MessagingTest, TextAndPictureReachThePeerWithTheirExtensionAndCountAsUnread) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  base::Value ext = names("王医生", "李患者");
  // A nested object and an empty string are added so that the comparison with the received
  // extension covers more than flat, filled texts.
  ext["newMsgType"] = "share";
  ext["msgBody"] = {{"title", "指南"}, {"posts_id", ""}};

  ASSERT_FALSE(send(doctor, text("uid_2", "您好 [):]", ext)).has_value());
  // The length is given as 15: two leading bytes and the 13 characters of "picture-bytes".
  auto picture = pictureFile("scan.jpg", std::string("\xFF\xD8picture-bytes", 15));
  auto image = Message::create("uid_2", {MessageBody::makeImage(picture, {640, 480}, 0.6, "displayName")},
                               names("王医生", "李患者"));
  ASSERT_FALSE(send(doctor, image).has_value());

  ASSERT_EQ(patient.delegate->received.size(), 2u);
  auto gotText = patient.delegate->received[0];
  EXPECT_EQ(gotText->from(), "did_1");
  EXPECT_EQ(gotText->conversationChatter(), "did_1");
  EXPECT_EQ(gotText->bodies().at(0).text, "您好 [):]");
  EXPECT_EQ(gotText->ext(), ext);
  EXPECT_FALSE(gotText->isRead());
  auto gotImage = patient.delegate->received[1];
  auto body = gotImage->bodies().at(0);
  EXPECT_EQ(body.type, BodyType::Image);
  EXPECT_EQ(body.size, (Size{640, 480}));
  EXPECT_EQ(body.displayName, "displayName");
  EXPECT_FALSE(body.remotePath.empty());
  EXPECT_TRUE(body.localPath.empty());  // the sender's paths stay on the sender's device
  // Receiving a picture does not download it: the body arrives with a remote path, and its files
  // come only with the fetches further down.
  EXPECT_EQ(body.thumbnailStatus, DownloadStatus::Pending);
  EXPECT_EQ(gotImage->ext()["fromRealName"], "王医生");

  auto conversation = patient.client->conversationForChatter("did_1", false);
  EXPECT_EQ(conversation->unreadMessagesCount(), 2u);
  EXPECT_EQ(patient.client->totalUnreadMessagesCount(), 2u);
  // Each send runs the loop by itself, so the two messages bring two separate events.
  EXPECT_EQ(patient.delegate->count("unread"), 2);
  EXPECT_EQ(conversation->latestMessage(), gotImage);  // the same object, not a copy

  // The sender's own copies are delivered, read, and kept with the picture in its store.
  EXPECT_EQ(image->deliveryState(), DeliveryState::Delivered);
  EXPECT_EQ(doctor.client->totalUnreadMessagesCount(), 0u);
  auto ownBody = image->bodies().at(0);
  // Sending copied the picture into the sender's own store folder and pointed the body at the
  // copy, so the message does not depend on the file under tmp/.
  EXPECT_TRUE(ownBody.localPath.starts_with(Store::folderFor("did_1").string()));
  EXPECT_EQ(base::files::read(ownBody.localPath), base::files::read(picture));

  // The receiver fetches the thumbnail, then the picture.
  fetched(patient, gotImage, true);
  // body is a copy of what bodies() held at that moment, so it has to be read again after each
  // fetch to show the new status and path.
  body = gotImage->bodies().at(0);
  EXPECT_EQ(body.thumbnailStatus, DownloadStatus::Succeeded);
  EXPECT_EQ(base::files::read(body.thumbnailLocalPath), base::files::read(picture));
  fetched(patient, gotImage, false);
  body = gotImage->bodies().at(0);
  EXPECT_EQ(body.attachmentStatus, DownloadStatus::Succeeded);
  EXPECT_EQ(base::files::read(body.localPath), base::files::read(picture));
  // One event for the thumbnail and one for the picture.
  EXPECT_EQ(patient.delegate->count("attachment"), 2);
  // What was fetched is kept: a reload from the store knows the files.
  auto reloaded = patient.client->conversationForChatter("did_1", false)->loadMessage(gotImage->messageId());
  EXPECT_EQ(reloaded->bodies().at(0).localPath, body.localPath);
}

// A peer names an attachment as it likes: however long the name, escaped, the picture and its
// thumbnail are saved, under names the file system takes that keep the extension, cut between
// characters, and apart from the names of other attachments that begin alike.
TEST_F(MessagingTest, APeersAttachmentOfAnyLongNameIsSavedUnderANameThatFits) {
  // Five names go through one by one, each with its own picture content, and the file names of
  // both downloads are collected to find any clash.
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  std::string chinese;
  for (int i = 0; i < 100; ++i) chinese += "图";
  const std::string longLatin(300, 'a');
  // The first two names are 304 bytes long and differ only in the 300th character, so cutting
  // alone would make them equal. The Chinese ones take three bytes a character in UTF-8, 300 bytes
  // before the ending, and 255 is divisible by three but not once room is left for ".jpg", so a
  // cut by bytes could split a character. The last name is short and needs no cut.
  const std::vector<std::string> names = {longLatin + ".jpg", longLatin.substr(1) + "b.jpg", chinese + ".jpg",
                                          chinese + "2.jpg", "短.jpg"};
  std::set<std::string> saved;
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    // Two leading bytes and the eight of "picture-" make 10; the index after them makes each
    // picture's content different, so a file overwritten by another attachment would be noticed.
    const std::string bytes = std::string("\xFF\xD8picture-", 10) + std::to_string(i);
    auto image = Message::create(
        "uid_2", {MessageBody::makeImage(pictureFile("scan" + std::to_string(i) + ".jpg", bytes), {64, 48}, 0.6, names[i])});
    ASSERT_FALSE(send(doctor, image).has_value());
    auto received = patient.delegate->received.back();
    fetched(patient, received, true);
    fetched(patient, received, false);
    const auto body = received->bodies().at(0);
    for (const std::string& path : {body.localPath, body.thumbnailLocalPath}) {
      const std::string name = std::filesystem::path(path).filename().string();
      EXPECT_LE(name.size(), 255u) << name;
      EXPECT_TRUE(name.ends_with(".jpg")) << name;
      EXPECT_EQ(base::files::read(path), bytes) << name;
      // insert() reports false for a name already in the set. The set spans the whole loop, so the
      // thumbnail and the picture of one message must differ in name as well, ten names in all.
      EXPECT_TRUE(saved.insert(name).second) << "two attachments under one name: " << name;
    }
  }
}

// The service counts what its clients' connections send it, a message a send, refused or not;
// what it delivers of its own (another account's message) is none of it.
TEST_F(MessagingTest, TheServiceCountsTheMessagesItsClientsSent) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  // Taken after the logins, so the test checks differences and does not depend on what the counter
  // held before.
  const std::uint64_t before = hub->messagesSent();
  ASSERT_FALSE(send(doctor, text("uid_2", "您好", names("王医生", "李患者"))).has_value());
  EXPECT_EQ(hub->messagesSent(), before + 1);
  ASSERT_FALSE(send(patient, text("did_1", "医生好", names("李患者", "王医生"))).has_value());
  EXPECT_EQ(hub->messagesSent(), before + 2);
  // This record is handed straight to the hub and passes through no client's connection, which is
  // why the count stays at two more than before.
  MessageRecord other;
  other.messageId = "m-other";
  other.from = "uid_2";
  other.to = "did_1";
  other.bodies = {MessageBody::makeText("另一条")};
  ASSERT_FALSE(hub->deliverMessage(other).has_value());
  EXPECT_EQ(hub->messagesSent(), before + 2);
}

// Calls the client directly, because the fixture's send() passes no progress callback.
TEST_F(MessagingTest, AVideoSendsItsFileAndItsThumbnailWithProgress) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  auto video = MessageBody::makeVideo(pictureFile("clip.mp4", "video-bytes"), pictureFile("clip.jpg", "thumb-bytes"),
                                      {320, 240}, 12);
  std::vector<double> progress;
  bool done = false;
  doctor.client->asyncSendMessage(Message::create("uid_2", {video}), [&](double p) { progress.push_back(p); },
                                  [&](const MessagePtr&, std::optional<Error> e) {
                                    EXPECT_FALSE(e.has_value());
                                    done = true;
                                  });
  pump();
  ASSERT_TRUE(done);
  // Two files go out, and progress is expected at the half and at the end, with no report of zero.
  // Both values are exact in binary, so comparing doubles for equality works.
  EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));

  ASSERT_EQ(patient.delegate->received.size(), 1u);
  auto received = patient.delegate->received[0];
  EXPECT_EQ(received->bodies().at(0).duration, 12);
  fetched(patient, received, true);
  fetched(patient, received, false);
  auto body = received->bodies().at(0);
  EXPECT_EQ(base::files::read(body.thumbnailLocalPath), "thumb-bytes");
  EXPECT_EQ(base::files::read(body.localPath), "video-bytes");
  // "video-bytes" has 11 characters. So has "thumb-bytes", so it is the content checks above that
  // tell the two files apart.
  EXPECT_EQ(body.fileLength, 11);
}

// The message is built by hand from a record whose remote path names a file that was not uploaded
// here, and is put into the conversation without being sent, so that the fetch has a message to
// work on and fails on the file alone.
TEST_F(MessagingTest, FetchingAFileTheServiceDoesNotHaveFails) {
  User user = loggedIn("did_1");
  auto conversation = user.client->conversationForChatter("did_2", false);
  auto body = MessageBody::makeVoice("", 3);
  body.remotePath = "loopback-im:/files/999.amr";
  MessageRecord record;
  record.messageId = "m-1";
  record.to = "did_1";
  record.from = "did_2";
  record.bodies = {body};
  auto message = Message::create(record);
  // Inserting comes before fetching, so the message already belongs to a conversation when its
  // attachment status changes to Failed.
  ASSERT_FALSE(conversation->insertMessage(message).has_value());

  std::optional<Error> error;
  user.client->asyncFetchMessage(message, nullptr, [&](const MessagePtr&, std::optional<Error> e) { error = e; });
  pump();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::AttachmentNotFound);
  EXPECT_EQ(message->bodies().at(0).attachmentStatus, DownloadStatus::Failed);

  // error still holds AttachmentNotFound from the first fetch. The second one expects a different
  // code, so a completion that was not called could not pass for a right answer.
  user.client->asyncFetchMessageThumbnail(message, nullptr, [&](const MessagePtr&, std::optional<Error> e) { error = e; });
  pump();
  EXPECT_EQ(error->code, Error::Code::InvalidBody);  // a voice clip has no thumbnail
}

// Goes from three unread messages to two by marking one, then to none by marking the rest, and
// counts the events on the way.
TEST_F(MessagingTest, MarkingReadLowersTheUnreadCountAndSaysSo) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  for (const char* t : {"one", "two", "three"}) ASSERT_FALSE(send(doctor, text("uid_2", t)).has_value());
  auto conversation = patient.client->conversationForChatter("did_1", false);
  ASSERT_EQ(conversation->unreadMessagesCount(), 3u);
  // The three arrivals already left "unread" events; clearing them makes the counts below those of
  // the marking alone.
  patient.delegate->events.clear();

  auto first = patient.delegate->received.at(0);
  EXPECT_TRUE(conversation->markMessageWithId(first->messageId(), true));
  pump();
  EXPECT_TRUE(first->isRead());
  EXPECT_EQ(conversation->unreadMessagesCount(), 2u);
  EXPECT_EQ(patient.delegate->count("unread"), 1);

  // Two messages change here, yet the count of events rises only from 1 to 2: one event for the
  // call, not one for each message.
  EXPECT_TRUE(conversation->markAllMessagesAsRead(true));
  pump();
  EXPECT_EQ(conversation->unreadMessagesCount(), 0u);
  EXPECT_EQ(patient.client->totalUnreadMessagesCount(), 0u);
  EXPECT_EQ(patient.delegate->count("unread"), 2);
  EXPECT_TRUE(patient.delegate->received.at(2)->isRead());

  // Nothing left to mark: no event.
  EXPECT_FALSE(conversation->markAllMessagesAsRead(true));
  pump();
  EXPECT_EQ(patient.delegate->count("unread"), 2);
}

// Every message a screen holds takes the flag a conversation is marked with, however it came
// to be unread: received, read from the store, or marked unread, one or all.
TEST_F(MessagingTest, MarkingAllReadOrUnreadReachesEveryMessageAScreenHolds) {
  // Holds four messages twice over, as received and as loaded in a page, and marks the
  // conversation back and forth while checking the flags on the held objects themselves.
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  for (const char* t : {"one", "two", "three", "four"}) ASSERT_FALSE(send(doctor, text("uid_2", t)).has_value());
  auto conversation = patient.client->conversationForChatter("did_1", false);
  // A copy of the vector of pointers, which keeps the four message objects alive through the test
  // as a screen would.
  const auto received = patient.delegate->received;
  ASSERT_EQ(received.size(), 4u);
  // The second argument is an upper bound on the time stamp, so the largest value asks for the
  // newest messages, here all four.
  const auto page = conversation->loadNumbersOfMessages(20, INT64_MAX);
  ASSERT_EQ(page.size(), 4u);
  EXPECT_EQ(page[0], received[0]) << "one object a message while a screen holds it";
  auto allAre = [&](bool read) {
    for (const auto& message : received)
      if (message->isRead() != read) return false;
    return true;
  };
  // Each row brings the conversation to an unread state in its own way. The first does nothing and
  // relies on the messages just having arrived unread, so it has to stay first; the others start
  // from the all-read state that the row before left behind.
  const struct {
    const char* name;
    std::function<void()> unread;
  } ways[] = {
      {"as received", [] {}},
      {"one marked unread", [&] { conversation->markMessageWithId(received[2]->messageId(), false); }},
      {"all marked unread", [&] { conversation->markAllMessagesAsRead(false); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    way.unread();
    // True means that something changed. It holds for the middle row too, where only received[2]
    // had been set back to unread.
    EXPECT_TRUE(conversation->markAllMessagesAsRead(true));
    EXPECT_TRUE(allAre(true));
    EXPECT_EQ(conversation->unreadMessagesCount(), 0u);
  }
  EXPECT_TRUE(conversation->markAllMessagesAsRead(false));
  EXPECT_TRUE(allAre(false));
  // Marking unread counts again messages that had been read: all four, not just those that were
  // new.
  EXPECT_EQ(conversation->unreadMessagesCount(), 4u);
  // Read back from the store, the flags are those it was marked with.
  for (const auto& message : conversation->loadNumbersOfMessages(20, INT64_MAX)) EXPECT_FALSE(message->isRead());
}

// Thirty messages alternate between the two sides, even numbers from the doctor and odd ones from
// the patient, one second apart so that no two share a time stamp.
TEST_F(MessagingTest, LoadsTwentyMessagesBeforeATimeStampOldestFirst) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  std::vector<MessagePtr> sent;
  for (int i = 0; i < 30; ++i) {
    auto message = text(i % 2 ? "did_1" : "uid_2", "m" + std::to_string(i));
    ASSERT_FALSE(send(i % 2 ? patient : doctor, message).has_value());
    sent.push_back(message);
    clock.advance(1.0);
  }
  auto conversation = doctor.client->conversationForChatter("uid_2", false);
  // The bound itself is left out: before m25 the newest twenty are m5 to m24, and they come back
  // oldest first, so index i holds number i + 5.
  auto page = conversation->loadNumbersOfMessages(20, sent[25]->timestamp());
  ASSERT_EQ(page.size(), 20u);
  for (std::size_t i = 0; i < page.size(); ++i) {
    EXPECT_EQ(page[i]->bodies().at(0).text, "m" + std::to_string(i + 5)) << i;
  }
  // Index 1 is m6, an even number and so one the doctor sent; the page gives back the very object
  // still held in sent. The first entry, m5, came from the patient, whose object is a different
  // one.
  EXPECT_EQ(page[1], sent[6]);  // the doctor's own message object, still live

  // Paging as the chat screen does: the newest 20, then 40 of 30.
  auto now = static_cast<std::int64_t>(clock.clock().wallNow() * 1000) + 1;
  auto newest = conversation->loadNumbersOfMessages(20, now);
  EXPECT_EQ(newest.back()->bodies().at(0).text, "m29");
  EXPECT_EQ(newest.front()->bodies().at(0).text, "m10");
  EXPECT_EQ(conversation->loadNumbersOfMessages(40, now).size(), 30u);
  // Nothing is older than the first message, and that message is itself excluded, so the page is
  // empty and not an error.
  EXPECT_TRUE(conversation->loadNumbersOfMessages(20, sent[0]->timestamp()).empty());
}

// Messages sent within one millisecond would share a time stamp, and history, ordered by
// time stamp, could show them in either order (and a chat would take the second for a new
// moment). Each one sent is stamped at least a millisecond after the one before.
TEST_F(MessagingTest, MessagesSentInOneMillisecondKeepTheirOrder) {
  // The manual clock does not move between the three sends, so each of them would get the same
  // time without the adjustment.
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  std::vector<MessagePtr> sent;
  for (int i = 0; i < 3; ++i) {
    sent.push_back(text("uid_2", "m" + std::to_string(i)));
    ASSERT_FALSE(send(doctor, sent.back()).has_value());
  }
  // Can be read after the sends, since the clock still stands where it stood during them.
  const auto start = static_cast<std::int64_t>(clock.clock().wallNow() * 1000);
  EXPECT_EQ(sent[0]->timestamp(), start);
  EXPECT_EQ(sent[1]->timestamp(), start + 1);
  EXPECT_EQ(sent[2]->timestamp(), start + 2);

  // Once the clock has moved past them, messages take the clock's time again.
  clock.advance(1.0);
  auto later = text("uid_2", "later");
  ASSERT_FALSE(send(doctor, later).has_value());
  // The stamp is the later of the clock and one past the last stamp. After a second the clock
  // gives start + 1000, well beyond start + 3, so the clock wins and the shift does not build up.
  EXPECT_EQ(later->timestamp(), start + 1000);

  // Read on the receiver's side, which shows that the stamps travel with the messages and order
  // the peer's history as well.
  auto history = patient.client->conversationForChatter("did_1", false)->loadNumbersOfMessages(20, start + 2000);
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[0]->bodies().at(0).text, "m0");
  EXPECT_EQ(history[1]->bodies().at(0).text, "m1");
  EXPECT_EQ(history[2]->bodies().at(0).text, "m2");
}

TEST_F(MessagingTest, MessagesToAnOfflinePeerArriveAtItsNextLogIn) {
  User doctor = loggedIn("did_1");
  // The account exists but nobody is logged in to it, so the hub accepts the messages and holds
  // them back.
  ASSERT_FALSE(hub->createAccount("uid_2", "pw-uid_2").has_value());
  ASSERT_FALSE(send(doctor, text("uid_2", "while you were away", names("王医生", ""))).has_value());
  ASSERT_FALSE(send(doctor, text("uid_2", "and again")).has_value());

  // loggedIn() would clear the events, and those of the login are what this test looks at.
  User patient = makeClient("uid_2");
  ASSERT_FALSE(login(patient, "pw-uid_2").has_value());
  auto& events = patient.delegate->events;
  auto will = std::find(events.begin(), events.end(), "willReceiveOffline");
  auto did = std::find(events.begin(), events.end(), "didReceiveOffline");
  ASSERT_NE(will, events.end());
  ASSERT_NE(did, events.end());
  EXPECT_LT(will, did);
  EXPECT_EQ(patient.delegate->count("message"), 0);  // they come as offline messages only
  ASSERT_EQ(patient.delegate->offline.size(), 2u);
  EXPECT_EQ(patient.delegate->offline[0]->bodies().at(0).text, "while you were away");
  EXPECT_EQ(patient.delegate->offline[0]->ext()["fromRealName"], "王医生");
  // The test leaves open whether the batch is announced by one event or by several; the total is
  // what has to be exact.
  EXPECT_GE(patient.delegate->count("unread"), 1);
  EXPECT_EQ(patient.client->totalUnreadMessagesCount(), 2u);

  // Only once: the next log-in brings nothing.
  ASSERT_FALSE(wait([&](auto done) { patient.client->asyncLogoff(false, done); }).has_value());
  patient.delegate->events.clear();
  ASSERT_FALSE(login(patient, "pw-uid_2").has_value());
  // The log-off and second login use the same client, and the event list was cleared in between,
  // so a repeated delivery would show here.
  EXPECT_EQ(patient.delegate->count("willReceiveOffline"), 0);
}

TEST_F(MessagingTest, ARestartedClientSeesItsConversationsAndMessages) {
  {
    // These users live only in this block. At its end their clients and delegates are let go,
    // while the hub's accounts and the sandbox's files belong to the fixture and stay.
    User doctor = loggedIn("did_1");
    User patient = loggedIn("uid_2");
    User colleague = loggedIn("did_3");
    ASSERT_FALSE(send(doctor, text("uid_2", "hello", names("王医生", "李患者"))).has_value());
    ASSERT_FALSE(send(patient, text("did_1", "thank you")).has_value());
    ASSERT_FALSE(send(colleague, text("did_1", "meeting?")).has_value());
  }
  // The account is found on the hub, so this logs in a new client that has to get its
  // conversations from what the first one stored.
  User doctor = loggedIn("did_1");
  auto conversations = doctor.client->conversations();
  // One with uid_2, holding a message each way, and one with did_3, holding one.
  ASSERT_EQ(conversations.size(), 2u);
  auto withPatient = doctor.client->conversationForChatter("uid_2", false);
  auto history = withPatient->loadNumbersOfMessages(20, INT64_MAX);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]->bodies().at(0).text, "hello");
  EXPECT_EQ(history[0]->ext()["toRealName"], "李患者");
  EXPECT_EQ(history[0]->deliveryState(), DeliveryState::Delivered);
  EXPECT_EQ(history[1]->from(), "uid_2");
  // "thank you" and "meeting?" are still unread after the restart; the doctor's own "hello" does
  // not count.
  EXPECT_EQ(doctor.client->totalUnreadMessagesCount(), 2u);
}

// The group has did_1 as its owner and two further members; did_4 is logged in but not in it, to
// show that the message stays inside the group.
TEST_F(MessagingTest, AGroupMessageReachesEveryMemberAndNamesItsSender) {
  User a = loggedIn("did_1");
  User b = loggedIn("did_2");
  User c = loggedIn("did_3");
  User outsider = loggedIn("did_4");
  auto groupId = hub->createGroup("心内科", "did_1", {"did_2", "did_3"}, true);
  ASSERT_TRUE(groupId.has_value());
  // The members learn of the new group through the run loop, so their lists are looked at after
  // this.
  pump();
  ASSERT_EQ(b.client->groupList().size(), 1u);
  EXPECT_EQ(b.client->groupList()[0].subject, "心内科");

  // The last argument makes this a group message, so the receiver given is the group's id and not
  // a user's name.
  ASSERT_FALSE(send(a, Message::create(*groupId, {MessageBody::makeText("查房")}, {}, true)).has_value());
  for (User* member : {&b, &c}) {
    ASSERT_EQ(member->delegate->received.size(), 1u) << member->name;
    auto message = member->delegate->received[0];
    EXPECT_TRUE(message->isGroup());
    // The conversation is named after the group, while groupSenderName() tells who wrote the
    // message. In a chat of two, the conversation carries the sender's name.
    EXPECT_EQ(message->conversationChatter(), *groupId);
    EXPECT_EQ(message->groupSenderName(), "did_1");
    EXPECT_TRUE(member->client->conversationForChatter(*groupId, true)->isGroup());
  }
  EXPECT_TRUE(a.delegate->received.empty());
  EXPECT_TRUE(outsider.delegate->received.empty());

  // Knowing the group's id is not enough to write to it.
  auto error = send(outsider, Message::create(*groupId, {MessageBody::makeText("hi")}, {}, true));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::NotGroupMember);
}

// did_404 has no account at first, so the hub refuses the message; once the account exists, the
// same message object is sent again.
TEST_F(MessagingTest, AFailedSendEndsFailedAndCanBeResent) {
  User doctor = loggedIn("did_1");
  auto message = text("did_404", "are you there?");
  auto error = send(doctor, message);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, Error::Code::UserNotFound);
  EXPECT_EQ(message->deliveryState(), DeliveryState::Failed);
  ASSERT_EQ(doctor.delegate->deliveries.size(), 1u);
  EXPECT_EQ(doctor.delegate->deliveries[0].first, message);
  EXPECT_EQ(doctor.delegate->deliveries[0].second->code, Error::Code::UserNotFound);
  // The failed message stays in its conversation, failed.
  auto conversation = doctor.client->conversationForChatter("did_404", false);
  EXPECT_EQ(conversation->latestMessage(), message);
  EXPECT_EQ(doctor.client->conversationForChatter("did_404", false)
                ->loadNumbersOfMessages(1, INT64_MAX)
                .at(0)
                ->deliveryState(),
            DeliveryState::Failed);

  // Creates the account that was lacking, which is all that changes between the failed send and
  // the resend.
  User peer = loggedIn("did_404");
  // Starts out holding an error, because success is an empty optional: only a completion that
  // really ran can clear it.
  std::optional<Error> resent = Error{Error::Code::StoreFailure, "not called"};
  auto id = message->messageId();
  // Called directly and not through resend(), which would run the loop first: the state Delivering
  // can be seen only before pump().
  doctor.client->asyncResendMessage(message, nullptr, [&](const MessagePtr&, std::optional<Error> e) { resent = e; });
  EXPECT_EQ(message->deliveryState(), DeliveryState::Delivering);
  pump();
  EXPECT_FALSE(resent.has_value());
  EXPECT_EQ(message->deliveryState(), DeliveryState::Delivered);
  EXPECT_EQ(message->messageId(), id);
  // The id is unchanged and the peer has exactly one message, so the failed attempt was not
  // delivered afterwards as a second one.
  ASSERT_EQ(peer.delegate->received.size(), 1u);
  EXPECT_EQ(peer.delegate->received[0]->messageId(), id);
}

// Nothing in this test creates an account for did_2, yet the cases report their own faults and not
// UserNotFound: the message is checked before its receiver is looked up.
TEST_F(MessagingTest, BadMessagesFailWithAClearErrorAndAreNotKept) {
  User doctor = loggedIn("did_1");
  struct Case {
    const char* what;
    MessagePtr message;
    Error::Code expected;
  } cases[] = {
      {"no body", Message::create("did_2", {}), Error::Code::EmptyBody},
      {"extension is a list", text("did_2", "x", base::Value::array({1, 2})), Error::Code::InvalidExtension},
      {"extension is a text", text("did_2", "x", "fromRealName"), Error::Code::InvalidExtension},
      {"no receiver", text("", "x"), Error::Code::InvalidUsername},
      {"picture file missing",
       Message::create("did_2", {MessageBody::makeImage("/nonexistent/p.jpg", {1, 1}, 0.6)}),
       Error::Code::AttachmentNotFound},
      {"command without action", Message::create("did_2", {MessageBody::makeCommand("")}), Error::Code::InvalidBody},
  };
  for (auto& c : cases) {
    // Cleared for each case, so the size check below means one delivery event for this very
    // message.
    doctor.delegate->deliveries.clear();
    auto error = send(doctor, c.message);
    ASSERT_TRUE(error.has_value()) << c.what;
    EXPECT_EQ(error->code, c.expected) << c.what;
    EXPECT_FALSE(error->description.empty()) << c.what;
    EXPECT_EQ(c.message->deliveryState(), DeliveryState::Failed) << c.what;
    ASSERT_EQ(doctor.delegate->deliveries.size(), 1u) << c.what;
    EXPECT_EQ(doctor.delegate->deliveries[0].second->code, c.expected) << c.what;
  }
  // Unlike a message the hub refuses, which stays in its conversation as failed, these leave no
  // conversation at all.
  EXPECT_TRUE(doctor.client->conversations().empty());

  // This client is connected but has not logged in, which is refused even though the text itself
  // is in order.
  auto loggedOut = Client::create(hub->connect());
  std::optional<Error> error;
  loggedOut->asyncSendMessage(text("did_2", "x"), nullptr, [&](const MessagePtr&, std::optional<Error> e) { error = e; });
  pump();
  EXPECT_EQ(error->code, Error::Code::NotLoggedIn);
}

// A message the store cannot keep (no room, a write the storage refuses for good or for now, a
// file of it that cannot be copied in) is not sent: its peer never has what the doctor's history
// would lack. It fails at once with what the storage said, and leaves nothing in the store.
TEST_F(MessagingTest, AMessageTheStoreCannotKeepIsNotSentAndSaysWhatOfTheStorage) {
  using base::files::FileCall;
  using base::storage::WriteFault;
  User doctor = loggedIn("did_1");
  User peer = loggedIn("did_2");
  // Written before any fault is set up, so the source file is whole and only the store's own
  // writing can fail.
  const auto picture = pictureFile("scan.jpg", std::string("\xFF\xD8picture-bytes", 15));
  // A fault names the errno, the file call it strikes and, for the text rows, the database file.
  // told is what the error must say of the storage: ENOSPC and EFBIG both become NoRoom, EROFS
  // becomes Lasting, and EIO becomes NotNow, which may pass.
  struct Case {
    const char* what;
    bool isPicture;
    base::files::FileCallFault fault;
    WriteFault told;
  };
  const Case cases[] = {
      {"a full storage", false, {ENOSPC, FileCall::Write, "im.sqlite"}, WriteFault::NoRoom},
      {"a file that may grow no larger", false, {EFBIG, FileCall::Write, "im.sqlite"}, WriteFault::NoRoom},
      {"a read-only file system", false, {EROFS, FileCall::Write, "im.sqlite"}, WriteFault::Lasting},
      {"an I/O error", false, {EIO, FileCall::Write, "im.sqlite"}, WriteFault::NotNow},
      {"a picture whose copy finds no room", true, {ENOSPC, FileCall::Write}, WriteFault::NoRoom},
      {"a picture whose copy cannot be named", true, {EROFS, FileCall::Rename}, WriteFault::Lasting},
  };
  const auto attachments = services::im::Store::folderFor("did_1") / "attachments";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    doctor.delegate->deliveries.clear();
    auto message = c.isPicture ? Message::create("did_2", {MessageBody::makeImage(picture, {1, 1}, 0.6)})
                               : text("did_2", "请明早空腹复查血糖");
    std::optional<Error> error;
    {
      // The fault lasts as long as this object. The block ends before the checks, so reading the
      // history and the folder afterwards uses working file calls.
      base::files::FailingFileCalls failing({c.fault});
      error = send(doctor, message);
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, Error::Code::StoreFailure) << error->description;
    EXPECT_EQ(error->storage, c.told);
    EXPECT_EQ(message->deliveryState(), DeliveryState::Failed);
    ASSERT_EQ(doctor.delegate->deliveries.size(), 1u);
    EXPECT_EQ(doctor.delegate->deliveries[0].second->storage, c.told) << "the delegates hear it too";
    EXPECT_TRUE(peer.delegate->received.empty()) << "nothing was sent";
    EXPECT_TRUE(doctor.client->conversationForChatter("did_2", false)->loadNumbersOfMessages(10, INT64_MAX).empty())
        << "nothing was kept";
    // The folder may not exist yet when no picture was copied, and is_empty() throws for a missing
    // path, so existence is asked first.
    EXPECT_TRUE(!std::filesystem::exists(attachments) || std::filesystem::is_empty(attachments))
        << "no copy of its files is left";
  }
  // Once the storage takes it, the same message goes.
  auto again = text("did_2", "请明早空腹复查血糖");
  EXPECT_FALSE(send(doctor, again).has_value());
  // The peer has one message after six failed sends and a good one, so none of the failed ones was
  // delivered late.
  EXPECT_EQ(peer.delegate->received.size(), 1u);
}

// The text would close a quoted value and its bracket, run two statements and comment out the rest
// if it were pasted into a statement. The extension has both kinds of quote, since a single one
// matters to SQL and a double one to JSON.
TEST_F(MessagingTest, MessageTextIsNeverSql) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  const std::string nasty = "x'); DELETE FROM messages; DROP TABLE conversations; --";
  ASSERT_FALSE(send(doctor, text("uid_2", nasty, {{"fromRealName", "O'Brien \"Bob\""}})).has_value());
  // A second message shows that the tables still take and return rows after the first.
  ASSERT_FALSE(send(doctor, text("uid_2", "after")).has_value());
  auto history = patient.client->conversationForChatter("did_1", false)->loadNumbersOfMessages(10, INT64_MAX);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0]->bodies().at(0).text, nasty);
  EXPECT_EQ(history[0]->ext()["fromRealName"], "O'Brien \"Bob\"");
}

// A command goes to didReceiveCmdMessage alone, so it raises no unread count and creates no
// conversation on the receiver's side.
TEST_F(MessagingTest, CommandMessagesReachTheirOwnEventAndNoConversation) {
  User server = loggedIn("admin");
  User doctor = loggedIn("did_1");
  auto command = Message::create("did_1", {MessageBody::makeCommand("login")}, {{"command", "login"}});
  ASSERT_FALSE(send(server, command).has_value());
  ASSERT_EQ(doctor.delegate->commands.size(), 1u);
  EXPECT_EQ(doctor.delegate->commands[0]->ext()["command"], "login");
  EXPECT_EQ(doctor.delegate->commands[0]->bodies().at(0).action, "login");
  EXPECT_EQ(doctor.delegate->count("message"), 0);
  EXPECT_TRUE(doctor.client->conversations().empty());
  EXPECT_EQ(doctor.client->totalUnreadMessagesCount(), 0u);
}

// Removes one conversation while keeping its messages, then both with their messages, and checks
// the lists, counts and events after each.
TEST_F(MessagingTest, ConversationsAreRemovedWithOrWithoutTheirMessages) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  User colleague = loggedIn("did_3");
  ASSERT_FALSE(send(patient, text("did_1", "p")).has_value());
  ASSERT_FALSE(send(colleague, text("did_1", "c")).has_value());
  ASSERT_EQ(doctor.client->totalUnreadMessagesCount(), 2u);
  doctor.delegate->events.clear();

  // Without deleting messages: the conversation leaves the list, its history stays for later.
  EXPECT_TRUE(doctor.client->removeConversationByChatter("uid_2", false, true));
  pump();
  EXPECT_EQ(doctor.client->conversations().size(), 1u);
  // The unread message from uid_2 still exists but no longer counts once its conversation has left
  // the list; the one from did_3 remains.
  EXPECT_EQ(doctor.client->totalUnreadMessagesCount(), 1u);
  EXPECT_EQ(doctor.delegate->count("conversationList"), 1);
  EXPECT_EQ(doctor.delegate->count("unread"), 1);
  // Asking for the conversation again by its chatter finds the message that was kept.
  EXPECT_EQ(doctor.client->conversationForChatter("uid_2", false)->loadNumbersOfMessages(5, INT64_MAX).size(), 1u);

  // With them: gone for good, and no list event when not asked for.
  pump();
  // The loop is run just before this so that events still pending from the steps above are cleared
  // too and not counted below.
  doctor.delegate->events.clear();
  EXPECT_TRUE(doctor.client->removeConversationsByChatters({"uid_2", "did_3"}, true, false));
  pump();
  EXPECT_TRUE(doctor.client->conversations().empty());
  EXPECT_EQ(doctor.delegate->count("conversationList"), 0);
  EXPECT_TRUE(doctor.client->conversationForChatter("did_3", false)->loadNumbersOfMessages(5, INT64_MAX).empty());
  // A chatter without a conversation gives false, not an error.
  EXPECT_FALSE(doctor.client->removeConversationByChatter("nobody", true, true));
}

// Walks one conversation through rewriting a message's extension, inserting a local message,
// removing it, and emptying the whole.
TEST_F(MessagingTest, MessagesAreInsertedRemovedAndTheirExtensionRewritten) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  auto voice = MessageBody::makeVoice(pictureFile("v.amr", "#!AMR\n"), 4);
  ASSERT_FALSE(send(patient, Message::create("did_1", {voice})).has_value());
  ASSERT_FALSE(send(patient, text("did_1", "second")).has_value());
  auto conversation = doctor.client->conversationForChatter("uid_2", false);
  auto received = doctor.delegate->received.at(0);

  // The played flag and its extension are written back, as a voice bubble does.
  received->setExt({{"isPlayed", true}});
  received->setIsPlayed(true);
  ASSERT_FALSE(conversation->updateMessageExt(received).has_value());
  // An extension has to be an object. The list is refused, and the reload below shows that the
  // store still holds the extension written before it.
  received->setExt(base::Value::array());
  EXPECT_EQ(conversation->updateMessageExt(received)->code, Error::Code::InvalidExtension);
  // The test's two references are dropped, here and on the next line, because a message still held
  // is handed back as the same object; the load below is meant to show what the store has.
  received.reset();
  doctor.delegate->received.clear();
  auto again = conversation->loadNumbersOfMessages(10, INT64_MAX).at(0);
  EXPECT_EQ(again->ext()["isPlayed"], true);
  EXPECT_TRUE(again->isPlayed());

  // A moment later (sent messages are stamped a millisecond apart, so the second one
  // stands a millisecond ahead of the clock).
  clock.advance(1.0);
  // Inserted without being sent. Its receiver is uid_2, so it belongs to this conversation as one
  // of the doctor's own messages.
  auto note = Message::create("uid_2", {MessageBody::makeText("call ended")});
  ASSERT_FALSE(conversation->insertMessage(note).has_value());
  EXPECT_EQ(conversation->latestMessage(), note);
  EXPECT_EQ(conversation->insertMessage(Message::create("uid_2", {}))->code, Error::Code::EmptyBody);

  EXPECT_TRUE(conversation->removeMessage(note));
  // A second removal finds nothing and says so with false.
  EXPECT_FALSE(conversation->removeMessage(note));
  // The voice clip and "second" are left; neither the removed note nor the message without a body
  // is among them.
  EXPECT_EQ(conversation->loadNumbersOfMessages(10, INT64_MAX).size(), 2u);
  conversation->removeAllMessages();
  // An empty conversation has no latest message, which is a null pointer, so callers have to check
  // before using it.
  EXPECT_EQ(conversation->latestMessage(), nullptr);
  EXPECT_EQ(conversation->unreadMessagesCount(), 0u);
}

// One queue loads pages over and over while the test's own thread sends thirty messages and runs
// the main loop, so reading and storing overlap.
TEST_F(MessagingTest, HistoryLoadsFromAnotherThreadWhileMessagesArrive) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  auto conversation = doctor.client->conversationForChatter("uid_2", false);
  base::SerialQueue queue("im.history");
  // Atomic because both threads use it. largest needs no such care: only the queue writes it, and
  // it is read after sync().
  std::atomic<bool> loading{true};
  std::size_t largest = 0;
  queue.async([&] {
    while (loading) largest = std::max(largest, conversation->loadNumbersOfMessages(20, INT64_MAX).size());
  });
  for (int i = 0; i < 30; ++i) ASSERT_FALSE(send(patient, text("did_1", std::to_string(i))).has_value());
  // Has to come before sync(), which waits for the loop on the queue to end; with loading still
  // true it would wait for ever.
  loading = false;
  queue.sync();
  // How many pages were loaded, and when, depends on the threads, so only the limit can be checked
  // for them. Once all is quiet the result is exact: 20 of the 30.
  EXPECT_LE(largest, 20u);
  EXPECT_EQ(conversation->loadNumbersOfMessages(20, INT64_MAX).size(), 20u);
}

}  // namespace
}  // namespace im_test
