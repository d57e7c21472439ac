/*
 * Lays a small mark over the top right corner of a photo that fills the cell. The content view
 * owns both image views and the cell holds them weakly, so layout checks that each still exists.
 */
#include "Patients/PhotoSelectCollectionViewCell.h"

#include "ui/ImageView.h"

namespace {

constexpr double kMarkSide = 14;

}  // namespace

std::shared_ptr<PhotoSelectCollectionViewCell> PhotoSelectCollectionViewCell::create(ui::Rect frame) {
  return std::make_shared<PhotoSelectCollectionViewCell>(frame);
}

PhotoSelectCollectionViewCell::PhotoSelectCollectionViewCell(ui::Rect frame) : ui::CollectionViewCell(frame) {
  auto photo = ui::ImageView::create(contentView()->bounds());
  photo->setContentMode(ui::ContentMode::ScaleAspectFill);
  // Aspect fill draws beyond the frame when the proportions differ; clipping keeps that off the
  // neighbouring cells.
  photo->setClipsToBounds(true);
  photoImage_ = photo;
  contentView()->addSubview(photo);
  auto mark = ui::ImageView::create({0, 0, kMarkSide, kMarkSide});
  selectImage_ = mark;
  contentView()->addSubview(mark);
}

void PhotoSelectCollectionViewCell::loadPicture(const std::string& url) { loader_.setImageWithURL(photoImage(), url); }

void PhotoSelectCollectionViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  if (auto photo = photoImage_.lock()) photo->setFrame(bounds);
  // In a cell 70 wide the mark starts at 56.
  if (auto mark = selectImage_.lock()) mark->setFrame({bounds.width() - kMarkSide, 0, kMarkSide, kMarkSide});
}
