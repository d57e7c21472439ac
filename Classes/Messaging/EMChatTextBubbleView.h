#pragma once
// A text message: the text with its web addresses underlined in blue; a tap on an address
// sends it to the chat screen.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Messaging/EMChatBaseBubbleView.h"
#include "base/LinkDetector.h"
#include "ui/Font.h"
#include "ui/TextLayout.h"

namespace ui {
class Label;
}

class EMChatTextBubbleView : public EMChatBaseBubbleView {
 public:
  // Texts are measured in a box this wide, of any height.
  static constexpr double kTextWidth = 200;
  static ui::Font textLabelFont();
  static constexpr double lineSpacing() { return 5; }
  static constexpr ui::LineBreakMode textLabelLineBreakModel() { return ui::LineBreakMode::CharWrap; }
  // The box a text takes in the bubble's font, line spacing and wrapping.
  static ui::Size measure(std::string_view text);

  static std::shared_ptr<EMChatTextBubbleView> create(ui::Rect frame = {});
  using EMChatBaseBubbleView::EMChatBaseBubbleView;

  std::shared_ptr<ui::Label> textLabel() const { return textLabel_; }
  void setModel(std::shared_ptr<MessageModel> model) override;
  ui::Size sizeThatFits(ui::Size size) const override;
  static double heightForBubbleWithObject(const MessageModel& model);

  // Paints the links, grey the one holding `index` (none: all blue).
  void highlightLinksWithIndex(std::optional<std::size_t> index);
  // Whether the character at `index` belongs to the range.
  static bool isIndexInRange(std::size_t index, base::text::Range range);
  // The UTF-16 index of the character under a point of the text label; none off the text.
  std::optional<std::size_t> characterIndexAtPoint(ui::Point point) const;
  void bubbleViewPressed(const ui::GestureRecognizer& tap) override;

  void layoutSubviews() override;

 protected:
  void build() override;

 private:
  static std::string shownContent(std::string_view text);

  std::shared_ptr<ui::Label> textLabel_;
  std::vector<base::links::Link> links_;
};
