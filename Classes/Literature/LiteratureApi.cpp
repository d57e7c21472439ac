/*
 * Builds the literature requests, sends them to one server script and turns each reply into a
 * typed answer. Each call pairs a function that makes the parameters with one that reads the
 * reply, both free of network work; the call itself only posts and passes the result to the
 * caller's callback. A reply passes the shared envelope check before its content is read, except a
 * search reply without records. Signed requests carry a bind value and a signature made from that
 * same value. No state is kept between calls.
 */
#include "Literature/LiteratureApi.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPage.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSign.h"
#include "Tool/RSAEncryptor.h"
#include "Tool/RemoteBytes.h"
#include "base/CheckedNumber.h"

namespace {

// The search's script, written with its trailing question mark as the server is asked.
std::string searchPath() {
  std::string path(ApiPaths::kIndex);
  path += "?";
  return path;
}

// A number of 64 bits, else 0; a text is no total.
std::int64_t totalOf(const base::Value& reply) {
  // A negative total counts as 0 too, as does a number that does not fit: -3 gives 0, 42 gives 42.
  const base::Value& total = base::member(reply, "Total");
  if (!total.is_number()) return 0;
  return std::max<std::int64_t>(0, base::checkedNumber<std::int64_t>(total).value_or(0));
}

// The two parameters that choose the server's command; callers add their own to the object
// returned.
base::Value literatureCommand(const char* command) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "literature";
  parameters["m"] = command;
  return parameters;
}

// Secrecy is none unless a caller asks otherwise; here only zpBound does, because it carries a
// password.
void post(const base::Value& parameters, net::HttpManager::Success success, net::HttpManager::Failure failure,
          net::Secrecy secrecy = net::Secrecy::none) {
  ApiOperationManager::manager()->POST(searchPath(), parameters, std::move(success), std::move(failure), secrecy);
}

}  // namespace

base::Value LiteratureApi::searchParameters(const SearchQuery& query) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "literature";
  parameters["m"] = "zpSearch";
  parameters["startIndex"] = query.startIndex;
  parameters["pageSize"] = std::to_string(kPageSize);
  // The query's field is itself the parameter's name, so the text travels under whichever field
  // the doctor searches. It must not be one of the fixed names set around it, or one value would
  // replace the other.
  parameters[query.field] = query.text;
  // An empty database id is left out rather than sent as an empty parameter.
  if (!query.dbid.empty()) parameters["DBID"] = query.dbid;
  parameters["start"] = query.start;
  parameters["end"] = query.end;
  parameters["type"] = query.type;
  return parameters;
}

ApiAnswer<LiteratureApi::SearchPage> LiteratureApi::searchPageFrom(const base::Value& reply) {
  SearchPage page;
  page.total = totalOf(reply);
  const base::Value& records = base::member(reply, "Records");
  // A search that found nothing can come with a code and no records. This test must stand before
  // the envelope check, which could otherwise refuse the reply; the page is then accepted with no
  // rows and whatever total was read.
  if (ApiReply::hasCode(reply) && records.is_null()) return ApiAnswer<SearchPage>::accepted(std::move(page));
  const auto envelope = ApiReply::answer(reply);
  // A refusal holds no page, so the envelope's answer is only carried over to the type the caller
  // expects.
  if (!envelope.isAccepted()) return envelope.as<SearchPage>();
  page.records = ApiPage<ArticleMode>::rowsOf(records, [](const base::Value& row) {
    return base::kv::from<ArticleMode>(row);
  });
  return ApiAnswer<SearchPage>::accepted(std::move(page));
}

void LiteratureApi::zpSearch(const SearchQuery& query, ApiDone<SearchPage> done) {
  // The callback is copied into the success handler and given to the failure handler as well,
  // since either may be the one that reports.
  ApiOperationManager::manager()->POST(
      searchPath(), searchParameters(query),
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(searchPageFrom(reply));
      },
      ApiReply::failing(done));
}

// ---- The record's page and its full text ----

base::Value LiteratureApi::detailParameters(const std::string& articleID, const std::string& dbid,
                                            const std::string& pid) {
  base::Value parameters = literatureCommand("zpDetails");
  // The record's page can be asked for without a doctor: an empty pid sends no uid. The signature
  // does not depend on it, being made from the article.
  if (!pid.empty()) parameters["uid"] = pid;
  parameters["id"] = articleID;
  parameters["DBID"] = dbid;
  parameters["bind"] = articleID;
  // The signature must be made from the value sent as bind. Changing one of the two alone would
  // leave them disagreeing.
  parameters["sign"] = ApiSign::bind(articleID);
  return parameters;
}

