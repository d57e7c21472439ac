#pragma once
// The page of a student whose certification was refused: it leads back to the student
// certification form, whose result it passes on to its own opener.

#include <functional>
#include <memory>

#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class Image;
class ImageView;
}  // namespace ui

class CertifyFailViewController : public BasicViewController {
 public:
  using ResumeBlock = std::function<void(bool success)>;

  static constexpr const char* kTitle = "认证失败";
  static constexpr const char* kNoticeText = "很抱歉，您的学生认证未通过审核，请重新提交认证资料";
  static constexpr const char* kResetTitle = "重新认证";
  static constexpr const char* kDefaultIcon = "icon_default";
  // The doctor certification reached from the form opened here is told where it came from.
  static constexpr const char* kFailStuToDoctorCer = "failStuToDoctorCer";

  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  void setIcon(std::shared_ptr<const ui::Image> icon) { icon_ = std::move(icon); }

  void viewDidLoad() override;
  void resetCertificationAction();

  std::shared_ptr<ui::ImageView> iconView() const { return iconView_; }
  std::shared_ptr<ui::Button> resetButton() const { return resetButton_; }

 private:
  ResumeBlock resumeBlock_;
  std::shared_ptr<const ui::Image> icon_;
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Button> resetButton_;
};
