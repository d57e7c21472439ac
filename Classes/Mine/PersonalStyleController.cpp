/*
 * Keeps two parallel lists, arrImage_ and arrUrl_, in which the same index means the same photo.
 * The first appearance fills them from the PhotoPersonal store; after that the add cell leads
 * through the sheet and a picker to uploadImage(), and an accepted reply to keepUploaded(), which
 * extends both lists, rewrites the store and redraws the grid. takePhoto_ and assets_ carry the
 * source of a pick from the picker's callback to uploadImage(), so they must be set before that
 * call.
 */
#include "Mine/PersonalStyleController.h"

#include <algorithm>

#include "Account/AccountScreens.h"
#include "Mine/MineTexts.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/StoredPictures.h"
#include "Tool/ToolTexts.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/ZVNavigationController.h"
#include "base/Log.h"
#include "media/ImagePickerController.h"
#include "ui/ActionSheet.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

namespace personalStyleTexts = MineTexts::PersonalStyle;

constexpr std::size_t kMaximumPhotos = 6;
// Photo k carries the tag 1000 * (k + 1), so the first is 1000 and the sixth 6000.
// StoredPictures::place() is given the same step, so the two must change together.
constexpr int kTagStep = 1000;
constexpr double kCellMargin = 16;
constexpr double kGridTop = 30;
constexpr const char* kAddImage = "upLoad";
constexpr const char* kTakePicture = "takePicture";
constexpr double kMessageSeconds = 0.5;
constexpr double kNetworkMessageSeconds = 0.8;
constexpr double kLargeWidth = PictureSource::kLargeWidth;
constexpr double kLargeHeight = PictureSource::kLargeHeight;
constexpr double kLargeScale = PictureSource::kLargeScale;
// JPEG quality of the pictures kept in the store.
constexpr double kStoreQuality = 0.1;

constexpr int kColumns = 3;
constexpr const char* kStoredPhotoLabel = "a stored personal style photo";

// The 64 is four gaps of kCellMargin: one at each edge and two between the three columns. A screen
// 364 wide gives cells of 100. A change to the margin or the column count has to be carried into
// this number.
double cellSide() { return (ui::Screen::main().bounds().size.width - 64) / kColumns; }

}  // namespace

void PersonalStyleController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // The overlay stays up past this method; it is taken down once the stored photos requested in
  // viewDidAppear() are done.
  addLoading();
  isFristEnter_ = true;
  saveButton_ = UIBarButtonItemZV::buttonWithNorImage("save_btn", "", selfAs<PersonalStyleController>(),
                                                      &PersonalStyleController::saveAction);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(saveButton_));
  contentView_ = ui::View::create({0, 0, ui::Screen::main().bounds().size.width, 0});
  view()->addSubview(contentView_);
  initContentView();
}

void PersonalStyleController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // The page can appear again, for instance when a picker closes. Restoring then would replace the
  // lists while an upload may be about to extend them, so it happens once.
  if (!isFristEnter_) return;
  const PhotoPersonal stored = PhotoPersonal::photoPersonal();
  std::weak_ptr<PersonalStyleController> weak = weakSelf<PersonalStyleController>();
  // The block receives each picture with its index in the stored list, so the order of arrImage_
  // must not change while pictures are still arriving.
  arrImage_ = StoredPictures::restore(stored.arrImageOwn, kStoredPhotoLabel, storedPhotos_,
                                      [weak](std::size_t index, std::shared_ptr<const ui::Image> image) {
                                        if (auto self = weak.lock())
                                          StoredPictures::place(self->arrImage_, *self->contentView_, kTagStep, index,
                                                                std::move(image));
                                      });
  arrUrl_ = stored.arrUrlOwn;
  initContentView();
  // Nothing can change the photos before they are all there: a store written meanwhile
  // would lose the ones still decoding.
  storedPhotos_.whenDone([weak] {
    if (auto self = weak.lock()) self->removeLoading();
  });
  isFristEnter_ = false;
}

