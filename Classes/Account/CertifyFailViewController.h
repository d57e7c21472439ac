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

  void setResumeBlock(ResumeBlock block) { resumeBlock_ = std::move(block); }
  void setIcon(std::shared_ptr<const ui::Image> icon) { icon_ = std::move(icon); }

  void viewDidLoad() override;

 private:
  void resetCertificationAction();

  ResumeBlock resumeBlock_;
  std::shared_ptr<const ui::Image> icon_;
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Button> resetButton_;
};
