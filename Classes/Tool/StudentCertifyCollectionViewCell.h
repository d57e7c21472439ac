#pragma once
// A collection-view cell holding one picture, for the picture grids of the medical-record
// screens; its class name is also its reuse identifier.

#include <memory>

#include "ui/CollectionViewCell.h"

namespace ui {
class ImageView;
}

class StudentCertifyCollectionViewCell : public ui::CollectionViewCell {
 public:
  static std::shared_ptr<StudentCertifyCollectionViewCell> create(ui::Rect frame = {});
  explicit StudentCertifyCollectionViewCell(ui::Rect frame = {});

  // The picture view filling the content view; the content view owns it.
  std::shared_ptr<ui::ImageView> imageView() const { return imageView_.lock(); }

  void layoutSubviews() override;

 private:
  std::weak_ptr<ui::ImageView> imageView_;
};
