#pragma once
// The password change ("修改密码") of a signed-in doctor: the old and the new password go
// to the server encrypted; the remembered log-in keeps the new one. The session stays.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class TextField;
}

class UpdateViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

 private:
  void loadView() override;
  void updatePwAction();
  // Title "提示", the text, "确定"; no alert for an empty text.
  void showMessage(const std::string& text);

  std::weak_ptr<ui::TextField> oldPwTextField_;
  std::weak_ptr<ui::TextField> rePwTextField_;
  // The new password typed again; it must match the new one.
  std::weak_ptr<ui::TextField> confirmTextField_;
};
