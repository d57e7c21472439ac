/*
 * Runs a grid of pictures that are uploaded once picked, with one more item at the end for adding.
 * Camera and album both lead to attach(), which lists the pictures at once and sends them as one
 * batch; uploaded() then gives each its address by batch number and place in the batch, and takes
 * out those left without one. The browser shows and deletes from the same attachments_. Changes to
 * the list end in reload(), which tells the owner to resize, and onUploading_ marks the start of
 * the first and the end of the last overlapping upload.
 */
#include "Patients/RecordPictures.h"

#include <algorithm>

#include "Patients/PatientsTexts.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/BasicViewController.h"
#include "Tool/PickerBrowserViewController.h"
#include "Tool/PictureSource.h"
#include "Tool/ScreenMessage.h"
#include "Tool/StudentCertifyCollectionViewCell.h"
#include "Tool/ZVNavigationController.h"
#include "media/AssetPickerController.h"
#include "media/ImagePickerController.h"
#include "ui/ActionSheet.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewFlowLayout.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Screen.h"

namespace {

namespace picturesTexts = PatientsTexts::Pictures;

}  // namespace

std::shared_ptr<RecordPictures> RecordPictures::create(std::weak_ptr<BasicViewController> host, ui::Rect frame) {
  std::shared_ptr<RecordPictures> pictures(new RecordPictures(std::move(host), frame));
  // The grid is wired here and not in the constructor, because a weak pointer to the object exists
  // only once a shared pointer owns it.
  pictures->collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(pictures));
  pictures->collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(pictures));
  pictures->collectionView_->reloadData();
  return pictures;
}

RecordPictures::RecordPictures(std::weak_ptr<BasicViewController> host, ui::Rect frame)
    : host_(std::move(host)), addTile_(ui::Image::named(picturesTexts::kAddTile)) {
  auto layout = ui::CollectionViewFlowLayout::create();
  layout->setItemSize({kItemSide, kItemSide});
  layout->setMinimumInteritemSpacing(kSpacing);
  layout->setMinimumLineSpacing(kSpacing);
  collectionView_ = ui::CollectionView::create(frame, layout);
  collectionView_->setBackgroundColor(ui::Color::whiteColor());
  collectionView_->registerClass(kCellIdentifier, [] { return StudentCertifyCollectionViewCell::create(); });
}

// Heights must match exactly; any other, smaller or larger, gets 7. The result is never 0, which
// rowsFor() needs for its division.
int RecordPictures::columnsFor(double screenHeight) {
  if (screenHeight == 480 || screenHeight == 568) return 5;
  if (screenHeight == 667) return 6;
  return 7;
}

int RecordPictures::rowsFor(std::size_t items) {
  const auto columns = static_cast<std::size_t>(columnsFor(ui::Screen::main().bounds().height()));
  // Rounds up: with 6 columns, 6 items give 11 / 6 = 1 row and 7 items give 12 / 6 = 2.
  return static_cast<int>((items + columns - 1) / columns);
}

double RecordPictures::courseAreaHeight(int rows) {
  // Grows with the rows up to a limit: on a screen 568 high the area stops at 504.
  return std::min(rows * kRowHeight + 145, ui::Screen::main().bounds().height() - 64);
}

// Pictures still uploading have no address and are left out, so the text is complete only when no
// upload is under way. Addresses "a", "" and "b" give "a|b".
std::string RecordPictures::joinedAddresses() const {
  std::string joined;
  for (const auto& attachment : attachments_) {
    if (attachment.address.empty()) continue;
    if (!joined.empty()) joined += '|';
    joined += attachment.address;
  }
  return joined;
}

// Nothing means the whole reply is of no use; an empty text inside the list means that only that
// picture has no address.
std::optional<std::vector<std::string>> RecordPictures::uploadedAddresses(const base::Value& reply) {
  if (!reply.is_object()) return std::nullopt;
  if (ApiReply::codeRefuses(reply)) return std::nullopt;
  const base::Value& data = base::member(reply, "data");
  if (!data.is_array()) return std::nullopt;
  std::vector<std::string> addresses;
  // A hole keeps its place, so the later parts still meet their own pictures.
  for (const auto& item : data) addresses.push_back(item.is_string() ? item.get<std::string>() : std::string());
  return addresses;
}

