#pragma once
// One comment of a circle post, with its author and the doctor it answers.

#include <string>
#include <tuple>

#include "Circle/UserModel.h"
#include "base/KeyValue.h"

struct CommentSecondModel {
  std::string praisecount;
  std::string is_praise;
  std::string content;
  UserModel user;
  UserModel touser;
  std::string id;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("praisecount", &CommentSecondModel::praisecount),
                      kv::field("is_praise", &CommentSecondModel::is_praise),
                      kv::field("content", &CommentSecondModel::content), kv::field("user", &CommentSecondModel::user),
                      kv::field("touser", &CommentSecondModel::touser), kv::field("id", &CommentSecondModel::id));
  }
};
