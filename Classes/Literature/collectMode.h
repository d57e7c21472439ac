#pragma once
// One literature record of the doctor's literature collection, as the server lists it, and
// the two marks of the collection list's removal mode.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct collectMode {
  // The collection record's own id.
  std::string id = {};
  // The literature record's id: what the detail opens and a removal names.
  std::string lid = {};
  std::string createtime = {};
  std::string uid = {};
  std::string title = {};
  std::string DBID = {};

  // The selection mark is shown; the row is marked for removal.
  bool isShow = false;
  bool needCancel = false;

  // The reply keys only: the two marks belong to the collection list.
  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &collectMode::id), kv::field("lid", &collectMode::lid),
                      kv::field("createtime", &collectMode::createtime), kv::field("uid", &collectMode::uid),
                      kv::field("title", &collectMode::title), kv::field("DBID", &collectMode::DBID));
  }
};
