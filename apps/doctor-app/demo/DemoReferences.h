#pragma once
// The clinical guides of the embedded demo server, from shouce/guides.json of the demo
// folder (read afresh for each request):
// - the departments of the guide channel (`c=guide&a=offices`): first-level departments
//   with their children's `list`;
// - the guides of a department (`c=guide&a=list`): "0" every guide, a first-level
//   department the guides of its children, a second-level one its own; `page` and
//   `pagesize` (15 unless asked otherwise), the department's `total`, and per guide the
//   doctor's `ispraise` and `iscollection` from the demo's store (section "references":
//   by doctor, the ids "praised" and "collected");
// - the download of a guide's PDF (GET `c=download&a=download&id=…&userid=…`): the demo's
//   sample document static/guide-sample.pdf for every guide of the file, served with byte
//   ranges; 404 for an id the file does not hold;
// - a praise (`c=comment&a=praise`) of a guide (type 1: `code` 1, then 2 "您已经赞过了"
//   for the same doctor) or of a guide comment (type 2: 1, then 2), kept in the store;
// - the collection toggle (`c=collection&a=collection`) per doctor, item and channel:
//   `code` 0 "收藏成功", then 2 "取消收藏成功"; a visitor is refused with 1;
// - the comments of each guide (`c=comment&a=list`, 10 a page, with the guide's
//   `commentNum`) and a new comment or reply (`c=comment&a=comment`), in the shape of
//   zixun/comments.json and with its people (demo/DemoComments.h), kept in the store
//   (section "guide-comments"); a praised comment counts one more praise;
// My collections, on the same state as the toggle:
// - the state of an item (`c=status&a=status`): `list.iscollection` for the doctor, item
//   and channel;
// - the collected items of a channel (`c=collection&a=list`), newest first, `pagesize` (20)
//   a page of `page`: a guide with its keys from shouce/guides.json, a drug (channel 2) or
//   an examination item (channel 1) with `id`, `title` and `url` from the lists of
//   shouce/codex.json and shouce/check.json;
// - the removal (`c=collection&a=delete`) of the ids `collecid` joined with ",";
// - the demo doctor starts with the collections of shouce/collected.json, put in place the
//   first time a request reads or changes that doctor's state here.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Value.h"
#include "demo/DemoComments.h"
#include "demo/DemoSession.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoAccounts;
class DemoStore;
class DemoWriters;

class DemoReferences {
 public:
  static constexpr const char* kOfficesRoute = "shouce/index.interface.php?c=guide&a=offices";
  static constexpr const char* kListRoute = "shouce/index.interface.php?c=guide&a=list";
  static constexpr const char* kDownloadRoute = "shouce/index.interface.php?c=download&a=download";
  static constexpr const char* kPraiseRoute = "shouce/index.interface.php?c=comment&a=praise";
  static constexpr const char* kCollectRoute = "shouce/index.interface.php?c=collection&a=collection";
  static constexpr const char* kGuidesFile = "shouce/guides.json";
  static constexpr const char* kDocumentFile = "static/guide-sample.pdf";
  static constexpr const char* kSection = "references";
  static constexpr int kPageSize = 15;
  static constexpr int kLargestPage = 100;

  // `accounts` give the real names of the comments' writers (demo/DemoWriters.h).
  DemoReferences(const std::filesystem::path& folder, std::string rootURL, std::shared_ptr<DemoStore> store = nullptr,
                 std::shared_ptr<DemoAccounts> accounts = nullptr);

  // Answers the guide routes of `server`.
  static void install(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                      std::shared_ptr<DemoAccounts> accounts = nullptr);

  // The replies, one per route. They run on the server's threads.
  base::Value officesReply(const net::form::Pairs& parameters) const;
  base::Value listReply(const net::form::Pairs& parameters) const;
  std::optional<std::filesystem::path> download(const net::form::Pairs& parameters) const;
  // What a demo broken to spoil documents serves instead of its document.
  std::optional<std::filesystem::path> spoiledDocument() const;
  base::Value praiseReply(const net::form::Pairs& parameters) const;
  base::Value collectReply(const net::form::Pairs& parameters) const;

  // ---- My collections ----
  static constexpr const char* kStatusRoute = "shouce/index.interface.php?c=status&a=status";
  static constexpr const char* kCollectionListRoute = "shouce/index.interface.php?c=collection&a=list";
  static constexpr const char* kCollectionDeleteRoute = "shouce/index.interface.php?c=collection&a=delete";
  static constexpr const char* kCollectedFile = "shouce/collected.json";
  static constexpr int kCollectionPageSize = 20;
  base::Value statusReply(const net::form::Pairs& parameters) const;
  base::Value collectionListReply(const net::form::Pairs& parameters) const;
  base::Value collectionDeleteReply(const net::form::Pairs& parameters) const;

