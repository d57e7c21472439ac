#pragma once
// The picture grid of the screens that write to a treatment record: the thumbnails of the
// pictures attached so far and, always last, the add tile. A tap on the tile offers the
// camera and the album; every pick is uploaded at once to the picture host and each
// picture keeps the address its upload gave it, so a save sends only addresses. A tap on a
// thumbnail opens the pictures full screen, where one can be deleted.
//
// One list holds every attachment with its picture, its picked item and its address, so a
// deletion or a late or short reply can never pair an address with another picture. An
// upload's reply fills its own attachments in part order; those it leaves without an
// address failed and leave the grid, with "网络连接异常" under the one-alert rule.
//
// The host screen owns the grid, gives it the controller to present from, and hears when
// the grid changes size (each host grows its own way) and when uploads start and end (its
// save waits for them).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/PickerBrowserViewControllerDataSource.h"
#include "Tool/PickerBrowserViewControllerDelegate.h"
#include "base/Value.h"
#include "media/AssetPickerControllerDelegate.h"
#include "media/ImagePickerControllerDelegate.h"
#include "ui/ActionSheetDelegate.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/Geometry.h"

namespace ui {
class CollectionView;
class Image;
}  // namespace ui

class BasicViewController;

class RecordPictures : public std::enable_shared_from_this<RecordPictures>,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegate,
                       public ui::ActionSheetDelegate,
                       public media::AssetPickerControllerDelegate,
                       public media::ImagePickerControllerDelegate,
                       public PickerBrowserViewControllerDataSource,
                       public PickerBrowserViewControllerDelegate {
 public:
  static constexpr const char* kCellIdentifier = "StudentCertifyCollectionViewCell";
  static constexpr double kItemSide = 40;
  static constexpr double kSpacing = 16;
  static constexpr double kRowHeight = 56;
  static constexpr int kAlbumMaximum = 9;
  static constexpr int kCameraMaximum = 1;

  // What made the grid change size: a camera shot, or an album pick or a deletion.
  enum class Change { Camera, AlbumOrDeletion };

  // One attached picture.
  struct Attachment {
    std::shared_ptr<const ui::Image> thumbnail;  // what the grid shows
    std::shared_ptr<const ui::Image> picture;    // what was uploaded
    std::string address;                         // once its upload has answered
    std::uint64_t upload = 0;
    std::size_t part = 0;  // its place in that upload, from 0
  };

  static std::shared_ptr<RecordPictures> create(std::weak_ptr<BasicViewController> host, ui::Rect frame);

  std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_; }
  // Told after every change of the grid's rows, with what made it.
  void setOnResize(std::function<void(Change change, int rows)> onResize) { onResize_ = std::move(onResize); }
  // Told when uploads start and when the last one has answered.
  void setOnUploading(std::function<void(bool uploading)> onUploading) { onUploading_ = std::move(onUploading); }

  const std::vector<Attachment>& attachments() const { return attachments_; }
  bool isUploading() const { return uploadsUnderWay_ > 0; }
  // The addresses that have arrived, in the grid's order, joined by "|"; "" without one.
  std::string joinedAddresses() const;

  // Columns of the grid on a main screen `screenHeight` points high: 5 up to 568, 6 at 667, 7 else.
  static int columnsFor(double screenHeight);
  // Rows that `items` (the add tile counted) fill on the main screen.
  static int rowsFor(std::size_t items);
  int rows() const { return rowsFor(attachments_.size() + 1); }
  // The height of a course entry's picture area for `rows`: rows × 56 + 145, at most the
  // main screen's height less the bars' 64 points.
  static double courseAreaHeight(int rows);

  // The addresses of an upload's reply: its `data` as a list of texts, in part order;
  // nothing when the reply is no object or `data` no list. The picture server sends no
  // `code`; one that is there and not exactly 0 (null, "", a number no double holds among
  // them) is a refusal and gives nothing too.
  static std::optional<std::vector<std::string>> uploadedAddresses(const base::Value& reply);

  // The grid.
  int numberOfItemsInSection(ui::CollectionView&, int section) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 const ui::IndexPath& path) override;
  void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;
  // The choice of source.
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  // The pickers.
  void assetPickerControllerDidFinishPicking(media::AssetPickerController&, const std::vector<media::Asset>&) override;
  void assetPickerControllerDidCancel(media::AssetPickerController&) override;
  void imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&, const media::PickedMedia&) override;
  void imagePickerControllerDidCancel(media::ImagePickerController&) override;
  // The browser.
  int numberOfItemsInSection(PickerBrowserViewController&, int section) override;
  media::PickerPhoto photoAtIndexPath(PickerBrowserViewController& browser, const ui::IndexPath& path) override;
  void removePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& path) override;

  // Attaches pictures and uploads them as one request, as a pick does.
  void attach(const std::vector<std::pair<std::shared_ptr<const ui::Image>, std::shared_ptr<const ui::Image>>>& pictures,
              Change change);

 private:
  RecordPictures(std::weak_ptr<BasicViewController> host, ui::Rect frame);
  void reload(Change change);
  void uploaded(std::uint64_t upload, const base::Value& reply);
  void openBrowser(int item);

  std::weak_ptr<BasicViewController> host_;
  std::shared_ptr<ui::CollectionView> collectionView_;
  std::shared_ptr<const ui::Image> addTile_;
  std::vector<Attachment> attachments_;
  std::uint64_t lastUpload_ = 0;
  int uploadsUnderWay_ = 0;
  std::function<void(Change, int)> onResize_;
  std::function<void(bool)> onUploading_;
};
