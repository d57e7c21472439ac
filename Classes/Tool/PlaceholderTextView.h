#pragma once
// A text view that shows a grey hint while it holds no text: the answer boxes, the report
// and reply editors and the chat's input bar use it.

#include <memory>
#include <string>

#include "ui/Color.h"
#include "ui/TextView.h"

class PlaceholderTextView : public ui::TextView {
 public:
  static std::shared_ptr<PlaceholderTextView> create(ui::Rect frame = {});
  explicit PlaceholderTextView(ui::Rect frame = {});

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
  const ui::Color& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(ui::Color color) { placeholderColor_ = std::move(color); }
  // The hint is drawn while the text is empty.
  bool showsPlaceholder() const { return text().empty() && !placeholder_.empty(); }

  void inspect(ui::InspectorLine& line) const override;

 private:
  std::string placeholder_;
  // The system's grey of hints.
  ui::Color placeholderColor_ = ui::Color::lightGrayColor();
};
