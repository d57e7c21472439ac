#pragma once
// The local store of one IM user: a SQLite database under Library/IM/<user>/ holding
// conversations, messages with their bodies and extensions, and push options, with the
// message attachments as files beside it. Safe to use from any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "services/im/ListedMessage.h"
#include "services/im/MessageRecord.h"
#include "services/im/PushOptions.h"

namespace db {
class Database;
enum class Opening;
enum class Failure;
}

namespace services::im {

class Store {
 public:
  struct ConversationRow {
    std::string chatter;
    bool isGroup = false;
  };
  // A message as its row holds it: the bodies and the extension still the JSON texts they
  // are stored as, for a reader that may never look at them (a conversation list).
  struct StoredMessage {
    MessageRecord record;  // without bodies and extension
    std::string bodies;
    std::string ext;
    // The whole record, bodies and extension read.
    MessageRecord parsed() &&;
  };
  // What a conversation list shows of one conversation.
  template <typename LatestMessage>
  struct Summary {
    std::string chatter;
    bool isGroup = false;
    std::size_t unreadCount = 0;
    std::optional<LatestMessage> latestMessage;
  };
  using ConversationSummaryRow = Summary<MessageRecord>;
  using StoredConversationSummary = Summary<StoredMessage>;
  using ConversationListingRow = Summary<ListedMessage>;

  // Opens (or makes) the store of `username`. A damaged file is moved aside with its WAL,
  // logged, and a new one made; a file that cannot be opened now (full storage, locked, an I/O
  // error) is kept as it is. Null for an empty user name or when no store can be used now;
  // `opening` tells what the open found (db/StartAnew.h). A store there already opens with what it
  // holds on a storage that has no room or takes no write: read as it stands (db::Database::
  // openToRead), its WAL's index in no file, found without the indexes a later version added; it
  // is opened to write, and those additions made, before its next write that finds room.
  static std::shared_ptr<Store> open(const std::string& username, db::Opening* opening = nullptr);
  // The folder of a user's store; user names become safe file names.
  static std::filesystem::path folderFor(const std::string& username);

  const std::string& username() const { return username_; }
  const std::filesystem::path& folder() const { return folder_; }
  // Where an attachment of a message, or its thumbnail, is kept: in a folder of the message's
  // own, so that no two messages' files meet whatever their ids and names; `name` is a file
  // name from any source, escaped and fitted to what the file system takes. The folder is made
  // by whoever writes there first, and goes with the message.
  std::filesystem::path attachmentPath(const std::string& messageId, const std::string& name,
                                       bool thumbnail = false) const;
  // The folder of those files.
  std::filesystem::path messageFolder(const std::string& messageId) const;

  std::vector<ConversationRow> conversations();
  // Every conversation with its unread count and latest message, in one query, ordered by chatter.
  std::vector<ConversationSummaryRow> conversationSummaries();
  // The same, each latest message as stored: its bodies and extension not yet read.
  std::vector<StoredConversationSummary> storedConversationSummaries();
  // The same, each latest message read only for its sender, time, bodies and extension.
  std::vector<ConversationListingRow> conversationListing();
  // `why`, where given, hears what a failed write found.
  bool addConversation(const std::string& chatter, bool isGroup, db::Failure* why = nullptr);
  bool removeConversation(const std::string& chatter);

  // Inserts or rewrites messages (by id), all in one transaction; `why` as above.
  bool saveMessages(const std::vector<MessageRecord>& records, db::Failure* why = nullptr);
  bool saveMessage(const MessageRecord& record, db::Failure* why = nullptr) { return saveMessages({record}, why); }
  std::optional<MessageRecord> message(const std::string& messageId);
  // Marks failed every message stored as delivering but those whose send runs now (`live`):
  // what a process that ended left delivering, read through an index of those rows alone.
  // Whether none is left so; `why`, where given, hears what a failed write found.
  bool failDelivering(const std::unordered_set<std::string>& live, db::Failure* why = nullptr);
  // Whether a message of that id is stored, without reading it.
  bool holds(const std::string& messageId);
  // Those of the ids whose messages are stored, in one read of the store.
  std::unordered_set<std::string> held(const std::vector<std::string>& messageIds);
  // Every stamp the store hands out is read as a received one is (MessageRecord::
  // readableTimestamp): one stored with a stamp no clock shows reads as the moment the store
  // was opened (no time received is known of it), the same at every read of it, and is placed
  // there, among the others, in every list and as a conversation's latest.
  // Up to `limit` messages of a conversation older than `beforeTimestamp` (ms), oldest first.
  std::vector<MessageRecord> messages(const std::string& chatter, std::int64_t beforeTimestamp, std::size_t limit);
  std::optional<MessageRecord> latestMessage(const std::string& chatter);
  // A message removed takes its files (those no message left names) with it, in the same
  // step, or at the next open of the store when the process ends before they are gone.
  bool removeMessage(const std::string& messageId);
  bool removeMessages(const std::string& chatter);

  std::size_t unreadCount(const std::string& chatter);
  std::size_t totalUnreadCount();
  // Sets the read flag of every message of a conversation; answers how many changed.
  std::size_t markAllRead(const std::string& chatter, bool read, db::Failure* why = nullptr);
  // True when the flag of that message changed.
  bool markRead(const std::string& messageId, bool read, db::Failure* why = nullptr);

  // Writes the journal into the database file.
  void checkpoint();

  PushOptions pushOptions();
  std::vector<std::string> ignoredGroupIds();
  bool savePushOptions(const PushOptions& options, const std::vector<std::string>& ignoredGroupIds,
                       db::Failure* why = nullptr);

 private:
  Store(std::string username, std::filesystem::path folder, std::shared_ptr<db::Database> database);
  std::filesystem::path attachmentsFolder() const;
  // Whether the store may be written: one read as it stands is opened to write, and what a later
  // version added to its schema is made first, when its open could not make it (no room for it
  // then, a storage that took no writes). False, `why` hearing what the storage said, while it
  // cannot be. Called with the lock held.
  bool readyToWrite(db::Failure* why);
  // Removes the messages whose `column` holds `value` with their files: how many, or -1 when
  // the store could not. Called with the lock held, as are those below.
  int removeMessagesWhere(const char* column, const std::string& value);
  // The files of the attachments folder itself (an earlier version's, one folder for every
  // message) that stored bodies name and no message left names.
  std::vector<std::filesystem::path> earlierFilesOf(const std::string& bodiesJson);
  // Notes a file or folder to remove once the removal of its message is kept; `messageId` for
  // the folder of a message, whose files are its own only while no message of that id is stored.
  bool unlinkLater(const std::filesystem::path& file, const std::string& messageId);
  // Removes what is noted, forgetting each once it is gone.
  void unlinkRemovedFiles();
  // Every conversation with its badge and latest message, the message's `columns` read by
  // what `readerOf(rows)` makes; by chatter.
  template <typename Latest, typename MakeReader>
  std::vector<Summary<Latest>> summaries(const char* columns, MakeReader readerOf);

  std::mutex mutex_;
  std::string username_;
  std::filesystem::path folder_;
  std::shared_ptr<db::Database> db_;
  std::size_t listedBefore_ = 0;  // rows of the last summary: room made at once for the next
  // Whether the schema is whole, and whether the unread counts are kept (an older store without
  // room for them counts its unread messages as it reads them).
  bool schemaWhole_ = false;
  bool countsKept_ = false;
  // The moment that stands for the time a stored row came when its stamp is none a clock shows:
  // one moment, so that a chat, the message tab and a second look all read the row alike.
  const std::int64_t openedAt_;
};

}  // namespace services::im
