/*
 * Wraps a text field and a cancel button and passes their events to two listeners, the bar's
 * delegate first and then the attached search display controller. Editing events arrive through
 * FieldRelay, typed changes through the field's EditingChanged action, and cancel through
 * tapCancel. The subviews are created in the constructor but join the bar later, in attach(),
 * which runs on layout or when the bar is asked for focus. Several handlers call shared_from_this,
 * so the bar must be owned by a shared_ptr, as create() ensures.
 */
#include "ui/SearchBar.h"

#include "base/Text.h"
#include "ui/Button.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayController.h"
#include "ui/TextField.h"
#include "ui/TextFieldDelegate.h"

namespace ui {

// Turns the field's delegate calls into the bar's.
struct SearchBar::FieldRelay : TextFieldDelegate {
  // Holds a plain reference because the bar owns the relay; a shared pointer back would be a
  // cycle.
  explicit FieldRelay(SearchBar& bar) : bar(bar) {}
  bool textFieldShouldBeginEditing(TextField&) override {
    auto d = bar.delegate();
    // Without a delegate the answer is yes, here and in the other questions the field asks.
    return !d || d->searchBarShouldBeginEditing(bar);
  }
  void textFieldDidBeginEditing(TextField&) override {
    // The delegate may release the bar, which is still needed to reach the controller.
    auto keep = bar.shared_from_this();
    if (auto d = bar.delegate()) d->searchBarTextDidBeginEditing(bar);
    if (auto controller = bar.displayController_.lock()) controller->searchBarBeganEditing();
  }
  bool textFieldShouldEndEditing(TextField&) override {
    auto d = bar.delegate();
    return !d || d->searchBarShouldEndEditing(bar);
  }
  void textFieldDidEndEditing(TextField&) override {
    if (auto d = bar.delegate()) d->searchBarTextDidEndEditing(bar);
  }
  // Range and replacement pass through untrimmed, unlike the text reported by textDidChange.
  bool shouldChangeCharactersInRange(TextField&, base::text::Range range, const std::string& replacement) override {
    auto d = bar.delegate();
    return !d || d->shouldChangeTextInRange(bar, range, replacement);
  }
  bool textFieldShouldReturn(TextField&) override {
    auto keep = bar.shared_from_this();
    if (auto d = bar.delegate()) d->searchBarSearchButtonClicked(bar);
    return true;
  }
  SearchBar& bar;
};

std::shared_ptr<SearchBar> SearchBar::create(Rect frame) { return std::make_shared<SearchBar>(frame); }

SearchBar::SearchBar(Rect frame) : View(frame) {
  setBackgroundColor(Color::rgb255(201, 201, 206));
  field_ = TextField::create();
  field_->setReturnKeyType(ReturnKeyType::Search);
  field_->setBorderStyle(TextField::BorderStyle::RoundedRect);
  field_->setClearButtonMode(TextField::ViewMode::WhileEditing);
  field_->setFont(Font::systemFont(14));
  field_->setBackgroundColor(Color::whiteColor());
  relay_ = std::make_shared<FieldRelay>(*this);
  field_->setDelegate(relay_);
  field_->addAction(
      [this](Control&) {
        auto keep = shared_from_this();
        // The delegate receives the trimmed query, so typing a blank after "ab" reports "ab"
        // again.
        const std::string now = query();
        if (auto d = delegate()) d->textDidChange(*this, now);
        if (auto controller = displayController_.lock()) controller->searchTextChanged();
      },
      Control::EditingChanged);
  cancel_ = Button::create(Button::Type::System);
  cancel_->setTitle("取消");
  cancel_->setHidden(true);
  cancel_->addAction([this](Control&) { tapCancel(); }, Control::TouchUpInside);
}

SearchBar::~SearchBar() = default;

void SearchBar::attach() {
  // Views made inside a constructor cannot take subviews yet; the first layout adds them.
  if (weak_from_this().expired()) return;
  // The superview checks make repeated calls harmless, since each layout comes through here.
  if (field_->superview().get() != this) addSubview(field_);
  if (cancel_->superview().get() != this) addSubview(cancel_);
}

std::string SearchBar::text() const { return field_->text(); }
std::string SearchBar::query() const { return base::text::trimmingBlank(field_->text()); }
void SearchBar::setText(std::string text) { field_->setText(std::move(text)); }
std::string SearchBar::placeholder() const { return field_->placeholder(); }
void SearchBar::setPlaceholder(std::string placeholder) { field_->setPlaceholder(std::move(placeholder)); }
KeyboardType SearchBar::keyboardType() const { return field_->keyboardType(); }
void SearchBar::setKeyboardType(KeyboardType type) { field_->setKeyboardType(type); }

// The next layout gives the field the freed width or takes it back. The animation flag is ignored.
void SearchBar::setShowsCancelButton(bool shows, bool) {
  showsCancel_ = shows;
  cancel_->setHidden(!shows);
  setNeedsLayout();
}

bool SearchBar::tapCancel() {
  if (!showsCancel_) return false;
  auto keep = shared_from_this();
  if (auto d = delegate()) d->searchBarCancelButtonClicked(*this);
  // Looked up after the delegate call, so a controller released during it is skipped.
  if (auto controller = displayController_.lock()) controller->setActive(false, true);
  return true;
}

bool SearchBar::becomeFirstResponder() {
  // Focus may be requested before the first layout, when the field is not yet in the bar.
  attach();
  return field_->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder() { return field_->resignFirstResponder(); }
bool SearchBar::isFirstResponder() const { return field_->isFirstResponder(); }

void SearchBar::layoutSubviews() {
  attach();
  Rect b = bounds();
  double right = showsCancel_ ? kCancelButtonWidth : 8;
  // A 320 by 44 bar gives a field 304 wide, or 252 beside the cancel button, with 8 points above
  // and below. The max keeps a very narrow bar from producing a negative width.
  field_->setFrame({8, (b.height() - 28) / 2, std::max(0.0, b.width() - 8 - right), 28});
  cancel_->setFrame({b.width() - kCancelButtonWidth, 0, kCancelButtonWidth, b.height()});
}

}  // namespace ui
