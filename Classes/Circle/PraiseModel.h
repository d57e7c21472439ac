#pragma once
// One doctor who praised a circle post.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct PraiseModel {
  std::string userid;
  std::string nickname;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("userid", &PraiseModel::userid),
                      kv::field("nickname", &PraiseModel::nickname));
  }
};
