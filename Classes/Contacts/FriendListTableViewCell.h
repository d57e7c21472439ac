#pragma once
// One doctor of a colleague list or search: picture, name, title, "department    hospital",
// and "添加", which asks him to be a friend on the screen above the row.

#include <memory>

#include "Contacts/SearchFriendModel.h"
#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class FriendListTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FriendListTableViewCell";
  static constexpr double kRowHeight = 60;

  FriendListTableViewCell();
  // A row of `table` (one it gives back for reuse, or a new one) showing the doctor.
  static std::shared_ptr<FriendListTableViewCell> dequeue(ui::TableView& table, const SearchFriendModel& model);

  const SearchFriendModel& model() const { return model_; }
  void loadData(const SearchFriendModel& model);
  // The add button: the friend request for the row's doctor.
  void addNewFriend();

 private:
  SearchFriendModel model_;
  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> idenLabel_;
  std::shared_ptr<ui::Label> hospitalLabel_;
  std::shared_ptr<ui::Button> addButton_;
  ImageViewLoader loader_;
};