ApiAnswer<std::shared_ptr<articleDetailMode>> LiteratureApi::detailFrom(const base::Value& reply) {
  const auto envelope = ApiReply::answer(reply);
  if (!envelope.isAccepted()) return envelope.as<std::shared_ptr<articleDetailMode>>();
  auto record = std::make_shared<articleDetailMode>();
  // The record's fields are read from the top level of the reply, not from a member inside it.
  base::kv::fill(*record, reply);
  return ApiAnswer<std::shared_ptr<articleDetailMode>>::accepted(std::move(record));
}

void LiteratureApi::zpDetails(const std::string& articleID, const std::string& dbid, const std::string& pid,
                              ApiDone<std::shared_ptr<articleDetailMode>> done) {
  post(
      detailParameters(articleID, dbid, pid),
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(detailFrom(reply));
      },
      ApiReply::failing(done));
}

// One command both adds and removes a collected article; only the type tells them apart, "ins" or
// "del". The article's id goes out twice, as the record meant and as the value signed.
base::Value LiteratureApi::collectParameters(const articleDetailMode& record, const std::string& pid, bool remove) {
  base::Value parameters = literatureCommand("zpCollect");
  parameters["lid"] = record.ArticleID;
  parameters["title"] = record.Title;
  parameters["DBID"] = record.DBID;
  parameters["bind"] = record.ArticleID;
  parameters["uid"] = pid;
  parameters["sign"] = ApiSign::bind(record.ArticleID);
  parameters["type"] = remove ? "del" : "ins";
  return parameters;
}

void LiteratureApi::zpCollect(const articleDetailMode& record, const std::string& pid, bool remove,
                              ApiDone<int> done) {
  post(collectParameters(record, pid, remove),
       ApiReply::answering<int>(done, [](const base::Value&) { return ApiAnswer<int>::accepted(0); }),
       ApiReply::failing(done));
}

base::Value LiteratureApi::costParameters(const std::string& articleID, const std::string& dbid,
                                          const std::string& pid) {
  base::Value parameters = literatureCommand("zpDown_detail");
  parameters["id"] = articleID;
  parameters["DBID"] = dbid;
  parameters["uid"] = pid;
  // Here the doctor's pid is bound and signed, not the article as in zpDetails and zpDown.
  parameters["bind"] = pid;
  parameters["end"] = "1";
  parameters["sign"] = ApiSign::bind(pid);
  return parameters;
}

ApiAnswer<LiteratureApi::Cost> LiteratureApi::costFrom(const base::Value& reply) {
  const auto envelope = ApiReply::answer(reply);
  if (!envelope.isAccepted()) return envelope.as<Cost>();
  return ApiAnswer<Cost>::accepted(base::kv::from<Cost>(reply));
}

void LiteratureApi::zpDown_detail(const std::string& articleID, const std::string& dbid, const std::string& pid,
                                  ApiDone<Cost> done) {
  post(
      costParameters(articleID, dbid, pid),
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(costFrom(reply));
      },
      ApiReply::failing(done));
}

std::optional<base::Value> LiteratureApi::boundParameters(const std::string& pid, const std::string& wname,
                                                          const std::string& password) {
  // The password leaves only in encrypted form. When encryption fails there are no parameters at
  // all, so no request can go out with the key missing or in plain text.
  auto wkey = RSAEncryptor::encryptString(password);
  if (!wkey) return std::nullopt;
  base::Value parameters = literatureCommand("zpBound");
  parameters["uid"] = pid;
  parameters["wname"] = wname;
  parameters["wkey"] = *wkey;
  parameters["bind"] = pid;
  parameters["sign"] = ApiSign::bind(pid);
  return parameters;
}

ApiAnswer<std::string> LiteratureApi::boundFrom(const base::Value& reply) {
  const auto envelope = ApiReply::answer(reply);
  if (!envelope.isAccepted()) return envelope.as<std::string>();
  const std::string said = base::stringMember(reply, "massags");
  // An accepted envelope is not enough: the account counts as bound only when the message equals
  // kBound exactly. Any other message becomes a refusal that carries the server's own words for
  // the caller to show.
  if (said != kBound) return ApiAnswer<std::string>::refused(said);
  return ApiAnswer<std::string>::accepted(said);
}

bool LiteratureApi::zpBound(const std::string& pid, const std::string& wname, const std::string& password,
                            ApiDone<std::string> done) {
  auto parameters = boundParameters(pid, wname, password);
  // False means nothing was sent and the callback will never run, so the caller must end its
  // waiting state itself. True says only that the request was posted; its outcome comes through
  // the callback.
  if (!parameters) return false;
  post(
      *parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(boundFrom(reply));
      },
      ApiReply::failing(done), net::Secrecy::secret);
  return true;
}

