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
  static constexpr const char* kTitle = "审核中";
  // The frames are the pictures "checking_1" to "checking_3".
  static constexpr const char* kFrameFormat = "checking_%d";
  static constexpr int kFrameCount = 3;
  static constexpr double kStepSeconds = 1.0;
  static constexpr const char* kExplanation = "您的认证资料已提交，我们将在1~3个工作日内完成审核，请耐心等待";

  void viewDidLoad() override;

  // The number of the frame shown last (1 to 3).
  int index() const { return index_; }
  const std::shared_ptr<ui::ImageView>& imgChecking() const { return imgChecking_; }
  const std::shared_ptr<ui::ImageView>& firstImageView() const { return firstImageView_; }
  const std::shared_ptr<ui::ImageView>& secondImageView() const { return secondImageView_; }
  const std::shared_ptr<ui::ImageView>& thirdImageView() const { return thirdImageView_; }

 private:
  void buildLayout();
  void scheduleStep();
  void step();

  int index_ = 1;
  std::shared_ptr<ui::ImageView> imgChecking_;
  std::shared_ptr<ui::ImageView> firstImageView_;
  std::shared_ptr<ui::ImageView> secondImageView_;
  std::shared_ptr<ui::ImageView> thirdImageView_;
};
