#pragma once
// One row of the profile forms: its label and whichever value its cell shows. Rows are
// shared objects, so a screen that changes a row sees the change in every list holding it.

#include <memory>
#include <string>

namespace ui {
class Image;
}

struct ProfileInfoModel {
  std::string title;
  std::string name;
  std::shared_ptr<const ui::Image> icon;
  std::string detail;

  static std::shared_ptr<ProfileInfoModel> create(std::string title, std::string detail = {}) {
    auto model = std::make_shared<ProfileInfoModel>();
    model->title = std::move(title);
    model->detail = std::move(detail);
    return model;
  }
};
