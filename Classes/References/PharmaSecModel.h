#pragma once
// A sub-category of the drug reference as its row hands it on: the name, the title of its
// drug list, and the id that names the list.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct PharmaSecModel {
  std::string name = {};
  int id = 0;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("name", &PharmaSecModel::name), kv::field("id", &PharmaSecModel::id));
  }
};
