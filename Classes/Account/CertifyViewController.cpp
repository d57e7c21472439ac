/*
 * Collects certificate pictures in two groups, licences and identity cards, uploads them and hands
 * their addresses to the next form. A group keeps pictures and addresses in two lists paired by
 * index, and group(flag) bundles these with the strip, limit and texts so that one set of methods
 * serves both. Stored pictures are restored on the first appearance, new ones pass through
 * uploadImage and keepUploaded, and the photo browser returns its lists through
 * removePhotoBrowserVc. pictureType_, set before the source sheet opens, decides which group a
 * pick joins.
 */
#include "Account/CertifyViewController.h"

#include <algorithm>

#include "Account/AccountTexts.h"
#include "Account/NextCertifyController.h"
#include "Account/PhotoDoc.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/BrowserPhotoController.h"
#include "Tool/BrowserPhotoItem.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/StoredPictures.h"
#include "Tool/ToolTexts.h"
#include "Tool/UIColorExtension.h"
#include "Tool/UIImageSmall.h"
#include "base/Log.h"
#include "media/AssetPickerController.h"
#include "media/ImagePickerController.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace certifyTexts = AccountTexts::Certify;

constexpr const char* kDefaultHospitalFlag = "DoctorCer";
constexpr const char* kTakePicture = "takePicture";
// The upload flags of the two groups.
constexpr int kLicenceFlag = 10;
constexpr int kCardFlag = 20;
constexpr std::size_t kMaximumLicences = 5;
constexpr std::size_t kMaximumCards = 2;
// Tile i of a strip carries step × (i + 1); the tap handler reads group and position from it.
constexpr int kLicenceTagStep = 1000;
// Licence tags run from 1000 to 5000 and card tags are 10000 and 20000, so one comparison with
// 10000 tells the groups apart. A limit of ten licences would break this, as the tenth tile would
// carry 10000 too.
constexpr int kCardTagStep = 10000;
constexpr int kCertifyExampleTag = 200;
constexpr int kCardExampleTag = 201;
constexpr const char* kAddImage = "upLoad";
constexpr const char* kCertifyExample = "id_certify_big";
constexpr const char* kCardExample = "id_card_big";
constexpr double kNextButtonHeight = 44;
constexpr double kMessageSeconds = 0.5;
constexpr double kNetworkMessageSeconds = 0.8;
constexpr double kLargeWidth = PictureSource::kLargeWidth;
constexpr double kLargeHeight = PictureSource::kLargeHeight;
constexpr double kLargeScale = PictureSource::kLargeScale;
constexpr double kStoreQuality = 0.1;
constexpr const char* kStoredPictureLabel = "a stored certificate picture";

constexpr int kTakePictureIndex = 0;
constexpr int kAlbumIndex = 1;
constexpr double kMargin = 15;
constexpr double kTileSide = 70;
constexpr double kTileGap = 10;
constexpr double kLabelHeight = 20;
constexpr double kExampleWidth = 105;
constexpr double kExampleHeight = 70;
constexpr const char* kLicenceHeading = "医师执业证书或资格证书（最多5张）";
constexpr const char* kCardHeading = "身份证正面与反面（最多2张）";
constexpr const char* kExampleHeading = "示例（点击查看大图）";

std::shared_ptr<ui::Label> heading(const char* text, double y, double width) {
  auto label = ui::Label::create({kMargin, y, width - 2 * kMargin, kLabelHeight});
  label->setText(text);
  label->setFont(ui::Font::systemFont(14));
  label->setTextColor(ui::Color::darkGrayColor());
  return label;
}

std::shared_ptr<ui::ImageView> exampleView(const char* picture, int tag, double y) {
  auto example = ui::ImageView::create({kMargin, y, kExampleWidth, kExampleHeight});
  example->setImage(ui::Image::named(picture));
  example->setTag(tag);
  example->setUserInteractionEnabled(true);
  return example;
}

