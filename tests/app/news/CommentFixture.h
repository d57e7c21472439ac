#pragma once
// Comments as the server sends them, for the comment records, rows and list.

#include <string>

#include "base/Value.h"

namespace news_test {

inline constexpr const char* kCommentListRoute = "zixun/index.interface.php?c=comment&a=list";
inline constexpr const char* kCommentRoute = "zixun/index.interface.php?c=comment&a=comment";
inline constexpr const char* kGuidePraiseRoute = "shouce/index.interface.php?c=comment&a=praise";

inline base::Value person(const std::string& id, const std::string& name) {
  return {{"name", name}, {"photo", ""}, {"id", id}};
}

inline base::Value replyEntry(const std::string& id, const base::Value& doc, const std::string& content,
                              const std::string& pid, const base::Value& todoc = base::Value()) {
  base::Value entry = {{"id", id}, {"doc", doc}, {"content", content}, {"pid", pid}, {"praiseNum", "0"}};
  if (!todoc.is_null()) entry["todoc"] = todoc;
  return entry;
}

// The id is a raw value so that a test can pass text, a fraction or null.
inline base::Value comment(const base::Value& id, const base::Value& doc, const std::string& content, int praiseNum = 0,
                           const base::Value& list = base::Value::array()) {
  return {{"userid", base::stringMember(doc, "id")},
          {"doc", doc},
          {"nomaldate", "2026-12-12 18:40"},
          {"content", content},
          {"list", list},
          {"praiseNum", praiseNum},
          {"id", id}};
}

inline base::Value listReply(const base::Value& list) { return {{"code", 0}, {"msg", "获取成功"}, {"list", list}}; }

// The commenters the comment tests meet.
inline const base::Value kLi = person("20001", "李明");
inline const base::Value kWang = person("20002", "王芳");
inline const base::Value kZhang = person("20003", "张华");
}  // namespace news_test
