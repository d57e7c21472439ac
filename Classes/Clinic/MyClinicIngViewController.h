#pragma once
// "审核中": an application for a clinic service is under review. Three dots step along
// once a second while the page is on its stack. After a successful application (`from` 1)
// the back arrow skips the application and its introduction and returns to the screen above
// the stack's root; otherwise it pops the page alone.

#include <cstdint>
#include <memory>

#include "Tool/BasicViewController.h"

namespace base {
class Timer;
}
namespace ui {
class ImageView;
}

class MyClinicIngViewController : public BasicViewController {
 public:
  static constexpr double kStepSeconds = 1.0;

  ~MyClinicIngViewController() override;

  std::int32_t from() const { return from_; }
  void setFrom(std::int32_t from) { from_ = from; }

  std::shared_ptr<ui::ImageView> firstImageView() const { return firstImageView_; }
  std::shared_ptr<ui::ImageView> secondImageView() const { return secondImageView_; }
  std::shared_ptr<ui::ImageView> thirdImageView() const { return thirdImageView_; }

  void viewDidLoad() override;
  void didMoveToParentViewController(ui::ViewController* parent) override;
  void comeBack() override;

  // The next step of the dots, a second from now.
  void openCarousel();
  // One step: the hollow dot moves one place to the right.
  void changeView();

 private:
  std::int32_t from_ = 0;
  std::int32_t index_ = 0;
  std::shared_ptr<base::Timer> timer_;
  std::shared_ptr<ui::ImageView> firstImageView_;
  std::shared_ptr<ui::ImageView> secondImageView_;
  std::shared_ptr<ui::ImageView> thirdImageView_;
};
