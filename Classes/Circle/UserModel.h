#pragma once
// The author or the addressee of a circle comment; an addressee without userid means the
// comment answers nobody.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct UserModel {
  std::string hospital;
  std::string userid;
  std::string nickname;
  std::string subject;
  std::string photo;
  std::string job;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("hospital", &UserModel::hospital),
                      kv::field("userid", &UserModel::userid),
                      kv::field("nickname", &UserModel::nickname),
                      kv::field("subject", &UserModel::subject),
                      kv::field("photo", &UserModel::photo),
                      kv::field("job", &UserModel::job));
  }
};
