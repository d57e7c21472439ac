#pragma once
// Scrollable multi-line editable text. Typing goes through the delegate's
// shouldChangeTextInRange (UTF-16 ranges; the return key types "\n") before the text changes;
// each accepted change tells textViewDidChange and posts kTextDidChangeNotification. The text
// is laid out by TextMeasure inside the text container inset and a 5-point line fragment
// padding on each side; the content size follows it. A tap makes an editable view first
// responder. A placeholder is the application's business, not this view's.

#include <memory>
#include <string>

#include "base/Text.h"
#include "ui/Font.h"
#include "ui/ScrollView.h"
#include "ui/TextInput.h"
#include "ui/TextInputTraits.h"
#include "ui/TextLayout.h"

namespace ui {

class TextViewDelegate;

class TextView : public ScrollView, public TextInput {
 public:
  static constexpr const char* kTextDidBeginEditingNotification = "ui.TextViewTextDidBeginEditing";
  static constexpr const char* kTextDidChangeNotification = "ui.TextViewTextDidChange";
  static constexpr const char* kTextDidEndEditingNotification = "ui.TextViewTextDidEndEditing";
  static constexpr double kLineFragmentPadding = 5;

  static std::shared_ptr<TextView> create(Rect frame = {});
  explicit TextView(Rect frame = {});
  ~TextView() override;

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(Font font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(Color color) { textColor_ = std::move(color); }
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
  bool isEditable() const { return editable_; }
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  // Points between lines, over the whole text (an attributed text's paragraph spacing).
  double lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(double spacing);
  const EdgeInsets& textContainerInset() const { return containerInset_; }
  void setTextContainerInset(EdgeInsets insets);
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  // The return key types nothing while the text is empty.
  bool enablesReturnKeyAutomatically() const { return autoReturn_; }
  void setEnablesReturnKeyAutomatically(bool enables) { autoReturn_ = enables; }
  // Also the scroll view delegate.
  void setDelegate(std::weak_ptr<TextViewDelegate> delegate);
  std::shared_ptr<TextViewDelegate> textDelegate() const { return delegate_.lock(); }

  bool isEditing() const { return editing_; }
  base::text::Range selectedRange() const { return selection_; }
  void setSelectedRange(base::text::Range range);
  // Scrolls so that the line holding the range's end is in view.
  void scrollRangeToVisible(base::text::Range range);

  std::string inputText() const override { return text_; }
  bool insertText(const std::string& text) override;
  bool replaceText(const std::string& text) override;
  bool deleteBackward();

  bool canBecomeFirstResponder() const override { return editable_; }
  bool canResignFirstResponder() const override;
  bool becomeFirstResponder() override;
  TextInput* textInput() override { return editable_ ? this : nullptr; }
  // As wide as given; as tall as the text needs with the insets.
  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;
  void touchesEnded(const Touch& touch) override;
  void inspect(InspectorLine& line) const override;

 protected:
  void didBecomeFirstResponder() override;
  void didResignFirstResponder() override;

 private:
  bool change(base::text::Range range, const std::string& replacement);
  void updateContentSize();
  double textWidth(double width) const;

  std::string text_;
  Font font_ = Font::systemFont(12);
  Color textColor_ = Color::blackColor();
  TextAlignment alignment_ = TextAlignment::Natural;
  bool editable_ = true;
  bool selectable_ = true;
  EdgeInsets containerInset_{8, 0, 8, 0};
  double lineSpacing_ = 0;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
  bool autoReturn_ = false;
  std::weak_ptr<TextViewDelegate> delegate_;
  bool editing_ = false;
  base::text::Range selection_;
};

}  // namespace ui
