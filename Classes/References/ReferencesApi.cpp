/*
 * Builds the requests of the handbook service and turns the replies into typed answers. A call
 * fills in parameters, where c and a pick the action, adds a sign made from an id, the user or the
 * channel, and posts them all to one path. The reply then passes through a parsing function to the
 * caller's done. Most calls leave the checking of the reply to ApiReply, while the search and the
 * calls answering with an Outcome read it themselves. Nothing is kept here between calls.
 */
#include "References/ReferencesApi.h"

#include <memory>
#include <utility>

#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/ApiSign.h"
#include "Tool/CollectionIds.h"

ReferencesApi::GuidePage ReferencesApi::guidePageFrom(const base::Value& reply) {
  GuidePage page;
  page.rows = GuidePage::rowsOf(base::member(reply, "list"),
                                [](const base::Value& row) { return base::kv::from<ClinicGuideModel>(row); });
  const base::Value& total = base::member(reply, "total");
  // The total is taken as a number or as text; with any other value it stays unset, and more is
  // then false. A total of 30 beside 20 rows makes more true.
  if (total.is_number() || total.is_string()) page.total = base::intValue(total);
  page.more = page.total && *page.total > static_cast<int>(page.rows.size());
  return page;
}

void ReferencesApi::guideList(const std::string& selectId, int page, const std::string& userid,
                              ApiDone<GuidePage> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "guide";
  parameters["a"] = "list";
  parameters["id"] = selectId;
  // The calls sent through ApiSessionManager turn page and channel numbers into text, while those
  // through ApiOperationManager pass them as numbers.
  parameters["page"] = std::to_string(page);
  parameters["pagesize"] = std::to_string(kGuidePageSize);
  // Made from the same text that goes out as id, so a change to one has to reach the other.
  parameters["sign"] = ApiSign::constant(selectId);
  parameters["userid"] = userid;
  ApiSessionManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      ApiReply::answering<GuidePage>(
          done, [](const base::Value& reply) { return ApiAnswer<GuidePage>::accepted(guidePageFrom(reply)); }),
      ApiReply::failing(done));
}

// Gives an array in every case: a list of the wrong kind yields an empty one, and entries that are
// not objects are dropped, so an object followed by a null gives one department.
base::Value ReferencesApi::departmentsFrom(const base::Value& reply) {
  const base::Value& list = base::member(reply, "list");
  base::Value departments = base::Value::array();
  if (!list.is_array()) return departments;
  for (const auto& entry : list)
    if (entry.is_object()) departments.push_back(entry);
  return departments;
}

void ReferencesApi::guideOffices(ApiDone<base::Value> done) {
  // One text serves both as the channel sent and as the source of the sign, which keeps the two in
  // step.
  const std::string channel = std::to_string(kGuideChannel);
  base::Value parameters = base::Value::object();
  parameters["c"] = "guide";
  parameters["a"] = "offices";
  parameters["channel"] = channel;
  parameters["sign"] = ApiSign::constant(channel);
  ApiSessionManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      ApiReply::answering<base::Value>(
          done, [](const base::Value& reply) { return ApiAnswer<base::Value>::accepted(departmentsFrom(reply)); }),
      ApiReply::failing(done));
}

void ReferencesApi::searchHandbook(const std::string& title, const std::string& userID, int page, int channel,
                                   ApiDone<SearchPage> done) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "search";
  parameters["title"] = title;
  parameters["c"] = "search";
  parameters["uesrid"] = userID;
  parameters["page"] = page;
  parameters["pagesize"] = kSearchPageSize;
  parameters["sign"] = ApiSign::constant(std::to_string(channel));
  parameters["channel"] = channel;
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (!done) return;
        // The reply is read by hand here because the shape of its list matters too, beyond the
        // refusal that the envelope tells.
        const auto envelope = ApiReply::answer(reply);
        if (envelope.isRefused()) {
          // A bad reply also lands in this branch; it is reported as a failure, while a real
          // refusal is handed on as the server gave it.
          done(envelope.isBadReply() ? ApiAnswer<SearchPage>::failed() : envelope.as<SearchPage>());
          return;
        }
        const base::Value& list = base::member(reply, "list");
        // A null list goes on and is accepted as a search that found nothing, but a list of
        // another kind, such as a text, fails.
        if (!list.is_null() && !list.is_array()) return done(ApiAnswer<SearchPage>::failed());
        SearchPage rows;
        // Rows stay raw values, so decoding them is left to the caller.
        rows.rows = SearchPage::rowsOf(list, [](const base::Value& row) { return row; });
        done(ApiAnswer<SearchPage>::accepted(std::move(rows)));
      },
      ApiReply::failing(done));
}