  // What the handbook search finds among, for its `channel`: the drugs ("0") and the
  // examinations ("2") that the drug reference and the examination handbook list, with `id`,
  // `title` and `url`, and the guides ("3") as the guide list gives them (neither praised nor
  // collected); each once, in the order listed, none for another channel.
  static std::vector<base::Value> searchableItems(const std::filesystem::path& folder, const std::string& channel);

 private:
  enum class Handbook { Drugs, Examinations, Guides };
  // The items `handbook`'s lists show, each once, in the order listed: the drugs of
  // shouce/codex.json, the examinations of shouce/check.json, the guides of shouce/guides.json.
  static std::vector<base::Value> listedItems(const std::filesystem::path& folder, Handbook handbook);

  bool holds(const std::string& doctor, const char* kind, const std::string& guide) const;

  std::filesystem::path folder_;
  std::string rootURL_;
  std::shared_ptr<DemoStore> store_;
  // Who is signed in: a visitor and an unknown id keep no state.
  DemoSession session_;
  std::shared_ptr<DemoWriters> writers_;

  // ---- My collections ----
  // Puts the doctor's starting collections in place, once; false when they cannot be kept:
  // the route answers DemoStore::notKept().
  bool seedCollections(const std::string& doctor) const;
  // Every item of `channel` the collection list can show, by id, as it shows them: the
  // demo's files are read once per list.
  std::map<std::string, base::Value> collectableItems(const std::string& channel) const;
  mutable std::mutex seedMutex_;

 public:
  // The drug reference and the examination handbook, from shouce/codex.json and
  // shouce/check.json (read afresh for each request), `page` and `pagesize` (20 unless asked
  // otherwise) cutting every list:
  // - `c=codex&a=codex`: the drug categories of tab `id` (1 western, 184 Chinese), each with
  //   its sub-categories' `list`; `c=codex&a=list`: the drugs of (sub-)category `id`;
  // - `c=check&a=check`: the examination categories of tab `id` ("504", "521", "474");
  //   `c=check&a=list`: the examinations of category `id`.
  static constexpr const char* kCodexRoute = "shouce/index.interface.php?c=codex&a=codex";
  static constexpr const char* kCodexListRoute = "shouce/index.interface.php?c=codex&a=list";
  static constexpr const char* kCheckRoute = "shouce/index.interface.php?c=check&a=check";
  static constexpr const char* kCheckListRoute = "shouce/index.interface.php?c=check&a=list";
  static constexpr const char* kCodexFile = "shouce/codex.json";
  static constexpr const char* kCheckFile = "shouce/check.json";
  static constexpr int kHandbookPageSize = 20;

  base::Value codexReply(const net::form::Pairs& parameters) const;
  base::Value codexListReply(const net::form::Pairs& parameters) const;
  base::Value checkReply(const net::form::Pairs& parameters) const;
  base::Value checkListReply(const net::form::Pairs& parameters) const;

 private:
  static void installHandbook(net::DemoServer& server, const std::shared_ptr<DemoReferences>& references);
  // The page the request asks of `section`'s list under its `id` in `file`.
  base::Value handbookPage(const char* file, const char* section, const net::form::Pairs& parameters) const;

 public:
  // ReplyClinicGuideViewController: the guides' comments.
  static constexpr const char* kCommentListRoute = "shouce/index.interface.php?c=comment&a=list";
  static constexpr const char* kCommentRoute = "shouce/index.interface.php?c=comment&a=comment";
  // The people who write comments, shared with the news.
  static constexpr const char* kPeopleFile = "zixun/comments.json";
  // The store's section: the threads by guide id ("threads") and the next comment id ("next").
  static constexpr const char* kCommentsSection = "guide-comments";
  static constexpr int kCommentPage = 10;
  static constexpr int kFirstCommentId = 7000;

  base::Value commentListReply(const net::form::Pairs& parameters) const;
  base::Value commentReply(const net::form::Pairs& parameters) const;
  // The texts of the comments and replies the doctor `userid` wrote on the guide `id`, as `store`
  // keeps them.
  static std::vector<std::string> keptCommentsBy(const DemoStore& store, const std::string& id, const std::string& userid);

 private:
  DemoComments::Kept comments_;
  // Over each read-and-change of the comments' section.
  mutable std::mutex commentsMutex_;
};
