#pragma once
// An item of the pickers of majors, departments, practice types, titles, hospitals and
// positions; isChoose marks the one chosen in its list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct MajorModel {
  int id = 0;  // 0 when the list gives only names
  std::string name;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &MajorModel::id), kv::field("name", &MajorModel::name));
  }
};
