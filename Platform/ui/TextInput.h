#pragma once
// A view that takes typed text (a text field, a text view, an alert's input): what the
// keyboard and the console type into. Each call goes through the same checks as typing,
// so a delegate that refuses a change refuses it here too.

#include <string>

namespace ui {

class TextInput {
 public:
  virtual ~TextInput() = default;
  virtual std::string inputText() const = 0;
  // Types `text` at the insertion point; false when the change was refused.
  virtual bool insertText(const std::string& text) = 0;
  // Replaces the whole text, as selecting all and typing would; false when refused.
  virtual bool replaceText(const std::string& text) = 0;
};

}  // namespace ui
