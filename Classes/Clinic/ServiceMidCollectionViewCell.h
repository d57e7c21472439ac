#pragma once
// A tile of the service grid: the service's picture and name with a separator at its right
// edge, and, in its delete state (grey, no separator), a delete button that takes the
// service off the grid (the notification ServiceSelectManage::kDelete with the record).

#include <memory>

#include "Clinic/ServiceModel.h"
#include "ui/CollectionViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class ServiceMidCollectionViewCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ServiceMidCollectionViewCell";
  // The grey of the delete state and of the dragged tile.
  static ui::Color deleteColor();

  explicit ServiceMidCollectionViewCell(ui::Rect frame = {});

  const std::shared_ptr<ServiceModel>& dic() const { return dic_; }
  // Shows the service, out of the delete state.
  void initData(const std::shared_ptr<ServiceModel>& service);
  void setDeleteState(bool deleting);
  bool isDeleteState() const;
  void setSeparatorHidden(bool hidden);
  void layoutSubviews() override;

 private:
  void onclickDeleteButton();

  std::shared_ptr<ServiceModel> dic_;
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::ImageView> imageView_;
  std::shared_ptr<ui::ImageView> rightLineImageView_;
  std::shared_ptr<ui::Button> deleteButton_;
};