// A null picture, or one that cannot be encoded, still yields an entry with no bytes. Skipping it
// would move the later pictures away from their addresses in the store.
std::vector<base::Bytes> storedPictures(const CertifyViewController::Images& images) {
  std::vector<base::Bytes> stored;
  for (const auto& image : images) {
    const std::string jpeg = image ? image->jpegData(kStoreQuality) : std::string();
    stored.emplace_back(jpeg.begin(), jpeg.end());
  }
  return stored;
}

}  // namespace

// Everything that tells the two groups apart.
struct CertifyViewController::Group {
  // The references reach the screen's own lists, so a write through a Group changes the screen. A
  // Group must therefore not outlive the screen, and callbacks that run later fetch a new one.
  Images& images;
  std::vector<std::string>& urls;
  const std::shared_ptr<ui::ScrollView>& strip;
  const std::shared_ptr<ui::Button>& layoutButton;
  const std::shared_ptr<ui::LayoutConstraint>& fromLeft;
  bool& addFirst;
  std::size_t limit;
  int tagStep;
  const char* pictureType;
  const char* tooManyText;
  void (CertifyViewController::*addAction)();
};

// Any flag other than kCardFlag gives the licence group, so a caller with an unchecked flag has to
// test it first, as uploadImage does. buildLayout already calls this through makeAddButton while
// some views are still null, which works because just the action is read there.
CertifyViewController::Group CertifyViewController::group(int flag) {
  if (flag == kCardFlag)
    return {arrImageTwo_,
            arrUrlTwo_,
            cardScrollView_,
            addCardBtn_,
            cardBtnFromLeft_,
            addCardFirstBtn_,
            kMaximumCards,
            kCardTagStep,
            PhotoBrowser::kPictureTypeIdentityCard,
            certifyTexts::kTooManyCardsText,
            &CertifyViewController::identifyAction};
  return {arrImageOne_,
          arrUrlOne_,
          picturesScrollView_,
          addCertificateBtn_,
          btnFromLeft_,
          addFirstBtn_,
          kMaximumLicences,
          kLicenceTagStep,
          PhotoBrowser::kPictureTypeLicence,
          certifyTexts::kTooManyLicencesText,
          &CertifyViewController::certifyAction};
}

std::shared_ptr<const ui::Image> CertifyViewController::scaledCameraImage(const std::shared_ptr<const ui::Image>& image) {
  if (!image) return image;
  const auto reduced = PictureSource::reducedCameraSize(image->size());
  // No reduced size means the picture is used as it came.
  return reduced ? UIImageSmall::imageByScalingAndCroppingForSize(image, *reduced) : image;
}

void CertifyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(certifyTexts::kTitle);
  // Lets the first viewDidAppear restore the store, and no later one.
  isFristEnter_ = true;
  addFirstBtn_ = false;
  addCardFirstBtn_ = false;
  // Has to come before the lines below, which use the constraint, the strips and the buttons it
  // creates.
  buildLayout();
  nextBtnHeight_->setConstant(kNextButtonHeight);
  view()->layoutIfNeeded();
  // The loading cover stays up until viewDidAppear has restored the store and the last stored
  // picture is decoded.
  addLoading();
  addCertificate();
  addIdentify();
}

