#include "News/NewsApi.h"

#include <string>
#include <utility>

#include "Account/DoctorInfo.h"
#include "Tool/ApiOperationManager.h"
#include "Tool/ApiPaths.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSign.h"

namespace {

// What a visitor sends as the doctor.
constexpr const char* kVisitor = "0";

std::string userID() {
  std::string pid = DoctorInfo::doctorInfo().pid;
  return pid.empty() ? kVisitor : pid;
}

}  // namespace

std::optional<NewsApi::ArticlePage> NewsApi::ArticlePage::from(const base::Value& reply) {
  ArticlePage page;
  const base::Value& list = base::member(reply, "list");
  if (list.is_null()) return page;
  if (!list.is_array()) return std::nullopt;
  for (const auto& row : list)
    if (row.is_object()) page.rows.push_back(row);
  return page;
}

void NewsApi::articleList(int id, int type, int page, ApiDone<ArticlePage> done) {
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
  ApiOperationManager::manager()->POST(
      std::string(ApiPaths::kNews), parameters,
      [done](const std::shared_ptr<net::HttpTask>&, const base::Value& reply) {
        if (!done) return;
        const ApiAnswer<base::Value> envelope = ApiReply::answer(reply);
        if (envelope.isRefused()) {
          done(envelope.isBadReply() ? ApiAnswer<ArticlePage>::failed() : envelope.as<ArticlePage>());
          return;
        }
        auto rows = ArticlePage::from(reply);
        done(rows ? ApiAnswer<ArticlePage>::accepted(std::move(*rows)) : ApiAnswer<ArticlePage>::failed());
      },
      ApiReply::failing(done));
}
