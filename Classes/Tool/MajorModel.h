#pragma once
// An item of the pickers of majors, departments, practice types, titles, hospitals,
// positions and diseases; isChoose marks the one chosen in its list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"
#include "base/Value.h"

struct MajorModel {
  int id = 0;  // 0 when the list gives only names
  std::string name;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &MajorModel::id), kv::field("name", &MajorModel::name));
  }

  // An unchosen item from a list entry {"id", "name"}; the id may be a number or decimal text.
  static MajorModel majorWithDict(const base::Value& dict) { return base::kv::from<MajorModel>(dict); }
};