void CertifyViewController::buildLayout() {
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().width();
  scrollView_ = ui::ScrollView::create(root->bounds());
  root->addSubview(scrollView_);
  contentView_ = ui::View::create({0, 0, width, 0});
  scrollView_->addSubview(contentView_);

  auto makeStrip = [&](double y) {
    auto strip = ui::ScrollView::create({kMargin, y, width - 2 * kMargin, kTileSide});
    strip->setShowsHorizontalScrollIndicator(false);
    contentView_->addSubview(strip);
    return strip;
  };
  // y runs down the page as the parts are added. The licence part puts its heading at 15, strip at
  // 45, example heading at 125 and example at 155; the card part follows at 255, 285, 365 and 395.
  // The next button lands at 495, and the content height becomes 495 + 44 + 30 = 569.
  double y = kMargin;
  contentView_->addSubview(heading(kLicenceHeading, y, width));
  y += kLabelHeight + kTileGap;
  picturesScrollView_ = makeStrip(y);
  // This constraint serves as a store for the add button's x. viewDidLayoutSubviews copies its
  // constant into the button's frame.
  btnFromLeft_ = ui::LayoutConstraint::create(root);
  addCertificateBtn_ = makeAddButton(kLicenceFlag, btnFromLeft_->constant());
  picturesScrollView_->addSubview(addCertificateBtn_);
  y += kTileSide + kTileGap;
  contentView_->addSubview(heading(kExampleHeading, y, width));
  y += kLabelHeight + kTileGap;
  certifyImage_ = exampleView(kCertifyExample, kCertifyExampleTag, y);
  contentView_->addSubview(certifyImage_);
  y += kExampleHeight + 2 * kMargin;

  contentView_->addSubview(heading(kCardHeading, y, width));
  y += kLabelHeight + kTileGap;
  cardScrollView_ = makeStrip(y);
  cardBtnFromLeft_ = ui::LayoutConstraint::create(root);
  addCardBtn_ = makeAddButton(kCardFlag, cardBtnFromLeft_->constant());
  cardScrollView_->addSubview(addCardBtn_);
  y += kTileSide + kTileGap;
  contentView_->addSubview(heading(kExampleHeading, y, width));
  y += kLabelHeight + kTileGap;
  idCardImage_ = exampleView(kCardExample, kCardExampleTag, y);
  contentView_->addSubview(idCardImage_);
  y += kExampleHeight + 2 * kMargin;

  nextBtnHeight_ = ui::LayoutConstraint::create(root);
  // Created with height 0; the real height comes from nextBtnHeight_ during layout.
  nextStepBtn_ = ui::Button::create(ui::Button::Type::Custom, {kMargin, y, width - 2 * kMargin, 0});
  nextStepBtn_->setTitle(certifyTexts::kNextStepTitle, ui::Control::Normal);
  nextStepBtn_->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  nextStepBtn_->setBackgroundColor(UIColorExtension::colorWithHexString("#0dc3ce").value_or(ui::Color::grayColor()));
  nextStepBtn_->addTarget(selfAs<CertifyViewController>(), &CertifyViewController::nextStepAction,
                          ui::Control::TouchUpInside);
  contentView_->addSubview(nextStepBtn_);
  contentView_->setFrame({0, 0, width, y + kNextButtonHeight + 2 * kMargin});
  scrollView_->setContentSize(contentView_->frame().size);
}

// Turns the constants of the constraints into frames: the x of both add buttons and the height of
// the next button. Changing a constant therefore shows on screen once a layout pass has come
// through here.
void CertifyViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass may come before buildLayout has finished. This button is created after both add
  // buttons and the constraints, so once it exists they do too.
  if (!nextStepBtn_) return;
  for (int flag : {kLicenceFlag, kCardFlag}) {
    auto g = group(flag);
    auto frame = g.layoutButton->frame();
    frame.origin.x = g.fromLeft->constant();
    g.layoutButton->setFrame(frame);
  }
  auto frame = nextStepBtn_->frame();
  frame.size.height = nextBtnHeight_->constant();
  nextStepBtn_->setFrame(frame);
}

void CertifyViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // The page appears again after a pushed page is popped. Restoring then would overwrite the
  // current lists, draw the tiles a second time and add second tap recognizers to the examples.
  if (!isFristEnter_) return;
  restoreStore();
  // Drawn after restoreStore because the number of tiles comes from the lists it fills; pictures
  // still decoding are placed into their tiles later.
  addCertificate();
  addIdentify();
  for (const auto& example : {certifyImage_, idCardImage_}) {
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(selfAs<CertifyViewController>(), &CertifyViewController::showImage);
    example->addGestureRecognizer(tap);
  }
  isFristEnter_ = false;
  // Nothing can change the strips before their pictures are all there: a store written
  // meanwhile would lose the ones still decoding.
  std::weak_ptr<CertifyViewController> weak = weakSelf<CertifyViewController>();
  storedPictures_.whenDone([weak] {
    if (auto self = weak.lock()) self->removeLoading();
  });
}

