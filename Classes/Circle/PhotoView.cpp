/*
 * Shows one picture through its own loader, with a badge laid over it. create adds the badge,
 * setPhoto starts a load, and each layout puts the badge back in its corner.
 */
#include "Circle/PhotoView.h"

#include "Circle/CircleKeys.h"
#include "Tool/UIImageZV.h"
#include "ui/Image.h"

std::shared_ptr<PhotoView> PhotoView::create(ui::Rect frame) {
  auto tile = std::make_shared<PhotoView>(frame);
  tile->setContentMode(ui::ContentMode::ScaleAspectFill);
  // Aspect fill lets the picture overflow the tile; without clipping it would cover its
  // neighbours.
  tile->setClipsToBounds(true);
  tile->setUserInteractionEnabled(true);
  auto badge = ui::ImageView::create(UIImageZV::imageWithName(CircleKeys::kGifBadgeImage));
  tile->addSubview(badge);
  // Held weakly, as the tile's subviews already own the badge.
  tile->gifView_ = badge;
  return tile;
}

PhotoView::PhotoView(ui::Rect frame) : ui::ImageView(frame) {}

void PhotoView::setPhoto(const std::string& url) {
  photo_ = url;
  loader_.setImageWithURL(selfAs<ui::ImageView>(), url,
                          UIImageZV::imageWithName(CircleKeys::kTilePlaceholderImage));
}

void PhotoView::layoutSubviews() {
  ui::ImageView::layoutSubviews();
  auto badge = gifView_.lock();
  if (!badge) return;
  const ui::Size size = badge->frame().size;
  // The badge keeps its size: one of 20 by 10 in a 60-point tile goes to 40, 50.
  badge->setFrame({bounds().width() - size.width, bounds().height() - size.height, size.width, size.height});
}
