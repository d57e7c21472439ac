#pragma once
// The form with which an expert whose verification is missing asks for it: name, mobile
// and the department's phone go to the separate expert service, signed with that
// service's own key. An accepted request is remembered on the device, which makes the
// expert's identity "verification submitted".

#include <memory>
#include <string>

#include "Account/DoctorInfo.h"
#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

class ExpertCertifyController : public BasicViewController {
 public:
  // The check of the form's values (as the screen reads them: without the blank characters
  // around them), in the screen's order: the first failure's message, or nothing.
  static std::string validationMessage(const std::string& name, const std::string& mobile,
                                       const std::string& officePhone);

  void viewDidLoad() override;

 private:
  void submitAction();
  void buildLayout();
  void showError(const std::string& message);

  DoctorInfo userInfo_;
  std::shared_ptr<ui::TextField> tfName_;
  std::shared_ptr<ui::TextField> tfPhone_;
  std::shared_ptr<ui::TextField> tfOfficePhone_;
  std::shared_ptr<ui::Button> submitButton_;
};
