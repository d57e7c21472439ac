#pragma once
// The news commands of the API server, one function per command: typed arguments in, the
// parameters in the server's order with their sign, a form POST through a new client, and
// one answer on the main run loop (ApiAnswer).

#include <optional>
#include <string>

#include "News/CommentModel.h"
#include "News/StateModel.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "Tool/ApiReply.h"
#include "base/Value.h"

class NewsApi {
 public:
  static constexpr int kPageSize = 20;

  // One page of a news list or of comments: the rows as the server
  // sent them.
  using ArticlePage = ApiPage<base::Value>;
  // The page of a reply's `list`; nothing when `list` is there but is no list (null counts
  // as no rows).
  static std::optional<ArticlePage> articlePageFrom(const base::Value& reply);

  // "article"/"list": page `page` (1-based) of the column or sub-column `id` of the kind
  // `type`, signed with the id. A refusal carries the reply's `msg`; a reply that is no
  // answer of the server's (no `code`) or whose list cannot be read counts as a failure.
  static void articleList(int id, int type, int page, ApiDone<ArticlePage> done);

  // "article"/"msg": the doctor `pid`'s state of article `id`, signed with the id and then
  // the pid. Accepted only with a `list` object to read the state from.
  static void articleState(const std::string& id, const std::string& pid, ApiDone<StateModel> done);
  // The state a reply's `list` holds; nothing when `list` is no object.
  static std::optional<StateModel> stateFrom(const base::Value& reply);

  // Where the server's collection toggle went, and its words for it.
  struct CollectToggle {
    bool collected = false;
    std::string msg;
  };
  // "collection"/"actionAdd": the server toggles the doctor's collection of the article:
  // `code` 0 is now collected, 1 now removed (both accepted); other codes are refusals.
  // Sent as the navigation icon and the shared-article page send it: `a`, `userid`, `c`, `collecid`.
  static void collectionAdd(const std::string& articleId, const std::string& pid, ApiDone<CollectToggle> done);
  // The same command as the article page's collect button sends it: `c`, `a`, `collecid`, `userid`.
  static void collectionSure(const std::string& articleId, const std::string& pid, ApiDone<CollectToggle> done);
  // "collection"/"actionDel": removes the article from the doctor's collection; accepted
  // with the reply's `msg`.
  static void collectionDel(const std::string& articleId, const std::string& pid, ApiDone<std::string> done);
  // "praise"/"actionAdd" of an article (type 1), signed with the pid and then the id;
  // accepted with the reply's `msg`, a repeated praise refused with the server's words.
  static void praiseArticle(const std::string& articleId, const std::string& pid, ApiDone<std::string> done);

  static constexpr int kCommentPageSize = 10;
  // The page of an accepted comment list reply on `board`: an article's is nothing when its
  // `list` is there but is no list, and carries no count; a guide's reads a missing or odd
  // `list` as an empty page, entries that are no objects skipped, and carries its
  // `commentNum` (0 when it is no number).
  static std::optional<CommentPage> commentPageFrom(CommentBoard board, const base::Value& reply);
  // "comment"/"list" on `board` (an article's at the news path, a guide's at the handbook's):
  // page `page` (1-based) of the comments on `themeid`, ten a page, signed with the id. An
  // article's reply without `code`, or whose `list` is there but is no list, fails; a guide's
  // without `code` is refused, reads a missing or odd `list` as an empty page, and carries its
  // `commentNum` (0 when it is no number).
  static void commentList(CommentBoard board, const std::string& themeid, int page, ApiDone<CommentPage> done);
  // "comment"/"comment" on `board`: a comment (`toUserid` and `pid` "0") or a reply by the
  // doctor `userid` on `themeid`, with `level` only when given; signed with the doctor, the
  // addressee and the id. Accepted with the reply's `msg`; a reply without a `code` is refused.
  static void comment(CommentBoard board, const std::string& content, const std::string& toUserid,
                      const std::string& userid, const std::string& pid, const std::string& themeid,
                      std::optional<int> level, ApiDone<std::string> done);
  // "praise"/"actionAdd": the praise of news comment `id` by the doctor `userid`. Accepted
  // with the reply's `code`, whatever it is; a reply without one fails.
  static void praiseComment(int id, const std::string& userid, ApiDone<ApiReply::Code> done);

  // "search"/"list": page `page` of the news whose titles hold `title`, signed with it.
  static void searchNews(const std::string& title, int page, ApiDone<ArticlePage> done);
  // ---- My collections ----
  // "collection"/"list" (its first parameter `image` "image"): page `page` (1-based) of the
  // articles the doctor `pid` collected, twenty a page, signed with the pid. A `list` that
  // is missing or no list is an empty page. Removals go through collectionDel, the ids
  // joined with ",".
  static void collectionList(int page, const std::string& pid, ApiDone<ArticlePage> done);
  // The rows of an accepted collection list reply.
  static ArticlePage collectionPageFrom(const base::Value& reply);
};
