/*
 * Lays out a text message, marks the links in it and reports a tapped one. measure and setModel
 * both pass the text through shownContent, so the size is taken from the same text that is drawn.
 * setModel looks for links in that shortened text too; their ranges index the label's text, and
 * both the painting and the tap test depend on the two changing together.
 */
#include "Messaging/EMChatTextBubbleView.h"

#include <algorithm>

#include "Messaging/MessagingKeys.h"
#include "ui/AttributedString.h"
#include "ui/GestureRecognizer.h"
#include "ui/Label.h"
#include "ui/ShownText.h"
#include "ui/TextMeasure.h"

namespace {

// Beside the text: 24 wider (the pointer and the insets), 16 higher, never lower than 40.
constexpr double kExtraWidth = 24;
constexpr double kExtraHeight = 16;
constexpr double kMinimumHeight = 40;

}  // namespace

ui::Font EMChatTextBubbleView::textLabelFont() { return ui::Font::systemFont(14); }

// A peer's text may be megabytes: the bubble lays out a bounded prefix, and copying the
// message still takes all of it.
std::string EMChatTextBubbleView::shownContent(std::string_view text) {
  // Cutting the bytes first bounds the copy that shownText gets to four times the limit, whatever
  // the message's size.
  return ui::shownText(std::string(text.substr(0, std::min(text.size(), 4 * ui::kMaxBubbleTextLength))),
                       ui::kMaxBubbleTextLength);
}

ui::Size EMChatTextBubbleView::measure(std::string_view text) {
  return ui::TextMeasure::measure(shownContent(text), textLabelFont(), {kTextWidth, 0}, 0, textLabelLineBreakModel(),
                                  lineSpacing());
}

std::shared_ptr<EMChatTextBubbleView> EMChatTextBubbleView::create(ui::Rect frame) {
  return made<EMChatTextBubbleView>(frame);
}

void EMChatTextBubbleView::build() {
  EMChatBaseBubbleView::build();
  textLabel_ = ui::Label::create();
  textLabel_->setNumberOfLines(0);
  textLabel_->setLineBreakMode(textLabelLineBreakModel());
  textLabel_->setFont(textLabelFont());
  textLabel_->setBackgroundColor(ui::Color::clearColor());
  textLabel_->setUserInteractionEnabled(false);
  addSubview(textLabel_);
}

void EMChatTextBubbleView::setModel(std::shared_ptr<MessageModel> model) {
  EMChatBaseBubbleView::setModel(std::move(model));
  const std::string content = shownContent(model_ ? model_->content : std::string());
  links_ = base::links::find(content);
  ui::AttributedString text(content);
  text.addLineSpacing(0, text.length(), lineSpacing());
  textLabel_->setAttributedText(std::move(text));
  // Comes after the label has its new text, since the painting starts from what the label holds.
  highlightLinksWithIndex(std::nullopt);
}

ui::Size EMChatTextBubbleView::sizeThatFits(ui::Size) const {
  const ui::Size text = measure(model_ ? model_->content : std::string());
  // A text 17 high gives 33 and is raised to 40; one 36 high gives 52.
  return {text.width + kExtraWidth, std::max(text.height + kExtraHeight, kMinimumHeight)};
}

double EMChatTextBubbleView::heightForBubbleWithObject(const MessageModel& model) {
  // Leaves out the minimum of 40: a text 17 high counts 33 here, and
  // EMChatViewCell::heightForMessageModel applies the row's own minimum.
  return measure(model.content).height + kExtraHeight;
}

void EMChatTextBubbleView::highlightLinksWithIndex(std::optional<std::size_t> index) {
  if (links_.empty() || !textLabel_->attributedText()) return;
  // Works on a copy of the label's text and colours every link each time, so one painted grey
  // earlier turns blue again.
  ui::AttributedString text = *textLabel_->attributedText();
  for (const auto& link : links_) {
    const bool touched = index && isIndexInRange(*index, link.range);
    text.addUnderline(link.range.location, link.range.length);
    text.addForegroundColor(link.range.location, link.range.length,
                            touched ? ui::Color::grayColor() : ui::Color::blueColor());
  }
  textLabel_->setAttributedText(std::move(text));
}

bool EMChatTextBubbleView::isIndexInRange(std::size_t index, base::text::Range range) {
  // The end is exclusive: with a range from 5 to 8, the indexes 5, 6 and 7 belong and 8 does not.
  return index >= range.location && index < range.end();
}

std::optional<std::size_t> EMChatTextBubbleView::characterIndexAtPoint(ui::Point point) const {
  return ui::TextMeasure::characterIndexAtPoint(*textLabel_, point);
}

void EMChatTextBubbleView::bubbleViewPressed(const ui::GestureRecognizer& tap) {
  const auto index = characterIndexAtPoint(tap.locationInView(textLabel_.get()));
  highlightLinksWithIndex(std::nullopt);
  // A tap off the text still turns the links blue, but sends no event.
  if (!index) return;
  for (const auto& link : links_) {
    if (!isIndexInRange(*index, link.range)) continue;
    routerEvent(MessagingKeys::RouterEvent::kTextUrlTap, {{MessagingKeys::RouterEvent::kUrlKey, link.url}});
    return;
  }
}

void EMChatTextBubbleView::layoutSubviews() {
  EMChatBaseBubbleView::layoutSubviews();
  textLabel_->setFrame(contentFrame());
}
