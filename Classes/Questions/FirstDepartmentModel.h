#pragma once
// A department of the lists a question is filed under: its id and name. The resources
// write ids as numbers and questions carry them as texts, so the id is kept as text.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct FirstDepartmentModel {
  std::string id;
  std::string name;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &FirstDepartmentModel::id), kv::field("name", &FirstDepartmentModel::name));
  }
};
