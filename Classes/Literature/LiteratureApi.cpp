#include "Literature/LiteratureApi.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPage.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"

namespace {

// The search's script, written with its trailing question mark as the server is asked.
std::string searchPath() {
  std::string path(ApiPaths::kIndex);
  path += "?";
  return path;
}

std::int64_t totalOf(const base::Value& reply) {
  const base::Value& total = base::member(reply, "Total");
  if (total.is_number_integer()) return std::max<std::int64_t>(0, total.get<std::int64_t>());
  if (total.is_number_float()) {
    const double value = total.get<double>();
    return value > 0 && value < 9e18 ? static_cast<std::int64_t>(value) : 0;
  }
  return 0;
}

}  // namespace

base::Value LiteratureApi::searchParameters(const SearchQuery& query) {
  base::Value parameters = base::Value::object();
  parameters["a"] = "literature";
  parameters["m"] = "zpSearch";
  parameters["startIndex"] = query.startIndex;
  parameters["pageSize"] = std::to_string(kPageSize);
  parameters[query.field] = query.text;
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
  if (ApiReply::hasCode(reply) && records.is_null()) return ApiAnswer<SearchPage>::accepted(std::move(page));
  const ApiAnswer<base::Value> envelope = ApiReply::answer(reply);
  if (!envelope.isAccepted()) return envelope.as<SearchPage>();
  page.records = ApiPage<ArticleMode>::rowsOf(records, [](const base::Value& row) {
    return base::kv::from<ArticleMode>(row);
  });
  return ApiAnswer<SearchPage>::accepted(std::move(page));
}

void LiteratureApi::zpSearch(const SearchQuery& query, ApiDone<SearchPage> done) {
  ApiOperationManager::manager()->POST(
      searchPath(), searchParameters(query),
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (done) done(searchPageFrom(reply));
      },
      ApiReply::failing(done));
}