void CertifyViewController::restoreStore() {
  PhotoDoc stored = PhotoDoc::photoDoc();
  std::weak_ptr<CertifyViewController> weak = weakSelf<CertifyViewController>();
  for (int flag : {kLicenceFlag, kCardFlag}) {
    auto& pictures = flag == kCardFlag ? stored.arrImageTwo : stored.arrImageOne;
    auto g = group(flag);
    g.urls = flag == kCardFlag ? stored.arrUrlTwo : stored.arrUrlOne;
    // The browser and the hand-over pair pictures and addresses by position.
    if (pictures.size() != g.urls.size()) {
      base::logWarning() << "certificates: the store holds " << pictures.size() << " pictures beside "
                         << g.urls.size() << " addresses; only whole pairs are kept";
      // With three pictures and two addresses the first two pairs stay and the third picture is
      // dropped.
      const std::size_t pairs = std::min(pictures.size(), g.urls.size());
      pictures.resize(pairs);
      g.urls.resize(pairs);
    }
    // The callback captures the flag and not g, whose references would dangle if the screen went
    // away during decoding. It finds the group again once the screen is locked.
    g.images = StoredPictures::restore(pictures, kStoredPictureLabel, storedPictures_,
                                       [weak, flag](std::size_t index, std::shared_ptr<const ui::Image> image) {
                                         auto self = weak.lock();
                                         if (!self) return;
                                         auto arrived = self->group(flag);
                                         StoredPictures::place(arrived.images, *arrived.strip, arrived.tagStep, index,
                                                               std::move(image));
                                       });
  }
}

std::shared_ptr<ui::Button> CertifyViewController::makeAddButton(int flag, double x) {
  auto add = ui::Button::create(ui::Button::Type::Custom, {x, 0, kTileSide, kTileSide});
  add->setBackgroundImage(ui::Image::named(kAddImage), ui::Control::Normal);
  add->setAccessibilityLabel(flag == kLicenceFlag ? certifyTexts::kAddLicenceLabel : certifyTexts::kAddCardLabel);
  // The group supplies the action, so a tap sets the matching pictureType_ before the source sheet
  // opens.
  add->addTarget(selfAs<CertifyViewController>(), group(flag).addAction, ui::Control::TouchUpInside);
  return add;
}

void CertifyViewController::addCertificate() { drawStrip(kLicenceFlag); }

void CertifyViewController::addIdentify() { drawStrip(kCardFlag); }

// Adds tiles and, where there is room, an add button, without clearing what is there; a redraw has
// to go through rebuildStrip. Two kinds of add button occur. The one from buildLayout is moved
// through its constraint while it is still in the strip, and after a rebuild has removed it a new
// one is made at the right place.
void CertifyViewController::drawStrip(int flag) {
  auto g = group(flag);
  const std::size_t count = g.images.size();
  // Too many pictures leave the strip and its content size untouched.
  if (count > g.limit) return PictureSource::showError(g.tooManyText, kMessageSeconds);

  double x = 0;
  for (std::size_t i = 0; i < count; ++i) {
    auto tile = ui::ImageView::create({x, 0, kTileSide, kTileSide});
    tile->setImage(g.images[i]);
    // Counted from 1, so that the first tile carries a full step and not 0, and its tag falls in
    // the range imageTap looks for.
    tile->setTag(g.tagStep * static_cast<int>(i + 1));
    tile->setUserInteractionEnabled(true);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(selfAs<CertifyViewController>(), &CertifyViewController::imageTap);
    tile->addGestureRecognizer(tap);
    g.strip->addSubview(tile);
    x += kTileSide + kTileGap;
  }

  const bool layoutButtonInStrip = g.layoutButton->superview() == g.strip;
  // After the loop x already includes the gap behind the last tile. Three licences give x = 240
  // and pictures ending at 230; the add button then goes to 240 and the width becomes 310.
  double width = count > 0 ? x - kTileGap : 0;
  if (count > 0 && count < g.limit) {
    if (layoutButtonInStrip) {
      g.fromLeft->setConstant(x);
      // Forces the layout pass that copies the new constant into the button's frame.
      view()->layoutIfNeeded();
    } else {
      g.strip->addSubview(makeAddButton(flag, x));
    }
    width = x + kTileSide;
  } else if (count == g.limit) {
    // A full group offers no add button; after a rebuild there is none to remove.
    if (layoutButtonInStrip) g.layoutButton->removeFromSuperview();
  } else if (g.addFirst) {
    // Reached with no pictures left once the browser has returned its lists. The rebuild has taken
    // the layout button away, so without this a group emptied there could not be filled again.
    g.strip->addSubview(makeAddButton(flag, 0));
    width = kTileSide;
  } else if (layoutButtonInStrip) {
    width = g.layoutButton->frame().maxX();
  }
  g.strip->setContentSize({width, kTileSide});
}

