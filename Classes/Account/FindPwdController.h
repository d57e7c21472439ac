#pragma once
// Password recovery ("找回密码"): a doctor who cannot log in sets a new password with the
// phone number and a code sent by SMS; the screen that opened it gets the phone back.

#include <functional>
#include <string>

#include "Tool/BasicViewController.h"

class FindPwdController : public BasicViewController {
 public:
  using ResumeBlock = std::function<void(const std::string& phone)>;
  static constexpr const char* kTitle = "找回密码";

  void viewDidLoad() override;

  const ResumeBlock& resumeBlock() const { return resumeBlock_; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

 private:
  ResumeBlock resumeBlock_;
};
