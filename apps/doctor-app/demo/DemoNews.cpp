/*
 * Answers the news, handbook search, comment and collection routes by combining JSON files of the
 * demo folder with per-doctor marks in the store. `install` builds one DemoNews that all the route
 * handlers share, so its `mutex_` serialises the requests that touch marks or comment threads,
 * while article lists and searches only read files and take no lock. Replies that read or change
 * the collected list first call `seedCollections`, because the starting collections must be in
 * place before a toggle, a removal or a listing makes sense. A store write that fails is answered
 * with `DemoStore::notKept()` instead of a success text.
 */
#include "demo/DemoNews.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Settings.h"
#include "demo/DemoComments.h"
#include "demo/DemoReferences.h"
#include "demo/DemoStore.h"
#include "demo/DemoText.h"
#include "demo/DemoWriters.h"
#include "net/DemoServer.h"

namespace {

// The `channel` of comments on news articles, which names their threads.
constexpr const char* kCommentChannel = "1";
// The id of the first comment the demo takes.
constexpr int kFirstCommentId = 5000;

// A whole number sent by the application, or `otherwise` when it sent none.
int number(const net::form::Pairs& parameters, std::string_view name, int otherwise) {
  // A parameter sent empty counts as missing, so `page=` gives the default and not whatever an
  // empty text converts to.
  const std::string* value = net::form::find(parameters, name);
  return value && !value->empty() ? base::intValue(*value) : otherwise;
}

// Missing and empty parameters both come back as an empty text, which is why the callers test only
// `empty()` before refusing a request.
std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

// A file that cannot be read gives a default Value, so callers check `is_array` or `is_object`
// before they use what they take from it.
base::Value readJson(const std::filesystem::path& file) {
  const auto content = base::files::read(file);
  return content ? base::parseJson(*content) : base::Value();
}

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

// Page `page` (from 1) of the rows whose titles hold the words of `typed`.
base::Value found(const std::vector<base::Value>& rows, const std::string& typed, int page, int pageSize) {
  base::Value list = base::Value::array();
  const std::string query = DemoText::query(typed);
  // An empty query would be found in every title, so it is answered with no rows at all.
  if (query.empty()) return list;
  std::size_t matched = 0;
  // Counts matches, not rows: page 2 of 20 gives 20, so the matches 0 to 19 are passed over and 20
  // to 39 are listed. A page below 1 is read as page 1, which also keeps the unsigned product from
  // wrapping.
  const std::size_t first = static_cast<std::size_t>(std::max(1, page) - 1) * static_cast<std::size_t>(pageSize);
  for (const auto& row : rows) {
    if (base::stringMember(row, "title").find(query) == std::string::npos) continue;
    if (matched >= first && list.size() < static_cast<std::size_t>(pageSize)) list.push_back(row);
    ++matched;
  }
  return list;
}


}  // namespace

// The members are initialised in the order the header declares them, and this relies on it:
// `session_` copies `accounts` before `writers_` moves it away, and `writers_` and `comments_`
// take the member `store_` because the parameter of nearly the same name has been moved from by
// then. Reordering the declarations can hand an empty pointer to one of them.
DemoNews::DemoNews(const std::filesystem::path& folder, std::string rootURL, std::shared_ptr<DemoStore> store,
                   std::shared_ptr<DemoAccounts> accounts)
    : file_(folder / kArticlesFile),
      folder_(folder),
      rootURL_(std::move(rootURL)),
      store_(std::move(store)),
      session_(accounts),
      writers_(std::make_shared<DemoWriters>(store_, std::move(accounts))),
      comments_(store_, kCommentsSection, kCommentChannel, base::member(readJson(folder / kCommentsFile), "comments"),
                kFirstCommentId),
      collectedFile_(folder / kCollectedFile) {
  // `people` sits beside `comments` in the same file. When it is missing or not an object,
  // `people_` stays the empty object of its declaration.
  const base::Value people = base::member(readJson(folder / kCommentsFile), "people");
  if (people.is_object()) people_ = people;
}

