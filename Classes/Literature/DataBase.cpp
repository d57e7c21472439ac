#include "Literature/DataBase.h"

#include "Literature/StoreNotice.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/StartAnew.h"

DataBase::DataBase() = default;

DataBase::~DataBase() = default;

std::shared_ptr<DataBase> DataBase::sharedDemoDB() {
  static const std::shared_ptr<DataBase> shared = create();
  return shared;
}

std::shared_ptr<DataBase> DataBase::create() { return std::shared_ptr<DataBase>(new DataBase()); }

namespace {

void makeTable(db::Database& store) {
  store.execute("CREATE TABLE IF NOT EXISTS Article(ArticleHistory text)");
  // A term searched again is found without reading the whole history; a store that cannot take
  // the index now works without it.
  store.execute("CREATE INDEX IF NOT EXISTS ArticleHistoryTerm ON Article(ArticleHistory)");
}

}  // namespace

std::filesystem::path DataBase::getPath() const { return base::paths::documents() / "Article.sqlite"; }

bool DataBase::open() {
  if (path_.empty()) return false;
  dataBase_ = db::Database::openAtPath(path_);
  // A history that went whole (a session's end that could not empty it in place) starts again.
  if (dataBase_ && remakeTable_) {
    makeTable(*dataBase_);
    remakeTable_ = !dataBase_->hasTable("Article");
  }
  return dataBase_ != nullptr;
}

void DataBase::close() { dataBase_.reset(); }

void DataBase::createDataBase() {
  path_ = getPath();
  // A file that is no database of its own (damaged, or a link) goes aside for a new one, so the
  // history is kept again and nothing is written where the link leads; one that cannot be
  // opened now stays for the next launch. The doctor is told either way.
  auto opened = db::openOrStartAnew(
      path_, [](db::Database& store) { return store.query("select count(*) from sqlite_master").next(); });
  StoreNotice::note(StoreNotice::Kind::SearchHistory, path_.string(), opened.opening);
  dataBase_ = std::move(opened.database);
  if (dataBase_)
    base::logInfo() << "数据库打开成功";
  else
    base::logError() << "数据库打开失败";
  close();
}

void DataBase::createTable() {
  if (!open()) return;
  makeTable(*dataBase_);
  close();
}

void DataBase::insertArticleWithArticle(const std::string& term) {
  if (!open()) return;
  if (isExistUrl(term)) deleteByID(term);
  dataBase_->execute("insert into Article values(?)", term);
  close();
}

bool DataBase::isExistUrl(const std::string& term) {
  return dataBase_ && dataBase_->query("select * from Article where ArticleHistory = ?", term).next();
}

void DataBase::deleteByID(const std::string& term) {
  if (dataBase_) dataBase_->execute("delete from Article where ArticleHistory = ?", term);
}

std::vector<std::string> DataBase::selectAllArticle() {
  std::vector<std::string> terms;
  if (!open()) return terms;
  {
    auto rows = dataBase_->query("select * from Article");
    while (rows.next()) terms.push_back(rows.text("ArticleHistory"));
  }
  close();
  return terms;
}

std::vector<std::string> DataBase::selectNewestArticle(int count) {
  std::vector<std::string> terms;
  if (count <= 0 || !open()) return terms;
  {
    // The table's order is the order of insertion: its rowids.
    auto rows = dataBase_->query("select ArticleHistory from Article order by rowid desc limit ?", count);
    while (rows.next()) terms.push_back(rows.text("ArticleHistory"));
  }
  close();
  return terms;
}

bool DataBase::deleteEveryArticle() {
  const auto path = getPath();
  if (!base::files::exists(path)) return true;
  {
    auto store = db::Database::openExistingAtPath(path);
    if (store && (!store->hasTable("Article") || store->execute("delete from Article"))) return true;
  }
  // A history that cannot be emptied where it stands (no room for its journal, a failing device)
  // goes whole, with its journals: a removal needs no room. It starts again empty at its next open.
  bool gone = true;
  for (const char* companion : {"", "-journal", "-wal", "-shm"})
    gone = base::files::remove(path.string() + companion) && gone;
  remakeTable_ = gone;
  return gone;
}

void DataBase::deleteArticle() {
  if (!open()) return;
  dataBase_->execute("drop table if exists Article");
  close();
}