void CertifyViewController::rebuildStrip(int flag) {
  auto g = group(flag);
  // This removes the add button from buildLayout as well, and nothing puts it back; drawStrip
  // makes new ones from then on.
  g.strip->removeAllSubviews();
  drawStrip(flag);
}

void CertifyViewController::certifyAction() {
  pictureType_ = PhotoBrowser::kPictureTypeLicence;
  showSourceSheet();
}

void CertifyViewController::identifyAction() {
  // A full card group is refused before the sheet opens. Counting addresses is enough, as they are
  // paired with the pictures.
  if (arrUrlTwo_.size() >= kMaximumCards) return PictureSource::showError(certifyTexts::kTwoCardsText, kMessageSeconds);
  pictureType_ = PhotoBrowser::kPictureTypeIdentityCard;
  showSourceSheet();
}

void CertifyViewController::showSourceSheet() {
  PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<CertifyViewController>()),
                           certifyTexts::kTakePictureTitle, certifyTexts::kAlbumTitle);
}

void CertifyViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  if (buttonIndex == kAlbumIndex)
    openAlbum();
  else if (buttonIndex == kTakePictureIndex)
    openCamera();
}

void CertifyViewController::openAlbum() {
  // A true result means a refusal has been presented in place of the picker.
  if (PictureSource::presentAlbumRefusal(*this, ui::NavigationController::create)) return;
  const int flag = pictureType_ == PhotoBrowser::kPictureTypeIdentityCard ? kCardFlag : kLicenceFlag;
  auto g = group(flag);
  if (g.images.size() >= g.limit) return;
  // The picker is limited to the free places: with three licences present it accepts two more.
  PictureSource::openAssetPicker(*this, static_cast<int>(g.limit - g.images.size()),
                                 std::weak_ptr<media::AssetPickerControllerDelegate>(selfAs<CertifyViewController>()));
}

void CertifyViewController::openCamera() {
  PictureSource::openCamera(*this,
                            std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<CertifyViewController>()));
}

void CertifyViewController::assetPickerControllerDidFinishPicking(media::AssetPickerController&,
                                                                  const std::vector<media::Asset>& assets) {
  dismissViewControllerAnimated(true);
  Images images;
  for (const auto& asset : assets) images.push_back(asset.fullImage);
  // Appended before the upload starts, because uploadImage looks for the thumbnails of this pick
  // at the end of assets_.
  assets_.insert(assets_.end(), assets.begin(), assets.end());
  uploadImage(images, pictureType_ == PhotoBrowser::kPictureTypeIdentityCard ? kCardFlag : kLicenceFlag);
}

void CertifyViewController::assetPickerControllerDidCancel(media::AssetPickerController&) {
  dismissViewControllerAnimated(true);
}

void CertifyViewController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                       const media::PickedMedia& media) {
  auto image = scaledCameraImage(media.originalImage);
  // Set before uploadImage, which then shows the camera picture itself and looks for no thumbnail.
  takePhoto_ = kTakePicture;
  dismissViewControllerAnimated(true);
  if (image && pictureType_ == PhotoBrowser::kPictureTypeLicence && arrImageOne_.size() < kMaximumLicences)
    return uploadImage({image}, kLicenceFlag);
  if (image && pictureType_ == PhotoBrowser::kPictureTypeIdentityCard && arrImageTwo_.size() < kMaximumCards)
    return uploadImage({image}, kCardFlag);
  // A picture beyond the group's limit is dropped; it must not mark a later album pick as a camera picture.
  takePhoto_.clear();
}

void CertifyViewController::imagePickerControllerDidCancel(media::ImagePickerController&) {
  dismissViewControllerAnimated(true);
}