void DemoNews::install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                       std::shared_ptr<DemoAccounts> accounts) {
  // Each handler captures this pointer by value, so the object lives as long as any handler does
  // and needs no other owner.
  auto news = std::make_shared<DemoNews>(server.folder(), server.rootURL(), std::move(store), std::move(accounts));
  server.answer(kListRoute, [news](const net::form::Pairs& parameters) { return news->listReply(parameters); });
  server.answer(kStateRoute, [news](const net::form::Pairs& parameters) { return news->stateReply(parameters); });
  server.answer(kCollectRoute, [news](const net::form::Pairs& parameters) { return news->collectReply(parameters); });
  server.answer(kUncollectRoute,
                [news](const net::form::Pairs& parameters) { return news->uncollectReply(parameters); });
  server.answer(kPraiseRoute, [news](const net::form::Pairs& parameters) { return news->praiseReply(parameters); });
  server.answer(kCommentListRoute,
                [news](const net::form::Pairs& parameters) { return news->commentListReply(parameters); });
  server.answer(kCommentRoute, [news](const net::form::Pairs& parameters) { return news->commentReply(parameters); });
  // Broken on purpose by a setting: a query with blank characters at an end finds nothing, as
  // a service that matched the query untrimmed would answer (for the explorer's padded searches).
  const bool paddedFindsNothing = base::Settings::shared().value("DemoPaddedSearchesFindNothing") == true;
  // The setting is captured as it stood at installation; changing it later has no effect on the
  // handlers already registered.
  server.answer(kSearchRoute, [news, paddedFindsNothing](const net::form::Pairs& parameters) {
    const std::string query = text(parameters, "title");
    // A query that normalising would alter is one with padding, so only such queries get the empty
    // list; the others go on to the usual search.
    if (paddedFindsNothing && DemoText::query(query) != query)
      return base::Value{{"code", 0}, {"msg", "获取成功"}, {"list", base::Value::array()}};
    return news->searchReply(parameters);
  });
  server.answer(kHandbookSearchRoute,
                [news](const net::form::Pairs& parameters) { return news->handbookSearchReply(parameters); });
  // My collections.
  server.answer(kCollectionListRoute,
                [news](const net::form::Pairs& parameters) { return news->collectionListReply(parameters); });
}

// Parsed again on each call, so an edited file shows up at the next request; callers keep the
// result in a local while they walk it.
base::Value DemoNews::articles() const { return readJson(file_); }

base::Value DemoNews::listReply(const net::form::Pairs& parameters) const {
  const int type = number(parameters, "type", kColumnType);
  const int page = std::max(1, number(parameters, "page", 1));
  // Out-of-range sizes are pulled in, not refused: 0 becomes 1 and 500 becomes 100.
  const int pageSize = std::clamp(number(parameters, "pagesize", 20), 1, kLargestPage);
  // The file's lists are keyed by text, hence the conversion back. A missing id becomes "-1".
  const std::string id = std::to_string(number(parameters, "id", -1));

  base::Value list = base::Value::array();
  const base::Value all = articles();
  // Any type other than the two known ones leaves `kind` null, and the reply is then a success
  // with an empty list.
  const char* kind = type == kSubColumnType ? "subColumns" : type == kColumnType ? "columns" : nullptr;
  if (kind) {
    const base::Value& rows = base::member(base::member(all, kind), id);
    if (rows.is_array()) {
      // Page 3 of 20 starts at row 40 and stops before 60. A page past the end starts beyond
      // `rows.size()` and lists nothing.
      const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
      for (std::size_t i = first; i < rows.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
        list.push_back(rows[i]);
    }
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", DemoStore::resolved(list, rootURL_)}};
}

// ---- A doctor's state of an article ----

bool DemoNews::holds(const std::string& doctor, const char* kind, const std::string& article) const {
  // Without a store no article is held, so the states read as false.
  return store_ && store_->listHolds(kSection, doctor, kind, article);
}

DemoStore::Mark DemoNews::mark(const std::string& doctor, const char* kind, const std::string& article, bool on) {
  // Without a store nothing changes and the answer is AlreadySo, which keeps the callers off their
  // not-kept reply.
  return store_ ? store_->mark(kSection, doctor, kind, article, on) : DemoStore::Mark::AlreadySo;
}

base::Value DemoNews::stateReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  const std::string article = text(parameters, "id");
  std::string comments = "0";
  const base::Value all = articles();
  // An article may stand in several lists. The walk does not stop at the first, so the last
  // non-empty `total` found wins, with sub-columns after columns.
  for (const char* kind : {"columns", "subColumns"})
    for (const auto& [id, rows] : base::member(all, kind).items())
      for (const auto& row : rows)
        if (base::stringMember(row, "id") == article && !base::stringMember(row, "total").empty())
          comments = base::stringMember(row, "total");
  std::lock_guard lock(mutex_);
  // Reading the state also seeds, so an article of the starting collections shows as collected
  // even if this is the doctor's first request.
  if (!seedCollections(doctor)) return DemoStore::notKept();
  // The thread's own count replaces the file's figure only when it is above zero: with a `total`
  // of "12", 3 comments give "3" and none leave "12".
  if (const std::size_t written = comments_.count(article); written > 0) comments = std::to_string(written);
  // Somebody who is not a known doctor still gets the comment count, with both marks false.
  const bool collected = session_.isDoctor(doctor) && holds(doctor, "collected", article);
  const bool praised = session_.isDoctor(doctor) && holds(doctor, "praised", article);
  return {
      {"code", 0}, {"msg", "获取成功"}, {"list", {{"colle", collected}, {"praise", praised}, {"commNum", comments}}}};
}

base::Value DemoNews::collectReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "userid");
  const std::string article = text(parameters, "collecid");
  if (!session_.isDoctor(doctor) || article.empty()) return answer(2, "请先登录");
  std::lock_guard lock(mutex_);
  // Must come before the toggle. Otherwise the first tap on an article of the starting collections
  // would find it absent and add it, where the doctor meant to take it out.
  if (!seedCollections(doctor)) return DemoStore::notKept();
  // A toggle: an article collected already is taken out.
  DemoStore::Mark done = mark(doctor, "collected", article, true);
  if (done == DemoStore::Mark::Changed) return answer(0, "收藏成功");
  // Only AlreadySo leads to the removal. A NotKept from the first attempt passes through
  // unchanged, so the check below covers a failure of either write.
  if (done == DemoStore::Mark::AlreadySo) done = mark(doctor, "collected", article, false);
  if (done == DemoStore::Mark::NotKept) return DemoStore::notKept();
  return answer(1, "已取消收藏");
}

