#pragma once
// An item of the examination handbook: its title and the address of its page.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct SubCheckBookModel {
  std::string id = {};
  std::string title = {};
  std::string url = {};

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &SubCheckBookModel::id), kv::field("title", &SubCheckBookModel::title),
                      kv::field("url", &SubCheckBookModel::url));
  }
};
