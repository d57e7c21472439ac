/*
 * Turns each news call into a signed POST and hands the outcome to the caller's `done` as an
 * ApiAnswer. The parameters `c` and `a` name the action, and the signature is made from values
 * that are also sent. Replies are read by shape: rows, a bare message, a state object, a reply
 * code, or a toggle that says which way it went. Nothing is kept here between calls.
 */
#include "News/NewsApi.h"

#include <string>
#include <string_view>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSign.h"
#include "base/KeyValue.h"

namespace {

// What a visitor sends as the doctor.
constexpr const char* kVisitor = "0";

// Reads the doctor at each call, so a log-in shows in the next request. Of the requests here only
// articleList uses it; those that take a pid or userid send it exactly as the caller gives it,
// without turning an empty one into "0".
std::string userID() {
  std::string pid = DoctorInfo::doctorInfo().pid;
  return pid.empty() ? kVisitor : pid;
}

}  // namespace

std::optional<NewsApi::ArticlePage> NewsApi::articlePageFrom(const base::Value& reply) {
  const base::Value& list = base::member(reply, "list");
  // A null list still makes a page, while a list of another type, such as a string or an object,
  // gives nullopt, which postRows reports as failed.
  if (!list.is_null() && !list.is_array()) return std::nullopt;
  ArticlePage page;
  page.rows = ArticlePage::rowsOf(list, [](const base::Value& row) { return row; });
  return page;
}

namespace {

// Posts a request whose accepted reply carries a list of rows, which `read` takes out (nothing
// when they do not read). A reply without `code` fails unless `badReplyRefused`.
template <class Page, class Read>
void postRows(std::string_view path, const base::Value& parameters, ApiDone<Page> done, Read read,
              bool badReplyRefused = false) {
  ApiOperationManager::manager()->POST(
      std::string(path), parameters,
      [done, read, badReplyRefused](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (!done) return;
        const auto envelope = ApiReply::answer(reply);
        // Only a reply without `code` is turned into a failure here; an ordinary refusal keeps its
        // own envelope whatever the flag says.
        if (envelope.isRefused())
          return done(envelope.isBadReply() && !badReplyRefused ? ApiAnswer<Page>::failed() : envelope.as<Page>());
        std::optional<Page> page = read(reply);
        // An accepted code is not enough: when `read` gives nullopt the caller gets a failure, not
        // an empty page.
        done(page ? ApiAnswer<Page>::accepted(std::move(*page)) : ApiAnswer<Page>::failed());
      },
      ApiReply::failing(done));
}

// Posts a command whose acceptance says no more than its `msg`, to the news unless told.
void postForMessage(const base::Value& parameters, ApiDone<std::string> done,
                    std::string_view path = ApiPaths::kNews) {
  ApiOperationManager::manager()->POST(
      std::string(path), parameters,
      ApiReply::answering<std::string>(
          done, [](const base::Value& reply) { return ApiAnswer<std::string>::accepted(ApiReply::message(reply)); }),
      ApiReply::failing(done));
}

}  // namespace

void NewsApi::articleList(int id, int type, int page, ApiDone<ArticlePage> done) {
  // The id is sent as a number but signed as text: id 7 goes out as 7 and is signed as "7".
  const std::string column = std::to_string(id);
  base::Value parameters = base::Value::object();
  parameters["c"] = "article";
  parameters["a"] = "list";
  parameters["page"] = page;
  parameters["pagesize"] = kPageSize;
  parameters["id"] = id;
  parameters["type"] = type;
  parameters["sign"] = ApiSign::constant(column);
  parameters["userid"] = userID();
  postRows(ApiPaths::kNews, parameters, std::move(done), &NewsApi::articlePageFrom);
}

void NewsApi::articleState(const std::string& id, const std::string& pid, ApiDone<StateModel> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "article";
  parameters["a"] = "msg";
  parameters["userid"] = pid;
  parameters["id"] = id;
  parameters["type"] = 1;
  // Signed over the same id and pid that are sent above; change a value in one place and the other
  // must follow.
  parameters["sign"] = ApiSign::of({id, pid});
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kNews), parameters,
      ApiReply::answering<StateModel>(done,
                                      [](const base::Value& reply) {
                                        auto state = stateFrom(reply);
                                        // An accepted reply without a readable state becomes a
                                        // refusal carrying the server's message, unlike the row
                                        // lists, where an unreadable list is a failure.
                                        return state ? ApiAnswer<StateModel>::accepted(std::move(*state))
                                                     : ApiAnswer<StateModel>::refused(ApiReply::message(reply), true);
                                      }),
      ApiReply::failing(done));
}

