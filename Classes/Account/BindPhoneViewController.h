#pragma once
// Phone binding ("绑定手机号"): the signed-in doctor binds a phone number with a code sent
// by SMS; the stored doctor record then carries the new number.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class TextField;
}  // namespace ui

class SmsCodeSender;

class BindPhoneViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

  // Title "提示", the text (empty when there is none), "确定".
  void showMessage(const std::string& text);

 private:
  void loadView() override;
  void onclickGetCodeAction();
  void onclickBindPhoneAction();

  std::weak_ptr<ui::TextField> phoneTextField_;
  std::weak_ptr<ui::TextField> codeTextField_;
  std::shared_ptr<SmsCodeSender> codeSender_;
};
