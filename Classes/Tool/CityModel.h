#pragma once
// An item of the city lists of the region and job-area pickers; isChoose marks the one
// chosen in its list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct CityModel {
  int id = 0;  // 0 when the list gives only names
  std::string name;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &CityModel::id), kv::field("name", &CityModel::name));
  }
};
