#pragma once
// The introduction of the doctor's station page: the station reply's `data` itself.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct SpecialityModel {
  std::string synopsis;

  static auto fields() { return std::tuple(base::kv::field("synopsis", &SpecialityModel::synopsis)); }
};