std::optional<StateModel> NewsApi::stateFrom(const base::Value& reply) {
  const base::Value& list = base::member(reply, "list");
  // The state comes as one object under `list`, where the other replies hold rows; an array or
  // null there gives nullopt.
  if (!list.is_object()) return std::nullopt;
  return base::kv::from<StateModel>(list);
}

namespace {

// The collection toggle: the server answers which way it went.
void postCollectToggle(const base::Value& parameters, ApiDone<NewsApi::CollectToggle> done) {
  using CollectToggle = NewsApi::CollectToggle;
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kNews), parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (!done) return;
        // Code 1 is the other way of the toggle, not a refusal.
        if (ApiReply::code(reply) == 1) {
          done(ApiAnswer<CollectToggle>::accepted({false, ApiReply::message(reply)}));
          return;
        }
        // Reached by every code but 1, so acceptance here means the article is now collected. Both
        // ways of the toggle arrive as accepted: code 1 gives {false, msg}, an accepted code gives
        // {true, msg}.
        const auto envelope = ApiReply::answer(reply);
        done(envelope.isAccepted() ? ApiAnswer<CollectToggle>::accepted({true, ApiReply::message(reply)})
                                   : envelope.as<CollectToggle>());
      },
      ApiReply::failing(done));
}

}  // namespace

void NewsApi::collectionAdd(const std::string& articleId, const std::string& pid, ApiDone<CollectToggle> done) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "actionAdd";
  parameters["userid"] = pid;
  parameters["c"] = "collection";
  parameters["collecid"] = articleId;
  parameters["sign"] = ApiSign::user(pid);
  postCollectToggle(parameters, std::move(done));
}

// Posts the same action and parameters as collectionAdd, so it is a toggle too. An accepted answer
// may carry `collected` false, and the caller must read that flag instead of taking acceptance as
// collected.
void NewsApi::collectionSure(const std::string& articleId, const std::string& pid, ApiDone<CollectToggle> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "collection";
  parameters["a"] = "actionAdd";
  parameters["collecid"] = articleId;
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::user(pid);
  postCollectToggle(parameters, std::move(done));
}

// Unlike the two calls above this has its own action and goes one way: the answer holds only the
// server's message, with no flag to read.
void NewsApi::collectionDel(const std::string& articleId, const std::string& pid, ApiDone<std::string> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "collection";
  parameters["a"] = "actionDel";
  parameters["userid"] = pid;
  parameters["collecid"] = articleId;
  parameters["sign"] = ApiSign::user(pid);
  postForMessage(parameters, std::move(done));
}

void NewsApi::praiseArticle(const std::string& articleId, const std::string& pid, ApiDone<std::string> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "praise";
  parameters["a"] = "actionAdd";
  parameters["id"] = articleId;
  // Shares `c` and `a` with praiseComment; `type` tells them apart, 1 for an article and 2 for a
  // comment.
  parameters["type"] = 1;
  parameters["userid"] = pid;
  parameters["sign"] = ApiSign::userRecord({pid, articleId});
  postForMessage(parameters, std::move(done));
}

// Sends no doctor, so the request is the same for a visitor, and the reply is read by the same
// rules as articleList's.
void NewsApi::searchNews(const std::string& title, int page, ApiDone<ArticlePage> done) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "list";
  parameters["title"] = title;
  parameters["c"] = "search";
  parameters["page"] = page;
  parameters["pagesize"] = kPageSize;
  parameters["sign"] = ApiSign::constant(title);
  postRows(ApiPaths::kNews, parameters, std::move(done), &NewsApi::articlePageFrom);
}

namespace {

// Everything but Articles goes to the handbook's path, so a board added to the enum would land
// there unless it is given a case here.
std::string_view pathOf(CommentBoard board) {
  return board == CommentBoard::Articles ? ApiPaths::kNews : ApiPaths::kHandbook;
}

}  // namespace

