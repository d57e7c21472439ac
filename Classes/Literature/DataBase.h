#pragma once
// The literature search history of the device ("Article.sqlite"): one term per row,
// oldest first, each term at most once, found through an index of the terms. The connection is opened and closed around
// each operation; isExistUrl and deleteByID run on the connection their caller opened.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
  // A term searched again leaves its old place and becomes the newest.
  void insertArticleWithArticle(const std::string& term);
  bool isExistUrl(const std::string& term);
  void deleteByID(const std::string& term);
  // Every term, oldest first; empty when nothing is stored or the file does not open.
  std::vector<std::string> selectAllArticle();
  // The `count` newest terms, newest first, read alone however long the history is; empty when
  // nothing is stored or the file does not open.
  std::vector<std::string> selectNewestArticle(int count);
  // Drops the table; the caller makes it again with createTable.
  void deleteArticle();
  // Every term goes, the table stays; whether none is left. Also before the launch has set the
  // store up (a start that finishes what an earlier run began): an absent file holds none. A
  // store that cannot be emptied where it stands goes whole, and its table comes again at the
  // next open.
  bool deleteEveryArticle();

 private:
  DataBase();
  bool open();
  void close();

  std::filesystem::path path_;  // set by createDataBase; nothing opens before it
  std::shared_ptr<db::Database> dataBase_;  // open between open() and close()
  // The history went whole (deleteEveryArticle) and its table is made again at the next open.
  bool remakeTable_ = false;
};
