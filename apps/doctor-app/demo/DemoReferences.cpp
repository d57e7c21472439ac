#include "demo/DemoReferences.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/Files.h"
#include "demo/DemoComments.h"
#include "demo/DemoStore.h"
#include "net/DemoServer.h"

namespace {

std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

int number(const net::form::Pairs& parameters, std::string_view name, int otherwise) {
  const std::string* value = net::form::find(parameters, name);
  return value && !value->empty() ? base::intValue(*value) : otherwise;
}

base::Value readJson(const std::filesystem::path& file) {
  const auto content = base::files::read(file);
  return content ? base::parseJson(*content) : base::Value();
}

// The department `id` and, for a first-level one, its children.
std::set<std::string> departmentsOf(const base::Value& offices, const std::string& id) {
  std::set<std::string> found{id};
  if (!offices.is_array()) return found;
  for (const auto& office : offices) {
    if (base::stringMember(office, "id") != id) continue;
    const base::Value& children = base::member(office, "list");
    if (!children.is_array()) continue;
    for (const auto& child : children) found.insert(base::stringMember(child, "id"));
  }
  return found;
}

bool isDoctor(const std::string& doctor) { return !doctor.empty() && doctor != "0"; }

// The store's list of the items a doctor collected in `channel`; the guides keep the plain name.
std::string collectedList(const std::string& channel) {
  return channel.empty() || channel == "3" ? std::string("collected") : "collected-" + channel;
}

}  // namespace

DemoReferences::DemoReferences(const std::filesystem::path& folder, std::string rootURL,
                               std::shared_ptr<DemoStore> store)
    : folder_(folder), rootURL_(std::move(rootURL)), store_(std::move(store)) {}

void DemoReferences::install(net::DemoServer& server, std::shared_ptr<DemoStore> store) {
  auto references = std::make_shared<DemoReferences>(server.folder(), server.rootURL(), std::move(store));
  server.answer(kOfficesRoute,
                [references](const net::form::Pairs& parameters) { return references->officesReply(parameters); });
  server.answer(kListRoute,
                [references](const net::form::Pairs& parameters) { return references->listReply(parameters); });
  server.answer(kPraiseRoute,
                [references](const net::form::Pairs& parameters) { return references->praiseReply(parameters); });
  server.answer(kCollectRoute,
                [references](const net::form::Pairs& parameters) { return references->collectReply(parameters); });
  server.answerFile(kDownloadRoute,
                    [references](const net::form::Pairs& parameters) { return references->download(parameters); });
  server.answer(kCommentListRoute,
                [references](const net::form::Pairs& parameters) { return references->commentListReply(parameters); });
  server.answer(kCommentRoute,
                [references](const net::form::Pairs& parameters) { return references->commentReply(parameters); });
  server.answer(kStateRoute,
                [references](const net::form::Pairs& parameters) { return references->stateReply(parameters); });
}

base::Value DemoReferences::officesReply(const net::form::Pairs&) const {
  base::Value offices = base::member(readJson(folder_ / kGuidesFile), "offices");
  if (!offices.is_array()) offices = base::Value::array();
  return {{"code", 0}, {"msg", "获取成功"}, {"list", offices}};
}

bool DemoReferences::holds(const std::string& doctor, const char* kind, const std::string& guide) const {
  if (!store_ || doctor.empty() || doctor == "0") return false;
  const base::Value section = store_->section(kSection);
  const base::Value& ids = base::member(base::member(section, doctor), kind);
  return ids.is_array() && std::find(ids.begin(), ids.end(), base::Value(guide)) != ids.end();
}

base::Value DemoReferences::listReply(const net::form::Pairs& parameters) const {
  const base::Value all = readJson(folder_ / kGuidesFile);
  const std::string department = text(parameters, "id");
  const std::string doctor = text(parameters, "userid");
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kPageSize), 1, kLargestPage);
  const bool everyGuide = department.empty() || department == "0";
  const std::set<std::string> departments = departmentsOf(base::member(all, "offices"), department);

  std::vector<base::Value> matching;
  const base::Value& guides = base::member(all, "guides");
  if (guides.is_array()) {
    for (const auto& guide : guides)
      if (everyGuide || departments.contains(base::stringMember(guide, "office"))) matching.push_back(guide);
  }
  base::Value list = base::Value::array();
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < matching.size() && i < first + static_cast<std::size_t>(pageSize); ++i) {
    base::Value row = matching[i];
    row.erase("office");
    const std::string id = base::stringMember(row, "id");
    row["ispraise"] = holds(doctor, "praised", id) ? 1 : 0;
    row["iscollection"] = holds(doctor, "collected", id) ? 1 : 0;
    list.push_back(std::move(row));
  }
  return {{"code", 0},
          {"msg", "获取成功"},
          {"total", static_cast<int>(matching.size())},
          {"list", DemoStore::resolved(list, rootURL_)}};
}