// The two boards are read differently. An article's list must be null or an array, and its page
// leaves commentNum untouched. A guide's list is not checked, so its page is never nullopt, and
// its count may be a number or text; any other type, such as null or an array, counts as 0.
std::optional<CommentPage> NewsApi::commentPageFrom(CommentBoard board, const base::Value& reply) {
  CommentPage page;
  const base::Value& list = base::member(reply, "list");
  if (board == CommentBoard::Articles) {
    if (!list.is_null() && !list.is_array()) return std::nullopt;
  } else {
    const base::Value& count = base::member(reply, "commentNum");
    page.commentNum = count.is_number() || count.is_string() ? base::intValue(count) : 0;
  }
  page.rows = CommentPage::rowsOf(list, [](const base::Value& row) { return CommentModel::from(row); });
  return page;
}

void NewsApi::commentList(CommentBoard board, const std::string& themeid, int page, ApiDone<CommentPage> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "comment";
  parameters["a"] = "list";
  parameters["themeid"] = themeid;
  parameters["page"] = page;
  parameters["pagesize"] = kCommentPageSize;
  // Only the theme goes into the signature, so pages 1 and 2 of one theme are signed from the same
  // value.
  parameters["sign"] = ApiSign::constant(themeid);
  // An article's reply without `code` fails; a guide's is refused.
  postRows(
      pathOf(board), parameters, std::move(done),
      [board](const base::Value& reply) { return commentPageFrom(board, reply); }, board == CommentBoard::Guides);
}

void NewsApi::comment(CommentBoard board, const std::string& content, const std::string& toUserid,
                      const std::string& userid, const std::string& pid, const std::string& themeid,
                      std::optional<int> level, ApiDone<std::string> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "comment";
  parameters["a"] = "comment";
  parameters["content"] = content;
  parameters["toUserid"] = toUserid;
  parameters["userid"] = userid;
  parameters["pid"] = pid;
  parameters["themeid"] = themeid;
  // Without a level the key is left out altogether, not sent as 0; with level 2 the request
  // carries `level` 2.
  if (level) parameters["level"] = *level;
  // The ids are signed in this order, sender, receiver, theme; the content, `pid` and `level`
  // travel outside the signature.
  parameters["sign"] = ApiSign::of({userid, toUserid, themeid});
  postForMessage(parameters, std::move(done), pathOf(board));
}

// Answers with the reply's code instead of a message, so the caller decides what each code means.
void NewsApi::praiseComment(int id, const std::string& userid, ApiDone<ApiReply::Code> done) {
  base::Value parameters = base::Value::object();
  parameters["c"] = "praise";
  parameters["a"] = "actionAdd";
  parameters["id"] = id;
  parameters["type"] = 2;
  parameters["userid"] = userid;
  parameters["sign"] = ApiSign::of({userid, std::to_string(id)});
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kNews), parameters,
      ApiReply::answeringCode(done), ApiReply::failing(done));
}

// ---- My collections ----

NewsApi::ArticlePage NewsApi::collectionPageFrom(const base::Value& reply) {
  // Returns a page for any reply, without the type check of articlePageFrom, so a collections
  // reply that is accepted never turns into a failure over its list.
  ArticlePage page;
  page.rows = ArticlePage::rowsOf(base::member(reply, "list"), [](const base::Value& row) { return row; });
  return page;
}

void NewsApi::collectionList(int page, const std::string& pid, ApiDone<ArticlePage> done) {
  base::Value parameters = base::Value::object();
  parameters["image"] = "image";
  parameters["c"] = "collection";
  parameters["a"] = "list";
  parameters["page"] = page;
  parameters["userid"] = pid;
  parameters["pagesize"] = kPageSize;
  parameters["sign"] = ApiSign::user(pid);
  // Posts directly instead of through postRows, because its reader has no nullopt to report.
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kNews), parameters,
      ApiReply::answering<ArticlePage>(
          done, [](const base::Value& reply) { return ApiAnswer<ArticlePage>::accepted(collectionPageFrom(reply)); }),
      ApiReply::failing(done));
}
