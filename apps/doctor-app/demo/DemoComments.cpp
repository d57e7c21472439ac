#include "demo/DemoComments.h"

#include "demo/DemoRoster.h"
#include "demo/DemoText.h"

namespace DemoComments {

namespace {

// The day every demo comment carries, so that the transcripts hold on any day.
constexpr const char* kDate = "2026-12-13";

std::string text(const net::form::Pairs& parameters, std::string_view name) {
  const std::string* value = net::form::find(parameters, name);
  return value ? *value : std::string();
}

base::Value answer(int code, const char* msg) { return {{"code", code}, {"msg", msg}}; }

// The `level` of an entry whose writer hides his name.
constexpr const char* kAnonymousLevel = "2";

base::Value person(const base::Value& people, const std::string& id) {
  const base::Value& known = base::member(people, id);
  if (known.is_object()) return known;
  return base::Value{{"name", "医生" + id}, {"photo", ""}, {"id", id}};
}

// The writer as the entry shows him: under an anonymous name when he hides his own.
base::Value writer(const base::Value& people, const std::string& id, const std::string& level) {
  if (level == kAnonymousLevel) return base::Value{{"name", DemoRoster::anonymousNameOf(id)}, {"photo", ""}, {"id", id}};
  return person(people, id);
}

}  // namespace

base::Value page(const base::Value& thread, int page, int pageSize) {
  base::Value list = base::Value::array();
  if (!thread.is_array() || page < 1 || pageSize < 1) return list;
  const std::size_t first = static_cast<std::size_t>(page - 1) * static_cast<std::size_t>(pageSize);
  for (std::size_t i = first; i < thread.size() && i < first + static_cast<std::size_t>(pageSize); ++i)
    list.push_back(thread[i]);
  return list;
}

base::Value add(base::Value& thread, const net::form::Pairs& parameters, const base::Value& people, int id,
                const std::string& channel) {
  const std::string doctor = text(parameters, "userid");
  const std::string theme = text(parameters, "themeid");
  const std::string content = text(parameters, "content");
  if (doctor.empty() || doctor == "0" || theme.empty()) return answer(2, "请先登录");
  if (DemoText::isBlank(content)) return answer(3, "评论内容不能为空");
  const std::string pid = text(parameters, "pid");
  const std::string to = text(parameters, "toUserid");
  const std::string level = text(parameters, "level");
  if (!thread.is_array()) thread = base::Value::array();
  if (pid.empty() || pid == "0") {
    base::Value comment = {{"userid", doctor},        {"createtime", kDate},
                           {"themeid", theme},        {"doc", writer(people, doctor, level)},
                           {"nomaldate", kDate},      {"content", content},
                           {"list", base::Value::array()}, {"commentNum", 0},
                           {"praiseNum", 0},          {"pid", 0},
                           {"id", id},                {"toUserid", "0"},
                           {"channel", channel},      {"level", level},
                           {"userip", "127.0.0.1"},   {"normaldate", kDate}};
    thread.insert(thread.begin(), std::move(comment));
    return answer(0, "评论成功");
  }
  for (auto& comment : thread) {
    if (std::to_string(base::intValue(base::member(comment, "id"))) != pid) continue;
    base::Value reply = {{"id", std::to_string(id)}, {"createtime", kDate},   {"praiseNum", "0"},
                         {"channel", channel},        {"userid", doctor},     {"userip", "127.0.0.1"},
                         {"nomaldate", kDate},        {"themeid", theme},     {"level", level},
                         {"doc", writer(people, doctor, level)}, {"toUserid", to}, {"pid", pid},
                         {"content", content}};
    // The comment's writer is answered under the name his comment shows.
    const bool toCommenter = to == base::stringMember(comment, "userid") && base::member(comment, "doc").is_object();
    if (!to.empty() && to != "0") reply["todoc"] = toCommenter ? base::member(comment, "doc") : person(people, to);
    if (!comment["list"].is_array()) comment["list"] = base::Value::array();
    comment["list"].push_back(std::move(reply));
    comment["commentNum"] = comment["list"].size();
    return answer(0, "回复成功");
  }
  return answer(4, "评论不存在");
}

}  // namespace DemoComments
