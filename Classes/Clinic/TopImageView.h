#pragma once
// One page of the services tab's banner carousel: the banner's picture, with its line
// along the bottom edge.

#include <memory>

#include "ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class TopImageView : public ui::View {
 public:
  static constexpr double kLineHeight = 26;

  static std::shared_ptr<TopImageView> create(ui::Rect frame);
  explicit TopImageView(ui::Rect frame);

  // The picture fills the page; the line stands over its bottom edge.
  std::shared_ptr<ui::ImageView> imageView() const { return imageView_.lock(); }
  std::shared_ptr<ui::Label> desLabel() const { return desLabel_.lock(); }

  void layoutSubviews() override;

 private:
  void build();

  std::weak_ptr<ui::ImageView> imageView_;
  std::weak_ptr<ui::Label> desLabel_;
};
