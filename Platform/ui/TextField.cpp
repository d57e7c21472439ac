/*
 * Keeps an editable string and its UTF-16 selection in step, and tells the outside world as they
 * change. insertText, replaceText and deleteBackward all end in change, which asks the delegate,
 * edits the bytes and calls changed; clear has its own question but shares changed. Focus
 * callbacks flip editing_, which together with the view modes and the text decides what
 * layoutSubviews shows, so the setters that affect this request a layout. Side views and the clear
 * button join the view tree only during layout.
 */
#include "ui/TextField.h"

#include <algorithm>
#include <cmath>

#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/InspectorLine.h"
#include "ui/TextFieldDelegate.h"

namespace ui {

namespace {
constexpr double kClearButtonWidth = 19;
constexpr double kSideMargin = 7;
}  // namespace

std::shared_ptr<TextField> TextField::create(Rect frame) { return std::make_shared<TextField>(frame); }

TextField::TextField(Rect frame) : Control(frame) { setContentVerticalAlignment(VerticalAlignment::Center); }

TextField::~TextField() = default;

void TextField::setText(std::string text) {
  text_ = std::move(text);
  std::size_t length = base::text::utf16Length(text_);
  // The old selection may not fit the new text, so the caret goes to its end.
  selection_ = {length, 0};
  setNeedsLayout();
}

void TextField::setSelectedRange(base::text::Range range) {
  std::size_t length = base::text::utf16Length(text_);
  // Location is clamped first so that the subtraction below cannot wrap around. With 5 units of
  // text, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
  range.location = std::min(range.location, length);
  range.length = std::min(range.length, length - range.location);
  selection_ = range;
}

void TextField::setClearButtonMode(ViewMode mode) {
  clearMode_ = mode;
  setNeedsLayout();
}

void TextField::setLeftView(std::shared_ptr<View> view) {
  if (leftView_) leftView_->removeFromSuperview();
  // The new view is attached by layoutSubviews once its mode shows it.
  leftView_ = std::move(view);
  setNeedsLayout();
}

void TextField::setLeftViewMode(ViewMode mode) {
  leftMode_ = mode;
  setNeedsLayout();
}

void TextField::setRightView(std::shared_ptr<View> view) {
  if (rightView_) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  setNeedsLayout();
}

void TextField::setRightViewMode(ViewMode mode) {
  rightMode_ = mode;
  setNeedsLayout();
}

void TextField::setEnabled(bool enabled) {
  Control::setEnabled(enabled);
  if (!enabled && isFirstResponder()) resignFirstResponder();
}

bool TextField::change(base::text::Range range, const std::string& replacement) {
  std::size_t length = base::text::utf16Length(text_);
  // A range starting past the end turns into an append.
  if (range.location > length) range = {length, 0};
  range.length = std::min(range.length, length - range.location);
  if (auto d = delegate(); d && !d->shouldChangeCharactersInRange(*this, range, replacement)) return false;
  // Ranges count UTF-16 units while text_ is stored as bytes, so the range is converted before the
  // replace.
  auto bytes = base::text::byteRangeOfUtf16Range(text_, range);
  text_.replace(bytes.location, bytes.length, replacement);
  // The caret lands after the new text: replacing {1, 3} with two units leaves it at 3.
  selection_ = {range.location + base::text::utf16Length(replacement), 0};
  changed();
  return true;
}

void TextField::changed() {
  // Actions and observers may drop the last outside reference; this one keeps the field alive
  // until the post is done.
  auto keep = weak_from_this().lock();
  setNeedsLayout();
  sendActionsForControlEvents(EditingChanged);
  base::NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
}

bool TextField::insertText(const std::string& typed) {
  auto keep = weak_from_this().lock();
  std::size_t at = 0;
  // "ab\ncd" inserts "ab", presses return, then inserts "cd". The bound includes size() so that
  // text ending in a newline takes one last pass with an empty piece and stops. A refused piece
  // ends the loop, but earlier pieces stay.
  while (at <= typed.size()) {
    std::size_t newline = typed.find('\n', at);
    std::string piece = typed.substr(at, newline == std::string::npos ? std::string::npos : newline - at);
    if (!piece.empty() && !change(selection_, piece)) return false;
    if (newline == std::string::npos) break;
    if (!pressReturn()) return false;
    at = newline + 1;
  }
  return true;
}

bool TextField::replaceText(const std::string& all) { return change({0, base::text::utf16Length(text_)}, all); }

bool TextField::deleteBackward() {
  base::text::Range range = selection_;
  if (range.length == 0) {
    if (range.location == 0) return false;
    // With no selection, the whole composed sequence holding the unit before the caret goes, so a
    // surrogate pair is not split.
    range = base::text::rangeOfComposedCharacterSequenceAtIndex(text_, range.location - 1);
  }
  return change(range, "");
}

bool TextField::pressReturn() {
  auto keep = weak_from_this().lock();
  if (autoReturn_ && text_.empty()) return false;
  auto d = delegate();
  // A delegate's no still returns true: the key was handled, and insertText goes on with the text
  // after the newline.
  if (d && !d->textFieldShouldReturn(*this)) return true;
  // Without an action registered for this event, return leaves the field focused.
  if (actionCount(EditingDidEndOnExit) > 0) {
    sendActionsForControlEvents(EditingDidEndOnExit);
    resignFirstResponder();
  }
  return true;
}

bool TextField::clear() {
  auto keep = weak_from_this().lock();
  if (auto d = delegate(); d && !d->textFieldShouldClear(*this)) return false;
  // The delegate has been asked by now, but clearing an empty field announces no change.
  if (text_.empty()) return true;
  text_.clear();
  selection_ = {};
  changed();
  return true;
}

bool TextField::canResignFirstResponder() const {
  auto d = delegate();
  return !d || d->textFieldShouldEndEditing(const_cast<TextField&>(*this));
}

bool TextField::becomeFirstResponder() {
  if (!isEnabled()) return false;
  // Tapping a field that already has focus does not ask the delegate again.
  if (isFirstResponder()) return true;
  if (auto d = delegate(); d && !d->textFieldShouldBeginEditing(*this)) return false;
  return View::becomeFirstResponder();
}

void TextField::didBecomeFirstResponder() {
  auto keep = weak_from_this().lock();
  // Set before the callbacks so that they see isEditing() as true.
  editing_ = true;
  if (clearsOnBegin_ && !text_.empty()) {
    text_.clear();
    selection_ = {};
  }
  selection_ = {base::text::utf16Length(text_), 0};
  setNeedsLayout();
  if (auto d = delegate()) d->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(EditingDidBegin);
  base::NotificationCenter::defaultCenter().post(kTextDidBeginEditingNotification, this);
}

void TextField::didResignFirstResponder() {
  auto keep = weak_from_this().lock();
  editing_ = false;
  setNeedsLayout();
  if (auto d = delegate()) d->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(EditingDidEnd);
  base::NotificationCenter::defaultCenter().post(kTextDidEndEditingNotification, this);
}

void TextField::tapped(const Touch&) { becomeFirstResponder(); }

bool TextField::shows(ViewMode mode) const {
  switch (mode) {
    case ViewMode::Never:
      return false;
    case ViewMode::WhileEditing:
      return editing_;
    case ViewMode::UnlessEditing:
      return !editing_;
    case ViewMode::Always:
      return true;
  }
  return false;
}

Size TextField::sizeThatFits(Size size) const {
  // The offered width is kept. A line height of 20.3 gives 21 without a border and 31 with one.
  return {size.width, std::ceil(font_.lineHeight()) + (borderStyle_ == BorderStyle::None ? 0 : 10)};
}

void TextField::layoutSubviews() {
  Rect b = bounds();
  bool clearShown = shows(clearMode_) && !text_.empty();
  if (clearShown && !clearButton_) {
    clearButton_ = Button::create(Button::Type::Custom);
    clearButton_->setAccessibilityLabel("清除文本");
    // The field owns the button and the button owns this action, so a strong capture would form a
    // cycle and keep both alive.
    std::weak_ptr<View> weak = weak_from_this();
    clearButton_->addAction(
        [weak](Control&) {
          if (auto self = std::static_pointer_cast<TextField>(weak.lock())) self->clear();
        },
        TouchUpInside);
  }
  // Right edge still free. In a field 200 wide, a shown right view of 30 moves it to 170 and the
  // clear button starts at 170 - 19 - 7 = 144; a hidden right view takes no room.
  double right = b.width();
  if (rightView_) {
    bool shown = shows(rightMode_);
    // The superview check avoids adding the view again on each layout.
    if (shown && rightView_->superview().get() != this) addSubview(rightView_);
    rightView_->setHidden(!shown);
    if (shown) {
      Size size = rightView_->bounds().size;
      rightView_->setFrame({right - size.width, (b.height() - size.height) / 2, size.width, size.height});
      right -= size.width;
    }
  }
  if (clearButton_) {
    if (clearShown && clearButton_->superview().get() != this) addSubview(clearButton_);
    clearButton_->setHidden(!clearShown);
    clearButton_->setFrame({right - kClearButtonWidth - kSideMargin, (b.height() - kClearButtonWidth) / 2,
                            kClearButtonWidth, kClearButtonWidth});
  }
  if (leftView_) {
    bool shown = shows(leftMode_);
    if (shown && leftView_->superview().get() != this) addSubview(leftView_);
    leftView_->setHidden(!shown);
    Size size = leftView_->bounds().size;
    leftView_->setFrame({0, (b.height() - size.height) / 2, size.width, size.height});
  }
}

void TextField::inspect(InspectorLine& line) const {
  if (secure_) {
    std::string bullets;
    // One bullet per UTF-16 unit, so a character outside the Basic Multilingual Plane shows two.
    for (std::size_t i = 0, n = base::text::utf16Length(text_); i < n; ++i) bullets += "\u2022";
    line.text(bullets);
  } else {
    line.text(text_);
  }
  if (!placeholder_.empty()) line.quotedValue("placeholder", placeholder_);
  if (!isEnabled()) line.state("disabled");
}

}  // namespace ui
