/*
 * Shows a text in a label and lays an empty view, the zone, over the first occurrence of each link
 * to catch taps. Each text, style or link setter stores its value and calls rebuild(), which sets
 * the label's attributed text, replaces the zones and lays them out. The zones are placed by
 * measuring that attributed text, so it must be set first. A zone keeps its link as its
 * accessibility label, which layoutSubviews() uses to find its place again.
 */
#include "ui/LinkedTextView.h"

#include "base/Text.h"
#include "ui/Label.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextMeasure.h"

namespace ui {

namespace {

// The zone of one link: reached by the link's text, a tap runs the owner's handler.
class LinkZone : public View {
 public:
  explicit LinkZone(Rect frame) : View(frame) {}
};

}  // namespace

// The label is made here and not in the constructor, so a view constructed directly has none:
// rebuild() then returns at once and rectOfLink() gives an empty rectangle.
std::shared_ptr<LinkedTextView> LinkedTextView::create(Rect frame) {
  auto view = std::make_shared<LinkedTextView>(frame);
  view->label_ = Label::create({0, 0, frame.width(), frame.height()});
  view->label_->setNumberOfLines(0);
  view->label_->setLineBreakMode(LineBreakMode::WordWrap);
  view->label_->setUserInteractionEnabled(false);
  view->addSubview(view->label_);
  return view;
}

LinkedTextView::LinkedTextView(Rect frame) : View(frame) {}

void LinkedTextView::setText(std::string text) {
  text_ = std::move(text);
  rebuild();
}

void LinkedTextView::setFont(Font font) {
  font_ = std::move(font);
  rebuild();
}

void LinkedTextView::setTextColor(Color color) {
  textColor_ = std::move(color);
  rebuild();
}

void LinkedTextView::setLineSpacing(double spacing) {
  lineSpacing_ = spacing;
  rebuild();
}

void LinkedTextView::setLinks(std::vector<std::string> links) {
  links_ = std::move(links);
  rebuild();
}

void LinkedTextView::setLinkColor(Color color) {
  linkColor_ = std::move(color);
  rebuild();
}

const AttributedString& LinkedTextView::attributedText() const {
  // Static so that a reference can be returned even when the label has no attributed text.
  static const AttributedString kNone;
  return label_ && label_->attributedText() ? *label_->attributedText() : kNone;
}

Rect LinkedTextView::rectOfLink(const std::string& link) const {
  const std::size_t at = link.empty() ? std::string::npos : text_.find(link);
  if (at == std::string::npos || !label_) return {};
  // find() gives a byte offset, but the line stops count in UTF-16 units. In "é link" the link
  // starts at byte 3 and at unit 2.
  const std::size_t start = base::text::utf16Length(std::string_view(text_).substr(0, at));
  const std::size_t end = start + base::text::utf16Length(link);
  const TextBlock block = TextMeasure::layout(attributedText(), font_, {bounds().width(), 0}, 0, LineBreakMode::WordWrap);
  for (const TextLine& line : block.lines) {
    double left = -1;
    double right = 0;
    // Each stop pairs a text index with an x position, and a character ends where the next stop
    // begins, so the last stop serves only as a right edge. With stops (4,30), (5,38), (6,45) and
    // a link over units 4 and 5, left is 30, right is 45 and the width 15.
    for (std::size_t i = 0; i + 1 < line.stops.size(); ++i) {
      const std::size_t index = line.stops[i].first;
      if (index == TextLine::kEllipsis || index < start || index >= end) continue;
      if (left < 0) left = line.stops[i].second;
      right = line.stops[i + 1].second;
    }
    // The first line that holds part of the link decides, so for a wrapped link the rectangle
    // covers its part on that line.
    if (left >= 0) return {left, line.top, right - left, line.height};
  }
  return {};
}

void LinkedTextView::tapLink(const std::string& link) {
  if (handler_) handler_(link);
}

void LinkedTextView::layoutSubviews() {
  View::layoutSubviews();
  if (label_) {
    const Size used = TextMeasure::measure(attributedText(), font_, {bounds().width(), 0}, 0, LineBreakMode::WordWrap);
    label_->setFrame({0, 0, bounds().width(), used.height});
  }
  // Looked up anew on each layout, since another width can wrap the text differently and move the
  // links.
  for (const auto& zone : zones_) zone->setFrame(rectOfLink(zone->accessibilityLabel()));
}

void LinkedTextView::rebuild() {
  if (!label_) return;
  AttributedString text(text_, {});
  const std::size_t length = text.length();
  text.addFont(0, length, font_);
  text.addForegroundColor(0, length, textColor_);
  text.addLineSpacing(0, length, lineSpacing_);
  for (const std::string& link : links_) {
    const std::size_t at = link.empty() ? std::string::npos : text_.find(link);
    if (at == std::string::npos) continue;
    text.addForegroundColor(base::text::utf16Length(std::string_view(text_).substr(0, at)),
                            base::text::utf16Length(link), linkColor_);
  }
  label_->setFont(font_);
  label_->setTextColor(textColor_);
  label_->setAttributedText(std::move(text));

  // Clearing the list alone would leave the old zones as subviews, still taking taps for links
  // that may be gone.
  for (const auto& zone : zones_) zone->removeFromSuperview();
  zones_.clear();
  for (const std::string& link : links_) {
    if (link.empty() || text_.find(link) == std::string::npos) continue;
    // The first occurrence only: a link repeated in the list keeps one zone.
    bool known = false;
    for (const auto& zone : zones_) known = known || zone->accessibilityLabel() == link;
    if (known) continue;
    auto zone = std::make_shared<LinkZone>(Rect{});
    zone->setAccessibilityLabel(link);
    auto tap = TapGestureRecognizer::create();
    // The view owns the zone, which holds the recognizer and its action; a strong pointer here
    // would close that circle and keep the view alive for good.
    std::weak_ptr<LinkedTextView> weak = std::static_pointer_cast<LinkedTextView>(shared_from_this());
    tap->addAction([weak, link](GestureRecognizer&) {
      if (auto self = weak.lock()) self->tapLink(link);
    });
    zone->addGestureRecognizer(tap);
    addSubview(zone);
    zones_.push_back(std::move(zone));
  }
  setNeedsLayout();
  // Run at once so that the new zones, created with an empty frame, have their places when the
  // setter returns.
  layoutSubviews();
}

}  // namespace ui
