#include "demo/DemoNews.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "base/Files.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"

namespace {

// A whole number sent by the application, or `otherwise` when it sent none.
int number(const net::form::Pairs& parameters, std::string_view name, int otherwise) {
  const std::string* value = net::form::find(parameters, name);
  return value && !value->empty() ? base::intValue(*value) : otherwise;
}

}  // namespace

DemoNews::DemoNews(const std::filesystem::path& folder, std::string rootURL)
    : file_(folder / kArticlesFile), rootURL_(std::move(rootURL)) {}

void DemoNews::install(net::DemoServer& server) {
  auto news = std::make_shared<DemoNews>(server.folder(), server.rootURL());
  server.answer(kListRoute, [news](const net::form::Pairs& parameters) { return news->listReply(parameters); });
}

base::Value DemoNews::listReply(const net::form::Pairs& parameters) const {
  const int type = number(parameters, "type", kColumnType);
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", 20), 1, kLargestPage);
  const std::string id = std::to_string(number(parameters, "id", -1));

  base::Value list = base::Value::array();
  const auto text = base::files::read(file_);
  const base::Value articles = text ? base::parseJson(*text) : base::Value();
  const char* kind = type == kSubColumnType ? "subColumns" : type == kColumnType ? "columns" : nullptr;
  if (kind) {
    const base::Value& rows = base::member(base::member(articles, kind), id);
    if (rows.is_array()) {
      const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
      for (std::size_t i = first; i < rows.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
        list.push_back(rows[i]);
    }
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", DemoStore::resolved(list, rootURL_)}};
}
