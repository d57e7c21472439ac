#pragma once
// "接受服务电话": the three telephones the phone-doctor service calls. Editable, the save
// button hands back the three texts as typed (empty ones too) and closes the page; with
// `whereIndex` 1 it only shows them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"

namespace ui {
class TextField;
}

class PhoneDoctorSetServiceCallViewController : public BasicViewController {
 public:
  static constexpr std::int32_t kReadOnly = 1;

  void setPhone(std::string phone) { phone_ = std::move(phone); }
  void setPhone1(std::string phone) { phone1_ = std::move(phone); }
  void setPhone2(std::string phone) { phone2_ = std::move(phone); }
  void setWhereIndex(std::int32_t index) { whereIndex_ = index; }
  void setBackPhoneArray(std::function<void(const std::vector<std::string>&)> back) { backPhoneArray_ = std::move(back); }

  std::shared_ptr<ui::TextField> normalPhoneTextField() const { return normalPhoneTextField_; }
  std::shared_ptr<ui::TextField> standbyOneTextField() const { return standbyOneTextField_; }
  std::shared_ptr<ui::TextField> standbyTwoTextField() const { return standbyTwoTextField_; }

  void viewDidLoad() override;
  // The save button.
  void RightDown();

 private:
  std::string phone_;
  std::string phone1_;
  std::string phone2_;
  std::int32_t whereIndex_ = 0;
  std::function<void(const std::vector<std::string>&)> backPhoneArray_;
  std::shared_ptr<ui::TextField> normalPhoneTextField_;
  std::shared_ptr<ui::TextField> standbyOneTextField_;
  std::shared_ptr<ui::TextField> standbyTwoTextField_;
};
