#pragma once
// The chat's drawer, 130 points wide, sliding in from the right: an icon over a label, and
// one button over the whole drawer that tells the delegate. The chat sets the icon and the
// label by the kind of peer ("所在分组" for a patient).

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class rightSlideViewDelegate {
 public:
  virtual ~rightSlideViewDelegate() = default;
  virtual void onclickRightView() {}
};

class RightSlideView : public ui::View {
 public:
  static constexpr double kWidth = 130;

  static std::shared_ptr<RightSlideView> create(ui::Rect frame);
  explicit RightSlideView(ui::Rect frame);

  std::shared_ptr<ui::ImageView> imageIcon() const { return imageIcon_.lock(); }
  std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_.lock(); }
  // The label's text, which the button over the drawer also gives a screen reader.
  void setContent(const std::string& text);
  void setDelegate(std::weak_ptr<rightSlideViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void onclickButton();
  void layoutSubviews() override;

 private:
  void awakeFromNib();

  std::weak_ptr<ui::ImageView> imageIcon_;
  std::weak_ptr<ui::Label> contentLabel_;
  std::weak_ptr<ui::Button> button_;
  std::weak_ptr<rightSlideViewDelegate> delegate_;
};
