#pragma once
// One line of editable text with a placeholder, a clear button and side views. Typing goes
// through the delegate's shouldChangeCharactersInRange (UTF-16 ranges) before the text
// changes; each accepted change sends the editing-changed event and posts
// kTextDidChangeNotification. A tap makes it first responder (with the keyboard); the
// return key asks textFieldShouldReturn and sends editing-did-end-on-exit. Setting the text
// from code asks and tells nobody, as on the phone. A secure field shows bullets to the
// inspector, never its text.

#include <memory>
#include <optional>
#include <string>

#include "base/Text.h"
#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/TextInput.h"
#include "ui/TextInputTraits.h"
#include "ui/TextLayout.h"

namespace ui {

class Button;
class TextFieldDelegate;

class TextField : public Control, public TextInput {
 public:
  enum class BorderStyle { None, Line, Bezel, RoundedRect };
  enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };
  static constexpr const char* kTextDidBeginEditingNotification = "ui.TextFieldTextDidBeginEditing";
  static constexpr const char* kTextDidChangeNotification = "ui.TextFieldTextDidChange";
  static constexpr const char* kTextDidEndEditingNotification = "ui.TextFieldTextDidEndEditing";

  static std::shared_ptr<TextField> create(Rect frame = {});
  explicit TextField(Rect frame = {});
  ~TextField() override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
  const std::optional<Color>& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(std::optional<Color> color) { placeholderColor_ = std::move(color); }
  const Font& font() const { return font_; }
  void setFont(Font font) { font_ = std::move(font); }
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = std::move(color); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  BorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(BorderStyle style) { borderStyle_ = style; }
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool secure) { secure_ = secure; }
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  // The return key does nothing while the text is empty.
  bool enablesReturnKeyAutomatically() const { return autoReturn_; }
  void setEnablesReturnKeyAutomatically(bool enables) { autoReturn_ = enables; }
  ViewMode clearButtonMode() const { return clearMode_; }
  void setClearButtonMode(ViewMode mode);
  bool clearsOnBeginEditing() const { return clearsOnBegin_; }
  void setClearsOnBeginEditing(bool clears) { clearsOnBegin_ = clears; }
  std::shared_ptr<View> leftView() const { return leftView_; }
  void setLeftView(std::shared_ptr<View> view);
  ViewMode leftViewMode() const { return leftMode_; }
  void setLeftViewMode(ViewMode mode);
  std::shared_ptr<View> rightView() const { return rightView_; }
  void setRightView(std::shared_ptr<View> view);
  ViewMode rightViewMode() const { return rightMode_; }
  void setRightViewMode(ViewMode mode);
  void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

  bool isEditing() const { return editing_; }
  // The selection (a caret when empty), in UTF-16 units.
  base::text::Range selectedRange() const { return selection_; }
  void setSelectedRange(base::text::Range range);

  // Typing: each goes through the delegate. "\n" in typed text presses the return key.
  std::string inputText() const override { return text_; }
  bool insertText(const std::string& text) override;
  bool replaceText(const std::string& text) override;
  bool deleteBackward();
  bool pressReturn();
  // The clear button's tap.
  bool clear();

  // A field disabled while it edits gives up the focus.
  void setEnabled(bool enabled) override;
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool canResignFirstResponder() const override;
  bool becomeFirstResponder() override;
  TextInput* textInput() override { return this; }
  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;
  void inspect(InspectorLine& line) const override;

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;
  void tapped(const Touch& touch) override;

 private:
  // Replaces `range` with `replacement` after asking the delegate.
  bool change(base::text::Range range, const std::string& replacement);
  void changed();
  bool shows(ViewMode mode) const;

  std::string text_;
  std::string placeholder_;
  std::optional<Color> placeholderColor_;
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Natural;
  BorderStyle borderStyle_ = BorderStyle::None;
  bool secure_ = false;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  bool autoReturn_ = false;
  ViewMode clearMode_ = ViewMode::Never;
  bool clearsOnBegin_ = false;
  std::shared_ptr<View> leftView_;
  ViewMode leftMode_ = ViewMode::Never;
  std::shared_ptr<View> rightView_;
  ViewMode rightMode_ = ViewMode::Never;
  std::shared_ptr<Button> clearButton_;
  std::weak_ptr<TextFieldDelegate> delegate_;
  bool editing_ = false;
  base::text::Range selection_;
};

}  // namespace ui
