/*
 * Keeps a hint in the base text view's own text and swaps it in and out as editing ends and
 * begins. Whether the hint shows is not stored but worked out from the text and its colour, so the
 * two are changed together.
 */
#include "Messaging/EMTextView.h"

#include "base/NotificationCenter.h"

std::shared_ptr<EMTextView> EMTextView::create(ui::Rect frame) {
  auto view = std::make_shared<EMTextView>(frame);
  // Registration needs a shared pointer to the view, which does not exist inside the constructor,
  // so it happens here.
  view->observeEditing();
  return view;
}

EMTextView::EMTextView(ui::Rect frame) : ui::TextView(frame) { ui::TextView::setTextColor(contentColor_); }

EMTextView::~EMTextView() { base::NotificationCenter::defaultCenter().removeObserver(static_cast<const void*>(this)); }

void EMTextView::observeEditing() {
  auto& center = base::NotificationCenter::defaultCenter();
  // The handlers hold the view weakly, so being registered does not keep it alive.
  std::weak_ptr<EMTextView> weak = selfAs<EMTextView>();
  std::weak_ptr<void> owner = weak.lock();
  center.addObserver(
      owner, kTextDidBeginEditingNotification,
      [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->didBeginEditing();
      },
      static_cast<const ui::TextView*>(this));
  center.addObserver(
      owner, kTextDidEndEditingNotification,
      [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->didFinishEditing();
      },
      static_cast<const ui::TextView*>(this));
}

// The colour tells the hint from the same words typed by the user: those stand in the content
// colour and count as text. This works only while the two colours differ.
bool EMTextView::showsPlaceholder() const {
  return !placeholder_.empty() && ui::TextView::text() == placeholder_ && ui::TextView::textColor() == placeholderColor_;
}

std::string EMTextView::text() const { return showsPlaceholder() ? std::string() : ui::TextView::text(); }

void EMTextView::setText(const std::string& text) {
  if (text.empty()) return;
  ui::TextView::setTextColor(contentColor_);
  ui::TextView::setText(text);
}

void EMTextView::setTextColor(ui::Color color) {
  contentColor_ = color;
  ui::TextView::setTextColor(std::move(color));
}

void EMTextView::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  didFinishEditing();
}

// Clears the hint so that typing starts from an empty view in the content colour; real text is
// left alone.
void EMTextView::didBeginEditing() {
  editing_ = true;
  if (showsPlaceholder()) {
    ui::TextView::setText("");
    ui::TextView::setTextColor(contentColor_);
  }
}

// Real text stays and gets the content colour; an empty view, or one already showing the hint,
// gets the hint and its colour.
void EMTextView::didFinishEditing() {
  editing_ = false;
  if (!ui::TextView::text().empty() && !showsPlaceholder()) {
    ui::TextView::setTextColor(contentColor_);
    return;
  }
  ui::TextView::setText(placeholder_);
  ui::TextView::setTextColor(placeholderColor_);
}
