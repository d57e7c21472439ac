#pragma once
// The news commands of the API server, one function per command: typed arguments in, the
// parameters in the server's order with their sign, a form POST through a new client, and
// one answer on the main run loop (ApiAnswer).

#include <optional>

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
};
