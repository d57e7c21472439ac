#pragma once
// An item of the school picker's lists (school regions and schools); isChoose marks the
// one chosen in its list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct SchoolCityModel {
  int id = 0;  // 0 when the list gives only names
  std::string name;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &SchoolCityModel::id), kv::field("name", &SchoolCityModel::name));
  }
};
