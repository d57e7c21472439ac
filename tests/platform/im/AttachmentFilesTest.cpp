#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ImFixture.h"
#include "base/FileCalls.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "services/im/Store.h"

namespace im_test {
namespace {

namespace fs = std::filesystem;

// The files of the chat's attachments: where they lie, who names them, and when they go.
class AttachmentFilesTest : public ImTest {
 protected:
  // What a message's files hold: its attachment and its thumbnail.
  struct Files {
    std::string attachment;
    std::string thumbnail;
  };

  // A picture from `from` to `to` under that id and display name, its thumbnail a file of its own.
  void leavePicture(const std::string& from, const std::string& to, const std::string& id, const std::string& name,
                    const Files& files) {
    const std::string tag = std::to_string(++pictures_);
    MessageRecord message;
    message.messageId = id;
    message.from = from;
    message.to = to;
    message.bodies = {MessageBody::makeImage(pictureFile("picture-" + tag + ".jpg", files.attachment), {64, 48}, 0.6,
                                             name, pictureFile("thumbnail-" + tag + ".jpg", files.thumbnail))};
    ASSERT_FALSE(hub->deliverMessage(message).has_value());
    pump();
  }

  // Every regular file under `folder`, however deep.
  static std::set<std::string> filesUnder(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code unread;
    for (const auto& entry : fs::recursive_directory_iterator(folder, unread))
      if (entry.is_regular_file()) out.insert(entry.path().lexically_relative(folder).string());
    return out;
  }

  static fs::path attachmentsOf(const std::string& username) { return Store::folderFor(username) / "attachments"; }