base::Value DemoNews::uncollectReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "userid");
  const std::string article = text(parameters, "collecid");
  if (!session_.isDoctor(doctor) || article.empty()) return answer(2, "请先登录");
  std::lock_guard lock(mutex_);
  if (!seedCollections(doctor)) return DemoStore::notKept();
  // One article, or several joined with ",", taken out together.
  std::vector<std::string> articles;
  std::size_t start = 0;
  while (start <= article.size()) {
    // With no comma left, `find` gives `npos` and `min` turns it into the end of the text. For
    // "12,,15" the pieces are "12", an empty one that is skipped, and "15"; `start` then becomes
    // 7, past the size of 6, and the loop ends.
    const std::size_t comma = std::min(article.find(',', start), article.size());
    if (comma > start) articles.push_back(article.substr(start, comma - start));
    start = comma + 1;
  }
  // All the ids go in one call, so there is a single result to check. Articles that were not
  // collected are no error: anything but NotKept is answered as a success.
  if (store_ && store_->mark(kSection, doctor, "collected", articles, false) == DemoStore::Mark::NotKept)
    return DemoStore::notKept();
  return answer(0, "取消收藏成功");
}

base::Value DemoNews::praiseReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "userid");
  const std::string article = text(parameters, "id");
  if (!session_.isDoctor(doctor) || article.empty()) return answer(2, "请先登录");
  const int type = number(parameters, "type", 0);
  // Has to branch off before the lock below: `commentPraiseReply` locks `mutex_` itself, and a
  // `std::mutex` locked twice by one thread does not work.
  if (type == kCommentPraise) return commentPraiseReply(doctor, article);
  // A missing `type` was read as 0 and is refused here too.
  if (type != kArticlePraise) return answer(2, "参数错误");
  std::lock_guard lock(mutex_);
  // Unlike collecting, praise is no toggle: a second one leaves the mark in place and is answered
  // with code 1.
  switch (mark(doctor, "praised", article, true)) {
    case DemoStore::Mark::Changed: return answer(0, "点赞成功");
    case DemoStore::Mark::AlreadySo: return answer(1, "您已经赞过了");
    case DemoStore::Mark::NotKept: break;
  }
  return DemoStore::notKept();
}

// ---- Searches ----

base::Value DemoNews::searchReply(const net::form::Pairs& parameters) const {
  std::vector<base::Value> rows;
  // Ids already taken. An article listed in a column and again in a sub-column is found once, in
  // its column's version, because columns are walked first.
  std::set<std::string> seen;
  const base::Value all = articles();
  for (const char* kind : {"columns", "subColumns"})
    for (const auto& [id, list] : base::member(all, kind).items())
      for (const auto& row : list)
        if (seen.insert(base::stringMember(row, "id")).second) rows.push_back(row);
  const base::Value list = found(rows, text(parameters, "title"), number(parameters, "page", 1), kSearchPage);
  return {{"code", 0}, {"msg", "获取成功"}, {"list", DemoStore::resolved(list, rootURL_)}};
}

base::Value DemoNews::handbookSearchReply(const net::form::Pairs& parameters) const {
  // A missing `channel` is read as 0, the drugs. Nothing of the store is touched, so no lock is
  // needed.
  const std::vector<base::Value> rows =
      DemoReferences::searchableItems(folder_, std::to_string(number(parameters, "channel", 0)));
  const base::Value list = found(rows, text(parameters, "title"), number(parameters, "page", 1), kSearchPage);
  return {{"code", 0}, {"msg", "获取成功"}, {"list", DemoStore::resolved(list, rootURL_)}};
}

