#pragma once
// An item of the school picker's lists (school regions and schools); isChoose marks the
// one chosen in its list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"
#include "base/Value.h"

struct SchoolCityModel {
  int id = 0;  // 0 when the list gives only names
  std::string name;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &SchoolCityModel::id), kv::field("name", &SchoolCityModel::name));
  }

  // An unchosen item from a list entry {"id", "name"}; the id may be a number or decimal text.
  static SchoolCityModel schoolWithDict(const base::Value& dict) { return base::kv::from<SchoolCityModel>(dict); }
};
