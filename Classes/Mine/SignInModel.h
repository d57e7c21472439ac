#pragma once
// The daily sign-in as the sign-in service tells it: the doctor's points, the points a
// sign-in adds, and whether the doctor has signed in today. Numbers come as texts; a text
// that reads as no number counts as 0, which the card takes for "no information".

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct SignInModel {
  std::string day_num;
  std::string chest;
  // The points a sign-in adds; sent back with it.
  std::string score;
  // The points shown once the doctor has signed in.
  std::string score_new;
  // The doctor's current points.
  std::string point;
  bool qd_flag = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("day_num", &SignInModel::day_num), kv::field("chest", &SignInModel::chest),
                      kv::field("score", &SignInModel::score), kv::field("score_new", &SignInModel::score_new),
                      kv::field("point", &SignInModel::point), kv::field("qd_flag", &SignInModel::qd_flag));
  }
};
