#pragma once
// The literature search of the embedded demo server ("index.interface.php?" with `a`
// "literature", `m` "zpSearch"), from the records of literature/records.json in the demo
// folder, read afresh for each request:
// - the text sent under a field key is looked for in that field of each record: `search` in
//   any field, `Title`, `KeyWords`, `Creator`, `Source`, `Organization`, `CLCNumber`, `cn` in
//   their own, `CreatorFirst` in the first of the record's authors (split at ";");
// - `DBID`, when sent, keeps the records of that collection; `start` and `end`, when not
//   empty, the records of those years;
// - `type` sorts: "date" newest first, "CitedCount" most cited first, anything else
//   ("relevance") in the file's order;
// - `startIndex` (from 1) and `pageSize` (at most 100) cut the page.
// The reply holds `Total` (all matches), `Records` and `code` 0. No state is kept.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/Value.h"
#include "net/FormEncoding.h"

namespace net {
class DemoServer;
}
class DemoMine;
class DemoSession;
class DemoStore;

class DemoLiterature {
 public:
  static constexpr const char* kSearchRoute = "index.interface.php?a=literature&m=zpSearch";
  static constexpr const char* kRecordsFile = "literature/records.json";
  static constexpr int kLargestPage = 100;

  explicit DemoLiterature(const std::filesystem::path& folder);

  static void install(net::DemoServer& server);

  // Runs on the server's threads.
  base::Value searchReply(const net::form::Pairs& parameters) const;

 private:
  std::filesystem::path file_;

  // The record's page and its full text, kept per doctor in the demo's store (section
  // "literature": by doctor, the "collected" record ids, the moment of each record's last
  // paid download under "downloads" and the "wanfang" account bound):
  // - "zpDetails": the record with its `Abstract` (made from the title where the file has
  //   none), `HasOriginalDoc` (1 unless the file says 0) and `info` "已收藏" or "未收藏";
  // - "zpCollect": `type` "ins" or "del" for a signed-in doctor;
  // - "zpDown_detail": the doctor's `point` from the points ledger (DemoMine), `koufen` 10,
  //   `type` 2 within five minutes of the doctor's last paid download of the record, else 1,
  //   and `msg` "未绑定" or "已绑定";
  // - "zpBound": `wkey` decrypted with the demo's private key; "wf_demo" (with a balance)
  //   and "wf_empty" (none), both "wanfang123": `code` 0 "绑定成功", else 1 "账号或密码错误";
  // - "zpDown": free within five minutes of the last paid download; else a request carrying
  //   `point` pays the server's own 10 points (refused when the ledger holds fewer), and one
  //   without pays from the bound account (refused without one). The answer holds `xurl`
  //   (paid by points or free) and `wurl` (a bound account) on the literature host:
  //   "wf/fulltext?file=ARTICLEID&db=DBID&pay=points|wanfang&uid=PID";
  // - GET "wf/fulltext": the demo PDF, with byte ranges, or the body "交易失败" when paid
  //   from an account without balance; 404 for a record the file does not hold.
 public:
  static constexpr const char* kDetailRoute = "index.interface.php?a=literature&m=zpDetails";
  static constexpr const char* kCollectRoute = "index.interface.php?a=literature&m=zpCollect";
  static constexpr const char* kCostRoute = "index.interface.php?a=literature&m=zpDown_detail";
  static constexpr const char* kBoundRoute = "index.interface.php?a=literature&m=zpBound";
  static constexpr const char* kDownRoute = "index.interface.php?a=literature&m=zpDown";
  static constexpr const char* kFullTextRoute = "wf/fulltext";
  static constexpr const char* kFullTextFile = "static/guide-sample.pdf";
  static constexpr const char* kTransactionFailedFile = "wf/transaction-failed.txt";
  static constexpr const char* kSection = "literature";
  static constexpr int kCost = 10;
  static constexpr double kFreeSeconds = 300;
  static constexpr const char* kWanfangPassword = "wanfang123";
  static constexpr const char* kWanfangAccount = "wf_demo";
  static constexpr const char* kEmptyWanfangAccount = "wf_empty";

  DemoLiterature(const std::filesystem::path& folder, std::string rootURL, std::shared_ptr<DemoStore> store,
                 std::shared_ptr<DemoMine> mine, std::string privateKeyPEM);
  // Answers the record's page and full-text routes of `server`; the private key is read
  // from the server's folder.
  // What a doctor collected, paid and bound answers a doctor `session` knows signed in alone.
  static void installFullText(net::DemoServer& server, std::shared_ptr<DemoStore> store, std::shared_ptr<DemoMine> mine,
                              const DemoSession& session);

  base::Value detailReply(const net::form::Pairs& parameters) const;
  base::Value collectReply(const net::form::Pairs& parameters) const;
  base::Value costReply(const net::form::Pairs& parameters) const;
  base::Value boundReply(const net::form::Pairs& parameters) const;
  base::Value downReply(const net::form::Pairs& parameters) const;
  std::optional<std::filesystem::path> fullText(const net::form::Pairs& parameters) const;

 private:
  base::Value recordOf(const std::string& articleID) const;
  base::Value doctorState(const std::string& pid) const;
  // False when it cannot be kept: the route answers DemoStore::notKept().
  bool saveDoctorState(const std::string& pid, base::Value state) const;
  bool isRecentDownload(const std::string& pid, const std::string& articleID) const;
  std::string address(const base::Value& record, const char* pay, const std::string& pid) const;

  std::filesystem::path folder_;
  std::string rootURL_;
  std::shared_ptr<DemoStore> store_;
  std::shared_ptr<DemoMine> mine_;
  std::string privateKeyPEM_;
  // Over each read-and-change of the store's section.
  mutable std::mutex mutex_;

  // The doctor's collected literature, on the same "collected" ids (seeded once per doctor
  // from literature/collected.json, which also holds records kept out of the search):
  // - "zpClist": `page` (from 1) of the doctor's collected records, kPageOfCollected a
  //   page, in the order collected: `list` of `id`, `lid`, `createtime`, `uid`, `title`,
  //   `DBID`; refused without `uid`;
  // - "zpDelshoucang": takes out `lid`, one id for `type` "del", ids joined by "," for
  //   "all"; refused without `uid` or `lid`.
 public:
  static constexpr const char* kListRoute = "index.interface.php?a=literature&m=zpClist";
  static constexpr const char* kRemoveRoute = "index.interface.php?a=literature&m=zpDelshoucang";
  static constexpr const char* kCollectedFile = "literature/collected.json";
  static constexpr int kPageOfCollected = 10;

  static void installCollections(net::DemoServer& server, std::shared_ptr<DemoStore> store,
                                 const DemoSession& session);
  base::Value collectedListReply(const net::form::Pairs& parameters) const;
  base::Value removeCollectedReply(const net::form::Pairs& parameters) const;

 private:
  // Puts the seed file's collections of `pid` into the store, once; false when they cannot be
  // kept: the route answers DemoStore::notKept().
  bool seedCollections(const std::string& pid) const;
  mutable std::mutex seedMutex_;
};
