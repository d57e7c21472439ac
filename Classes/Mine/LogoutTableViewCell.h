#pragma once
// A table row with the log-out button, on the same log-out as the settings; nothing shows
// it yet.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Button;
}

class LogoutTableViewCell : public ui::TableViewCell {
 public:
  static std::shared_ptr<LogoutTableViewCell> create();
  LogoutTableViewCell();

  const std::shared_ptr<ui::Button>& logoutButton() const { return button_; }
  // The log-out; a touch while one is on its way does nothing.
  void loginOutAction();

 private:
  std::shared_ptr<ui::Button> button_;
};
