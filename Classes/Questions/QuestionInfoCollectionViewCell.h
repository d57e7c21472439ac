#pragma once
// One item of the question detail's action panel: its picture over its name. The whole
// item is a button named after the item; a touch posts "alert.actionSheet" with the name.

#include <memory>
#include <string>

#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class QuestionInfoCollectionViewCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "QuestionInfoCollectionViewCell";

  // An item of the panel: its name and the name of its picture.
  struct Item {
    std::string name;
    std::string image;
  };

  QuestionInfoCollectionViewCell();

  void setDict(Item item) { dict_ = std::move(item); }
  // Shows the item set before.
  void loadData();
  void layoutSubviews() override;

 private:
  void onclickCell();

  Item dict_;
  std::shared_ptr<ui::ImageView> buttonImageView_;
  std::shared_ptr<ui::Label> buttonLabel_;
  std::shared_ptr<ui::Button> button_;
};