void PersonalStyleController::initContentView() {
  contentView_->removeAllSubviews();
  const double side = cellSide();
  // The store may hold more than six photos, and only the first six are drawn. Four photos give
  // five cells, the last being the add cell; six photos give six cells and no add cell.
  const std::size_t photos = std::min(arrImage_.size(), kMaximumPhotos);
  const std::size_t cells = photos < kMaximumPhotos ? photos + 1 : photos;
  auto frame = contentView_->frame();
  for (std::size_t k = 0; k < cells; ++k) {
    // Cells fill row by row. With a side of 100, k = 4 falls in column 1 of row 1, at x = 16 + 116
    // = 132 and y = 30 + 116 = 146.
    const ui::Rect cell{kCellMargin + (side + kCellMargin) * static_cast<double>(k % kColumns),
                        kGridTop + (side + kCellMargin) * static_cast<double>(k / kColumns), side, side};
    if (k < photos) {
      auto imageView = ui::ImageView::create(cell);
      imageView->setImage(arrImage_[k]);
      imageView->setTag(kTagStep * static_cast<int>(k + 1));
      contentView_->addSubview(imageView);
    } else {
      auto add = ui::Button::create(ui::Button::Type::Custom, cell);
      add->setBackgroundImage(ui::Image::named(kAddImage), ui::Control::Normal);
      add->setBackgroundImage(ui::Image::named(kAddImage), ui::Control::Highlighted);
      add->addTarget(selfAs<PersonalStyleController>(), &PersonalStyleController::personalStyleAction,
                     ui::Control::TouchUpInside);
      contentView_->addSubview(add);
    }
    // The height follows the last cell laid out. There is at least one cell, since an empty list
    // still gets the add cell, so the height is set on every layout.
    frame.size.height = cell.maxY() + kCellMargin;
    contentView_->setFrame(frame);
  }
}

void PersonalStyleController::personalStyleAction() {
  PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<PersonalStyleController>()),
                           personalStyleTexts::kTakePictureTitle, personalStyleTexts::kAlbumTitle);
}

void PersonalStyleController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // The choice is recognised by its title rather than its index, so these titles must be the ones
  // given to showSheet(). Another button, such as cancel, does nothing.
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  if (title == personalStyleTexts::kAlbumTitle)
    openAlbum();
  else if (title == personalStyleTexts::kTakePictureTitle)
    openCamera();
}

void PersonalStyleController::openAlbum() {
  if (PictureSource::presentAlbumRefusal(*this, ZVNavigationController::create)) return;
  // Capping the count at six keeps the unsigned subtraction below from wrapping round. With four
  // photos held, the picker is limited to two.
  const auto held = std::min(arrImage_.size(), kMaximumPhotos);
  PictureSource::openAssetPicker(
      *this, static_cast<int>(kMaximumPhotos - held),
      std::weak_ptr<media::AssetPickerControllerDelegate>(selfAs<PersonalStyleController>()));
}

void PersonalStyleController::openCamera() {
  PictureSource::openCamera(*this,
                            std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<PersonalStyleController>()));
}

void PersonalStyleController::assetPickerControllerDidFinishPicking(media::AssetPickerController&,
                                                                    const std::vector<media::Asset>& assets) {
  dismissViewControllerAnimated(true);
  Images images;
  // Both lists keep the order of the pick: the full images are uploaded, while uploadImage() takes
  // the thumbnails for the grid from assets_.
  for (const auto& asset : assets) images.push_back(asset.fullImage);
  assets_ = assets;
  uploadImage(images);
}

void PersonalStyleController::assetPickerControllerDidCancel(media::AssetPickerController&) {
  dismissViewControllerAnimated(true);
}

std::shared_ptr<const ui::Image> PersonalStyleController::reducedCameraImage(
    const std::shared_ptr<const ui::Image>& image) {
  // A missing picture passes through as null for the caller to drop; one that needs no reduction
  // is returned as it is.
  if (!image) return image;
  const auto reduced = PictureSource::reducedCameraSize(image->size());
  return reduced ? image->scaledToSize(*reduced) : image;
}

