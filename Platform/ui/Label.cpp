/*
 * Holds a text with its style and measures the room it needs. text_ mirrors the string of the
 * attributed text, so the empty check and the inspector read one field whichever kind was set.
 * Setters that affect the measured size mark the view for layout, and sizeThatFits() measures
 * through textRectForBounds().
 */
#include "ui/Label.h"

#include <cmath>

#include "ui/InspectorLine.h"
#include "ui/TextMeasure.h"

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
  // Passing no attributed text clears the plain text too, which leaves the label empty.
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

Rect Label::textRectForBounds(const Rect& bounds, int lines) const {
  if (text_.empty()) return {};
  // Attributed runs measure with their own fonts, as TextMeasure documents.
  LineBreakMode wrap = lineBreakMode_ == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
  // Attributed text is measured with character or word wrapping only, so a truncating mode counts
  // as word wrapping; plain text passes its mode on as it is.
  Size size = attributed_ ? TextMeasure::measure(*attributed_, font_, bounds.size, lines, wrap)
                          : TextLayout::measure(text_, font_, bounds.size, lines, lineBreakMode_);
  size.width = std::max(0.0, size.width);
  size.height = std::max(0.0, size.height);
  return {bounds.origin, size};
}

Size Label::sizeThatFits(Size size) const {
  // One line grows as wide as its text; more lines wrap within the given width.
  Rect r = textRectForBounds({0, 0, numberOfLines_ == 1 ? 0 : size.width, 0}, numberOfLines_);
  // Rounded up so that a view sized to the result is not narrower than its text: 40.2 becomes 41.
  return {std::ceil(r.width()), std::ceil(r.height())};
}

void Label::inspect(InspectorLine& line) const {
  line.text(text_);
  if (!enabled_) line.state("disabled");
}

}  // namespace ui
