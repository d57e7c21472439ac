#pragma once
// A category of the examination handbook: its id, which names the category's item list,
// and its name, the row text and the title of that list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct CheckBookModel {
  std::string id = {};
  std::string name = {};

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &CheckBookModel::id), kv::field("name", &CheckBookModel::name));
  }
};
