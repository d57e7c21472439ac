#pragma once
// A modal alert: title, message, buttons (the cancel button first) and optionally one or
// two text inputs. Shown over the key window, it stands until a button is pressed or it
// is dismissed in code; while any alert stands, touches on the screens are refused.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/TextInput.h"
#include "ui/View.h"

namespace ui {

class AlertViewDelegate;

class AlertView : public View, public TextInput {
 public:
  enum class Style { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

  // Buttons are numbered from 0: the cancel button (when given), then the others in order.
  static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                           std::weak_ptr<AlertViewDelegate> delegate = {},
                                           std::string cancelButtonTitle = "",
                                           std::vector<std::string> otherButtonTitles = {});
  AlertView() = default;

  const std::string& title() const { return title_; }
  // Title and message are shown cut to ui::kMaxShownTextLength.
  void setTitle(std::string title);
  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  // The alert with blocks: called with the pressed button's index, after the delegate, and
  // released when the alert goes away.
  void setClickedButtonBlock(std::function<void(int buttonIndex)> block) { clickedBlock_ = std::move(block); }

  int addButtonWithTitle(const std::string& title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  // -1 when there is none.
  int cancelButtonIndex() const { return cancelIndex_; }
  int firstOtherButtonIndex() const;

  Style alertViewStyle() const { return style_; }
  void setAlertViewStyle(Style style);
  int numberOfTextInputs() const { return static_cast<int>(inputs_.size()); }
  std::string textAtIndex(int index) const;
  void setTextAtIndex(int index, std::string text);

  // Stands over the key window (or the last window); refused with a log line when there is none.
  void show();
  bool isVisible() const { return !window_.expired(); }
  // A press on a button: the delegate hears clicked, will-dismiss and did-dismiss.
  void pressButton(int index);
  // Pressing by title; false when no button has it.
  bool pressButton(const std::string& title);
  // Goes away as if that button were pressed, but only will- and did-dismiss are told.
  void dismissWithClickedButtonIndex(int index, bool animated);

  // Typing goes into the first input.
  std::string inputText() const override { return textAtIndex(0); }
  bool insertText(const std::string& text) override;
  bool replaceText(const std::string& text) override;
  TextInput* textInput() override { return inputs_.empty() ? nullptr : this; }

 private:
  void close(int index, bool clicked);

  std::string title_;
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::function<void(int)> clickedBlock_;
  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  Style style_ = Style::Default;
  std::vector<std::string> inputs_;
  std::weak_ptr<Window> window_;
};

}  // namespace ui
