/*
 * A plain record whose fields() pairs each reply key with the member that receives it, so a member
 * left out of that tuple is not filled through it.
 */
#pragma once
// One patient's review on the station page.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct StationCommentModel {
  std::string g_uid;
  std::string g_cons;
  double g_stat = 0;
  std::string g_date;
  std::string g_uname;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("g_uid", &StationCommentModel::g_uid), kv::field("g_cons", &StationCommentModel::g_cons),
                      kv::field("g_stat", &StationCommentModel::g_stat),
                      kv::field("g_date", &StationCommentModel::g_date),
                      kv::field("g_uname", &StationCommentModel::g_uname));
  }
};
