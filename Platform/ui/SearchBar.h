#pragma once
// A search field in a bar, with an optional cancel button. The field is a TextField whose
// return key is "search"; the bar's delegate hears its editing, every typed change, the
// search key and the cancel button. A search display controller, when one is attached,
// hears the same and drives its results table. Both read the text as its query: what the
// doctor typed, the blanks a keyboard or a paste leaves around it aside.

#include <memory>
#include <optional>
#include <string>

#include "ui/Color.h"
#include "ui/TextInputTraits.h"
#include "ui/View.h"

namespace ui {

class Button;
class SearchBarDelegate;
class SearchDisplayController;
class TextField;

class SearchBar : public View {
 public:
  enum class BarStyle { Default, Black };
  static constexpr double kHeight = 44;
  static constexpr double kCancelButtonWidth = 60;

  static std::shared_ptr<SearchBar> create(Rect frame = {0, 0, 320, kHeight});
  explicit SearchBar(Rect frame = {0, 0, 320, kHeight});
  ~SearchBar() override;

  // The text as it shows, blanks and all.
  std::string text() const;
  // From code: nobody hears of it.
  void setText(std::string text);
  // What a search reads: the text without the blank characters at either end, by the one
  // blank rule (base::text::trimmingBlank), so "张 " finds what "张" finds and a blank text
  // searches as an empty one.
  std::string query() const;
  std::string placeholder() const;
  void setPlaceholder(std::string placeholder);
  BarStyle barStyle() const { return barStyle_; }
  void setBarStyle(BarStyle style) { barStyle_ = style; }
  const std::optional<Color>& barTintColor() const { return barTintColor_; }
  void setBarTintColor(std::optional<Color> color) { barTintColor_ = std::move(color); }
  bool showsCancelButton() const { return showsCancel_; }
  void setShowsCancelButton(bool shows, bool animated = false);
  KeyboardType keyboardType() const;
  void setKeyboardType(KeyboardType type);
  void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

  std::shared_ptr<TextField> searchField() const { return field_; }
  std::shared_ptr<Button> cancelButton() const { return cancel_; }
  // The cancel button's tap; false when it is not shown.
  bool tapCancel();

  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override;
  void layoutSubviews() override;

 private:
  friend class SearchDisplayController;
  struct FieldRelay;
  void attach();

  std::shared_ptr<TextField> field_;
  std::shared_ptr<Button> cancel_;
  std::shared_ptr<FieldRelay> relay_;
  BarStyle barStyle_ = BarStyle::Default;
  std::optional<Color> barTintColor_;
  bool showsCancel_ = false;
  std::weak_ptr<SearchBarDelegate> delegate_;
  std::weak_ptr<SearchDisplayController> displayController_;
};

}  // namespace ui
