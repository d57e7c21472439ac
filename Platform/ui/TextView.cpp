/*
 * Keeps an editable string and its selection, stored as bytes but addressed in UTF-16 units.
 * Typing, replacing and deleting all check that the view is editable, then meet in `change`, which
 * asks the delegate, edits, moves the caret, resizes the content and announces the result. Setters
 * that affect layout finish by measuring again, so the scrollable height follows the text. The
 * responder methods ask the delegate before editing starts or ends, and the did-callbacks then
 * flip the editing flag before telling anyone.
 */
#include "ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationCenter.h"
#include "ui/InspectorLine.h"
#include "ui/TextMeasure.h"
#include "ui/TextViewDelegate.h"
#include "ui/Touch.h"

namespace ui {

std::shared_ptr<TextView> TextView::create(Rect frame) { return std::make_shared<TextView>(frame); }

TextView::TextView(Rect frame) : ScrollView(frame) {
  setBackgroundColor(Color::whiteColor());
  setAlwaysBounceVertical(false);
}

TextView::~TextView() = default;

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
  std::weak_ptr<ScrollViewDelegate> scroll;
  // The upcast needs a live object; an expired delegate leaves `scroll` empty, which clears the
  // base class's delegate as well.
  if (auto strong = delegate.lock()) scroll = std::static_pointer_cast<ScrollViewDelegate>(strong);
  ScrollView::setDelegate(scroll);
  delegate_ = std::move(delegate);
}

void TextView::setText(std::string text) {
  text_ = std::move(text);
  // Assigned directly, so setting text from code moves the caret to the end without a selection
  // callback.
  selection_ = {base::text::utf16Length(text_), 0};
  updateContentSize();
}

void TextView::setFont(Font font) {
  font_ = std::move(font);
  updateContentSize();
}

void TextView::setTextContainerInset(EdgeInsets insets) {
  containerInset_ = insets;
  updateContentSize();
}

void TextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable && isFirstResponder()) resignFirstResponder();
}

void TextView::setSelectedRange(base::text::Range range) {
  std::size_t length = base::text::utf16Length(text_);
  range.location = std::min(range.location, length);
  // The location is clamped first, so this subtraction cannot wrap below zero: with 10 units of
  // text, {8, 5} becomes {8, 2} and {12, 3} becomes {10, 0}.
  range.length = std::min(range.length, length - range.location);
  selection_ = range;
  if (auto d = textDelegate()) d->textViewDidChangeSelection(*this);
}

double TextView::textWidth(double width) const {
  return std::max(0.0, width - containerInset_.left - containerInset_.right - 2 * kLineFragmentPadding);
}

Size TextView::sizeThatFits(Size size) const {
  // An empty text still takes one line, as the caret does.
  Size text =
      TextMeasure::layout(text_.empty() ? " " : text_, font_, {textWidth(size.width), 0}, 0, LineBreakMode::WordWrap,
                          lineSpacing_)
          .size;
  // One line at 12 points is 14.4 high; with the default insets of 8 and 8 that is 30.4, rounded
  // up to 31.
  return {size.width, std::ceil(text.height + containerInset_.top + containerInset_.bottom)};
}

void TextView::setLineSpacing(double spacing) {
  lineSpacing_ = std::max(0.0, spacing);
  updateContentSize();
}

void TextView::updateContentSize() {
  Size fit = sizeThatFits(bounds().size);
  setContentSize({bounds().width(), fit.height});
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // The width may have changed since the last pass, and the wrapped height depends on it.
  updateContentSize();
}

void TextView::scrollRangeToVisible(base::text::Range range) {
  std::size_t end = std::min(range.location + range.length, base::text::utf16Length(text_));
  auto block = TextMeasure::layout(text_.empty() ? " " : text_, font_, {textWidth(bounds().width()), 0}, 0,
                                   LineBreakMode::WordWrap, lineSpacing_);
  double top = 0, height = font_.lineHeight();
  for (const auto& line : block.lines) {
    top = line.top;
    height = line.height;
    // Stops at the first line whose closing index reaches the end; if none does, the last line's
    // values remain.
    if (!line.stops.empty() && line.stops.back().first >= end) break;
  }
  scrollRectToVisible({0, containerInset_.top + top, bounds().width(), height + containerInset_.bottom}, false);
}

bool TextView::change(base::text::Range range, const std::string& replacement) {
  // Holds the view alive while the delegate and observers run, since they may drop its last owner.
  auto keep = weak_from_this().lock();
  std::size_t length = base::text::utf16Length(text_);
  if (range.location > length) range = {length, 0};
  range.length = std::min(range.length, length - range.location);
  auto d = textDelegate();
  if (d && !d->shouldChangeTextInRange(*this, range, replacement)) return false;
  // Converted against the old text, because `replace` counts bytes.
  auto bytes = base::text::byteRangeOfUtf16Range(text_, range);
  text_.replace(bytes.location, bytes.length, replacement);
  // Replacing {2, 3} with "ab" puts the caret at 4. Caret and size are settled before the delegate
  // hears of the change.
  selection_ = {range.location + base::text::utf16Length(replacement), 0};
  updateContentSize();
  if (d) d->textViewDidChange(*this);
  base::NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
  return true;
}

bool TextView::insertText(const std::string& typed) {
  if (!editable_) return false;
  if (typed == "\n" && autoReturn_ && text_.empty()) return false;
  return change(selection_, typed);
}

bool TextView::replaceText(const std::string& all) {
  if (!editable_) return false;
  return change({0, base::text::utf16Length(text_)}, all);
}

bool TextView::deleteBackward() {
  if (!editable_) return false;
  base::text::Range range = selection_;
  if (range.length == 0) {
    if (range.location == 0) return false;
    // Widens one unit back to the whole character: a surrogate pair at 3 and 4 with the caret at 5
    // gives {3, 2}, so no half is left behind.
    range = base::text::rangeOfComposedCharacterSequenceAtIndex(text_, range.location - 1);
  }
  return change(range, "");
}

bool TextView::canResignFirstResponder() const {
  auto d = textDelegate();
  return !d || d->textViewShouldEndEditing(const_cast<TextView&>(*this));
}

bool TextView::becomeFirstResponder() {
  if (!editable_) return false;
  // Returning early keeps the delegate from being asked again while editing is under way.
  if (isFirstResponder()) return true;
  if (auto d = textDelegate(); d && !d->textViewShouldBeginEditing(*this)) return false;
  return View::becomeFirstResponder();
}

void TextView::didBecomeFirstResponder() {
  auto keep = weak_from_this().lock();
  editing_ = true;
  // Set before the callback, so a selection the delegate chooses there stays.
  selection_ = {base::text::utf16Length(text_), 0};
  if (auto d = textDelegate()) d->textViewDidBeginEditing(*this);
  base::NotificationCenter::defaultCenter().post(kTextDidBeginEditingNotification, this);
}

void TextView::didResignFirstResponder() {
  auto keep = weak_from_this().lock();
  editing_ = false;
  if (auto d = textDelegate()) d->textViewDidEndEditing(*this);
  base::NotificationCenter::defaultCenter().post(kTextDidEndEditingNotification, this);
}

void TextView::touchesEnded(const Touch&) {
  if (editable_) becomeFirstResponder();
}

void TextView::inspect(InspectorLine& line) const {
  line.text(text_);
  ScrollView::inspect(line);
  if (!editable_) line.state("read-only");
}

}  // namespace ui
