#include "Literature/DataBase.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "Account/DoctorInfo.h"
#include "Literature/StoreNotice.h"
#include "Tool/NSStringExtension.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "db/Database.h"
#include "db/StartAnew.h"
#include "db/Transaction.h"

namespace {

// The terms searched that the history could not keep yet, oldest first, by store (its path: each
// home has its own); written before the next term, and shown meanwhile.
std::map<std::string, std::vector<std::string>, std::less<>>& unkeptTerms() {
  static std::map<std::string, std::vector<std::string>, std::less<>> terms;
  return terms;
}

// Whether the history holds no search, as far as it reads: one that cannot be read now holds what
// it holds.
bool holdsNoSearch(db::Database& store) {
  if (!store.hasTable("Article")) return store.lastFailure() == db::Failure::None;
  bool any = false;
  {
    auto rows = store.query("select 1 from Article limit 1");
    any = rows.next();
  }
  return !any && store.lastFailure() == db::Failure::None;
}

}  // namespace

DataBase::DataBase() = default;

DataBase::~DataBase() = default;

std::shared_ptr<DataBase> DataBase::sharedDemoDB() {
  static const std::shared_ptr<DataBase> shared = create();
  return shared;
}

std::shared_ptr<DataBase> DataBase::create() { return std::shared_ptr<DataBase>(new DataBase()); }

std::filesystem::path DataBase::getPath() const { return base::paths::documents() / "Article.sqlite"; }

bool DataBase::open() {
  db::Failure why = db::Failure::None;
  return open(why);
}

bool DataBase::open(db::Failure& why) {
  if (path_.empty()) return false;
  dataBase_ = db::Database::openAtPath(path_, why);
  // A history that went whole (a session's end that could not empty it in place) starts again.
  if (dataBase_ && remakeTable_) remakeTable_ = makeTable() != db::Failure::None;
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
  if (path_.empty()) return;
  db::Failure why = db::Failure::None;
  if (open(why)) why = makeTable();
  close();
  tell(db::openingOf(why));
}

db::Failure DataBase::makeTable() {
  // A term searched again is found without reading the whole history.
  if (dataBase_->execute("CREATE TABLE IF NOT EXISTS Article(ArticleHistory text)") &&
      dataBase_->execute("CREATE INDEX IF NOT EXISTS ArticleHistoryTerm ON Article(ArticleHistory)"))
    return db::Failure::None;
  return dataBase_->lastFailureOrNotNow();
}

void DataBase::tell(db::Opening found) {
  StoreNotice::note(StoreNotice::Kind::SearchHistory, path_.string(), found);
  if (found != db::Opening::Opened) StoreNotice::tellSoon();
}

void DataBase::insertArticleWithArticle(const std::string& typed) {
  if (path_.empty()) return;
  const std::string term = NSStringExtension::trim(typed);
  const std::string store = path_.string();
  auto& unkept = unkeptTerms()[store];
  std::erase(unkept, term);
  unkept.push_back(term);
  db::Failure why = db::Failure::None;
  // The history is the signed-in doctor's (or nobody's, a visitor's) from before his first term
  // is written: a start or a log-in after a run whose record was not kept still knows whose it is.
  if (!KeptForDoctor::own(DoctorInfo::doctorInfo().pid)) {
    why = db::failureOfSystemError(errno != 0 ? errno : EIO);
    base::logError() << "search history: whose it is could not be kept; the term waits";
  }
  const db::Opening found = why == db::Failure::None && open(why) ? keepTerms(unkept) : db::openingOf(why);
  close();
  // Terms not written wait for the store to work again, shown meanwhile; the doctor hears why.
  if (found == db::Opening::Opened || found == db::Opening::StartedAnew) unkeptTerms().erase(store);
  tell(found);
}

db::Failure DataBase::writeTerms(const std::vector<std::string>& terms) {
  // Each term leaves its old place and becomes the newest, all of them or none; a table whose
  // making failed (at the launch, or when the history was cleared) is made with them.
  db::Transaction together(*dataBase_);
  bool written = together.isActive() && makeTable() == db::Failure::None;
  for (auto term = terms.begin(); written && term != terms.end(); ++term)
    written = dataBase_->execute("delete from Article where ArticleHistory = ?", *term) &&
              dataBase_->execute("insert into Article values(?)", *term);
  if (written && together.commit()) return db::Failure::None;
  return dataBase_->lastFailureOrNotNow();
}