 private:
  int pictures_ = 0;
};

// Two messages' files never meet, whatever their ids and names: an id or a name with a dash in
// it, a name that begins as a thumbnail's does, ids longer than a file name takes. Each pair
// below once shared a file ("<id>-<name>" in one folder): the second's picture showed for the first.
TEST_F(AttachmentFilesTest, NoTwoMessagesFilesMeetWhateverTheirIdsAndNames) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  const std::string longId(400, 'k');
  const std::vector<std::pair<std::string, std::string>> messages = {
      {"k", "thumb-z.jpg"}, {"k-thumb", "z.jpg"},             // both files of each
      {"a-b", "c.jpg"},     {"a", "b-c.jpg"},                 // the attachments
      {"n", "z.jpg"},       {"n-thumb", "z.jpg"},             // a thumbnail and an attachment
      {longId + "-1", "x.jpg"}, {longId + "-2", "x.jpg"},     // cut to fit, yet apart
      {"p%2Dq", "r.jpg"},   {"p-q", "r.jpg"},                 // an escape written out
  };
  std::map<std::string, Files> sent;
  for (const auto& [id, name] : messages) {
    SCOPED_TRACE(id + " " + name);
    sent[id] = {"picture of " + id + " " + name, "thumbnail of " + id + " " + name};
    leavePicture("uid_2", "did_1", id, name, sent[id]);
  }
  ASSERT_EQ(doctor.delegate->received.size(), messages.size());
  for (const auto& message : doctor.delegate->received) {
    fetched(doctor, message, true);
    fetched(doctor, message, false);
  }
  // Read once all are fetched: a later file written over an earlier one shows.
  std::set<std::string> paths;
  auto conversation = doctor.client->conversationForChatter("uid_2", false);
  for (const auto& [id, name] : messages) {
    SCOPED_TRACE(id + " " + name);
    const auto stored = conversation->loadMessage(id);
    ASSERT_TRUE(stored);
    const auto body = stored->bodies().at(0);
    EXPECT_EQ(base::files::read(body.localPath), sent[id].attachment);
    EXPECT_EQ(base::files::read(body.thumbnailLocalPath), sent[id].thumbnail);
    EXPECT_TRUE(paths.insert(body.localPath).second) << body.localPath;
    EXPECT_TRUE(paths.insert(body.thumbnailLocalPath).second) << body.thumbnailLocalPath;
    for (const fs::path path : {body.localPath, body.thumbnailLocalPath})
      EXPECT_LE(path.filename().string().size(), base::files::kLongestName);
  }
}

// A home that moves (an update, a restore; here a rename of its folder) shows every file it
// showed: the pictures received and fetched, the doctor's own picture, a voice. And what the
// doctor deletes there takes its files: a message its own, a conversation all of them.
TEST_F(AttachmentFilesTest, AMovedHomeShowsEveryFileItShowedAndDeletingTakesThem) {
  std::map<std::string, Files> shown;  // by message id
  std::string ownPicture;
  {
    User doctor = loggedIn("did_1");
    User patient = loggedIn("uid_2");
    leavePicture("uid_2", "did_1", "pressure", "pressure.jpg", {"血压记录", "血压记录的缩略图"});
    leavePicture("uid_2", "did_1", "scan", "scan.jpg", {"化验单", "化验单的缩略图"});
    MessageRecord voice;
    voice.messageId = "voice";
    voice.from = "uid_2";
    voice.to = "did_1";
    voice.bodies = {MessageBody::makeVoice(pictureFile("voice.amr", "#!AMR voice"), 3, "voice.amr")};
    ASSERT_FALSE(hub->deliverMessage(voice).has_value());
    pump();
    for (const auto& message : doctor.delegate->received) {
      if (message->bodies().at(0).hasThumbnail()) fetched(doctor, message, true);
      fetched(doctor, message, false);
    }
    // The voice player writes what it plays beside the voice.
    const auto played = fs::path(doctor.client->conversationForChatter("uid_2", false)
                                     ->loadMessage("voice")->bodies().at(0).localPath).replace_extension(".wav");
    ASSERT_TRUE(base::files::writeAtomically(played, "RIFF voice"));
    shown = {{"pressure", {"血压记录", "血压记录的缩略图"}}, {"scan", {"化验单", "化验单的缩略图"}}, {"voice", {"#!AMR voice", ""}}};
    auto mine = Message::create("uid_2", {MessageBody::makeImage(pictureFile("mine.jpg", "医生的图片"), {1, 1}, 0.6)});
    ASSERT_FALSE(send(doctor, mine).has_value());
    ownPicture = mine->messageId();
    shown[ownPicture] = {"医生的图片", "医生的图片"};
    for (User* user : {&doctor, &patient})
      ASSERT_FALSE(wait([&](auto done) { user->client->asyncLogoff(false, done); }).has_value());
  }
  ASSERT_EQ(filesUnder(attachmentsOf("did_1")).size(), 7u);

  // The home moves, and the process finds it where it is now.
  const fs::path moved = sandbox.home().string() + "-moved";
  struct MovedHome {
    fs::path from, to;
    ~MovedHome() {
      std::error_code ignored;
      fs::rename(to, from, ignored);
      base::paths::setHome(from);
      ::setenv("DOCTOR_APP_HOME", from.c_str(), 1);
    }
  } back{sandbox.home(), moved};
  fs::rename(sandbox.home(), moved);
  base::paths::setHome(moved);
  ::setenv("DOCTOR_APP_HOME", moved.c_str(), 1);

  User doctor = makeClient("did_1");
  ASSERT_FALSE(login(doctor, "pw-did_1").has_value());
  auto conversation = doctor.client->conversationForChatter("uid_2", false);
  for (const auto& [id, files] : shown) {
    SCOPED_TRACE(id);
    const auto message = conversation->loadMessage(id);
    ASSERT_TRUE(message);
    const auto body = message->bodies().at(0);
    EXPECT_TRUE(body.localPath.starts_with(moved.string())) << body.localPath;
    EXPECT_EQ(base::files::read(body.localPath), files.attachment);
    if (body.hasThumbnail()) {
      EXPECT_EQ(base::files::read(body.thumbnailLocalPath), files.thumbnail);
    }
  }

  // One picture deleted from its menu takes its two files; the conversation deleted takes the rest.
  const auto scan = conversation->loadMessage("scan")->bodies().at(0);
  ASSERT_TRUE(conversation->removeMessageWithId("scan"));
  EXPECT_FALSE(base::files::exists(scan.localPath));
  EXPECT_FALSE(base::files::exists(scan.thumbnailLocalPath));
  EXPECT_EQ(filesUnder(attachmentsOf("did_1")).size(), 5u);
  ASSERT_TRUE(doctor.client->removeConversationByChatter("uid_2", true, false));
  EXPECT_EQ(filesUnder(attachmentsOf("did_1")), std::set<std::string>{});
}

// Rows an earlier version wrote name their files by the whole path of a home since moved, and
// lie in the attachments folder itself as "<id>-<name>": they are read by their part under the
// home, and a deletion takes the files no message left names (a voice's played copy too),
// leaving a file another message still names and a file that was never the store's.
TEST_F(AttachmentFilesTest, RowsAnEarlierVersionWroteWithTheHomesPathStillFindTheirFiles) {
  ASSERT_TRUE(Store::open("did_1"));
  const fs::path attachments = attachmentsOf("did_1");
  const std::string earlierHome = "/home/doctor/.local/share/doctor-app";
  const std::string earlierAttachments = earlierHome + "/Library/IM/did_1/attachments/";
  const std::map<std::string, std::string> files = {
      {"m1-scan.jpg", "化验单"},          {"m1-thumb-scan.jpg", "化验单的缩略图"},
      {"m2-voice.amr", "#!AMR voice"},    {"m2-voice.wav", "RIFF voice"},
      {"k-thumb-z.jpg", "k-thumb 的图片"}, {"k-thumb-thumb-z.jpg", "k-thumb 的缩略图"},
  };
  for (const auto& [name, bytes] : files) ASSERT_TRUE(base::files::writeAtomically(attachments / name, bytes));
  const std::string outside = pictureFile("never-the-stores.jpg", "not the store's");
  const auto picture = [&](const std::string& file, const std::string& thumbnail) {
    auto body = MessageBody::makeImage(earlierAttachments + file, {64, 48}, 0.6, "p.jpg", earlierAttachments + thumbnail);
    body.attachmentStatus = body.thumbnailStatus = DownloadStatus::Succeeded;
    return body;
  };
  auto voice = MessageBody::makeVoice(earlierAttachments + "m2-voice.amr", 3);
  voice.attachmentStatus = DownloadStatus::Succeeded;
  auto unmoved = MessageBody::makeImage(outside, {1, 1}, 0.6);
  const std::vector<std::pair<std::string, MessageBody>> rows = {
      {"m1", picture("m1-scan.jpg", "m1-thumb-scan.jpg")},
      {"m2", voice},
      // An earlier naming gave these two one file each: "k-thumb-z.jpg" and its thumbnail.
      {"k", picture("k-thumb-z.jpg", "k-thumb-thumb-z.jpg")},
      {"k-thumb", picture("k-thumb-z.jpg", "k-thumb-thumb-z.jpg")},
      {"m3", unmoved},
  };
  {
    auto database = db::Database::openAtPath(Store::folderFor("did_1") / "im.sqlite");
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->execute("INSERT INTO conversations (chatter, is_group) VALUES ('uid_2', 0)"));
    std::int64_t stamp = 1500000000000;
    for (const auto& [id, body] : rows) {
      const std::string bodies = base::Value::array({body.toValue()}).dump();
      ASSERT_TRUE(database->execute(
          "INSERT INTO messages (id, chatter, sender, receiver, timestamp, is_group, group_sender, is_read, "
          "is_played, delivery, bodies, ext) VALUES (?, 'uid_2', 'uid_2', 'did_1', ?, 0, '', 1, 0, 2, ?, '')",
          id, ++stamp, bodies));
    }
  }

