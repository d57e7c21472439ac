#pragma once
// The photo browser's top bar: "index / count" over the bar's picture and, in delete
// mode, the "删除" button, which asks for confirmation and hands the index to resumeBlock.
// The button comes back a moment after each index change, so a quick second tap cannot
// delete a picture the user has not seen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/AlertViewDelegate.h"
#include "ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

struct BrowserPhotoItem;

class PhotoBrowserToolbar : public ui::View, public ui::AlertViewDelegate {
 public:
  using Photos = std::vector<std::shared_ptr<BrowserPhotoItem>>;
  static constexpr const char* kNoRemove = "NoRemove";
  static constexpr const char* kBackground = "photo_tool_bar";
  static constexpr double kButtonWidth = 60;
  static constexpr double kEnableDelay = 1.0;
  static constexpr double kEnableDelaySmallScreen = 1.5;

  static std::shared_ptr<PhotoBrowserToolbar> create(ui::Rect frame = {});
  explicit PhotoBrowserToolbar(ui::Rect frame = {});

  const std::string& flag() const { return flag_; }
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  // The browser's list, shared; assigning it builds the bar.
  void setPhotos(std::shared_ptr<Photos> photos);
  unsigned currentPhotoIndex() const { return currentPhotoIndex_; }
  void setCurrentPhotoIndex(unsigned index);
  void setResumeBlock(std::function<void(unsigned index)> block) { resumeBlock_ = std::move(block); }
  std::shared_ptr<ui::Button> saveImageBtn() const { return saveImageBtn_; }
  std::shared_ptr<ui::Label> indexLabel() const { return indexLabel_; }

  // The delete button's action.
  void removeImages();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  std::string flag_;
  std::shared_ptr<Photos> photos_;
  unsigned currentPhotoIndex_ = 0;
  std::function<void(unsigned)> resumeBlock_;
  std::shared_ptr<ui::Button> saveImageBtn_;
  std::shared_ptr<ui::Label> indexLabel_;
  unsigned enableRound_ = 0;
};
