#pragma once
// Told when the switch of a settings row moves: the message settings and the
// question-area settings store what it now says.

namespace ui {
class Switch;
}
class MessageSettingTableViewCell;

class OnclickCellSwitchDelegate {
 public:
  virtual ~OnclickCellSwitchDelegate() = default;
  virtual void changeCellSwitch(MessageSettingTableViewCell& /*cell*/, ui::Switch& /*clickSwitch*/) {}
};
