#pragma once
// Example pictures of the certification screens, full screen, one per page, swiped
// sideways; the user leaves by the back arrow. Shows pictures only.

#include <memory>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"

namespace ui {
class Image;
class ScrollView;
}  // namespace ui

class BrowserPhotoController : public BasicViewController {
 public:
  // Opens the viewer on the second picture.
  static constexpr const char* kSecond = "second";
  // Where a picture's centre stands, as a fraction of the screen's height.
  static constexpr double kCentreHeight = 0.4;

  // The pictures in page order; add them before the view loads.
  std::vector<std::shared_ptr<const ui::Image>>& arrPhoto() { return arrPhoto_; }
  const std::string& pictureType() const { return pictureType_; }
  void setPictureType(std::string type) { pictureType_ = std::move(type); }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }

  void viewDidLoad() override;
  void initScrollView();

 private:
  std::vector<std::shared_ptr<const ui::Image>> arrPhoto_;
  std::string pictureType_;
  std::shared_ptr<ui::ScrollView> scrollView_;
};