base::Value LiteratureApi::downParameters(const std::string& articleID, const std::string& dbid,
                                          const std::string& pid, Payment payment, const std::string& point) {
  base::Value parameters = literatureCommand("zpDown");
  parameters["id"] = articleID;
  parameters["uid"] = pid;
  parameters["DBID"] = dbid;
  // Points, the free mark and the type go along only when paying by points; with another payment
  // the point argument is ignored.
  if (payment == Payment::Points) {
    parameters["point"] = point;
    parameters["free"] = "1";
    parameters["type"] = "qovn";
  }
  parameters["bind"] = articleID;
  parameters["sign"] = ApiSign::bind(articleID);
  return parameters;
}

ApiAnswer<LiteratureApi::Addresses> LiteratureApi::addressesFrom(const base::Value& reply) {
  const auto envelope = ApiReply::answer(reply);
  if (!envelope.isAccepted()) return envelope.as<Addresses>();
  return ApiAnswer<Addresses>::accepted(base::kv::from<Addresses>(reply));
}

void LiteratureApi::zpDown(const std::string& articleID, const std::string& dbid, const std::string& pid,
                           Payment payment, const std::string& point, ApiDone<Addresses> done) {
  post(
      downParameters(articleID, dbid, pid, payment, point),
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(addressesFrom(reply));
      },
      ApiReply::failing(done));
}

// The whole body must equal the failure text; a body that merely contains it does not count.
bool LiteratureApi::isTransactionFailure(const std::string& body) { return body == kTransactionFailed; }

void LiteratureApi::checkBalance(const std::string& url, std::function<void(bool transactionFailed)> done) {
  RemoteBytes::fetch(
      url,
      [done = std::move(done)](base::Bytes bytes) {
        // The reply is compared as raw bytes, without the JSON envelope the other calls read.
        if (done) done(isTransactionFailure(std::string(bytes.begin(), bytes.end())));
      },
      kBalanceTimeout);
}

// ---- The doctor's collected literature ----

base::Value LiteratureCollectionsApi::listParameters(int page, const std::string& pid) {
  base::Value parameters = literatureCommand("zpClist");
  parameters["bind"] = pid;
  // The page number is sent as text, as the search's page size is.
  parameters["page"] = std::to_string(page);
  parameters["uid"] = pid;
  parameters["sign"] = ApiSign::bind(pid);
  return parameters;
}

ApiAnswer<std::vector<collectMode>> LiteratureCollectionsApi::listFrom(const base::Value& reply) {
  const auto envelope = ApiReply::answer(reply);
  if (!envelope.isAccepted()) return envelope.as<std::vector<collectMode>>();
  return ApiAnswer<std::vector<collectMode>>::accepted(ApiPage<collectMode>::rowsOf(
      base::member(reply, "list"), [](const base::Value& row) { return base::kv::from<collectMode>(row); }));
}

void LiteratureCollectionsApi::zpClist(int page, const std::string& pid, ApiDone<std::vector<collectMode>> done) {
  post(
      listParameters(page, pid),
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(listFrom(reply));
      },
      ApiReply::failing(done));
}

base::Value LiteratureCollectionsApi::removalParameters(const std::vector<std::string>& lids, bool batch,
                                                        const std::string& pid) {
  std::string joined;
  for (const auto& lid : lids) {
    // The comma goes before each id but the first, so "3" and "8" become "3,8" and a single id
    // stays bare. An empty list gives an empty lid.
    if (!joined.empty()) joined += ",";
    joined += lid;
  }
  base::Value parameters = literatureCommand("zpDelshoucang");
  parameters["bind"] = pid;
  parameters["uid"] = pid;
  parameters["lid"] = joined;
  parameters["sign"] = ApiSign::bind(pid);
  // The type follows the caller's batch flag, not the number of ids: one id with batch set is
  // still sent as "all".
  parameters["type"] = batch ? "all" : "del";
  return parameters;
}

void LiteratureCollectionsApi::zpDelshoucang(const std::vector<std::string>& lids, bool batch, const std::string& pid,
                                             ApiDone<int> done) {
  // An answer that is no JSON object came from the server: a refusal, not a lost connection.
  post(removalParameters(lids, batch, pid),
       ApiReply::answering<int>(done, [](const base::Value&) { return ApiAnswer<int>::accepted(0); }),
       [done](const std::shared_ptr<net::HttpTask>&, const net::Error& error) {
         if (!done) return;
         const bool unreadable = error.domain == net::Error::kReplyDomain &&
                                 (error.code == net::Error::invalidJson || error.code == net::Error::unacceptableContentType);
         // The refusal has no text, as the server gave none that could be read. Every other error
         // stays a failure, so the caller can tell a lost connection from a server that answered.
         done(unreadable ? ApiAnswer<int>::refused(std::string()) : ApiReply::failure<int>(error));
       });
}
