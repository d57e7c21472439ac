#pragma once
// Shapes a text view's editing: whether it may begin and end, each change of its text (a
// UTF-16 range and the text replacing it; a typed return arrives as "\n"), and hears every
// accepted change. Every method is optional and allows by default. It is a scroll view
// delegate too.

#include <string>

#include "base/Text.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {

class TextView;

class TextViewDelegate : public virtual ScrollViewDelegate {
 public:
  virtual bool textViewShouldBeginEditing(TextView&) { return true; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual bool textViewShouldEndEditing(TextView&) { return true; }
  virtual void textViewDidEndEditing(TextView&) {}
  virtual bool shouldChangeTextInRange(TextView&, base::text::Range /*range*/, const std::string& /*replacement*/) {
    return true;
  }
  virtual void textViewDidChange(TextView&) {}
  virtual void textViewDidChangeSelection(TextView&) {}
};

}  // namespace ui