void CertifyViewController::uploadImage(const Images& images, int flag) {
  if (images.empty() || (flag != kLicenceFlag && flag != kCardFlag)) return;
  // Fixed now, beside the pictures sent: what the strip will show for each of them. Album
  // picks show the thumbnails of their own assets, the last ones added; camera pictures themselves.
  Images shown = images;
  if (takePhoto_ != kTakePicture && assets_.size() >= images.size()) {
    // With five assets kept and two pictures sent, first is 3 and the thumbnails come from
    // positions 3 and 4. A picture whose asset has no thumbnail is shown in full.
    const std::size_t first = assets_.size() - images.size();
    for (std::size_t i = 0; i < images.size(); ++i)
      if (auto thumbnail = assets_[first + i].thumbnail) shown[i] = thumbnail;
  }
  addLoading();
  // The handler holds the screen strongly, unlike the weak callbacks elsewhere here. The screen
  // thus lives until the answer arrives, and accepted pictures are stored even if the page has
  // been left.
  auto screen = selfAs<CertifyViewController>();
  ApiSessionManager::UpLoadImage(images, [screen, flag, shown](const base::Value& reply) {
    screen->removeLoading();
    // Every answer ends the pick, so nothing of it can leak into a later upload.
    screen->assets_.clear();
    screen->takePhoto_.clear();
    // An answer that is no object or has no "data" is reported as a network failure, before its
    // status is looked at.
    if (!reply.is_object() || !reply.contains("data"))
      return PictureSource::showError(certifyTexts::kNetworkFailureText, kNetworkMessageSeconds);
    if (!ApiReply::answer(reply).isAccepted())
      return PictureSource::showError(certifyTexts::kRefusedText, kMessageSeconds);
    const std::vector<std::string> urls = PictureSource::uploadedUrls(reply);
    // Only whole pairs join the group: an address without its picture (or the reverse)
    // would shift every later picture against its address.
    if (!PictureSource::isWholePairs(urls, shown.size()))
      return PictureSource::showError(certifyTexts::kRefusedText, kMessageSeconds);
    screen->keepUploaded(flag, shown, urls);
  });
}

// Extends both lists in the same order, so the pairs stay aligned, then redraws and stores the
// group. The pictures kept are the shown ones, which for album picks are thumbnails where the
// asset has them.
void CertifyViewController::keepUploaded(int flag, const Images& shown, const std::vector<std::string>& urls) {
  auto g = group(flag);
  g.images.insert(g.images.end(), shown.begin(), shown.end());
  g.urls.insert(g.urls.end(), urls.begin(), urls.end());
  rebuildStrip(flag);

  // The whole record is loaded and one group's lists are replaced, so saving keeps the other group
  // as it was stored.
  PhotoDoc stored = PhotoDoc::photoDoc();
  if (flag == kCardFlag) {
    stored.arrImageTwo = storedPictures(arrImageTwo_);
    stored.arrUrlTwo = arrUrlTwo_;
  } else {
    stored.arrImageOne = storedPictures(arrImageOne_);
    stored.arrUrlOne = arrUrlOne_;
  }
  // A failed save is logged and nothing is undone: the pictures stay in the strip and their
  // addresses still go to the next form.
  if (!stored.savePhotoDoc(stored)) base::logError() << "certificates: the uploaded pictures were not stored";
}

