#pragma once
// Something that can hold the keyboard focus. A window has at most one first responder;
// text inputs say they can become one, take the typed text while they are, and the
// keyboard shows for them.

namespace ui {

class Responder {
 public:
  virtual ~Responder() = default;

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // False when it cannot take the focus now (not in a window, refused by itself or by the holder).
  virtual bool becomeFirstResponder() = 0;
  virtual bool resignFirstResponder() = 0;
  virtual bool isFirstResponder() const = 0;

 protected:
  // Told after the focus came or went, before any keyboard notification.
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}
};

}  // namespace ui