int RecordPictures::numberOfItemsInSection(ui::CollectionView&, int) {
  return static_cast<int>(attachments_.size()) + 1;
}

std::shared_ptr<ui::CollectionViewCell> RecordPictures::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                               const ui::IndexPath& path) {
  auto cell = view.dequeueReusableCell(kCellIdentifier, path);
  const auto item = static_cast<std::size_t>(path.item());
  // A reused cell may still show another picture, so the image is set for the add tile too.
  if (auto picture = std::dynamic_pointer_cast<StudentCertifyCollectionViewCell>(cell))
    picture->imageView()->setImage(item < attachments_.size() ? attachments_[item].thumbnail : addTile_);
  return cell;
}

void RecordPictures::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) {
  auto host = host_.lock();
  if (!host) return;
  // The last item is the add tile.
  if (static_cast<std::size_t>(path.item()) == attachments_.size()) {
    PictureSource::showSheet(*host, weak_from_this(), picturesTexts::kCamera, picturesTexts::kAlbum);
    return;
  }
  openBrowser(path.item());
}

// Grid item and browser item share the same index into attachments_, so the tapped item can be
// passed on unchanged.
void RecordPictures::openBrowser(int item) {
  auto browser = AllocDeallocViewController::create<PickerBrowserViewController>();
  browser->setEditing(true);
  browser->setDataSource(std::weak_ptr<PickerBrowserViewControllerDataSource>(shared_from_this()));
  browser->setDelegate(std::weak_ptr<PickerBrowserViewControllerDelegate>(shared_from_this()));
  browser->setCurrentIndexPath(ui::IndexPath::forItem(item, 0));
  browser->show();
}

void RecordPictures::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  auto host = host_.lock();
  if (!host) return;
  // Choosing by title keeps this independent of the button order, and a button with another title
  // does nothing.
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  if (title == picturesTexts::kAlbum) {
    if (PictureSource::presentAlbumRefusal(*host, ZVNavigationController::create)) return;
    PictureSource::openAssetPicker(*host, kAlbumMaximum, weak_from_this());
  } else if (title == picturesTexts::kCamera) {
    // The camera opens even after the refusal alert; it yields nothing while refused.
    PictureSource::openCamera(*host, weak_from_this());
  }
}

void RecordPictures::assetPickerControllerDidFinishPicking(media::AssetPickerController&,
                                                           const std::vector<media::Asset>& assets) {
  if (auto host = host_.lock()) host->dismissViewControllerAnimated(true);
  std::vector<std::pair<std::shared_ptr<const ui::Image>, std::shared_ptr<const ui::Image>>> pictures;
  for (const auto& asset : assets) {
    // Without a full picture there is nothing to upload, so the asset is skipped; a missing
    // thumbnail is replaced by the full picture.
    if (!asset.fullImage || asset.fullImage->isEmpty()) continue;
    pictures.emplace_back(asset.thumbnail ? asset.thumbnail : asset.fullImage, asset.fullImage);
  }
  attach(pictures, Change::AlbumOrDeletion);
}

void RecordPictures::assetPickerControllerDidCancel(media::AssetPickerController&) {
  if (auto host = host_.lock()) host->dismissViewControllerAnimated(true);
}

void RecordPictures::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                const media::PickedMedia& media) {
  if (auto host = host_.lock()) host->dismissViewControllerAnimated(true);
  const auto& shot = media.originalImage;
  if (!shot || shot->isEmpty()) return;
  attach({{shot, shot}}, Change::Camera);
}

void RecordPictures::imagePickerControllerDidCancel(media::ImagePickerController&) {
  if (auto host = host_.lock()) host->dismissViewControllerAnimated(true);
}

