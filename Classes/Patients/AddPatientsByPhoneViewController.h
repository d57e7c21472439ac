#pragma once
// "手机号码添加患者": the server sends the patient a text message inviting them. "发送" checks
// the number (eleven decimal digits) and stays inactive until the server has answered;
// "发送成功" goes back. Made and pushed by the adding page.

#include <memory>
#include <string>
#include <variant>

#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class AddPatientsByPhoneViewController : public BasicViewController {
 public:
  static constexpr double kButtonWidth = 60;
  static constexpr double kButtonHeight = 30;

  // The refusal of a typed number, or "" when it may be sent.
  static std::string phoneProblem(const std::string& phone);

  void viewDidLoad() override;
  void RightDown(ui::Button& button);

 private:
  void sent(const ApiAnswer<std::monostate>& answer);
  void endEditingEverywhere();

  std::shared_ptr<ui::TextField> phoneTextField_;
  std::shared_ptr<ui::Button> sendButton_;
};
