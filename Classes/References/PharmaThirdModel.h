#pragma once
// A drug of the drug reference: its title and the address of its page.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct PharmaThirdModel {
  std::string id = {};
  std::string title = {};
  std::string url = {};

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("id", &PharmaThirdModel::id), kv::field("title", &PharmaThirdModel::title),
                      kv::field("url", &PharmaThirdModel::url));
  }
};