void RecordPictures::attach(
    const std::vector<std::pair<std::shared_ptr<const ui::Image>, std::shared_ptr<const ui::Image>>>& pictures,
    Change change) {
  // An empty pick must stop here, or it would start a loading sign and an upload of nothing.
  if (pictures.empty()) return;
  // Counted up before use, since 0 in an attachment marks it as answered.
  const std::uint64_t upload = ++lastUpload_;
  ApiSessionManager::Images images;
  for (const auto& [thumbnail, picture] : pictures) {
    // images.size() is read before the push, so it is the picture's index in this batch: 0, 1, 2
    // for three pictures.
    attachments_.push_back({thumbnail, picture, {}, upload, images.size()});
    images.push_back(picture);
  }
  reload(change);

  if (auto host = host_.lock()) host->addLoading();
  // Only the step from 0 to 1 is reported; a second upload begun meanwhile stays silent. The count
  // is raised before sending, so the answer always finds it counted.
  if (uploadsUnderWay_++ == 0 && onUploading_) onUploading_(true);
  std::weak_ptr<RecordPictures> weak = weak_from_this();
  ApiSessionManager::UpLoadMedicalImage(images, [weak, upload](const base::Value& reply) {
    if (auto self = weak.lock()) self->uploaded(upload, reply);
  });
}

void RecordPictures::uploaded(std::uint64_t upload, const base::Value& reply) {
  if (auto host = host_.lock()) host->removeLoading();
  const auto addresses = uploadedAddresses(reply);
  bool failed = false;
  // Attachments deleted meanwhile are gone from the list: their addresses are dropped.
  for (auto& attachment : attachments_) {
    // Attachments of other batches wait for their own answer.
    if (attachment.upload != upload) continue;
    attachment.upload = 0;
    // The place in the batch is used, not the place in the list, which shifts on deletion. If the
    // first of three was deleted meanwhile, the other two still have parts 1 and 2 and take the
    // second and third addresses. A list that is too short leaves the address empty.
    if (addresses && attachment.part < addresses->size()) attachment.address = (*addresses)[attachment.part];
    if (attachment.address.empty()) failed = true;
  }
  // Set only by attachments still listed, so a failed upload whose pictures were all deleted shows
  // no message.
  if (failed) {
    // Only this upload's attachments can be without an address once answered.
    std::erase_if(attachments_,
                  [](const Attachment& attachment) { return attachment.address.empty() && attachment.upload == 0; });
    reload(Change::AlbumOrDeletion);
    ScreenMessage::showNetworkFailure();
  }
  // Comes after the removal, so whoever is told that uploading has ended finds only pictures with
  // addresses.
  if (--uploadsUnderWay_ == 0 && onUploading_) onUploading_(false);
}

void RecordPictures::reload(Change change) {
  collectionView_->reloadData();
  if (onResize_) onResize_(change, rows());
}

int RecordPictures::numberOfItemsInSection(PickerBrowserViewController&, int) {
  // One fewer than the grid has, as the add tile is no photo.
  return static_cast<int>(attachments_.size());
}

media::PickerPhoto RecordPictures::photoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& path) {
  media::PickerPhoto photo;
  const auto item = static_cast<std::size_t>(path.item());
  if (item >= attachments_.size()) return photo;
  photo.image = attachments_[item].picture;
  photo.thumbnail = attachments_[item].thumbnail;
  // The grid may have no cell for an item out of view; the photo then keeps its stored thumbnail
  // and has no source view.
  if (auto cell = std::dynamic_pointer_cast<StudentCertifyCollectionViewCell>(collectionView_->cellForItemAtIndexPath(path))) {
    photo.sourceView = cell->imageView();
    if (auto shown = cell->imageView()->image()) photo.thumbnail = shown;
  }
  return photo;
}

void RecordPictures::removePhotoAtIndexPath(PickerBrowserViewController&, const ui::IndexPath& path) {
  const auto item = static_cast<std::size_t>(path.item());
  if (item >= attachments_.size()) return;
  // Deleting during an upload is allowed: the others keep their `upload` and `part`, by which the
  // answer finds them.
  attachments_.erase(attachments_.begin() + static_cast<std::ptrdiff_t>(item));
  reload(Change::AlbumOrDeletion);
}
