#pragma once
// Shown instead of a certification form while a submitted certification waits for the
// server's review: "审核中" over a picture that cycles through three frames, one a second,
// for as long as the screen exists.

#include <memory>

#include "Tool/BasicViewController.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class CertifyingViewController : public BasicViewController {
 public:
  void viewDidLoad() override;

 private:
  void buildLayout();
  void scheduleStep();
  void step();

  // The number of the frame shown last (1 to 3).
  int index_ = 1;
  std::shared_ptr<ui::ImageView> imgChecking_;
  std::shared_ptr<ui::ImageView> firstImageView_;
  std::shared_ptr<ui::ImageView> secondImageView_;
  std::shared_ptr<ui::ImageView> thirdImageView_;
};
