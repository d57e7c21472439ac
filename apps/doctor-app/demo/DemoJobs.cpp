#include "demo/DemoJobs.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/Files.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"

namespace {

int number(const net::form::Pairs& parameters, std::string_view name, int otherwise) {
  const std::string* value = net::form::find(parameters, name);
  return value && !value->empty() ? base::intValue(*value) : otherwise;
}

std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

std::string trimmed(const std::string& words) {
  const auto first = words.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return words.substr(first, words.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

DemoJobs::DemoJobs(const std::filesystem::path& folder, std::string rootURL, std::shared_ptr<DemoStore> store)
    : file_(folder / kJobsFile), rootURL_(std::move(rootURL)), store_(std::move(store)) {}

void DemoJobs::install(net::DemoServer& server, std::shared_ptr<DemoStore> store) {
  auto jobs = std::make_shared<DemoJobs>(server.folder(), server.rootURL(), std::move(store));
  server.answer(kListRoute, [jobs](const net::form::Pairs& parameters) { return jobs->listReply(parameters); });
  server.answer(kDetailRoute, [jobs](const net::form::Pairs& parameters) { return jobs->detailReply(parameters); });
  server.answer(kCollectRoute, [jobs](const net::form::Pairs& parameters) { return jobs->collectReply(parameters); });
  server.answer(kDeliverRoute, [jobs](const net::form::Pairs& parameters) { return jobs->deliverReply(parameters); });
  server.answer(kSearchRoute, [jobs](const net::form::Pairs& parameters) { return jobs->searchReply(parameters); });
}

base::Value DemoJobs::offers() const {
  const auto content = base::files::read(file_);
  const base::Value file = content ? base::parseJson(*content) : base::Value();
  const base::Value& all = base::member(file, "jobs");
  return all.is_array() ? all : base::Value::array();
}

base::Value DemoJobs::rowOf(const base::Value& offer, const std::string& doctor) const {
  const std::string id = base::stringMember(offer, "id");
  base::Value row = base::Value::object();
  for (const char* key : {"id", "title", "entename", "logo", "updatetime", "url"}) row[key] = base::member(offer, key);
  const bool known = !doctor.empty();
  row["coll"] = known && holds(doctor, "collected", id) ? 0 : 1;
  row["deliver"] = known && holds(doctor, "delivered", id) ? 0 : 1;
  return DemoStore::resolved(row, rootURL_);
}

bool DemoJobs::holds(const std::string& doctor, const char* kind, const std::string& job) const {
  return store_ && store_->listHolds(kSection, doctor, kind, job);
}

bool DemoJobs::mark(const std::string& doctor, const char* kind, const std::string& job, bool on) {
  return store_ && store_->mark(kSection, doctor, kind, job, on);
}

base::Value DemoJobs::listReply(const net::form::Pairs& parameters) const {
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", 10), 1, kLargestPage);
  const std::string doctor = text(parameters, "uid");
  const base::Value all = offers();
  base::Value rows = base::Value::array();
  std::lock_guard lock(mutex_);
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
    rows.push_back(rowOf(all[i], doctor));
  base::Value list = {{"count", all.size()}, {"list", std::move(rows)}};
  return {{"code", 0}, {"msg", "获取成功"}, {"list", std::move(list)}};
}

base::Value DemoJobs::detailReply(const net::form::Pairs& parameters) const {
  const std::string id = text(parameters, "id");
  const std::string doctor = text(parameters, "uid");
  std::lock_guard lock(mutex_);
  for (const auto& offer : offers())
    if (base::stringMember(offer, "id") == id) return {{"code", 0}, {"msg", "获取成功"}, {"list", rowOf(offer, doctor)}};
  return answer(1, "该职位已下线");
}

base::Value DemoJobs::collectReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "uid");
  const std::string id = text(parameters, "id");
  if (doctor.empty()) return answer(2, "请先登录");
  const std::string type = text(parameters, "type");
  if (type != "ins" && type != "del") return answer(3, "参数错误");
  const base::Value all = offers();
  const bool known = std::any_of(all.begin(), all.end(),
                                 [&](const base::Value& offer) { return base::stringMember(offer, "id") == id; });
  if (!known) return answer(1, "该职位已下线");
  std::lock_guard lock(mutex_);
  mark(doctor, "collected", id, type == "ins");
  return answer(0, type == "ins" ? "收藏成功" : "取消收藏成功");
}

base::Value DemoJobs::deliverReply(const net::form::Pairs& parameters) {
  const std::string doctor = text(parameters, "uid");
  const std::string id = text(parameters, "id");
  if (doctor.empty()) return answer(2, "请先登录");
  const base::Value all = offers();
  const bool known = std::any_of(all.begin(), all.end(),
                                 [&](const base::Value& offer) { return base::stringMember(offer, "id") == id; });
  if (!known) return answer(1, "该职位已下线");
  std::lock_guard lock(mutex_);
  if (!mark(doctor, "delivered", id, true)) return answer(4, "您已投递过该职位");
  return answer(0, "投递成功");
}

base::Value DemoJobs::searchReply(const net::form::Pairs& parameters) const {
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", 20), 1, kLargestPage);
  const std::string words = trimmed(text(parameters, "title"));
  std::string doctor = trimmed(text(parameters, "userid"));
  base::Value data = base::Value::array();
  std::size_t matched = 0;
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  std::lock_guard lock(mutex_);
  for (const auto& offer : offers()) {
    if (base::stringMember(offer, "title").find(words) == std::string::npos) continue;
    if (matched >= first && data.size() < static_cast<std::size_t>(pageSize)) data.push_back(rowOf(offer, doctor));
    ++matched;
  }
  return {{"code", 0}, {"msg", "获取成功"}, {"list", {{"data", std::move(data)}}}};
}
