#pragma once
// The photo picker's zoomable page: shows one picker photo (its picture, or its thumbnail
// while the address loads), zooms by pinch and double tap, reports a single tap to its tap
// handler when one is set, else to its delegate, and on a long press offers to save the
// picture into the photo album, telling the user briefly how that went.

#include <functional>
#include <memory>

#include "media/PickerPhoto.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/RemoteImage.h"
#include "ui/ZoomingImagePage.h"

namespace ui {
class LongPressGestureRecognizer;
}

namespace media {

class PickerPhotoPageDelegate;

class PickerPhotoPage : public ui::ZoomingImagePage, public ui::ActionSheetDelegate {
 public:
  static constexpr const char* kSheetTitle = "提示";
  static constexpr const char* kSaveTitle = "保存到相册";
  static constexpr const char* kCancelTitle = "取消";
  // What became of a picture the user saved, told briefly.
  static constexpr const char* kSavedText = "保存成功";
  static constexpr const char* kSaveRefusedText = "保存失败，请在设置中允许访问照片";
  static constexpr const char* kSaveFailedText = "保存失败";

  static std::shared_ptr<PickerPhotoPage> create(ui::Rect frame = {});
  explicit PickerPhotoPage(ui::Rect frame = {});
  ~PickerPhotoPage() override;

  const PickerPhoto& photo() const { return photo_; }
  // Shows the photo; a pending load of an earlier one is dropped.
  void setPhoto(PickerPhoto photo);
  // Whether the photo's address is still loading.
  bool isLoading() const { return handle_ != 0; }

  void setDelegate(std::weak_ptr<PickerPhotoPageDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<PickerPhotoPageDelegate> delegate() const { return delegate_.lock(); }
  void setTapHandler(std::function<void(PickerPhotoPage&)> handler) { tapHandler_ = std::move(handler); }
  bool hasTapHandler() const { return static_cast<bool>(tapHandler_); }

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

 protected:
  void didMoveToSuperview() override;
  void didMoveToWindow() override;

 private:
  void tapped();
  void installLongPress();
  void offerSaving();

  PickerPhoto photo_;
  ui::RemoteImage::Handle handle_ = 0;
  std::weak_ptr<PickerPhotoPageDelegate> delegate_;
  std::function<void(PickerPhotoPage&)> tapHandler_;
  std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
};

}  // namespace media
