/*
 * Pins the conventions the app lays over plain IM messages: the account name tells the kind of
 * peer and its server id, and a message's extension carries the names and avatars of both sides, a
 * shared link and the played flag. The helpers under test are static and keep nothing between
 * calls here, so most cases are tables of input and expected answers. What they have in common is
 * lenient reading: missing keys, wrong types and a null message give empty or false values instead
 * of errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "Messaging/ImName.h"
#include "Messaging/MessageExtension.h"
#include "services/im/Message.h"

namespace messaging_test {
namespace {

// Being a doctor is decided by the first letter alone, so "d" counts, while opening a name card
// needs the whole "did_". The server id is whatever follows the first four characters, whichever
// they are: "doctor_assistant" gives "or_assistant", and a name of four characters or fewer gives
// an empty id.
TEST(ImConventionsTest, AnImNameSaysWhatKindOfPeerItIsAndItsServerId) {
  struct Case {
    const char* name;
    bool doctor, patient, questionArea, nameCard, patientPage, qid, assistant;
    const char* serverId;
  };
  const Case cases[] = {
      {"did_7", true, false, false, true, false, false, false, "7"},
      {"uid_3001", false, true, false, false, true, false, false, "3001"},
      {"qid_501", false, false, true, false, false, true, false, "501"},
      // The assistant is a doctor by its first letter, yet opens no name card.
      {"doctor_assistant", true, false, false, false, false, false, true, "or_assistant"},
      {"d", true, false, false, false, false, false, false, ""},
      {"", false, false, false, false, false, false, false, ""},
      {"did_", true, false, false, true, false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ImName::isDoctor(c.name), c.doctor);
    EXPECT_EQ(ImName::isPatient(c.name), c.patient);
    EXPECT_EQ(ImName::isQuestionArea(c.name), c.questionArea);
    EXPECT_EQ(ImName::opensNameCard(c.name), c.nameCard);
    EXPECT_EQ(ImName::opensPatientPage(c.name), c.patientPage);
    EXPECT_EQ(ImName::isQuestionAreaConversation(c.name), c.qid);
    EXPECT_EQ(ImName::isAssistant(c.name), c.assistant);
    EXPECT_EQ(ImName::serverId(c.name), c.serverId);
  }
}

TEST(ImConventionsTest, DoctorsAreNamedByTheirIdAndTheUnnamedByTheirServerId) {
  EXPECT_EQ(ImName::doctor("10086"), "did_10086");
  EXPECT_EQ(ImName::displayName(ImName::serverId("uid_3001")), "用户3001");
  // Four characters counted as the phone counted them: a Chinese prefix is four too.
  EXPECT_EQ(ImName::serverId("病人甲乙42"), "42");
}

// Builds a message with one text body between two accounts. The conversation is named after the
// side that is not "did_10086", whichever way the message went.
std::shared_ptr<services::im::Message> latest(const std::string& from, const std::string& to, base::Value ext) {
  services::im::MessageRecord record;
  record.messageId = "m1";
  record.from = from;
  record.to = to;
  record.conversationChatter = from == "did_10086" ? to : from;
  record.bodies = {services::im::MessageBody::makeText("你好")};
  record.ext = std::move(ext);
  return services::im::Message::create(record);
}

TEST(ImConventionsTest, APeerIsNamedByTheLatestMessageFromWhicheverSideWroteIt) {
  // Filled by position: sender's name and avatar, then the receiver's. The first two cases share
  // it and differ only in direction, so the choice of side must come from the message's sender.
  const base::Value ext = MessageExtension::make({"王示例", "me.png", "张三", "zhang.png"});
  struct Case {
    const char* what;
    std::shared_ptr<services::im::Message> message;
    const char* name;
    const char* avatar;
  };
  const Case cases[] = {
      {"the doctor's own: its receiver", latest("did_10086", "uid_3001", ext), "张三", "zhang.png"},
      {"the peer's: its sender", latest("uid_3001", "did_10086", ext), "王示例", "me.png"},
      {"without keys", latest("uid_3001", "did_10086", base::Value()), "", ""},
      {"keys that are not texts", latest("uid_3001", "did_10086", {{"fromRealName", 42}, {"fromAvatar", nullptr}}),
       "42", ""},
      {"an extension that is no dictionary", latest("uid_3001", "did_10086", base::Value::array({"张三"})), "", ""},
      {"no message", nullptr, "", ""},
  };
  for (const auto& c : cases) {
    // The second argument is the doctor's own account, which is compared with the sender. A null
    // message is accepted and gives an empty peer.
    const auto peer = MessageExtension::peerOf(c.message.get(), "did_10086");
    EXPECT_EQ(peer.realName, c.name) << c.what;
    EXPECT_EQ(peer.avatar, c.avatar) << c.what;
  }
}

// Keys without a value are written as empty texts and not left out, so the comparison is with the
// whole dictionary. A share adds its own keys to these four and keeps them readable.
TEST(ImConventionsTest, EveryMessageCarriesAllFourKeysAndASharedLinkItsPayload) {
  const base::Value plain = MessageExtension::make({"王示例", "", "", ""});
  EXPECT_EQ(plain, (base::Value{{"fromRealName", "王示例"}, {"fromAvatar", ""}, {"toRealName", ""}, {"toAvatar", ""}}));
  EXPECT_FALSE(MessageExtension::isShare(plain));

  // The first group is the two sides as in a plain message, the second the link; the empty fields
  // are passed on as they are.
  const base::Value share = MessageExtension::makeShare(
      {"王示例", "", "李医生", ""}, {"", "", "高血压的家庭监测", "https://example.org/a.html", ""});
  EXPECT_TRUE(MessageExtension::isShare(share));
  EXPECT_EQ(share["newMsgType"], "share");
  const auto payload = MessageExtension::sharePayload(share);
  EXPECT_EQ(payload.title, "高血压的家庭监测");
  EXPECT_EQ(payload.shareUrl, "https://example.org/a.html");
  EXPECT_EQ(payload.posts_id, "") << "an empty posts_id marks a plain web page";
  EXPECT_EQ(MessageExtension::text(share, "toRealName"), "李医生");
}

TEST(ImConventionsTest, ASharedLinkReadsAsSentOrReceived) {
  // The argument is true for the doctor's own message.
  EXPECT_EQ(MessageExtension::shareSubtitle(true), "您分享了一个链接");
  EXPECT_EQ(MessageExtension::shareSubtitle(false), "分享了一个链接给您");
}

// A missing extension or key counts as not played. Numbers and texts are read by their value, so 1
// is true and the text "0" is false, though it is not empty.
TEST(ImConventionsTest, APlayedFlagIsReadLeniently) {
  EXPECT_FALSE(MessageExtension::isPlayed(base::Value()));
  EXPECT_FALSE(MessageExtension::isPlayed(base::Value::object()));
  EXPECT_TRUE(MessageExtension::isPlayed({{"isPlayed", true}}));
  EXPECT_TRUE(MessageExtension::isPlayed({{"isPlayed", 1}}));
  EXPECT_FALSE(MessageExtension::isPlayed({{"isPlayed", "0"}}));
}

}  // namespace
}  // namespace messaging_test