void ReferencesApi::praiseComment(int id, const std::string& userid, ApiDone<ApiReply::Code> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "comment";
  parameters["a"] = "praise";
  parameters["id"] = id;
  // Comments are praised with type 2; praiseGuide sends the same c and a with type 1, so this
  // value is what tells the two requests apart.
  parameters["type"] = 2;
  parameters["userid"] = userid;
  // The sign covers the user id alone, not the id of the comment.
  parameters["sign"] = ApiSign::of({userid});
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      ApiReply::answeringCode(done), ApiReply::failing(done));
}

namespace {

// Accepted with the reply's `code` and `msg`; a reply without a code fails.
net::HttpManager::Success answeringOutcome(ApiDone<ReferencesApi::Outcome> done) {
  return [done = std::move(done)](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
    if (done) done(ReferencesApi::outcomeFrom(reply));
  };
}

}  // namespace

// Accepted means only that the server answered with a code, whatever its value. A code that
// reports an error arrives as accepted as well, so callers have to look at the code in the Outcome
// before they show success.
ApiAnswer<ReferencesApi::Outcome> ReferencesApi::outcomeFrom(const base::Value& reply) {
  if (!ApiReply::hasCode(reply)) return ApiAnswer<Outcome>::failed();
  return ApiAnswer<Outcome>::accepted({ApiReply::code(reply), ApiReply::message(reply)});
}

// When no state can be read from the reply, a default StateModel takes its place, so the caller
// gets a usable value instead of a failure.
StateModel ReferencesApi::itemStateFrom(const base::Value& reply) {
  return NewsScreens::stateFrom(reply).value_or(StateModel{});
}

void ReferencesApi::praiseGuide(const std::string& id, const std::string& userid, ApiDone<Outcome> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "comment";
  parameters["a"] = "praise";
  parameters["userid"] = userid;
  parameters["id"] = id;
  parameters["channel"] = std::to_string(kGuideChannel);
  // The sign is made from the user here, though the request also names a guide; itemState and
  // collectionToggle sign the item's id instead.
  parameters["sign"] = ApiSign::user(userid);
  parameters["type"] = "1";
  parameters["timestamp"] = ApiSign::currentTimestamp();
  ApiSessionManager::manager()->POST(std::string(ApiPaths::kHandbook), parameters, answeringOutcome(done),
                                     ApiReply::failing(done));
}

void ReferencesApi::itemState(const std::string& id, int channel, const std::string& userid,
                              ApiDone<StateModel> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "status";
  parameters["a"] = "status";
  parameters["userid"] = userid;
  parameters["id"] = id;
  // The channel travels outside the sign, which is made from the item's id alone.
  parameters["channel"] = channel;
  parameters["sign"] = ApiSign::record(id);
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      ApiReply::answering<StateModel>(
          done, [](const base::Value& reply) { return ApiAnswer<StateModel>::accepted(itemStateFrom(reply)); }),
      ApiReply::failing(done));
}

// One request serves both directions: no parameter says whether to add or to remove, so the caller
// learns what came of it from the Outcome.
void ReferencesApi::collectionToggle(const std::string& collecid, int channel, const std::string& userid,
                                     ApiDone<Outcome> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "collection";
  parameters["a"] = "collection";
  parameters["userid"] = userid;
  parameters["collecid"] = collecid;
  parameters["channel"] = channel;
  parameters["sign"] = ApiSign::record(collecid);
  ApiOperationManager::manager()->POST(std::string(ApiPaths::kHandbook), parameters, answeringOutcome(done),
                                       ApiReply::failing(done));
}

// ---- My collections ----

ReferencesApi::CollectionPage ReferencesApi::collectionPageFrom(const base::Value& reply) {
  CollectionPage page;
  // Rows pass through undecoded, so the caller can pick the model that fits the channel it asked
  // for.
  page.rows = CollectionPage::rowsOf(base::member(reply, "list"), [](const base::Value& row) { return row; });
  return page;
}

void ReferencesApi::collectionList(int page, const std::string& userid, int channel, ApiDone<CollectionPage> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "collection";
  parameters["a"] = "list";
  parameters["page"] = page;
  parameters["userid"] = userid;
  parameters["channel"] = channel;
  parameters["pagesize"] = kCollectionPageSize;
  // Signed with the user, since a list request names no single item.
  parameters["sign"] = ApiSign::user(userid);
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      ApiReply::answering<CollectionPage>(
          done, [](const base::Value& reply) { return ApiAnswer<CollectionPage>::accepted(collectionPageFrom(reply)); }),
      ApiReply::failing(done));
}

