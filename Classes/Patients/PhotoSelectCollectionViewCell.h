#pragma once
// A thumbnail of a course entry's picture grid, loaded from its address without a
// placeholder; the selection mark beside it stays as it is. Its class name is also its
// reuse identifier.

#include <memory>
#include <string>

#include "Tool/ImageViewLoader.h"
#include "ui/CollectionViewCell.h"

namespace ui {
class ImageView;
}

class PhotoSelectCollectionViewCell : public ui::CollectionViewCell {
 public:
  static std::shared_ptr<PhotoSelectCollectionViewCell> create(ui::Rect frame = {});
  explicit PhotoSelectCollectionViewCell(ui::Rect frame = {});

  std::shared_ptr<ui::ImageView> photoImage() const { return photoImage_.lock(); }
  std::shared_ptr<ui::ImageView> selectImage() const { return selectImage_.lock(); }
  // Shows the picture at `url`.
  void loadPicture(const std::string& url);

  void layoutSubviews() override;

 private:
  std::weak_ptr<ui::ImageView> photoImage_;
  std::weak_ptr<ui::ImageView> selectImage_;
  ImageViewLoader loader_;
};
