#pragma once
// Shapes a text field's editing: whether it may begin and end, each change of its text
// (a UTF-16 range and the text replacing it), clearing and the return key. Every method is
// optional and allows by default.

#include <string>

#include "base/Text.h"

namespace ui {

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // `range` counts UTF-16 units of the current text.
  virtual bool shouldChangeCharactersInRange(TextField&, base::text::Range /*range*/,
                                             const std::string& /*replacement*/) {
    return true;
  }
  virtual bool textFieldShouldClear(TextField&) { return true; }
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

}  // namespace ui
