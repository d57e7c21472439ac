#pragma once
// Phone binding ("绑定手机号"): the signed-in doctor binds a phone number with a code sent
// by SMS; the stored doctor record then carries the new number.

#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class SmsCodeSender;

class BindPhoneViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

  void onclickGetCodeAction();
  void onclickBindPhoneAction();
  // Title "提示", the text (empty when there is none), "确定".
  void showMessage(const std::string& text);

  std::shared_ptr<ui::TextField> phoneTextField() const { return phoneTextField_.lock(); }
  std::shared_ptr<ui::TextField> codeTextField() const { return codeTextField_.lock(); }
  std::shared_ptr<ui::Button> getCodeButton() const { return getCodeButton_.lock(); }
  const std::shared_ptr<SmsCodeSender>& codeSender() const { return codeSender_; }

 private:
  void loadView() override;

  std::weak_ptr<ui::TextField> phoneTextField_;
  std::weak_ptr<ui::TextField> codeTextField_;
  std::weak_ptr<ui::Button> getCodeButton_;
  std::shared_ptr<SmsCodeSender> codeSender_;
};
