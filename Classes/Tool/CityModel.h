#pragma once
// An item of the city lists of the region and job-area pickers; isChoose marks the one
// chosen in its list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"
#include "base/Value.h"

struct CityModel {
  int id = 0;  // 0 when the list gives only names
  std::string name;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &CityModel::id), kv::field("name", &CityModel::name));
  }

  // An unchosen item from a list entry {"id", "name"}; the id may be a number or decimal text.
  static CityModel cityWithDict(const base::Value& dict) { return base::kv::from<CityModel>(dict); }
};
