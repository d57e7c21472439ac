#pragma once
// The free-text editor of the self-introduction and of the honours. From the profile it
// saves the introduction to the server itself; for the certification form ("certifyProfile",
// "honour") it only checks the text and hands it back.

#include <functional>
#include <memory>
#include <string>

#include "Tool/BasicViewController.h"

namespace ui {
class Button;
class Label;
class TextView;
}  // namespace ui

class PersonalProfileController : public BasicViewController {
 public:
  static constexpr const char* kCertifyProfileFlag = "certifyProfile";
  static constexpr const char* kHonourFlag = "honour";

  using ResumeBlock = std::function<void(const std::string& text)>;

  void viewDidLoad() override;

  void setProfile(const std::string& profile) { profile_ = profile; }
  const std::string& profile() const { return profile_; }
  void setFlag(const std::string& flag) { flag_ = flag; }
  const std::string& flag() const { return flag_; }
  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }

  // The part between the first "<b>" and the first "</b>" when that mark follows it; else the text.
  static std::string reduceBoldMarks(const std::string& text);

 private:
  void saveAction();
  void showRefusal(const std::string& text);
  void finish(const std::string& text);

  std::string profile_;
  std::string flag_;
  ResumeBlock resumeBlock_;
  std::shared_ptr<ui::TextView> tvProfile_;
  std::shared_ptr<ui::Label> lbWords_;
  std::shared_ptr<ui::Button> saveButton_;
};
