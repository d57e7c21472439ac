#pragma once
// The search row of both literature search screens: the field box at the left (the nine
// fields, bubble style) and the text field filling the rest, added to the screen's view.

#include <memory>

namespace ui {
class TextField;
class TextFieldDelegate;
class View;
}  // namespace ui
class ComboBoxView;
class ComboBoxViewDelegate;

struct ArticleSearchRow {
  std::shared_ptr<ComboBoxView> fieldBox;
  std::shared_ptr<ui::TextField> field;

  static ArticleSearchRow build(const std::shared_ptr<ui::View>& view, std::weak_ptr<ComboBoxViewDelegate> boxDelegate,
                                std::weak_ptr<ui::TextFieldDelegate> fieldDelegate);
};