db::Opening DataBase::keepTerms(const std::vector<std::string>& terms) {
  const db::Failure why = writeTerms(terms);
  if (why != db::Failure::InTheFile) return db::openingOf(why);
  // A store that refuses a term for what it holds is damaged: it goes aside, as at a launch, and
  // the history starts anew with the terms that waited.
  close();
  if (!db::setAside(path_)) return db::Opening::DamagedKept;
  createDataBase();
  createTable();
  db::Failure again = db::Failure::None;
  if (!open(again)) return db::openingOf(again);
  again = writeTerms(terms);
  return again == db::Failure::None ? db::Opening::StartedAnew : db::openingOf(again);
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
  if (count <= 0) return terms;
  // The terms that wait to be written are the newest.
  const auto found = path_.empty() ? unkeptTerms().end() : unkeptTerms().find(path_.string());
  const std::vector<std::string> unkept = found == unkeptTerms().end() ? std::vector<std::string>{} : found->second;
  for (auto term = unkept.rbegin(); term != unkept.rend() && terms.size() < static_cast<std::size_t>(count); ++term)
    terms.push_back(*term);
  if (terms.size() == static_cast<std::size_t>(count) || !open()) return terms;
  {
    // The table's order is the order of insertion: its rowids. A term that waits stands once,
    // at its new place.
    auto rows = dataBase_->query("select ArticleHistory from Article order by rowid desc limit ?",
                                 static_cast<std::int64_t>(count) + static_cast<std::int64_t>(unkept.size()));
    while (rows.next() && terms.size() < static_cast<std::size_t>(count))
      if (std::string term = rows.text("ArticleHistory"); std::find(unkept.begin(), unkept.end(), term) == unkept.end())
        terms.push_back(std::move(term));
  }
  close();
  return terms;
}

bool DataBase::deleteEveryArticle() {
  const auto path = getPath();
  unkeptTerms().erase(path.string());
  if (!base::files::exists(path)) return true;
  {
    auto store = db::Database::openExistingAtPath(path);
    if (store && (!store->hasTable("Article") || store->execute("delete from Article"))) return true;
  }
  // A history that cannot be emptied where it stands (no room for its journal, a failing device)
  // goes whole, with its journals: a removal needs no room. It starts again empty at its next open.
  remakeTable_ = db::removeWhole(path);
  return remakeTable_;
}

bool DataBase::moveForDoctor(KeptForDoctor::Step step, const std::string& pid) {
  using Step = KeptForDoctor::Step;
  const auto path = getPath();
  const std::vector<std::string> file = {path.filename().string()};
  if (step == Step::Drop) return KeptForDoctor::take(step, file, pid);
  const bool leaving = step == Step::Keep;
  // A history that holds no search is nothing he typed (every log-in makes one): it is not kept.
  bool searched = true;
  // What goes or comes over the session's own file takes its journals: a journal beside a store it
  // was not written for would be played into it at its next open.
  if (leaving || (step == Step::GiveBackOverLive && KeptForDoctor::holds(file, pid))) {
    unkeptTerms().erase(path.string());
    // A journal a dead process left is played back first, so that the store moves whole.
    if (leaving && base::files::exists(path))
      if (auto store = db::Database::openExistingAtPath(path)) searched = !holdsNoSearch(*store);
    if (!leaving && !db::removeWhole(path)) return false;
  }
  if (searched && !KeptForDoctor::take(step, file, pid)) return false;
  if (!leaving) return true;
  // The history starts again empty where it stood, its table made at the next open.
  remakeTable_ = true;
  return db::removeWhole(path);
}

bool DataBase::copyHoldsNoSearch(std::string_view file, const std::filesystem::path& copy) const {
  if (file != getPath().filename().string() || copy.parent_path() != getPath().parent_path()) return false;
  auto store = db::Database::openReadOnly(copy.filename().string());
  return store && holdsNoSearch(*store);
}

void DataBase::deleteArticle() {
  if (path_.empty()) return;
  unkeptTerms().erase(path_.string());
  db::Failure why = db::Failure::None;
  if (open(why) && !dataBase_->execute("drop table if exists Article")) why = dataBase_->lastFailure();
  close();
  // A history that stays is told, and shows what it holds.
  tell(db::openingOf(why));
}
