#pragma once
// The news commands of the API server, one function per command: typed arguments in, the
// parameters in the server's order with their sign, a form POST through a new client, and
// one answer on the main run loop (ApiAnswer).

#include <optional>
#include <string>

#include "News/StateModel.h"
#include "Tool/ApiAnswer.h"
#include "base/Value.h"

class NewsApi {
 public:
  static constexpr int kPageSize = 20;

  // One page of a news list: its rows as the server sent them, the dictionaries alone
  // (anything else in the list is skipped).
  struct ArticlePage {
    base::Value rows = base::Value::array();
    // The rows of a reply; nothing when its `list` is there but is no list (null counts as
    // no rows).
    static std::optional<ArticlePage> from(const base::Value& reply);
  };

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
  static void collectionAdd(const std::string& articleId, const std::string& pid, ApiDone<CollectToggle> done);
  // "collection"/"actionDel": removes the article from the doctor's collection; accepted
  // with the reply's `msg`.
  static void collectionDel(const std::string& articleId, const std::string& pid, ApiDone<std::string> done);
  // "praise"/"actionAdd" of an article (type 1), signed with the pid and then the id;
  // accepted with the reply's `msg`, a repeated praise refused with the server's words.
  static void praiseArticle(const std::string& articleId, const std::string& pid, ApiDone<std::string> done);

  // "search"/"list": page `page` of the news whose titles hold `title`, signed with it.
  static void searchNews(const std::string& title, int page, ApiDone<ArticlePage> done);
  // The handbooks' "search"/"search" of `channel` (drugs 0, examinations 2, guides 3) for
  // the doctor `userID`, signed with the channel.
  static void searchHandbook(const std::string& title, const std::string& userID, int page, int channel,
                             ApiDone<ArticlePage> done);
};
