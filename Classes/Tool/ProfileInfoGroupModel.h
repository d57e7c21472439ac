#pragma once
// One section of the profile forms: its rows in display order.

#include <memory>
#include <vector>

#include "Tool/ProfileInfoModel.h"

struct ProfileInfoGroupModel {
  std::vector<std::shared_ptr<ProfileInfoModel>> models;

  static std::shared_ptr<ProfileInfoGroupModel> create(std::vector<std::shared_ptr<ProfileInfoModel>> models = {}) {
    auto group = std::make_shared<ProfileInfoGroupModel>();
    group->models = std::move(models);
    return group;
  }
};
