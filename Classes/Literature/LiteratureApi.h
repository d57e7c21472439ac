#pragma once
// The literature commands of the API server ("index.interface.php?" with `a` "literature"),
// one function per command, each answering once on the main run loop (ApiAnswer).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Literature/ArticleMode.h"
#include "Literature/articleDetailMode.h"
#include "Literature/collectMode.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

class LiteratureApi {
 public:
  static constexpr int kPageSize = 20;

  // What the search asks: the record index of the page's first record (1, 21, 41 ...), the
  // field key that names the parameter carrying the text ("search" for any field), the text
  // as typed, the paper type (`DBID`, sent only when not empty), the year range and the
  // sort key ("relevance", "date" or "CitedCount").
  struct SearchQuery {
    std::int64_t startIndex = 1;
    std::string field = "search";
    std::string text;
    std::string dbid;
    std::string start;
    std::string end;
    std::string type = "relevance";
  };
  // A search's answer: the number of matching records (`Total`; 0 when it is no
  // non-negative number) and the records of the page, or nothing when `Records` is null.
  struct SearchPage {
    std::int64_t total = 0;
    std::optional<std::vector<ArticleMode>> records;
  };

  // The parameters of the search, in the order they are built; unsigned and without the
  // user, as the server's contract has it.
  static base::Value searchParameters(const SearchQuery& query);
  // "zpSearch". A reply whose `Records` is null is accepted without records whatever its
  // `code`; otherwise `code` 0 is accepted with the records (the objects of `Records`, anything
  // else skipped), another `code` refused with `msg`, and a reply without `code` refused as bad.
  static void zpSearch(const SearchQuery& query, ApiDone<SearchPage> done);
  // The answer a reply gives, as zpSearch reads it.
  static ApiAnswer<SearchPage> searchPageFrom(const base::Value& reply);

  // ---- The record's page and its full text ----
  // Every command below is signed with the value it also sends as `bind`; a value the
  // record lacks is sent as "". `point`, `free` and `type` of a paying download are outside
  // the sign, so the server decides the charge from its own figures.

  // "zpDetails" of the record `articleID` in `dbid`, with `uid` for a signed-in doctor
  // (`pid` not empty) and without for a visitor. Accepted with the whole reply mapped
  // onto a new model.
  static base::Value detailParameters(const std::string& articleID, const std::string& dbid, const std::string& pid);
  static void zpDetails(const std::string& articleID, const std::string& dbid, const std::string& pid,
                        ApiDone<std::shared_ptr<articleDetailMode>> done);
  static ApiAnswer<std::shared_ptr<articleDetailMode>> detailFrom(const base::Value& reply);

  // "zpCollect": `type` "del" takes the record out of the doctor's collection, "ins" puts it in.
  static base::Value collectParameters(const articleDetailMode& record, const std::string& pid, bool remove);
  static void zpCollect(const articleDetailMode& record, const std::string& pid, bool remove, ApiDone<int> done);

  // What a full text costs the doctor: his points, the cost, 1 when charged (anything else:
  // a repeat within five minutes, free) and the binding state ("未绑定" or another text).
  struct Cost {
    std::string point;
    std::string koufen;
    std::string type;
    std::string msg;
    static auto fields() {
      namespace kv = base::kv;
      return std::tuple(kv::field("point", &Cost::point), kv::field("koufen", &Cost::koufen),
                        kv::field("type", &Cost::type), kv::field("msg", &Cost::msg));
    }
  };
  static constexpr const char* kNotBound = "未绑定";
  // "zpDown_detail" of the record for the doctor `pid`, signed with the doctor.
  static base::Value costParameters(const std::string& articleID, const std::string& dbid, const std::string& pid);
  static void zpDown_detail(const std::string& articleID, const std::string& dbid, const std::string& pid,
                            ApiDone<Cost> done);
  static ApiAnswer<Cost> costFrom(const base::Value& reply);

  // "zpBound": binds the Wanfang account `wname` to the doctor, its password RSA-encrypted
  // (never cached or logged).
  // Accepted with `massags` only for `code` 0 and "绑定成功"; any other reply is refused.
  // False, and nothing sent, when the password cannot be encrypted (it does not fit in one block).
  static constexpr const char* kBound = "绑定成功";
  static std::optional<base::Value> boundParameters(const std::string& pid, const std::string& wname,
                                                    const std::string& password);
  static bool zpBound(const std::string& pid, const std::string& wname, const std::string& password,
                      ApiDone<std::string> done);
  static ApiAnswer<std::string> boundFrom(const base::Value& reply);

  // How a full text is paid: from the Wanfang balance, with points when charged, or free.
  enum class Payment { Wanfang, Points, Free };
  // The two addresses of the document: for points (`xurl`) and for the Wanfang balance (`wurl`).
  struct Addresses {
    std::string xurl;
    std::string wurl;
    static auto fields() {
      namespace kv = base::kv;
      return std::tuple(kv::field("xurl", &Addresses::xurl), kv::field("wurl", &Addresses::wurl));
    }
  };
  // "zpDown" of the record for the doctor; a charged download also sends the doctor's
  // `point` as the cost reply gave it.
  static base::Value downParameters(const std::string& articleID, const std::string& dbid, const std::string& pid,
                                    Payment payment, const std::string& point);
  static void zpDown(const std::string& articleID, const std::string& dbid, const std::string& pid, Payment payment,
                     const std::string& point, ApiDone<Addresses> done);
  static ApiAnswer<Addresses> addressesFrom(const base::Value& reply);

  // The Wanfang balance check: one GET of the document's address, given up after
  // kBalanceTimeout seconds. `done` (main run loop) hears whether the body is exactly
  // "交易失败"; any other body, or none, is not.
  static constexpr double kBalanceTimeout = 10;
  static constexpr const char* kTransactionFailed = "交易失败";
  static void checkBalance(const std::string& url, std::function<void(bool transactionFailed)> done);
  static bool isTransactionFailure(const std::string& body);
};

// ---- The doctor's collected literature ----
class LiteratureCollectionsApi {
 public:
  // "zpClist": the page `page` (from 1) of the doctor's collected records; the server
  // chooses the page's size. Accepted with the objects of `list` (none when it is no list).
  static base::Value listParameters(int page, const std::string& pid);
  static void zpClist(int page, const std::string& pid, ApiDone<std::vector<collectMode>> done);
  static ApiAnswer<std::vector<collectMode>> listFrom(const base::Value& reply);

  // "zpDelshoucang": takes the records `lids` out of the collection; several go as "all"
  // with their ids joined by ",", one as "del".
  static base::Value removalParameters(const std::vector<std::string>& lids, bool batch, const std::string& pid);
  static void zpDelshoucang(const std::vector<std::string>& lids, bool batch, const std::string& pid,
                            ApiDone<int> done);
};
