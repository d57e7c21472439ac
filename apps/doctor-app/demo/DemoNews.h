#pragma once
// The medical news and the handbook search of the embedded demo server:
// - the article lists of the news columns and of the sub-columns of "医学进展", paged as the
//   application asks (`id`, `type`, `page`, `pagesize`), from the file zixun/articles.json
//   of the demo folder, read afresh for each request. Type 2 asks for a column ("全部" is
//   the column "医学进展" itself), type 1 for a sub-column; an id the file does not hold has
//   an empty list;
// - each doctor's state of an article (collected, praised, and the article's comment count,
//   its `total` in the file), the collection toggle and removal and the praise, kept per
//   doctor in the demo's store;
// - the news search: the articles of every list whose titles hold the query, 20 a page;
// - the handbook search: the drugs (channel 0), examinations (2) and guides (3) that the
//   handbooks list (DemoReferences::searchableItems) whose titles hold the query;
// - the comments of each article, kept in the demo's store (section "news-comments") from the
//   seeds of zixun/comments.json (newest first): the list, 10 a page; a comment (`pid` "0") or
//   a reply added to the `list` of the comment `pid`, its writer (and a reply's addressee)
//   named as demo/DemoComments.h says, a blank text refused; the state's `commNum` counts an
//   article's comments; the praise of a comment (type 2) counts once per doctor (his list
//   "praisedComments");
// - my collections: the doctor's collected articles (`c=collection&a=list`), newest first,
//   `pagesize` (20) a page of `page`; a removal (`actionDel`) takes one id or several joined
//   with ","; the demo doctor starts with the articles of zixun/collected.json, put in place
//   the first time a request reads or changes that doctor's state.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "base/Value.h"
#include "demo/DemoComments.h"
#include "demo/DemoSession.h"
#include "demo/DemoStore.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoAccounts;
class DemoWriters;

class DemoNews {
 public:
  static constexpr const char* kListRoute = "zixun/index.interface.php?c=article&a=list";
  static constexpr const char* kStateRoute = "zixun/index.interface.php?c=article&a=msg";
  static constexpr const char* kCollectRoute = "zixun/index.interface.php?c=collection&a=actionAdd";
  static constexpr const char* kUncollectRoute = "zixun/index.interface.php?c=collection&a=actionDel";
  static constexpr const char* kPraiseRoute = "zixun/index.interface.php?c=praise&a=actionAdd";
  static constexpr const char* kSearchRoute = "zixun/index.interface.php?c=search&a=list";
  static constexpr const char* kHandbookSearchRoute = "shouce/index.interface.php?c=search&a=search";
  static constexpr const char* kCommentListRoute = "zixun/index.interface.php?c=comment&a=list";
  static constexpr const char* kCommentRoute = "zixun/index.interface.php?c=comment&a=comment";
  static constexpr const char* kArticlesFile = "zixun/articles.json";
  static constexpr const char* kCommentsFile = "zixun/comments.json";
  static constexpr int kCommentPage = 10;
  static constexpr int kArticlePraise = 1;
  static constexpr int kCommentPraise = 2;
  // The store's section: by doctor, the ids of the articles collected and praised.
  static constexpr const char* kSection = "news";
  // The store's section of the articles' comment threads.
  static constexpr const char* kCommentsSection = "news-comments";
  static constexpr int kColumnType = 2;
  static constexpr int kSubColumnType = 1;
  static constexpr int kLargestPage = 100;
  static constexpr int kSearchPage = 20;

  // The articles of the folder's files, their addresses on `rootURL` ("http://127.0.0.1:PORT/");
  // the doctors' states in `store` (none kept without one).
  // `accounts` give the real names of the comments' writers (demo/DemoWriters.h).
  DemoNews(const std::filesystem::path& folder, std::string rootURL, std::shared_ptr<DemoStore> store = nullptr,
           std::shared_ptr<DemoAccounts> accounts = nullptr);

  // Answers the news and handbook routes of `server`.
  static void install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                      std::shared_ptr<DemoAccounts> accounts = nullptr);

  // The replies, one per route. They run on the server's threads.
  base::Value listReply(const net::form::Pairs& parameters) const;
  base::Value stateReply(const net::form::Pairs& parameters) const;
  base::Value collectReply(const net::form::Pairs& parameters);
  base::Value uncollectReply(const net::form::Pairs& parameters);
  base::Value praiseReply(const net::form::Pairs& parameters);
  base::Value searchReply(const net::form::Pairs& parameters) const;
  base::Value handbookSearchReply(const net::form::Pairs& parameters) const;
  base::Value commentListReply(const net::form::Pairs& parameters) const;
  base::Value commentReply(const net::form::Pairs& parameters);

  // ---- My collections ----
  static constexpr const char* kCollectionListRoute = "zixun/index.interface.php?c=collection&a=list";
  static constexpr const char* kCollectedFile = "zixun/collected.json";
  base::Value collectionListReply(const net::form::Pairs& parameters) const;

 private:
  base::Value articles() const;
  // Whether the doctor's list `kind` ("collected", "praised") holds the article.
  bool holds(const std::string& doctor, const char* kind, const std::string& article) const;
  // Puts the article into the list or takes it out.
  DemoStore::Mark mark(const std::string& doctor, const char* kind, const std::string& article, bool on);

  std::filesystem::path file_;
  std::filesystem::path folder_;
  std::string rootURL_;
  std::shared_ptr<DemoStore> store_;
  // Who is signed in: a visitor and an unknown id keep no state.
  DemoSession session_;
  std::shared_ptr<DemoWriters> writers_;
  // Over each read-and-change of the store's section and of the comments.
  mutable std::mutex mutex_;
  // The people who write the comments, by id; the articles' comment threads.
  base::Value people_ = base::Value::object();
  DemoComments::Kept comments_;
  base::Value commentPraiseReply(const std::string& doctor, const std::string& comment);
  // ---- My collections ----
  // Puts the doctor's starting collections in place, once; under mutex_. False when they
  // cannot be kept: the route answers DemoStore::notKept().
  bool seedCollections(const std::string& doctor) const;
  std::filesystem::path collectedFile_;
};
