/*
 * Builds a banner page from a picture and a caption strip laid over its bottom edge. Creation goes
 * through create, which runs build after construction; the constructor alone leaves the page
 * without either.
 */
#include "Clinic/TopImageView.h"

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr double kLineInset = 10;
}  // namespace

std::shared_ptr<TopImageView> TopImageView::create(ui::Rect frame) {
  auto view = std::make_shared<TopImageView>(frame);
  view->build();
  return view;
}

TopImageView::TopImageView(ui::Rect frame) : ui::View(frame) {}

void TopImageView::build() {
  auto image = ui::ImageView::create(bounds());
  image->setContentMode(ui::ContentMode::ScaleAspectFill);
  // Aspect fill scales the picture beyond the frame when the proportions differ, and clipping
  // hides the overhang.
  image->setClipsToBounds(true);
  addSubview(image);
  // The view tree owns the picture and the caption; the members are weak, so each use locks them
  // first.
  imageView_ = image;

  auto line = ui::Label::create();
  line->setFont(ui::Font::systemFont(14));
  line->setTextColor(ui::Color::whiteColor());
  line->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.35));
  addSubview(line);
  desLabel_ = line;
  layoutSubviews();
}

void TopImageView::layoutSubviews() {
  const ui::Rect area = bounds();
  if (auto image = imageView_.lock()) image->setFrame(area);
  // On a page 375 by 150 the caption sits at x 10, y 124, and is 355 wide.
  if (auto line = desLabel_.lock())
    line->setFrame({kLineInset, area.height() - kLineHeight, area.width() - 2 * kLineInset, kLineHeight});
}
