#pragma once
// An item of the province lists of the region and job-area pickers; isChoose marks the one
// chosen in its list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"
#include "base/Value.h"

struct ProvinceModel {
  int id = 0;  // 0 when the list gives only names
  std::string name;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &ProvinceModel::id), kv::field("name", &ProvinceModel::name));
  }

  // An unchosen item from a list entry {"id", "name"}; the id may be a number or decimal text.
  static ProvinceModel provinceWithDict(const base::Value& dict) { return base::kv::from<ProvinceModel>(dict); }
};
