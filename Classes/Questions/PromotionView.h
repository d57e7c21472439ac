#pragma once
// One grade badge of the promotion carousel: its picture and its place on the ladder.

#include <memory>

#include "ui/View.h"

namespace ui {
class ImageView;
}

class PromotionView : public ui::View {
 public:
  static constexpr double kWidth = 112;
  static constexpr double kHeight = 98;

  static std::shared_ptr<PromotionView> create();
  PromotionView();

  const std::shared_ptr<ui::ImageView>& contentImageView() const { return contentImageView_; }
  int current() const { return current_; }
  void setCurrent(int current) { current_ = current; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::ImageView> contentImageView_;
  int current_ = 0;
};
