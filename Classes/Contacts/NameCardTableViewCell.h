#pragma once
// The row of a colleague: the avatar (the doctor placeholder until the picture comes) and
// the name. Lists reuse it under kReuseIdentifier.

#include <memory>
#include <string>

#include "Contacts/FriendModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class NameCardTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "NameCardTableViewCell";
  static constexpr const char* kPlaceholderImage = "doctor_defaultImage";

  static std::shared_ptr<NameCardTableViewCell> create();
  NameCardTableViewCell();

  void loadData(const FriendModel& model);

  std::shared_ptr<ui::ImageView> headImageView() const { return headImageView_; }
  std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }

 private:
  std::shared_ptr<ui::ImageView> headImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  ImageViewLoader loader_;
};
