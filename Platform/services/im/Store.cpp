#include "services/im/Store.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "base/CheckedNumber.h"
#include "base/Clock.h"
#include "base/FileNames.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/Rows.h"
#include "db/StartAnew.h"
#include "db/Transaction.h"
#include "net/FormEncoding.h"
#include "services/im/StoredPaths.h"

namespace services::im {

namespace {

const char* const kDatabaseName = "im.sqlite";

// The tables and indexes every store has held from its first version: all that reading its
// history needs.
const char* const kSchema = R"(
CREATE TABLE IF NOT EXISTS conversations (
  chatter TEXT PRIMARY KEY,
  is_group INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS messages (
  id TEXT PRIMARY KEY,
  chatter TEXT NOT NULL,
  sender TEXT NOT NULL,
  receiver TEXT NOT NULL,
  timestamp INTEGER NOT NULL,
  is_group INTEGER NOT NULL,
  group_sender TEXT NOT NULL,
  is_read INTEGER NOT NULL,
  is_played INTEGER NOT NULL,
  delivery INTEGER NOT NULL,
  bodies TEXT NOT NULL,
  ext TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS messages_by_time ON messages (chatter, timestamp);
CREATE INDEX IF NOT EXISTS unread_messages ON messages (chatter) WHERE is_read = 0;
CREATE TABLE IF NOT EXISTS push_options (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  nickname TEXT NOT NULL,
  display_style INTEGER NOT NULL,
  no_disturb_status INTEGER NOT NULL,
  start_hour INTEGER NOT NULL,
  end_hour INTEGER NOT NULL,
  ignored_groups TEXT NOT NULL
);
)";

// What later versions added: the unread counts the triggers keep, the files a removal left to
// go. With the two partial indexes below, none is needed to read the history, and each needs
// room to be made in a store that lacks it.
const char* const kAddedSchema = R"(
CREATE TABLE IF NOT EXISTS unread_counts (
  chatter TEXT PRIMARY KEY,
  n INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TRIGGER IF NOT EXISTS unread_on_insert AFTER INSERT ON messages WHEN new.is_read = 0 BEGIN
  INSERT INTO unread_counts (chatter, n) VALUES (new.chatter, 1)
    ON CONFLICT (chatter) DO UPDATE SET n = n + 1;
END;
CREATE TRIGGER IF NOT EXISTS unread_on_delete AFTER DELETE ON messages WHEN old.is_read = 0 BEGIN
  UPDATE unread_counts SET n = n - 1 WHERE chatter = old.chatter;
  DELETE FROM unread_counts WHERE chatter = old.chatter AND n <= 0;
END;
CREATE TRIGGER IF NOT EXISTS unread_on_update AFTER UPDATE OF is_read, chatter ON messages
  WHEN old.is_read = 0 OR new.is_read = 0 BEGIN
  UPDATE unread_counts SET n = n - 1 WHERE old.is_read = 0 AND chatter = old.chatter;
  DELETE FROM unread_counts WHERE old.is_read = 0 AND chatter = old.chatter AND n <= 0;
  INSERT INTO unread_counts (chatter, n) SELECT new.chatter, 1 WHERE new.is_read = 0
    ON CONFLICT (chatter) DO UPDATE SET n = n + 1;
END;
CREATE TABLE IF NOT EXISTS unlinked_files (
  path TEXT PRIMARY KEY,
  message_id TEXT NOT NULL
) WITHOUT ROWID;
)";

const char* const kMessageColumns =
    "id, chatter, sender, receiver, timestamp, is_group, group_sender, is_read, is_played, delivery, bodies, ext";

// The moment on the clock that stamps received messages.
std::int64_t nowMilliseconds() { return static_cast<std::int64_t>(base::Clock::current().wallNow() * 1000); }

// The rows of `table` whose stamp no clock can show (MessageRecord::isReadableTimestamp), in the
// very words of the partial index that finds them, so that a query of them walks only them.
std::string unreadableStamp(const std::string& table) {
  const std::string stamp = table.empty() ? std::string("timestamp") : table + ".timestamp";
  return "(" + stamp + " < " + std::to_string(MessageRecord::kEarliestTimestamp) + " OR " + stamp + " > " +
         std::to_string(MessageRecord::kLatestTimestamp) + ")";
}
// The messages whose send is under way, in the very words of the partial index that finds them,
// so that a query of them walks only them.
std::string delivering() { return "delivery = " + std::to_string(static_cast<int>(DeliveryState::Delivering)); }

// The rows of `table` whose stamp a clock can show, through the (chatter, timestamp) index.
std::string readableStamp(const std::string& table) {
  return table + ".timestamp BETWEEN " + std::to_string(MessageRecord::kEarliestTimestamp) + " AND " +
         std::to_string(MessageRecord::kLatestTimestamp);
}

// A file name that stands for `text` and cannot climb out of its folder: letters, digits,
// '_', inner dots and, with `dashes`, '-' stay, every other byte becomes %XX.
std::string safeFileName(const std::string& text, bool dashes = true) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 (c == '-' && dashes) || c == '_' || (c == '.' && i > 0);
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

// The ids an earlier version's name of an attachment ("<escaped id>-<escaped name>", all in one
// folder) may have been made of: the text before each of its dashes.
std::vector<std::string> earlierOwnersOf(const std::string& name) {
  std::vector<std::string> ids;
  for (std::size_t dash = name.find('-'); dash != std::string::npos; dash = name.find('-', dash + 1))
    ids.push_back(net::form::unescape(std::string_view(name).substr(0, dash)));
  return ids;
}

std::filesystem::path normal(const std::filesystem::path& path) {
  std::error_code failed;
  return std::filesystem::absolute(path, failed).lexically_normal();
}

// Where the message columns stand in a result: looked up once for all its rows.
struct MessageColumns {
  int id, chatter, sender, receiver, timestamp, isGroup, groupSender, isRead, isPlayed, delivery, bodies, ext;
  explicit MessageColumns(const db::Rows& rows)
      : id(rows.column("id")),
        chatter(rows.column("chatter")),
        sender(rows.column("sender")),
        receiver(rows.column("receiver")),
        timestamp(rows.column("timestamp")),
        isGroup(rows.column("is_group")),
        groupSender(rows.column("group_sender")),
        isRead(rows.column("is_read")),
        isPlayed(rows.column("is_played")),
        delivery(rows.column("delivery")),
        bodies(rows.column("bodies")),
        ext(rows.column("ext")) {}
};

// The record of the current row, its bodies and extension left as stored, its stamp read as a
// received one is, with `now` as the moment it came.
Store::StoredMessage storedFrom(const db::Rows& rows, const MessageColumns& at, std::int64_t now) {
  Store::StoredMessage stored;
  MessageRecord& r = stored.record;
  r.messageId = rows.text(at.id);
  r.conversationChatter = rows.text(at.chatter);
  r.from = rows.text(at.sender);
  r.to = rows.text(at.receiver);
  r.timestamp = MessageRecord::readableTimestamp(rows.integer(at.timestamp), now);
  r.isGroup = rows.integer(at.isGroup) != 0;
  r.groupSenderName = rows.text(at.groupSender);
  r.isRead = rows.integer(at.isRead) != 0;
  r.isPlayed = rows.integer(at.isPlayed) != 0;
  auto delivery = rows.integer(at.delivery);
  r.deliveryState = delivery >= 0 && delivery <= 3 ? static_cast<DeliveryState>(delivery) : DeliveryState::Failed;
  stored.bodies = rows.text(at.bodies);
  stored.ext = rows.text(at.ext);
  return stored;
}

MessageRecord recordFrom(const db::Rows& rows, const MessageColumns& at, std::int64_t now) {
  return storedFrom(rows, at, now).parsed();
}

std::vector<std::string> stringList(const base::Value& v) {
  std::vector<std::string> out;
  if (!v.is_array()) return out;
  for (const auto& item : v) {
    if (item.is_string()) out.push_back(item.get<std::string>());
  }
  return out;
}

// What later versions added to a store, all of it or none: the schema above, the partial
// indexes, and the unread counts of a store written before they were kept; with `tables`, the
// tables reading needs before them (a new store's). One commit for the lot: each commit lasts a
// power cut, at the cost of its syncs. None, for want of room or of a storage that takes writes,
// in what the store's last failure says.
bool completeSchema(db::Database& database, bool tables = false) {
  db::Transaction together(database);
  if (!together.isActive()) return false;
  const bool countsKept = database.hasTable("unread_counts");
  return (!tables || database.execute(kSchema)) && database.execute(kAddedSchema) &&
         // The few rows an older version stored with a stamp no clock shows, found without a scan.
         database.execute("CREATE INDEX IF NOT EXISTS unreadable_stamps ON messages (chatter) WHERE " +
                          unreadableStamp("")) &&
         // The sends a process left under way, found at each open without a scan.
         database.execute("CREATE INDEX IF NOT EXISTS delivering_messages ON messages (id) WHERE " + delivering()) &&
         (countsKept || database.execute("INSERT INTO unread_counts (chatter, n) "
                                         "SELECT chatter, count(*) FROM messages WHERE is_read = 0 GROUP BY chatter")) &&
         together.commit();
}

// What the open of a store made of its schema: the whole, or only what reading needs.
struct Readied {
  bool whole = false;
};

// The schema: a new store is made whole or not at all. A store there already reads its history
// with what it holds: what a later version added and the storage cannot take now (a full phone,
// a read-only one) waits, the history shown meanwhile, for a write that finds room.
bool prepare(db::Database& database, bool isNew, Readied& readied) {
  // A store there already holds the tables reading needs (an earlier version's first made them):
  // their statements write nothing.
  if (!isNew && !database.execute(kSchema)) return false;
  readied.whole = completeSchema(database, isNew);
  if (readied.whole) return true;
  const db::Failure why = database.lastFailureOrNotNow();
  return !isNew && why != db::Failure::InTheFile;
}

// The connection's own settings. Reads map the file rather than copy its pages: a conversation
// list touches a page per row. One that writes keeps the store in WAL mode, and each commit syncs
// the log: a message shown kept (sent, received and acknowledged) lasts a power cut.
void configure(db::Database& database) {
  if (database.readOnlyFor() == db::Failure::None)
    database.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
  database.execute("PRAGMA mmap_size = 268435456");
}

}  // namespace

std::filesystem::path Store::folderFor(const std::string& username) {
  return base::paths::library() / "IM" / base::files::fittedName(safeFileName(username));
}

std::shared_ptr<Store> Store::open(const std::string& username, db::Opening* opening) {
  if (opening) *opening = db::Opening::Opened;
  if (username.empty()) return nullptr;
  auto folder = folderFor(username);
  if (!base::files::createDirectories(folder / "attachments")) {
    const int failure = errno;
    base::logError() << "im: cannot make the store folder " << folder.string();
    if (opening) *opening = db::openingOf(db::failureOfSystemError(failure));
    return nullptr;
  }
  // A damaged store must not lock the user out of chatting; one that cannot be opened now is
  // kept whole, its WAL included, for a later open.
  Readied readied;
  const auto path = folder / kDatabaseName;
  auto opened = db::openOrStartAnew(path, [&readied](db::Database& database, bool isNew) {
    return prepare(database, isNew, readied);
  });
  // Reading needs no room and no write: a store there already, on a storage that has no room or
  // takes no write, shows its history as it stands, and is opened to write by its first write
  // that finds room. A store whose rollback journal is hot (its first commit, which made it, did
  // not end) stands as nothing yet: what the file holds is what the journal undoes.
  if (!opened.database && (opened.opening == db::Opening::Full || opened.opening == db::Opening::Lasting) &&
      !db::holdsAnUnfinishedCommit(path)) {
    db::Failure why = db::Failure::None;
    const db::Failure refused = opened.opening == db::Opening::Full ? db::Failure::Full : db::Failure::Lasting;
    if (auto reading = db::Database::openToRead(path, refused, why);
        reading && reading->hasTable("conversations") && reading->hasTable("messages") &&
        prepare(*reading, false, readied))
      opened = {std::move(reading), db::Opening::Opened};
  }
  if (opening) *opening = opened.opening;
  if (!opened.database) return nullptr;
  configure(*opened.database);
  auto store = std::shared_ptr<Store>(new Store(username, std::move(folder), std::move(opened.database)));
  store->schemaWhole_ = readied.whole;
  store->countsKept_ = readied.whole || store->db_->hasTable("unread_counts");
  {
    // What a removal could not end before the process did goes now.
    std::lock_guard lock(store->mutex_);
    store->unlinkRemovedFiles();
  }
  return store;
}

Store::Store(std::string username, std::filesystem::path folder, std::shared_ptr<db::Database> database)
    : username_(std::move(username)),
      folder_(std::move(folder)),
      db_(std::move(database)),
      openedAt_(nowMilliseconds()) {}

std::filesystem::path Store::attachmentPath(const std::string& messageId, const std::string& name,
                                            bool thumbnail) const {
  // A folder a message, its id escaped dashes and all: no two ids share one, and none is a
  // name an earlier version gave a file there ("<id>-<name>", a dash in each). Within it the
  // name, escaped likewise, so that a thumbnail's ("thumb-…") is never an attachment's. Each
  // byte escaped takes three: thirty Chinese characters pass what the file system takes.
  return messageFolder(messageId) / base::files::fittedName((thumbnail ? "thumb-" : "") + safeFileName(name, false));
}

std::filesystem::path Store::attachmentsFolder() const { return folder_ / "attachments"; }

bool Store::readyToWrite(db::Failure* why) {
  if (db_->readOnlyFor() != db::Failure::None) {
    db::Failure refused = db::Failure::None;
    if (!db_->reopenToWrite(refused)) {
      if (why) *why = refused;
      return false;
    }
    configure(*db_);
  }
  if (schemaWhole_) return true;
  if (completeSchema(*db_)) {
    schemaWhole_ = countsKept_ = true;
    return true;
  }
  if (why) *why = db_->lastFailureOrNotNow();
  return false;
}

std::filesystem::path Store::messageFolder(const std::string& messageId) const {
  return attachmentsFolder() / base::files::fittedName(safeFileName(messageId, false));
}

std::vector<Store::ConversationRow> Store::conversations() {
  std::lock_guard lock(mutex_);
  std::vector<ConversationRow> out;
  auto rows = db_->query("SELECT chatter, is_group FROM conversations ORDER BY rowid");
  while (rows.next()) out.push_back({rows.text("chatter"), rows.integer("is_group") != 0});
  return out;
}

MessageRecord Store::StoredMessage::parsed() && {
  MessageRecord whole = std::move(record);
  whole.bodies = MessageRecord::bodiesFromJson(bodies);
  whole.ext = MessageRecord::extFromJson(ext);
  return whole;
}

template <typename Latest, typename MakeReader>
std::vector<Store::Summary<Latest>> Store::summaries(const char* columns, MakeReader readerOf) {
  std::lock_guard lock(mutex_);
  std::vector<Summary<Latest>> out;
  out.reserve(listedBefore_);
  // The latest message by its stamp as read (MessageRecord::readableTimestamp): the newest of
  // those stored with a stamp no clock shows, read as now, unless one with a readable stamp is
  // later; else the latest readable one. Index look-ups a conversation, whatever its size: the
  // (chatter, timestamp) index and the partial index of unreadable stamps; the badge from the
  // counts the triggers keep.
  const std::int64_t now = openedAt_;
  // A store whose counts are not kept yet counts a conversation's unread through their index.
  const char* unreadCount = countsKept_ ? "coalesce(u.n, 0)"
                                        : "(SELECT count(*) FROM messages x WHERE x.chatter = c.chatter AND x.is_read = 0)";
  auto rows = db_->query(
      std::string("SELECT c.chatter AS conversation, c.is_group AS conversation_is_group, ") + unreadCount +
          " AS unread, m.rowid AS latest, " + columns + " FROM conversations c " +
          (countsKept_ ? "LEFT JOIN unread_counts u ON u.chatter = c.chatter " : "") +
          "LEFT JOIN messages m ON m.rowid = coalesce("
          "(SELECT o.rowid FROM messages o WHERE o.chatter = c.chatter AND " +
          unreadableStamp("o") +
          " AND NOT EXISTS (SELECT 1 FROM messages n WHERE n.chatter = c.chatter AND n.timestamp BETWEEN ? AND " +
          std::to_string(MessageRecord::kLatestTimestamp) +
          " AND (n.timestamp > ? OR n.rowid > o.rowid)) ORDER BY o.rowid DESC LIMIT 1), "
          "(SELECT l.rowid FROM messages l WHERE l.chatter = c.chatter AND " +
          readableStamp("l") +
          " ORDER BY l.timestamp DESC, l.rowid DESC LIMIT 1)) "
          "ORDER BY c.chatter",
      now, now);
  const int conversation = rows.column("conversation"), isGroup = rows.column("conversation_is_group"),
            unread = rows.column("unread"), latest = rows.column("latest");
  const auto read = readerOf(rows, now);
  while (rows.next()) {
    Summary<Latest>& row = out.emplace_back();
    row.chatter = rows.text(conversation);
    row.isGroup = rows.integer(isGroup) != 0;
    row.unreadCount = static_cast<std::size_t>(std::max<std::int64_t>(0, rows.integer(unread)));
    if (!rows.isNull(latest)) row.latestMessage = read();
  }
  listedBefore_ = out.size();
  return out;
}

std::vector<Store::StoredConversationSummary> Store::storedConversationSummaries() {
  return summaries<StoredMessage>(
      "m.id AS id, m.chatter AS chatter, m.sender AS sender, m.receiver AS receiver, m.timestamp AS timestamp, "
      "m.is_group AS is_group, m.group_sender AS group_sender, m.is_read AS is_read, m.is_played AS is_played, "
      "m.delivery AS delivery, m.bodies AS bodies, m.ext AS ext",
      [](const db::Rows& rows, std::int64_t now) {
        return [&rows, at = MessageColumns(rows), now] { return storedFrom(rows, at, now); };
      });
}

std::vector<Store::ConversationListingRow> Store::conversationListing() {
  return summaries<ListedMessage>(
      "m.sender AS sender, m.timestamp AS timestamp, m.bodies AS bodies, m.ext AS ext",
      [](const db::Rows& rows, std::int64_t now) {
        return [&rows, sender = rows.column("sender"), timestamp = rows.column("timestamp"),
                bodies = rows.column("bodies"), ext = rows.column("ext"), now] {
          return ListedMessage{rows.text(sender), MessageRecord::readableTimestamp(rows.integer(timestamp), now),
                               rows.text(bodies), rows.text(ext)};
        };
      });
}

std::vector<Store::ConversationSummaryRow> Store::conversationSummaries() {
  std::vector<ConversationSummaryRow> out;
  for (auto& stored : storedConversationSummaries()) {
    ConversationSummaryRow& row = out.emplace_back();
    row.chatter = std::move(stored.chatter);
    row.isGroup = stored.isGroup;
    row.unreadCount = stored.unreadCount;
    if (stored.latestMessage) row.latestMessage = std::move(*stored.latestMessage).parsed();
  }
  return out;
}

bool Store::addConversation(const std::string& chatter, bool isGroup, db::Failure* why) {
  std::lock_guard lock(mutex_);
  if (!readyToWrite(why)) return false;
  if (db_->execute("INSERT OR IGNORE INTO conversations (chatter, is_group) VALUES (?, ?)", chatter, isGroup))
    return true;
  if (why) *why = db_->lastFailure();
  return false;
}

bool Store::removeConversation(const std::string& chatter) {
  std::lock_guard lock(mutex_);
  return readyToWrite(nullptr) && db_->execute("DELETE FROM conversations WHERE chatter = ?", chatter);
}

bool Store::saveMessages(const std::vector<MessageRecord>& records, db::Failure* why) {
  std::lock_guard lock(mutex_);
  // A commit that fails is rolled back, which may succeed and so say nothing of the failure:
  // a state that may pass.
  auto failed = [&] {
    if (why) *why = db_->lastFailureOrNotNow();
    return false;
  };
  if (!readyToWrite(why)) return false;
  db::Transaction transaction(*db_);
  const std::string sql = std::string("INSERT INTO messages (") + kMessageColumns +
                          ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
                          "chatter = excluded.chatter, sender = excluded.sender, receiver = excluded.receiver, "
                          "timestamp = excluded.timestamp, is_group = excluded.is_group, "
                          "group_sender = excluded.group_sender, is_read = excluded.is_read, "
                          "is_played = excluded.is_played, delivery = excluded.delivery, "
                          "bodies = excluded.bodies, ext = excluded.ext "
                          // An id names one message of one conversation and sender: a record
                          // that claims the id of another never rewrites it.
                          "WHERE messages.chatter = excluded.chatter AND messages.sender = excluded.sender";
  db::Database::Params params;
  for (const auto& r : records) {
    params.clear();
    params.reserve(12);
    for (const std::string* text : {&r.messageId, &r.conversationChatter, &r.from, &r.to}) params.emplace_back(*text);
    params.emplace_back(r.timestamp);
    params.emplace_back(r.isGroup);
    params.emplace_back(r.groupSenderName);
    params.emplace_back(r.isRead);
    params.emplace_back(r.isPlayed);
    params.emplace_back(static_cast<int>(r.deliveryState));
    params.emplace_back(MessageRecord::bodiesJson(r.bodies));
    params.emplace_back(MessageRecord::extJson(r.ext));
    if (!db_->execute(sql, params)) return failed();
  }
  return transaction.commit() || failed();
}

std::optional<MessageRecord> Store::message(const std::string& messageId) {
  std::lock_guard lock(mutex_);
  auto rows = db_->query(std::string("SELECT ") + kMessageColumns + " FROM messages WHERE id = ?", messageId);
  if (!rows.next()) return std::nullopt;
  return recordFrom(rows, MessageColumns(rows), openedAt_);
}

bool Store::failDelivering(const std::unordered_set<std::string>& live, db::Failure* why) {
  std::lock_guard lock(mutex_);
  auto failed = [&] {
    if (why) *why = db_->lastFailureOrNotNow();
    return false;
  };
  std::vector<std::string> dead;
  {
    auto rows = db_->query("SELECT id FROM messages WHERE " + delivering());
    while (rows.next())
      if (std::string id = rows.text(0); !live.contains(id)) dead.push_back(std::move(id));
    if (!rows.ok()) return failed();
  }
  if (dead.empty()) return true;
  if (!readyToWrite(why)) return false;
  db::Transaction together(*db_);
  for (const auto& id : dead) {
    if (!db_->execute("UPDATE messages SET delivery = ? WHERE id = ? AND " + delivering(),
                      static_cast<int>(DeliveryState::Failed), id))
      return failed();
  }
  return together.commit() || failed();
}

bool Store::holds(const std::string& messageId) {
  std::lock_guard lock(mutex_);
  return db_->query("SELECT 1 FROM messages WHERE id = ?", messageId).next();
}

std::unordered_set<std::string> Store::held(const std::vector<std::string>& messageIds) {
  std::lock_guard lock(mutex_);
  std::unordered_set<std::string> out;
  // One read transaction for them all, rather than one each.
  db::Transaction reading(*db_);
  for (const auto& id : messageIds)
    if (db_->query("SELECT 1 FROM messages WHERE id = ?", id).next()) out.insert(id);
  return out;
}

std::vector<MessageRecord> Store::messages(const std::string& chatter, std::int64_t beforeTimestamp,
                                           std::size_t limit) {
  std::lock_guard lock(mutex_);
  // Placed by the stamps as read: those stored with a stamp no clock shows come at now, in the
  // order they were stored; the others by their own. Each part is read newest first through
  // its index, at most `limit` of each, and the two are merged.
  const std::int64_t now = openedAt_;
  const auto count = static_cast<std::int64_t>(limit);
  struct Placed {
    std::int64_t position;
    MessageRecord record;
  };
  auto readAll = [&](db::Rows& rows) {
    std::vector<Placed> out;
    const MessageColumns at(rows);
    const int position = rows.column("position");
    while (rows.next()) out.push_back({rows.integer(position), recordFrom(rows, at, now)});
    return out;
  };
  const std::string select = std::string("SELECT rowid AS position, ") + kMessageColumns + " FROM messages ";
  auto readable = db_->query(select + "WHERE chatter = ? AND timestamp < ? AND " + readableStamp("messages") +
                                 " ORDER BY timestamp DESC, rowid DESC LIMIT ?",
                             chatter, beforeTimestamp, count);
  std::vector<Placed> shown = readAll(readable);
  std::vector<Placed> unshown;
  if (now < beforeTimestamp) {
    auto rows = db_->query(select + "WHERE chatter = ? AND " + unreadableStamp("") + " ORDER BY rowid DESC LIMIT ?",
                           chatter, count);
    unshown = readAll(rows);
  }
  std::vector<MessageRecord> out;
  out.reserve(std::min(limit, shown.size() + unshown.size()));
  std::size_t a = 0, b = 0;
  while (out.size() < limit && (a < shown.size() || b < unshown.size())) {
    const bool takeShown = b == unshown.size() ||
                           (a < shown.size() && (shown[a].record.timestamp > now ||
                                                 (shown[a].record.timestamp == now && shown[a].position > unshown[b].position)));
    out.push_back(std::move(takeShown ? shown[a++].record : unshown[b++].record));
  }
  return {std::make_move_iterator(out.rbegin()), std::make_move_iterator(out.rend())};
}

std::optional<MessageRecord> Store::latestMessage(const std::string& chatter) {
  auto latest = messages(chatter, std::numeric_limits<std::int64_t>::max(), 1);
  if (latest.empty()) return std::nullopt;
  return std::move(latest.back());
}

bool Store::removeMessage(const std::string& messageId) {
  std::lock_guard lock(mutex_);
  return removeMessagesWhere("id", messageId) > 0;
}

bool Store::removeMessages(const std::string& chatter) {
  std::lock_guard lock(mutex_);
  return removeMessagesWhere("chatter", chatter) >= 0;
}

int Store::removeMessagesWhere(const char* column, const std::string& value) {
  std::vector<std::pair<std::string, std::string>> removed;  // id, bodies
  if (!readyToWrite(nullptr)) return -1;
  {
    db::Transaction transaction(*db_);
    const std::string where = std::string(" FROM messages WHERE ") + column + " = ?";
    {
      auto rows = db_->query("SELECT id, bodies" + where, value);
      while (rows.next()) removed.emplace_back(rows.text("id"), rows.text("bodies"));
      if (!rows.ok()) return -1;
    }
    if (removed.empty()) return 0;
    if (!db_->execute("DELETE" + where, value)) return -1;
    // The files go with the rows, in the same step: named here, removed once the rows are gone
    // for good, and by the next open of the store when the removal could not end.
    for (const auto& [id, bodies] : removed) {
      if (const auto own = messageFolder(id); base::files::exists(own) && !unlinkLater(own, id)) return -1;
      for (const auto& file : earlierFilesOf(bodies))
        if (!unlinkLater(file, "")) return -1;
    }
    if (!transaction.commit()) return -1;
  }
  unlinkRemovedFiles();
  return static_cast<int>(removed.size());
}

std::vector<std::filesystem::path> Store::earlierFilesOf(const std::string& bodiesJson) {
  // Only files the store made itself go; a path from elsewhere is never touched. Those of this
  // version lie in their message's folder, which goes whole; those an earlier version made lie
  // in the attachments folder itself, each going when no message left names it.
  const auto folder = normal(attachmentsFolder());
  std::vector<std::filesystem::path> files;
  const auto bodies = MessageRecord::bodiesFromJson(bodiesJson);
  const auto consider = [&](const std::filesystem::path& file) {
    if (file.empty() || normal(file).parent_path() != folder || !base::files::exists(file)) return;
    for (const auto& owner : earlierOwnersOf(file.filename().string())) {
      auto rows = db_->query("SELECT bodies FROM messages WHERE id = ?", owner);
      if (!rows.next()) continue;
      for (const auto& body : MessageRecord::bodiesFromJson(rows.text("bodies")))
        for (const auto* named : {&body.localPath, &body.thumbnailLocalPath})
          if (!named->empty() && normal(*named) == normal(file)) return;
    }
    files.push_back(file);
  };
  for (const auto& body : bodies) {
    consider(body.localPath);
    consider(body.thumbnailLocalPath);
    // What the voice player made beside a voice to play it.
    if (body.type == BodyType::Voice && !body.localPath.empty())
      consider(std::filesystem::path(body.localPath).replace_extension(".wav"));
  }
  return files;
}

bool Store::unlinkLater(const std::filesystem::path& file, const std::string& messageId) {
  return db_->execute("INSERT OR REPLACE INTO unlinked_files (path, message_id) VALUES (?, ?)",
                      storedPaths::relative(file.string()), messageId);
}

void Store::unlinkRemovedFiles() {
  std::vector<std::pair<std::string, std::string>> pending;  // path, message id
  // A store made before removals were noted has none to end, and one read as it stands cannot
  // let their rows go. One that notes them goes on to remove their files on a full phone: a
  // removal needs no room, and makes some.
  if (db_->readOnlyFor() != db::Failure::None || (!schemaWhole_ && !db_->hasTable("unlinked_files"))) return;
  {
    auto rows = db_->query("SELECT path, message_id FROM unlinked_files");
    while (rows.next()) pending.emplace_back(rows.text("path"), rows.text("message_id"));
  }
  if (pending.empty()) return;
  const auto folder = normal(attachmentsFolder());
  // One commit for the lot: a row whose file went stays until it is kept, and the next open
  // finds the file gone and drops the row. The rows go only once the removals last: a power cut
  // that brought a file back would leave it named by nothing.
  base::files::LastingChanges removals;
  db::Transaction together(*db_);
  for (const auto& [path, messageId] : pending) {
    const std::filesystem::path file = normal(storedPaths::absolute(path));
    const auto relative = file.lexically_relative(folder);
    const bool ours = !relative.empty() && *relative.begin() != ".." && relative != ".";
    // A message of that id stored again since owns its folder anew.
    const bool ownedAgain = !messageId.empty() && db_->query("SELECT 1 FROM messages WHERE id = ?", messageId).next();
    if (ours && !ownedAgain && !base::files::remove(file)) continue;
    db_->execute("DELETE FROM unlinked_files WHERE path = ?", path);
  }
  if (removals.sync()) together.commit();
}

std::size_t Store::unreadCount(const std::string& chatter) {
  std::lock_guard lock(mutex_);
  auto rows = db_->query("SELECT count(*) AS n FROM messages WHERE chatter = ? AND is_read = 0", chatter);
  return rows.next() ? static_cast<std::size_t>(rows.integer("n")) : 0;
}

std::size_t Store::totalUnreadCount() {
  std::lock_guard lock(mutex_);
  // Only conversations still listed count: a removed conversation keeps its messages
  // but shows no badge. A store whose counts are not kept yet counts them through their index.
  auto rows = db_->query(
      countsKept_ ? "SELECT coalesce(sum(n), 0) AS n FROM unread_counts WHERE chatter IN (SELECT chatter FROM conversations)"
                  : "SELECT count(*) AS n FROM messages WHERE is_read = 0 AND chatter IN (SELECT chatter FROM conversations)");
  return rows.next() ? static_cast<std::size_t>(std::max<std::int64_t>(0, rows.integer("n"))) : 0;
}

std::size_t Store::markAllRead(const std::string& chatter, bool read, db::Failure* why) {
  std::lock_guard lock(mutex_);
  // The flags written out: the unread are found through their own index, a plan SQLite makes
  // from a flag written in the statement (one bound to it would have the kept statement
  // parsed again at each run).
  const char* sql = read ? "UPDATE messages SET is_read = 1 WHERE chatter = ? AND is_read = 0"
                         : "UPDATE messages SET is_read = 0 WHERE chatter = ? AND is_read = 1";
  if (!readyToWrite(why)) return 0;
  if (!db_->execute(sql, chatter)) {
    if (why) *why = db_->lastFailure();
    return 0;
  }
  return static_cast<std::size_t>(db_->changes());
}

bool Store::markRead(const std::string& messageId, bool read, db::Failure* why) {
  std::lock_guard lock(mutex_);
  if (!readyToWrite(why)) return false;
  if (!db_->execute("UPDATE messages SET is_read = ? WHERE id = ? AND is_read = ?", read, messageId, !read)) {
    if (why) *why = db_->lastFailure();
    return false;
  }
  return db_->changes() > 0;
}

void Store::checkpoint() {
  std::lock_guard lock(mutex_);
  if (db_->readOnlyFor() == db::Failure::None) db_->execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

PushOptions Store::pushOptions() {
  std::lock_guard lock(mutex_);
  PushOptions options;
  auto rows = db_->query(
      "SELECT nickname, display_style, no_disturb_status, start_hour, end_hour FROM push_options WHERE id = 1");
  if (!rows.next()) return options;
  options.nickname = rows.text("nickname");
  options.displayStyle = rows.integer("display_style") == 1 ? PushDisplayStyle::MessageContent
                                                            : PushDisplayStyle::Summary;
  auto status = rows.integer("no_disturb_status");
  options.noDisturbStatus = status >= 0 && status <= 2 ? static_cast<NoDisturbStatus>(status) : NoDisturbStatus::Off;
  options.noDisturbStartHour =
      base::checkedNumber<int>(rows.integer("start_hour")).value_or(options.noDisturbStartHour);
  options.noDisturbEndHour = base::checkedNumber<int>(rows.integer("end_hour")).value_or(options.noDisturbEndHour);
  return options;
}

std::vector<std::string> Store::ignoredGroupIds() {
  std::lock_guard lock(mutex_);
  auto rows = db_->query("SELECT ignored_groups FROM push_options WHERE id = 1");
  if (!rows.next()) return {};
  return stringList(base::parseJson(rows.text("ignored_groups")));
}

bool Store::savePushOptions(const PushOptions& options, const std::vector<std::string>& ignoredGroupIds,
                            db::Failure* why) {
  std::lock_guard lock(mutex_);
  base::Value ignored = base::Value::array();
  for (const auto& id : ignoredGroupIds) ignored.push_back(id);
  if (!readyToWrite(why)) return false;
  if (db_->execute(
          "INSERT OR REPLACE INTO push_options (id, nickname, display_style, no_disturb_status, start_hour, end_hour, "
          "ignored_groups) VALUES (1, ?, ?, ?, ?, ?, ?)",
          db::Database::Params{options.nickname, static_cast<int>(options.displayStyle),
                               static_cast<int>(options.noDisturbStatus), options.noDisturbStartHour,
                               options.noDisturbEndHour, ignored.dump()}))
    return true;
  if (why) *why = db_->lastFailure();
  return false;
}

}  // namespace services::im
