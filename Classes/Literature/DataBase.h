#pragma once
// The literature search history of the device ("Article.sqlite"): one term per row,
// oldest first, each term at most once, found through an index of the terms. The connection is opened and closed around
// each operation; isExistUrl and deleteByID run on the connection their caller opened.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Tool/KeptForDoctor.h"
#include "db/StartAnew.h"

namespace db {
class Database;
}

class DataBase {
 public:
  // The one store the screens share, made on first use.
  static std::shared_ptr<DataBase> sharedDemoDB();
  static std::shared_ptr<DataBase> create();
  ~DataBase();
  DataBase(const DataBase&) = delete;
  DataBase& operator=(const DataBase&) = delete;

  std::filesystem::path getPath() const;
  // Makes the store's connection for the file and opens it once, which creates the file.
  void createDataBase();
  void createTable();
  // A term is kept without the blank characters a keyboard or a paste left around it, so that
  // "糖尿病 " and "　糖尿病" are 糖尿病 searched again. A term searched again leaves its old place
  // and becomes the newest. A term the store cannot keep now (full, read-only, an I/O error at
  // its write, its journal or its sync) waits, shown as the newest, and is written before the
  // next term; the doctor is told why (StoreNotice). A store that refuses it for what it holds
  // goes aside and starts anew with it, as at a launch.
  void insertArticleWithArticle(const std::string& typed);
  bool isExistUrl(const std::string& term);
  void deleteByID(const std::string& term);
  // Every term stored, oldest first; empty when nothing is stored or the file does not open.
  std::vector<std::string> selectAllArticle();
  // The `count` newest terms, newest first (those waiting to be written first of all), read alone
  // however long the history is; empty when nothing is stored or waits, or the file does not open.
  std::vector<std::string> selectNewestArticle(int count);
  // Drops the table, and the terms waiting with it; the caller makes it again with createTable.
  // A store that refuses either is told (StoreNotice), as its other writes are.
  void deleteArticle();
  // Every term goes (those waiting too), the table stays; whether none is left. Also before the
  // launch has set the store up (a start that finishes what an earlier run began): an absent file
  // holds none. A store that cannot be emptied where it stands goes whole, and its table comes
  // again at the next open.
  bool deleteEveryArticle();
  // The history as `step` moves it for the doctor `pid` (KeptForDoctor), its terms waiting to be
  // written aside (they are his session's): the file goes or comes whole, never beside a journal
  // of another, and one that went comes again empty at its next open; one that holds no search is
  // not kept, and goes. Also before the launch has set the store up. Whether it moved whole.
  bool moveForDoctor(KeptForDoctor::Step step, const std::string& pid);

 private:
  DataBase();
  bool open();
  bool open(db::Failure& why);
  void close();
  // Makes the table and its index where they are not; what failed, or None.
  db::Failure makeTable();
  // Tells the doctor what a use of the store found (StoreNotice); Opened: it works again.
  void tell(db::Opening found);
  // Writes the terms in one transaction; what failed, or None.
  db::Failure writeTerms(const std::vector<std::string>& terms);
  // Writes the terms, starting a store anew that refuses them for what it holds; what it found.
  db::Opening keepTerms(const std::vector<std::string>& terms);

  std::filesystem::path path_;  // set by createDataBase; nothing opens before it
  std::shared_ptr<db::Database> dataBase_;  // open between open() and close()
  // The history went whole (deleteEveryArticle) and its table is made again at the next open.
  bool remakeTable_ = false;
};
