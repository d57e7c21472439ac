#pragma once
// "设置科室电话": the editor of the department's telephone of the family-doctor service. The
// field starts with the number handed in; the edit button hands back the text as typed
// (unchecked) and closes the page.

#include <functional>
#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class TextField;
}

class FamilyDoctorSetDeskPhoneViewController : public BasicViewController {
 public:
  static constexpr const char* kEditImage = "medicalEidt";

  const std::string& phone() const { return phone_; }
  void setPhone(std::string phone) { phone_ = std::move(phone); }
  void setBack(std::function<void(const std::string&)> back) { back_ = std::move(back); }
  std::shared_ptr<ui::TextField> phoneTextField() const { return phoneTextField_; }

  void viewDidLoad() override;
  // The edit button.
  void RightDown();

 private:
  std::string phone_;
  std::function<void(const std::string&)> back_;
  std::shared_ptr<ui::TextField> phoneTextField_;
};
