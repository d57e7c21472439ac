#pragma once
// Told when the question-push switch of the discovery page moves.

namespace ui {
class Switch;
}
class FindTwoTableViewCell;

class OnclickSwitchDelegate {
 public:
  virtual ~OnclickSwitchDelegate() = default;
  virtual void changeCellSwitch(FindTwoTableViewCell& /*cell*/, ui::Switch& /*clickSwitch*/) {}
};
