#pragma once
// The doctor's state of a detail page, from the `list` of a state reply: whether the item
// is collected and praised, and how many comments it has.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct StateModel {
  std::string msg_ispraise = {};
  // The handbook pages' own collected flag.
  bool iscollection = false;
  std::string msg_iscollection = {};
  bool ispraise = false;
  // The comment count as decimal text; anything else counts as 0.
  std::string commNum = {};
  bool colle = false;
  bool praise = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("msg_ispraise", &StateModel::msg_ispraise),
                      kv::field("iscollection", &StateModel::iscollection),
                      kv::field("msg_iscollection", &StateModel::msg_iscollection),
                      kv::field("ispraise", &StateModel::ispraise), kv::field("commNum", &StateModel::commNum),
                      kv::field("colle", &StateModel::colle), kv::field("praise", &StateModel::praise));
  }
};
