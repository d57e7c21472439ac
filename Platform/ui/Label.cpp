#include "ui/Label.h"

#include <cmath>

#include "ui/InspectorLine.h"

namespace ui {

std::shared_ptr<Label> Label::create(Rect frame) { return std::make_shared<Label>(frame); }

Label::Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::string text) {
  text_ = std::move(text);
  attributed_.reset();
  setNeedsLayout();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  attributed_ = std::move(text);
  text_ = attributed_ ? attributed_->string() : std::string();
  setNeedsLayout();
}

void Label::setFont(Font font) {
  font_ = std::move(font);
  setNeedsLayout();
}

void Label::setNumberOfLines(int lines) {
  numberOfLines_ = lines < 0 ? 0 : lines;
  setNeedsLayout();
}

void Label::setLineBreakMode(LineBreakMode mode) {
  lineBreakMode_ = mode;
  setNeedsLayout();
}

double Label::lineSpacing() const { return attributed_ ? attributed_->lineSpacing() : 0; }

Rect Label::textRectForBounds(const Rect& bounds, int lines) const {
  if (text_.empty()) return {};
  Font font = font_;
  if (attributed_) {
    // The largest font of the runs sets the line height.
    for (const auto& run : attributed_->runs())
      if (run.attributes.font && run.attributes.font->pointSize > font.pointSize) font = *run.attributes.font;
  }
  Size size = TextLayout::measure(text_, font, bounds.size, lines, lineBreakMode_, lineSpacing());
  size.width = std::max(0.0, size.width);
  size.height = std::max(0.0, size.height);
  return {bounds.origin, size};
}

Size Label::sizeThatFits(Size size) const {
  // One line grows as wide as its text; more lines wrap within the given width.
  Rect r = textRectForBounds({0, 0, numberOfLines_ == 1 ? 0 : size.width, 0}, numberOfLines_);
  return {std::ceil(r.width()), std::ceil(r.height())};
}

void Label::inspect(InspectorLine& line) const {
  line.text(text_);
  if (!enabled_) line.state("disabled");
}

}  // namespace ui
