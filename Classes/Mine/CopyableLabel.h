#pragma once
// A label whose text can be copied: a long press makes it the first responder and shows the
// edit menu with "拷贝" alone over it; copying puts the whole text on the general pasteboard
// and says "复制成功".

#include <memory>

#include "ui/Label.h"

namespace ui {
class GestureRecognizer;
}

class CopyableLabel : public ui::Label {
 public:
  static std::shared_ptr<CopyableLabel> create(ui::Rect frame);

  bool canBecomeFirstResponder() const override { return true; }
  void handleTap(ui::GestureRecognizer& recognizer);
  void copy();

 private:
  void attachLongPress();
};
