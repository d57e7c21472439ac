/*
 * Holds one picture that fills the cell, cropped rather than distorted, and refits it to the
 * content view on each layout pass.
 */
#include "Tool/StudentCertifyCollectionViewCell.h"

#include "ui/ImageView.h"

namespace {

constexpr const char* kIdentifier = "StudentCertifyCollectionViewCell";

}  // namespace

std::shared_ptr<StudentCertifyCollectionViewCell> StudentCertifyCollectionViewCell::create(ui::Rect frame) {
  return std::make_shared<StudentCertifyCollectionViewCell>(frame);
}

StudentCertifyCollectionViewCell::StudentCertifyCollectionViewCell(ui::Rect frame) : ui::CollectionViewCell(frame) {
  auto picture = ui::ImageView::create({0, 0, frame.size.width, frame.size.height});
  picture->setContentMode(ui::ContentMode::ScaleAspectFill);
  // Aspect fill lets the picture reach past its frame, and clipping cuts that off: 200 by 100 in a
  // 50 by 50 cell is drawn 100 by 50 and loses 25 at each side.
  picture->setClipsToBounds(true);
  imageView_ = picture;
  contentView()->addSubview(picture);
}

void StudentCertifyCollectionViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  if (auto picture = imageView_.lock()) picture->setFrame(contentView()->bounds());
}
