#pragma once
// A one-line comment bar: a framed input area holding a text field. The clinical guides'
// comments write in it.

#include <memory>

#include "ui/View.h"

namespace ui {
class TextField;
}

class CommenView : public ui::View {
 public:
  static std::shared_ptr<CommenView> commentView();
  explicit CommenView(ui::Rect frame = {});

  std::shared_ptr<ui::View> inputView() const { return inputView_; }
  std::shared_ptr<ui::TextField> tfComment() const { return tfComment_; }

 private:
  std::shared_ptr<ui::View> inputView_;
  std::shared_ptr<ui::TextField> tfComment_;
};
