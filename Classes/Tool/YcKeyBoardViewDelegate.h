#pragma once
// Told when the user presses the return key of a YcKeyBoardView.

namespace ui {
class TextView;
}

class YcKeyBoardView;

class YcKeyBoardViewDelegate {
 public:
  virtual ~YcKeyBoardViewDelegate() = default;
  virtual void keyBoardViewHide(YcKeyBoardView& /*keyBoardView*/, ui::TextView& /*textView*/) {}
};