  User doctor = loggedIn("did_1");
  auto conversation = doctor.client->conversationForChatter("uid_2", false);
  const auto m1 = conversation->loadMessage("m1")->bodies().at(0);
  EXPECT_EQ(m1.localPath, (attachments / "m1-scan.jpg").string());
  EXPECT_EQ(base::files::read(m1.localPath), "化验单");
  EXPECT_EQ(base::files::read(m1.thumbnailLocalPath), "化验单的缩略图");
  EXPECT_EQ(base::files::read(conversation->loadMessage("m2")->bodies().at(0).localPath), "#!AMR voice");
  EXPECT_EQ(conversation->loadMessage("m3")->bodies().at(0).localPath, outside);

  const auto left = [&] {
    std::set<std::string> out;
    for (const auto& [name, bytes] : files)
      if (base::files::exists(attachments / name)) out.insert(name);
    return out;
  };
  ASSERT_TRUE(conversation->removeMessageWithId("m1"));
  ASSERT_TRUE(conversation->removeMessageWithId("m2"));
  EXPECT_EQ(left(), (std::set<std::string>{"k-thumb-z.jpg", "k-thumb-thumb-z.jpg"}));
  ASSERT_TRUE(conversation->removeMessageWithId("k"));
  EXPECT_EQ(left(), (std::set<std::string>{"k-thumb-z.jpg", "k-thumb-thumb-z.jpg"})) << "k-thumb names them still";
  EXPECT_EQ(base::files::read(conversation->loadMessage("k-thumb")->bodies().at(0).localPath), "k-thumb 的图片");
  ASSERT_TRUE(doctor.client->removeConversationByChatter("uid_2", true, false));
  EXPECT_EQ(left(), std::set<std::string>{});
  EXPECT_TRUE(base::files::exists(outside)) << "a file the store never made is never its to remove";
}

// A deletion whose files cannot all be removed now (an I/O error) is still a deletion: the
// message is gone at once, and what it left goes at the next open of the store.
TEST_F(AttachmentFilesTest, FilesADeletionCouldNotTakeGoAtTheNextOpen) {
  User doctor = loggedIn("did_1");
  User patient = loggedIn("uid_2");
  leavePicture("uid_2", "did_1", "pressure", "pressure.jpg", {"血压记录", "血压记录的缩略图"});
  ASSERT_EQ(doctor.delegate->received.size(), 1u);
  fetched(doctor, doctor.delegate->received[0], true);
  fetched(doctor, doctor.delegate->received[0], false);
  auto conversation = doctor.client->conversationForChatter("uid_2", false);
  {
    base::files::FailingFileCalls failing({{EIO, base::files::FileCall::Remove, "thumb-"}});
    ASSERT_TRUE(conversation->removeMessageWithId("pressure"));
  }
  EXPECT_FALSE(conversation->loadMessage("pressure"));
  EXPECT_EQ(filesUnder(attachmentsOf("did_1")).size(), 1u) << "the thumbnail stays for now";
  ASSERT_TRUE(Store::open("did_1"));
  EXPECT_EQ(filesUnder(attachmentsOf("did_1")), std::set<std::string>{});
}

}  // namespace
}  // namespace im_test