// ---- Comments ----

base::Value DemoNews::commentListReply(const net::form::Pairs& parameters) const {
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kCommentPage), 1, kLargestPage);
  std::lock_guard lock(mutex_);
  const std::string article = text(parameters, "themeid");
  std::optional<base::Value> list = comments_.page(article, page, pageSize, *writers_);
  // An absent list means failure and is kept apart from an empty one, which is a normal reply for
  // an article without comments.
  if (!list) return DemoStore::notKept();
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(*list)}};
}

base::Value DemoNews::commentReply(const net::form::Pairs& parameters) {
  std::lock_guard lock(mutex_);
  // Nothing is checked here: the whole request goes to `comments_`, and its reply, refusals
  // included, is returned as it is. The lock covers the complete addition, so two comments cannot
  // interleave.
  return comments_.add(parameters, *writers_, people_);
}

base::Value DemoNews::commentPraiseReply(const std::string& doctor, const std::string& comment) {
  if (!store_) return DemoStore::notKept();
  std::lock_guard lock(mutex_);
  // The doctor's praise and the comment's count, in one write.
  bool praised = false;
  // Both flags are set inside the callback and read after it, to tell the two kinds of refusal
  // apart.
  bool known = false;
  const bool kept = store_->updateSections([&](DemoStore::Sections& sections) {
    praised = DemoStore::markIn(sections[kSection], doctor, "praisedComments", comment, true);
    // The count is raised only if the doctor's mark is new, so a repeated praise never reaches
    // `countPraise`.
    known = praised && comments_.countPraise(sections, comment);
    // False for a repeated praise and for an unknown comment: neither is a change to keep,
    // including the mark just put in for a comment that does not exist.
    return known;
  });
  if (!kept) return DemoStore::notKept();
  // Must be tested before `known`, which is also false for a repeated praise; the other order
  // would report an existing comment as missing.
  if (!praised) return answer(-1, "您已经赞过了");
  if (!known) return answer(4, "评论不存在");
  return answer(0, "点赞成功");
}

// ---- My collections ----

bool DemoNews::seedCollections(const std::string& doctor) const {
  // The mark "collections" in the list "seeded" records that seeding was done. It is separate from
  // the collected list, so a doctor who removes every article does not get the starting ones back.
  // Without a store or a known doctor there is nothing to seed, which counts as success.
  if (!store_ || !session_.isDoctor(doctor) || store_->listHolds(kSection, doctor, "seeded", "collections")) return true;
  const base::Value seeds = readJson(collectedFile_);
  const base::Value& ids = base::member(seeds, doctor);
  // The articles and the "seeded" mark go into one update, so a failed write leaves no mark behind
  // and the next request tries again.
  return store_->update(kSection, [&](base::Value& section) {
    if (ids.is_array())
      for (const auto& id : ids)
        if (id.is_string()) DemoStore::markIn(section, doctor, "collected", id.get<std::string>(), true);
    // Set even when the file names no articles for this doctor, so the file is not read again for
    // him on later requests.
    return DemoStore::markIn(section, doctor, "seeded", "collections", true);
  });
}

base::Value DemoNews::collectionListReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  if (!store_ || !session_.isDoctor(doctor)) return answer(2, "请先登录");
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kSearchPage), 1, kLargestPage);
  const base::Value all = articles();
  std::lock_guard lock(mutex_);
  if (!seedCollections(doctor)) return DemoStore::notKept();
  const base::Value section = store_->section(kSection);
  const base::Value& ids = base::member(base::member(section, doctor), "collected");
  // The collected articles that still exist in the file, last collected first. Paging comes after
  // this lookup, so an id the file no longer holds takes up no place on a page.
  std::vector<base::Value> rows;
  if (ids.is_array())
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
      // Stops a second copy of the row when the article stands in several lists; the first one
      // found is used.
      bool found = false;
      for (const char* kind : {"columns", "subColumns"}) {
        for (const auto& [column, articles] : base::member(all, kind).items()) {
          for (const auto& row : articles)
            if (!found && base::Value(base::stringMember(row, "id")) == *id) {
              rows.push_back(row);
              found = true;
            }
        }
      }
    }
  base::Value list = base::Value::array();
  // With 25 rows and pages of 20, page 2 starts at 20 and lists the remaining five.
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < rows.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
    list.push_back(rows[i]);
  return {{"code", 0}, {"msg", "获取成功"}, {"list", DemoStore::resolved(list, rootURL_)}};
}
