/*
 * Opens one read-only connection per object and, on each read, prepares, steps and finalizes the
 * query, so its compile cost counts too. The totals returned let a caller check what was read.
 * Call read() only while isOpen() is true.
 */
#pragma once
// The baseline of a conversation list: the IM store's own query for an account's
// conversations (badge and latest message each), every column read, through the bare
// sqlite3 API, with nothing of the platform in between.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/im/Store.h"

namespace bench {

class BareConversationQuery {
 public:
  explicit BareConversationQuery(const std::string& username) {
    const auto path = services::im::Store::folderFor(username) / "im.sqlite";
    // SQLite may hand back a handle even when opening fails, so it is closed here; the null left
    // behind is what isOpen() tests, and closing null in the destructor does nothing.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_exec(db_, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);  // as the store reads
  }
  ~BareConversationQuery() { sqlite3_close(db_); }
  BareConversationQuery(const BareConversationQuery&) = delete;
  BareConversationQuery& operator=(const BareConversationQuery&) = delete;

  bool isOpen() const { return db_ != nullptr; }

  struct Read {
    std::size_t rows = 0;
    std::int64_t unread = 0;
  };
  Read read() const {
    // The LEFT JOINs keep a conversation without messages or unread count. Among messages of equal
    // timestamp the higher rowid wins: of rowids 7 and 9, 9 is read.
    const char* sql =
        "SELECT c.chatter, c.is_group, coalesce(u.n, 0), "
        "m.id, m.chatter, m.sender, m.receiver, m.timestamp, m.is_group, m.group_sender, m.is_read, m.is_played, "
        "m.delivery, m.bodies, m.ext FROM conversations c LEFT JOIN unread_counts u ON u.chatter = c.chatter "
        "LEFT JOIN messages m ON m.rowid = "
        "(SELECT l.rowid FROM messages l WHERE l.chatter = c.chatter ORDER BY l.timestamp DESC, l.rowid DESC LIMIT 1) "
        "ORDER BY c.chatter";
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    Read read;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      ++read.rows;
      read.unread += sqlite3_column_int64(statement, 2);
      for (int column : {0, 3, 4, 5, 6, 9, 13, 14}) {
        // Copies the text out of SQLite's buffer, which the next step invalidates; a NULL column
        // has 0 bytes and gives an empty string.
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
        benchmark::DoNotOptimize(text);
      }
      for (int column : {1, 7, 8, 10, 11, 12}) benchmark::DoNotOptimize(sqlite3_column_int64(statement, column));
    }
    sqlite3_finalize(statement);
    return read;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace bench