void PersonalStyleController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                         const media::PickedMedia& media) {
  dismissViewControllerAnimated(true);
  auto image = reducedCameraImage(media.originalImage);
  if (!image) return;
  // Marks the pick as a camera picture. Without it uploadImage() would look for thumbnails in
  // assets_, which a camera picture does not fill.
  takePhoto_ = kTakePicture;
  uploadImage({image});
}

void PersonalStyleController::imagePickerControllerDidCancel(media::ImagePickerController&) {
  dismissViewControllerAnimated(true);
}

void PersonalStyleController::showFailure(const std::string& text, double seconds) {
  PictureSource::showError(text, seconds);
  saveButton_->setEnabled(true);
}

void PersonalStyleController::uploadImage(const Images& images) {
  if (images.empty()) return;
  // Saving is blocked while addresses are outstanding. showFailure() and keepUploaded() enable the
  // button again, so each ending on a live page must go through one of them.
  saveButton_->setEnabled(false);
  // What the grid shows for this upload is fixed now, and the pick is over whatever the
  // answer: a later upload can never show these pictures against its own addresses.
  Images shown = images;
  if (takePhoto_ != kTakePicture) {
    shown.clear();
    for (const auto& asset : assets_) shown.push_back(asset.thumbnail);
  }
  assets_.clear();
  // Checked before anything is sent: five photos held and two new ones make seven, and the whole
  // pick is refused, not just the surplus.
  if (arrImage_.size() + images.size() > kMaximumPhotos) {
    takePhoto_.clear();
    return showFailure(personalStyleTexts::kTooManyText, kMessageSeconds);
  }
  addLoading();
  std::weak_ptr<PersonalStyleController> weak = selfAs<PersonalStyleController>();
  ApiSessionManager::UpLoadImage(images, [weak, images, shown](const base::Value& reply) {
    auto page = weak.lock();
    if (!page) return;
    page->removeLoading();
    page->takePhoto_.clear();
    // This test comes before the one for acceptance, so a reply without "data" is reported as a
    // network failure whatever else it says.
    if (!reply.is_object() || !reply.contains("data"))
      return page->showFailure(personalStyleTexts::kNetworkFailureText, kNetworkMessageSeconds);
    if (!ApiReply::answer(reply).isAccepted())
      return page->showFailure(personalStyleTexts::kRefusedText, kMessageSeconds);
    const std::vector<std::string> urls = PictureSource::uploadedUrls(reply);
    // Pictures and addresses are paired by position alone. If three were sent and two addresses
    // came back, no pairing could be relied on, so none are kept.
    if (urls.size() != images.size() || shown.size() != urls.size())
      return page->showFailure(personalStyleTexts::kCountMismatchText, kMessageSeconds);
    page->keepUploaded(shown, urls);
  });
}

void PersonalStyleController::keepUploaded(const Images& shown, const std::vector<std::string>& urls) {
  // Both lists grow by the same number in the same order, which keeps each photo at the index of
  // its address.
  arrImage_.insert(arrImage_.end(), shown.begin(), shown.end());
  arrUrl_.insert(arrUrl_.end(), urls.begin(), urls.end());

  PhotoPersonal stored;
  // The store is rebuilt from the complete lists, not appended to. A null picture still adds an
  // empty entry, so the later ones stay beside their addresses.
  for (const auto& image : arrImage_) {
    const std::string jpeg = image ? image->jpegData(kStoreQuality) : std::string();
    stored.arrImageOwn.emplace_back(jpeg.begin(), jpeg.end());
  }
  stored.arrUrlOwn = arrUrl_;
  // A failed write is only logged: the photos are already uploaded, and the page goes on with them
  // in its lists.
  if (!stored.savePhotoPersonal(stored)) base::logError() << "personal style: the photos were not stored";

  initContentView();
  saveButton_->setEnabled(true);
}

void PersonalStyleController::saveAction() {
  // Hands back the full list, including addresses restored from the store, before the page is
  // popped.
  if (resume_) resume_(arrUrl_);
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