void ReferencesApi::collectionDelete(const std::vector<std::string>& ids, int channel, const std::string& userid,
                                     ApiDone<std::string> done) {
  const std::optional<std::string> collecid = CollectionIds::joined(ids);
  // When the ids give no joined text nothing is sent, and done is called with a refusal before
  // this function returns. Callers have to be ready for an answer that comes at once.
  if (!collecid) {
    if (done) done(ApiAnswer<std::string>::refused({}));
    return;
  }
  base::Value parameters = base::Value::object();
  parameters["c"] = "collection";
  parameters["a"] = "delete";
  parameters["userid"] = userid;
  parameters["collecid"] = *collecid;
  parameters["channel"] = channel;
  parameters["sign"] = ApiSign::user(userid);
  // On success the answer carries the server's message, which is the only thing taken from the
  // reply.
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      ApiReply::answering<std::string>(
          done, [](const base::Value& reply) { return ApiAnswer<std::string>::accepted(ApiReply::message(reply)); }),
      ApiReply::failing(done));
}

// ---- The drug reference and the examination handbook ----

namespace {

// Tells whether a value gives a row something to show. The number 0 passes, an empty text does
// not, and neither does a null, a boolean, a list or an object.
bool showsText(const base::Value& value) {
  if (value.is_number()) return true;
  return value.is_string() && !value.get_ref<const std::string&>().empty();
}

// The common end of the four paged handbook calls. The key is captured as a bare pointer and read
// when the reply comes, so it has to outlive the request; the callers pass string literals, which
// do.
void postHandbookPage(const base::Value& parameters, const char* shownKey,
                      ApiDone<ReferencesApi::HandbookPage> done) {
  using Page = ReferencesApi::HandbookPage;
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kHandbook), parameters,
      ApiReply::answering<Page>(done,
                                [shownKey](const base::Value& reply) {
                                  return ApiAnswer<Page>::accepted(ReferencesApi::handbookPageFrom(reply, shownKey));
                                }),
      ApiReply::failing(done));
}

}  // namespace

// Keeps the rows that are objects with something to show under the key, so a table gets no blank
// row. Of 20 rows sent, one of them without a name, 19 are left, so a page shorter than the page
// size does not prove that the data has ended. A list of the wrong kind gives an empty page, not a
// failure. The drug reference also reads its stored copy through this function.
ReferencesApi::HandbookPage ReferencesApi::handbookPageFrom(const base::Value& reply, const char* shownKey) {
  HandbookPage page;
  const base::Value& list = base::member(reply, "list");
  if (!list.is_array()) return page;
  for (const auto& row : list)
    if (row.is_object() && showsText(base::member(row, shownKey))) page.rows.push_back(row);
  return page;
}

void ReferencesApi::codexCategories(int id, int page, ApiDone<HandbookPage> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "codex";
  parameters["a"] = "codex";
  parameters["pagesize"] = kHandbookPageSize;
  parameters["page"] = page;
  parameters["id"] = id;
  // The id is sent as a number but signed as text, so 184 goes into the sign as "184".
  parameters["sign"] = ApiSign::record(std::to_string(id));
  postHandbookPage(parameters, "name", std::move(done));
}

void ReferencesApi::codexList(int id, int page, const std::string& userid, ApiDone<HandbookPage> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "codex";
  parameters["a"] = "list";
  parameters["pagesize"] = kHandbookPageSize;
  parameters["page"] = page;
  parameters["id"] = id;
  // The user goes along with the request but not into the sign, which covers the category id as in
  // codexCategories.
  parameters["userid"] = userid;
  parameters["sign"] = ApiSign::record(std::to_string(id));
  // Drugs are shown by title where categories are shown by name; with the wrong key the filter
  // would drop rows that lack it.
  postHandbookPage(parameters, "title", std::move(done));
}

void ReferencesApi::checkCategories(const std::string& id, int page, ApiDone<HandbookPage> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "check";
  parameters["a"] = "check";
  parameters["page"] = page;
  parameters["pagesize"] = kHandbookPageSize;
  parameters["id"] = id;
  // The id is text already and is signed as it stands, without the conversion the codex calls
  // need.
  parameters["sign"] = ApiSign::record(id);
  postHandbookPage(parameters, "name", std::move(done));
}

void ReferencesApi::checkList(const std::string& id, int page, const std::string& userid,
                              ApiDone<HandbookPage> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "check";
  // This value sets the request apart from checkCategories, which sends "check" here and no user.
  parameters["a"] = "list";
  parameters["page"] = page;
  parameters["pagesize"] = kHandbookPageSize;
  parameters["userid"] = userid;
  parameters["id"] = id;
  parameters["sign"] = ApiSign::record(id);
  postHandbookPage(parameters, "title", std::move(done));
}
