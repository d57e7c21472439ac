#pragma once
// A colleague who answered the doctor's invitation: avatar, doctor id and name.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct SendMoneyDoclistModel {
  std::string photo;
  std::string id;
  std::string realname;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("photo", &SendMoneyDoclistModel::photo), kv::field("id", &SendMoneyDoclistModel::id),
                      kv::field("realname", &SendMoneyDoclistModel::realname));
  }
};
