#pragma once
// A colleague of the invitation's avatar grid, and the grid's list made from `doclist`.

#include <string>
#include <tuple>
#include <vector>

#include "base/KeyValue.h"

struct SendMoneyFriendNumberCellModel {
  std::string photo;
  std::string id;
  std::string realname;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("photo", &SendMoneyFriendNumberCellModel::photo),
                      kv::field("id", &SendMoneyFriendNumberCellModel::id),
                      kv::field("realname", &SendMoneyFriendNumberCellModel::realname));
  }

  // The objects of `list`, in order; anything else in it is skipped.
  static std::vector<SendMoneyFriendNumberCellModel> SendMoneyFriendNumberCellArray(const base::Value& list) {
    std::vector<SendMoneyFriendNumberCellModel> models;
    if (!list.is_array()) return models;
    for (const auto& item : list)
      if (item.is_object()) models.push_back(base::kv::from<SendMoneyFriendNumberCellModel>(item));
    return models;
  }
};
