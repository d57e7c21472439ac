#pragma once
// The action bar under a feed post: praise with its icon and count, comment with its icon
// and count, share with its caption, split in thirds by two dividers, lines at top and
// bottom. The buttons have no title; a screen reader says "点赞", "评论" and "分享".

#include <memory>

#include "ui/Geometry.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace ui

namespace FeedActionBar {

inline constexpr double kHeight = 36;

struct Bar {
  std::shared_ptr<ui::View> view;
  std::shared_ptr<ui::View> bottomLine;
  std::shared_ptr<ui::Button> praButton;
  std::shared_ptr<ui::Button> commmitButton;
  std::shared_ptr<ui::Button> shareButton;
  std::shared_ptr<ui::ImageView> PraImageView;
  std::shared_ptr<ui::Label> praLabel;
  std::shared_ptr<ui::Label> commmitLabel;
  std::shared_ptr<ui::Label> shareLabel;
  std::shared_ptr<ui::ImageView> commitImageView;
  std::shared_ptr<ui::ImageView> shareImageView;
};

// A bar of width W at `origin`; the praise icon shows whether the doctor praised the post.
Bar make(ui::Point origin, bool praised);

}  // namespace FeedActionBar
