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
  static constexpr const char* kTitle = "专家认证";
  static constexpr const char* kSubmitTitle = "提交";
  static constexpr const char* kPlaceholderColor = "#cccccc";

  static constexpr const char* kNoNameText = "请输入您的姓名";
  static constexpr const char* kBadNameText = "姓名需要输入2~4个汉字";
  static constexpr const char* kNoMobileText = "请输入您的手机号";
  static constexpr const char* kBadMobileText = "请输入正确的手机号！";
  static constexpr const char* kNoOfficePhoneText = "请输入您所在科室的科室电话";
  static constexpr const char* kBadOfficePhoneText = "请输入正确的座机号！";
  static constexpr const char* kSubmittedText = "提交成功";
  static constexpr const char* kRefusedText = "对不起，提交失败";
  static constexpr const char* kFailedText = "对不起，网络原因，提交失败";
  static constexpr double kMessageSeconds = 0.5;

  // The check of the form, in the screen's order: the first failure's message, or nothing.
  static std::string validationMessage(const std::string& name, const std::string& mobile,
                                       const std::string& officePhone);

  void viewDidLoad() override;
  void submitAction();

  const std::shared_ptr<ui::TextField>& tfName() const { return tfName_; }
  const std::shared_ptr<ui::TextField>& tfPhone() const { return tfPhone_; }
  const std::shared_ptr<ui::TextField>& tfOfficePhone() const { return tfOfficePhone_; }
  const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
  const DoctorInfo& userInfo() const { return userInfo_; }

 private:
  void buildLayout();
  void showError(const std::string& message);

  DoctorInfo userInfo_;
  std::shared_ptr<ui::TextField> tfName_;
  std::shared_ptr<ui::TextField> tfPhone_;
  std::shared_ptr<ui::TextField> tfOfficePhone_;
  std::shared_ptr<ui::Button> submitButton_;
};
