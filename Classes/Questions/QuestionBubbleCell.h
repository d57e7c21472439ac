#pragma once
// What the rows of a question's conversation share: the author's avatar beside a bubble,
// the asker's on the left, the doctor's on the right, the bubble's stretchable background
// behind whatever the row puts in it.

#include <memory>
#include <string>

#include "Tool/ImageViewLoader.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class QuestionBubbleCell : public ui::TableViewCell {
 public:
  enum class Side { Asker, Doctor };
  static constexpr double kAvatarSide = 40;
  static constexpr double kMargin = 10;
  static constexpr double kTop = 5;
  // From the cell's edge to the bubble: the avatar and the gaps beside it.
  static constexpr double kBubbleInset = kMargin + kAvatarSide + 5;
  // The width of a bubble whose text fills its lines.
  static constexpr double kBubbleWidth = 250;
  // Above and below a bubble's text, and from the text's top to the cell's bottom.
  static constexpr double kTextTop = 5;
  static constexpr double kTextMargins = 18;

  // A cell made only to measure its row loads no avatar.
  void setSizing(bool sizing) { sizing_ = sizing; }

  void layoutSubviews() override;

 protected:
  QuestionBubbleCell(Side side, const std::string& reuseIdentifier);

  // The avatar from its address, with the side's placeholder until it comes.
  void loadAvatar(const std::string& url);
  // Places the bubble `width` wide and `height` high on the cell's side.
  void placeBubble(double width, double height);
  // Writes `text` into the bubble at `labelX`: a bubble as wide as the text plus `narrowExtra`
  // when it is short, else the full width; the cell as high as the text and its margins.
  void showText(const std::string& text, double labelX, double narrowExtra);

  std::shared_ptr<ui::ImageView> avatarImageView_;
  std::shared_ptr<ui::View> bodyView_;
  std::shared_ptr<ui::ImageView> chatBgImageView_;
  // Made on the first text.
  std::shared_ptr<ui::Label> replyLabel_;

 private:
  Side side_;
  bool sizing_ = false;
  ImageViewLoader avatar_;
};
