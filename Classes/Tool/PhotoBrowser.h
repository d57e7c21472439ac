#pragma once
// Pictures full screen over the whole application, growing out of the tapped thumbnail:
// pages sideways with zoom and a bar with the position. In delete mode (a pictureType) the
// bar offers "删除": the opener hears of each deletion at once, and on closing the pictures
// left go to the opener's write-back, which keeps them in its own store. With the flag
// "NoRemove" it only shows.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Tool/BrowserPhotoItem.h"
#include "Tool/PhotoBrowserViewDelegate.h"
#include "base/PropertyList.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/ViewController.h"

namespace ui {
class Image;
class ScrollView;
}  // namespace ui

class PhotoBrowserDelegate;
class PhotoBrowserToolbar;
class PhotoBrowserView;

class PhotoBrowser : public ui::ViewController, public ui::ScrollViewDelegate, public PhotoBrowserViewDelegate {
 public:
  using Images = std::vector<std::shared_ptr<const ui::Image>>;
  // The pictures left after deletions, as small JPEGs, beside their addresses.
  using WriteBack = std::function<void(std::vector<base::Bytes> pictures, std::vector<std::string> urls)>;
  static constexpr const char* kPictureTypeLicence = "pictureTypeLicence";
  static constexpr const char* kPictureTypeIdentityCard = "pictureTypeIdentityCard";
  static constexpr const char* kStudentCertify = "studentCertify";
  static constexpr const char* kNoRemove = "NoRemove";
  // True from the first deletion until the browser closes.
  static constexpr const char* kNeedRemove = "needRemove";
  static constexpr double kPageGap = 10;
  static constexpr double kToolbarHeight = 66;
  static constexpr double kStoreQuality = 0.1;
  static constexpr double kHideDelay = 1;
  static constexpr std::size_t kMaximumSparePages = 2;

  static std::shared_ptr<PhotoBrowser> create();
  // One picture by its address, only shown ("NoRemove"), over the whole application.
  static std::shared_ptr<PhotoBrowser> showPicture(const std::string& url);

  const std::vector<std::shared_ptr<BrowserPhotoItem>>& photos() const { return *photos_; }
  // Numbers the items and marks the one at the current index as shown first.
  void setPhotos(std::vector<std::shared_ptr<BrowserPhotoItem>> photos);
  unsigned currentPhotoIndex() const { return currentPhotoIndex_; }
  // Marks the item shown first; once the view is loaded, moves the pager there.
  void setCurrentPhotoIndex(unsigned index);
  void setDelegate(std::weak_ptr<PhotoBrowserDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::string& pictureType() const { return pictureType_; }
  void setPictureType(std::string type) { pictureType_ = std::move(type); }
  // Called once on closing when at least one picture was deleted, after "删除成功" shows.
  void setWriteBack(WriteBack writeBack) { writeBack_ = std::move(writeBack); }
  Images& arrPhoto() { return arrPhoto_; }
  std::vector<std::string>& arrUrl() { return arrUrl_; }
  const std::string& flag() const { return flag_; }
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  bool isRemoved() const { return isRemoved_; }

  std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_; }
  std::shared_ptr<PhotoBrowserToolbar> toolbar() const { return toolbar_; }
  // The pages in the pager and the spare ones kept for reuse.
  const std::set<std::shared_ptr<PhotoBrowserView>>& visiblePhotoViews() const { return visible_; }
  const std::set<std::shared_ptr<PhotoBrowserView>>& reusablePhotoViews() const { return reusable_; }

  // Puts the browser over the key window and makes it a child of the window's root.
  void show();
  void removeImage(unsigned index);
  void showPhotos();

  void viewDidLoad() override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void photoViewImageFinishLoad(PhotoBrowserView& page, bool success) override;
  void photoViewDidEndZoom(PhotoBrowserView* page) override;

 private:
  void createScrollView();
  void createToolbar();
  void updateTollbarState();
  void showPhotoViewAtIndex(int index);
  void writeBack();

  std::shared_ptr<std::vector<std::shared_ptr<BrowserPhotoItem>>> photos_ =
      std::make_shared<std::vector<std::shared_ptr<BrowserPhotoItem>>>();
  unsigned currentPhotoIndex_ = 0;
  std::weak_ptr<PhotoBrowserDelegate> delegate_;
  std::string pictureType_;
  WriteBack writeBack_;
  Images arrPhoto_;
  std::vector<std::string> arrUrl_;
  std::string flag_;
  bool isRemoved_ = false;
  bool isChange_ = false;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<PhotoBrowserToolbar> toolbar_;
  std::set<std::shared_ptr<PhotoBrowserView>> visible_;
  std::set<std::shared_ptr<PhotoBrowserView>> reusable_;
};
