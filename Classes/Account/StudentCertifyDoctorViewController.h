#pragma once
// The page of a certified medical student: its button leads on to the doctor
// certification, whose result it passes on to its own opener.

#include <functional>
#include <memory>
#include <string>

#include "Account/CertifyViewControllerDelegate.h"
#include "Tool/BasicViewController.h"

namespace ui {
class Button;
}

class StudentCertifyDoctorViewController : public BasicViewController, public CertifyViewControllerDelegate {
 public:
  using ResumeBlock = std::function<void(bool success)>;

  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  const std::string& hospitalFlag() const { return hospitalFlag_; }
  void setHospitalFlag(std::string flag) { hospitalFlag_ = std::move(flag); }

  void viewDidLoad() override;
  void certifyViewController(CertifyViewController& screen, bool success) override;

 private:
  void continueCertifyAction();

  ResumeBlock resumeBlock_;
  std::string hospitalFlag_;
  std::shared_ptr<ui::Button> continueButton_;
};