std::optional<std::filesystem::path> DemoReferences::download(const net::form::Pairs& parameters) const {
  const std::string id = text(parameters, "id");
  const base::Value all = readJson(folder_ / kGuidesFile);
  const base::Value& guides = base::member(all, "guides");
  if (id.empty() || !guides.is_array()) return std::nullopt;
  for (const auto& guide : guides)
    if (base::stringMember(guide, "id") == id) return folder_ / kDocumentFile;
  return std::nullopt;
}

base::Value DemoReferences::praiseReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  const std::string id = text(parameters, "id");
  if (!store_ || !isDoctor(doctor) || id.empty()) return {{"code", 3}, {"msg", "参数错误"}};
  const bool guide = text(parameters, "type") == "1";
  if (!store_->mark(kSection, doctor, guide ? "praised" : "praisedComments", id, true))
    return {{"code", 2}, {"msg", "您已经赞过了"}};
  if (!guide) countPraise(id);
  return {{"code", 1}, {"msg", "点赞成功"}};
}

base::Value DemoReferences::collectReply(const net::form::Pairs& parameters) const {
  const std::string doctor = text(parameters, "userid");
  const std::string id = text(parameters, "collecid");
  if (!store_ || !isDoctor(doctor) || id.empty()) return {{"code", 1}, {"msg", "请先登录"}};
  const std::string list = collectedList(text(parameters, "channel"));
  if (store_->mark(kSection, doctor, list.c_str(), id, true)) return {{"code", 0}, {"msg", "收藏成功"}};
  store_->mark(kSection, doctor, list.c_str(), id, false);
  return {{"code", 2}, {"msg", "取消收藏成功"}};
}

// ---- ReplyClinicGuideViewController: the guides' comments ----

base::Value DemoReferences::commentListReply(const net::form::Pairs& parameters) const {
  const int page = std::max(1, number(parameters, "page", 1));
  const int pageSize = std::clamp(number(parameters, "pagesize", kCommentPage), 1, kLargestPage);
  std::lock_guard lock(commentsMutex_);
  const base::Value section = store_ ? store_->section(kCommentsSection) : base::Value();
  const base::Value& thread = base::member(base::member(section, "threads"), text(parameters, "themeid"));
  return {{"code", 0},
          {"msg", "获取成功"},
          {"commentNum", thread.is_array() ? static_cast<int>(thread.size()) : 0},
          {"list", DemoComments::page(thread, page, pageSize)}};
}

base::Value DemoReferences::commentReply(const net::form::Pairs& parameters) const {
  const std::string guide = text(parameters, "themeid");
  if (!store_ || guide.empty()) return {{"code", 2}, {"msg", "请先登录"}};
  const base::Value people = base::member(readJson(folder_ / kPeopleFile), "people");
  std::lock_guard lock(commentsMutex_);
  base::Value section = store_->section(kCommentsSection);
  if (!section.is_object()) section = base::Value::object();
  const base::Value& next = base::member(section, "next");
  const int id = next.is_number_integer() ? next.get<int>() : kFirstCommentId;
  if (!section["threads"].is_object()) section["threads"] = base::Value::object();
  base::Value reply = DemoComments::add(section["threads"][guide], parameters, people, id, "3");
  if (base::intValue(base::member(reply, "code")) != 0) return reply;
  section["next"] = id + 1;
  if (!store_->save(kCommentsSection, std::move(section))) return {{"code", 5}, {"msg", "评论失败"}};
  return reply;
}

void DemoReferences::countPraise(const std::string& id) const {
  std::lock_guard lock(commentsMutex_);
  base::Value section = store_->section(kCommentsSection);
  if (!base::member(section, "threads").is_object()) return;
  for (auto& [guide, thread] : section["threads"].items()) {
    if (!thread.is_array()) continue;
    for (auto& comment : thread) {
      if (base::stringMember(comment, "id") != id) continue;
      comment["praiseNum"] = base::intValue(base::member(comment, "praiseNum")) + 1;
      store_->save(kCommentsSection, std::move(section));
      return;
    }
  }
}

// ---- PillDetailController, CheckDetailController: an item's state ----

base::Value DemoReferences::stateReply(const net::form::Pairs& parameters) const {
  const std::string list = collectedList(text(parameters, "channel"));
  const bool collected = store_ && store_->listHolds(kSection, text(parameters, "userid"), list.c_str(),
                                                      text(parameters, "id"));
  return {{"code", 0}, {"msg", "获取成功"}, {"list", {{"iscollection", collected ? 1 : 0}}}};
}
