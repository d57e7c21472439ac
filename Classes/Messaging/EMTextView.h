#pragma once
// A text view that shows a hint in its place while it is empty and not being edited: the
// hint is shown as the text, in the hint's colour, and read back as no text at all.

#include <memory>
#include <string>

#include "ui/TextView.h"

class EMTextView : public ui::TextView {
 public:
  static std::shared_ptr<EMTextView> create(ui::Rect frame = {});
  explicit EMTextView(ui::Rect frame = {});
  ~EMTextView() override;

  // "" while the hint shows.
  std::string text() const;
  // A non-empty text shows in the content colour; an empty one changes nothing.
  void setText(const std::string& text);
  void setTextColor(ui::Color color);
  const ui::Color& contentColor() const { return contentColor_; }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  const ui::Color& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(ui::Color color) { placeholderColor_ = std::move(color); }
  bool isEditing() const { return editing_; }

 private:
  void observeEditing();
  void didBeginEditing();
  void didFinishEditing();
  bool showsPlaceholder() const;

  ui::Color contentColor_ = ui::Color::blackColor();
  std::string placeholder_;
  ui::Color placeholderColor_ = ui::Color::lightGrayColor();
  bool editing_ = false;
};
