#pragma once
// The literature commands of the API server ("index.interface.php?" with `a` "literature"),
// one function per command, each answering once on the main run loop (ApiAnswer).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Literature/ArticleMode.h"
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
};
