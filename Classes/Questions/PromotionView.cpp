/*
 * Keeps one image view as large as the badge, first on creation and again at each layout, so it
 * follows new bounds.
 */
#include "Questions/PromotionView.h"

#include "ui/ImageView.h"

std::shared_ptr<PromotionView> PromotionView::create() { return std::make_shared<PromotionView>(); }

PromotionView::PromotionView() : ui::View({0, 0, kWidth, kHeight}) {
  contentImageView_ = ui::ImageView::create(bounds());
  addSubview(contentImageView_);
}

void PromotionView::layoutSubviews() {
  ui::View::layoutSubviews();
  contentImageView_->setFrame(bounds());
}
