#include "demo/DemoLiterature.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Files.h"
#include "net/DemoServer.h"

namespace {

// The field keys the search sends its text under, each looked for in its own field.
constexpr std::array<const char*, 7> kOwnFields{"Title", "KeyWords", "Creator", "Source",
                                                "Organization", "CLCNumber", "cn"};
constexpr const char* kAnyField = "search";
constexpr const char* kFirstCreator = "CreatorFirst";
// Fields the search for any field looks in besides its own.
constexpr const char* kConference = "Conference";

std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

bool holds(const base::Value& record, const char* field, const std::string& query) {
  return base::stringMember(record, field).find(query) != std::string::npos;
}

std::string firstCreator(const base::Value& record) {
  const std::string creators = base::stringMember(record, "Creator");
  return creators.substr(0, creators.find(';'));
}

// Whether the record matches the text the request sent under one of the field keys.
bool matches(const base::Value& record, const net::form::Pairs& parameters) {
  for (const char* field : kOwnFields)
    if (const std::string* query = net::form::find(parameters, field))
      return !query->empty() && holds(record, field, *query);
  if (const std::string* query = net::form::find(parameters, kFirstCreator))
    return !query->empty() && firstCreator(record).find(*query) != std::string::npos;
  if (const std::string* query = net::form::find(parameters, kAnyField)) {
    if (query->empty()) return false;
    if (holds(record, kConference, *query)) return true;
    return std::any_of(kOwnFields.begin(), kOwnFields.end(),
                       [&](const char* field) { return holds(record, field, *query); });
  }
  return false;
}

int yearOf(const base::Value& record) { return base::intValue(base::stringMember(record, "Year")); }

}  // namespace

DemoLiterature::DemoLiterature(const std::filesystem::path& folder) : file_(folder / kRecordsFile) {}

void DemoLiterature::install(net::DemoServer& server) {
  auto literature = std::make_shared<DemoLiterature>(server.folder());
  server.answer(kSearchRoute,
                [literature](const net::form::Pairs& parameters) { return literature->searchReply(parameters); });
}

base::Value DemoLiterature::searchReply(const net::form::Pairs& parameters) const {
  const auto content = base::files::read(file_);
  const base::Value all = content ? base::parseJson(*content) : base::Value();
  const base::Value& records = base::member(all, "records");

  const std::string dbid = text(parameters, "DBID");
  const std::string start = text(parameters, "start");
  const std::string end = text(parameters, "end");
  std::vector<base::Value> found;
  if (records.is_array()) {
    for (const auto& record : records) {
      if (!record.is_object() || !matches(record, parameters)) continue;
      if (!dbid.empty() && base::stringMember(record, "DBID") != dbid) continue;
      if (!start.empty() && yearOf(record) < base::intValue(start)) continue;
      if (!end.empty() && yearOf(record) > base::intValue(end)) continue;
      found.push_back(record);
    }
  }
  const std::string type = text(parameters, "type");
  if (type == "date")
    std::stable_sort(found.begin(), found.end(),
                     [](const base::Value& a, const base::Value& b) { return yearOf(a) > yearOf(b); });
  else if (type == "CitedCount")
    std::stable_sort(found.begin(), found.end(), [](const base::Value& a, const base::Value& b) {
      return base::intValue(base::member(a, "CitedCount")) > base::intValue(base::member(b, "CitedCount"));
    });

  const std::string startIndex = text(parameters, "startIndex");
  const std::string pageSize = text(parameters, "pageSize");
  const std::size_t first = static_cast<std::size_t>(std::max(1, startIndex.empty() ? 1 : base::intValue(startIndex)) - 1);
  const std::size_t size =
      static_cast<std::size_t>(std::clamp(pageSize.empty() ? 20 : base::intValue(pageSize), 1, kLargestPage));
  base::Value page = base::Value::array();
  for (std::size_t i = first; i < found.size() && i < first + size; ++i) page.push_back(found[i]);
  return {{"Total", found.size()}, {"Records", std::move(page)}, {"code", 0}, {"msg", "检索成功"}};
}
