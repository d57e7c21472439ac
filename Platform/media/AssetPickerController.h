#pragma once
// Chooses several pictures from the photo album, never more than a maximum. The
// screen lists the album's pictures as buttons that select and deselect (each with its
// thumbnail once decoded), a count of the choice, and the done and cancel buttons; the
// pictures come back in the order chosen, each with a square thumbnail, once the chosen
// ones are decoded at full size off the main thread. Without permission the screen
// offers nothing.

#include <memory>
#include <vector>

#include "media/PhotoLibrary.h"
#include "ui/ImageRequests.h"
#include "ui/ViewController.h"

namespace ui {
class Button;
class Label;
}

namespace media {

class AssetPickerControllerDelegate;

class AssetPickerController : public ui::ViewController {
 public:
  static constexpr const char* kDoneTitle = "完成";
  static constexpr const char* kCancelTitle = "取消";
  static constexpr const char* kRefused = "无法访问照片";
  static constexpr double kThumbnailSide = 75;
  static constexpr double kRowHeight = 44;

  static std::shared_ptr<AssetPickerController> create();

  void setMaximumNumberOfSelection(int maximum) { maximum_ = std::max(1, maximum); }
  int maximumNumberOfSelection() const { return maximum_; }
  void setDelegate(std::weak_ptr<AssetPickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::vector<PhotoLibrary::Picture>& pictures() const { return pictures_; }
  // Indexes of the chosen pictures, in the order chosen.
  const std::vector<std::size_t>& selection() const { return selection_; }
  // Chooses or unchooses a picture; choosing one more than the maximum is refused (false).
  bool toggle(std::size_t index);
  // The delegate hears once the chosen pictures are decoded (at once when all are at hand);
  // a chosen file that turns out to be no picture is left out. Choices wait meanwhile.
  void done();
  void cancel();

  void viewDidLoad() override;

 private:
  void showPictures();
  void refreshCount();
  void finish(const std::vector<std::size_t>& chosen, const std::vector<std::shared_ptr<const ui::Image>>& images);

  int maximum_ = 9;
  std::weak_ptr<AssetPickerControllerDelegate> delegate_;
  std::vector<PhotoLibrary::Picture> pictures_;
  std::vector<std::size_t> selection_;
  std::vector<std::shared_ptr<ui::View>> rows_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::shared_ptr<ui::Label> count_;
  ui::ImageRequests thumbnails_;
  ui::ImageRequests picking_;
  bool finishing_ = false;
};

}  // namespace media
