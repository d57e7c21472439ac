#pragma once
// A full-screen browser of the pictures an opener shows in a row (picked for a record or
// a post, or a post's pictures): it opens out of the tapped thumbnail (or fades in), pages
// sideways with a 20-point gap, shows "page / count" near the bottom, closes into the
// thumbnail on a single tap and, when the opener allows editing, deletes the current
// picture after a confirmation. Presented modally by show().

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Tool/BasicViewController.h"
#include "media/PickerPhoto.h"
#include "media/PickerPhotoPageDelegate.h"
#include "ui/AlertViewDelegate.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/Geometry.h"
#include "ui/IndexPath.h"

namespace ui {
class Button;
class CollectionView;
class Image;
class ImageView;
class Label;
}  // namespace ui

class PickerBrowserViewControllerDataSource;
class PickerBrowserViewControllerDelegate;

class PickerBrowserViewController : public BasicViewController,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegate,
                                    public media::PickerPhotoPageDelegate,
                                    public ui::AlertViewDelegate {
 public:
  // How the browser opens and closes.
  enum Status : unsigned { kZoomFromSource = 0, kFade = 1 };
  static constexpr const char* kDismissPhoto = "dismissPhoto";
  static constexpr const char* kCellIdentifier = "collectionViewCell";
  static constexpr const char* kDeleteImage = "nav_delete_btn";
  static constexpr double kGap = 20;
  static constexpr double kAnimationDuration = 0.35;
  static constexpr double kMaximumScale = 3;
  static constexpr double kToolBarHeight = 44;

  void setDataSource(std::weak_ptr<PickerBrowserViewControllerDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
  }
  void setDelegate(std::weak_ptr<PickerBrowserViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  const ui::IndexPath& currentIndexPath() const { return currentIndexPath_; }
  void setCurrentIndexPath(ui::IndexPath path) { currentIndexPath_ = path; }
  bool editing() const { return editing_; }
  void setEditing(bool editing) { editing_ = editing; }
  unsigned status() const { return status_; }
  void setStatus(unsigned status) { status_ = status; }

  // The pictures, asked once of the data source at first use and then changed only by deletions.
  const std::vector<media::PickerPhoto>& photos();
  int currentPage() const { return currentPage_; }
  std::shared_ptr<ui::Label> pageLabel() const { return pageLabel_.lock(); }
  std::shared_ptr<ui::Button> deleleBtn() const { return deleleBtn_.lock(); }
  std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }

  // Presents the browser, not animated, over the key window's root controller.
  void show();
  void reloadData();
  void setPageLabelPage(int page);
  // The frame that fits the picture into the screen, magnified at most three times.
  static ui::Rect setMaxMinZoomScalesForCurrentBounds(const std::shared_ptr<const ui::Image>& image);
  // The root view of the screen that shows `view`.
  static std::shared_ptr<ui::View> getParsentView(const std::shared_ptr<ui::View>& view);
  // The delete button's action: asks for confirmation unless the delegate refuses.
  void deletePhoto();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& path) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void photoPageDidTap(media::PickerPhotoPage& page) override;
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  int dataSourceCount();
  media::PickerPhoto photoAt(int item);
  // Where a source view stands on its screen; nothing without a source or superview.
  static std::optional<ui::Rect> frameOnScreen(const std::shared_ptr<ui::View>& source);
  void hideNavigationBar();
  void closeAfterLastDeletion();

  std::weak_ptr<PickerBrowserViewControllerDataSource> dataSource_;
  std::weak_ptr<PickerBrowserViewControllerDelegate> delegate_;
  ui::IndexPath currentIndexPath_;
  bool editing_ = false;
  unsigned status_ = kZoomFromSource;
  std::vector<media::PickerPhoto> photos_;
  bool photosFilled_ = false;
  int currentPage_ = 0;
  bool opened_ = false;
  bool reloaded_ = false;
  std::function<void(int page)> disMissBlock_;
  std::shared_ptr<ui::View> cover_;
  std::weak_ptr<ui::Label> pageLabel_;
  std::weak_ptr<ui::Button> deleleBtn_;
  std::weak_ptr<ui::CollectionView> collectionView_;
};