void CertifyViewController::imageTap(ui::GestureRecognizer& tap) {
  auto tile = tap.view();
  if (!tile) return;
  const int tag = tile->tag();
  const int flag = tag >= kCardTagStep ? kCardFlag : kLicenceFlag;
  auto g = group(flag);
  pictureType_ = g.pictureType;

  auto browser = PhotoBrowser::create();
  browser->setPictureType(pictureType_);
  browser->setWriteBack(flag == kCardFlag ? PhotoDoc::keepIdentityCards : PhotoDoc::keepLicences);
  browser->setDelegate(std::weak_ptr<PhotoBrowserDelegate>(selfAs<CertifyViewController>()));
  // The browser works on copies of both lists; its changes reach the screen through
  // removePhotoBrowserVc.
  browser->arrPhoto() = g.images;
  browser->arrUrl() = g.urls;
  std::vector<std::shared_ptr<ui::ImageView>> tiles;
  for (const auto& subview : g.strip->subviews()) {
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(subview);
    // The strip also holds the add button and may hold other views, so tiles are picked by type
    // and by tag, 1000 to 5000 for licences and 10000 to 20000 for cards.
    if (picture && picture->tag() >= g.tagStep && picture->tag() <= g.tagStep * static_cast<int>(g.limit))
      tiles.push_back(picture);
  }
  std::vector<std::shared_ptr<BrowserPhotoItem>> photos;
  for (std::size_t i = 0; i < g.urls.size(); ++i) {
    auto item = std::make_shared<BrowserPhotoItem>();
    item->url = g.urls[i];
    // An address without a tile still gets its item, just without a source view.
    if (i < tiles.size()) item->setSrcImageView(tiles[i]);
    photos.push_back(item);
  }
  browser->setPhotos(std::move(photos));
  // Reverses the tag numbering: licence tag 3000 gives index 2 and card tag 20000 gives index 1.
  browser->setCurrentPhotoIndex(static_cast<unsigned>(tag / g.tagStep - 1));
  browser->show();
}

// Takes the lists back from the browser and replaces the group's own, so deleted pictures
// disappear from the strip. An unknown type changes nothing.
void CertifyViewController::removePhotoBrowserVc(PhotoBrowser&, std::vector<std::shared_ptr<const ui::Image>> arrOne,
                                                 std::vector<std::string> arrTwo, const std::string& type) {
  int flag = 0;
  if (type == PhotoBrowser::kPictureTypeLicence)
    flag = kLicenceFlag;
  else if (type == PhotoBrowser::kPictureTypeIdentityCard)
    flag = kCardFlag;
  else
    return;
  pictureType_ = type;
  auto g = group(flag);
  g.images = std::move(arrOne);
  g.urls = std::move(arrTwo);
  // Must be set before the rebuild. If the last licence was deleted, drawStrip then adds one
  // button at x = 0 and sets the width to 70.
  g.addFirst = true;
  rebuildStrip(flag);
}

void CertifyViewController::showImage(ui::GestureRecognizer& tap) {
  auto navigation = navigationController();
  if (!navigation) return;
  auto examples = AllocDeallocViewController::create<BrowserPhotoController>();
  examples->setTitle(certifyTexts::kExampleTitle);
  // Both examples are loaded in this order whichever was tapped; a picture that cannot be found is
  // skipped.
  for (const char* name : {kCertifyExample, kCardExample})
    if (auto picture = ui::Image::named(name)) examples->arrPhoto().push_back(picture);
  auto touched = tap.view();
  // A tap on the card example asks for the second picture; otherwise the controller's own default
  // stands.
  if (touched && touched->tag() == kCardExampleTag) examples->setPictureType(BrowserPhotoController::kSecond);
  navigation->pushViewController(examples, true);
}

void CertifyViewController::nextStepAction() {
  // One picture in each group is enough to go on; the limits of five and two are upper bounds.
  if (arrUrlOne_.empty() || arrUrlTwo_.empty())
    return PictureSource::showError(certifyTexts::kIncompleteText, kMessageSeconds);
  auto details = AllocDeallocViewController::create<NextCertifyController>();
  details->setHospitalFlag(hospitalFlag_.empty() ? kDefaultHospitalFlag : hospitalFlag_);
  details->setArrUrlOne(arrUrlOne_);
  details->setArrUrlTwo(arrUrlTwo_);
  std::weak_ptr<CertifyViewController> weak = selfAs<CertifyViewController>();
  // The weak pointer keeps the form from holding this screen, and a result that arrives after it
  // is gone is dropped. The result is recorded before the delegate is told, so a delegate reading
  // the screen finds the new value.
  details->setResumeBlock([weak](bool success) {
    auto screen = weak.lock();
    if (!screen) return;
    screen->isSucccess_ = success;
    if (auto delegate = screen->delegate_.lock()) delegate->certifyViewController(*screen, success);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(details, true);
}
