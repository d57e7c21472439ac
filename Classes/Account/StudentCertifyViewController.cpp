/*
 * Gathers one avatar address and up to two card addresses, then submits them together. A tap on
 * the avatar or the add button sets flag_ and opens a sheet; the chosen picker hands its pictures
 * to uploadIcon or uploadImage, and readUpload decides whether the answer may change the form.
 * arrImage_ and arrUrl_ run in parallel, index i in both being the same card, and addCertificate
 * redraws the row from them. viewDidLoad builds the views that the first viewDidAppear fills from
 * the store. An accepted submission ends in submitted, which updates the local records and leaves
 * the form.
 */
#include "Account/StudentCertifyViewController.h"

#include <algorithm>
#include <optional>

#include "Account/AccountApi.h"
#include "Account/AccountTexts.h"
#include "Account/CertifyViewController.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Account/PhotoStu.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/BrowserPhotoController.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/PhotoBrowser.h"
#include "Tool/StoredPictures.h"
#include "Tool/ToolTexts.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "Tool/ZVNavigationController.h"
#include "base/Dispatch.h"
#include "base/Log.h"
#include "media/AssetPickerController.h"
#include "media/ImagePickerController.h"
#include "services/Analytics.h"
#include "ui/ActionSheet.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace studentCertifyTexts = AccountTexts::StudentCertify;

constexpr const char* kExamplePicture = "stu_certify_big.jpg";
constexpr const char* kDefaultIcon = "icon_default";
constexpr const char* kAddImage = "upLoad";
// Handed on to the doctor certification when the opener gave no flag of its own.
constexpr const char* kStuToDoctorCer = "stuToDoctorCer";
// Which picture is being chosen.
constexpr const char* kFlagIcon = "icon";
constexpr const char* kFlagSchoolCard = "school_card";
constexpr const char* kTakePicture = "takePicture";
constexpr const char* kSubmitEvent = "stuCertify";
constexpr double kMessageSeconds = 0.5;
constexpr double kNetworkMessageSeconds = 0.8;
// The pause between the success message and leaving the form.
constexpr double kSuccessSeconds = 0.5;
// Raising this also means changing addCertificate, which offers an add button only for a row of no
// cards or one.
constexpr std::size_t kMaximumCards = 2;
constexpr double kThumbnailSide = 61;
constexpr double kThumbnailGap = 10;
constexpr double kRowInset = 5;
// Where an add button stands in an empty row.
constexpr double kFirstAddX = 16;
// Card i carries the tag 1000 * (i + 1), so the first is 1000 and the second 2000. imageTapAction
// turns the tag back into an index, and the restored pictures find their place with the same step.
constexpr int kTagStep = 1000;
constexpr double kContentHeight = 550;
constexpr double kLargeWidth = PictureSource::kLargeWidth;
constexpr double kLargeHeight = PictureSource::kLargeHeight;
constexpr double kLargeScale = PictureSource::kLargeScale;
// JPEG quality of the pictures kept in the store.
constexpr double kStoreQuality = 0.1;
constexpr const char* kStoredCardLabel = "a stored student card picture";
constexpr const char* kStoredAvatarLabel = "the doctor's stored avatar";

constexpr double kMargin = 16;
constexpr double kAvatarSide = 70;
constexpr double kAvatarTop = 44;
constexpr double kRowTop = 162;
constexpr double kExampleTop = 271;
constexpr double kExampleWidth = 120;
constexpr double kExampleHeight = 80;
constexpr double kSubmitTop = 390;
constexpr double kSubmitHeight = 44;
// On systems before 8.0 the row's width comes from here, not from its contents.
constexpr double kOldRowContentWidth = 450;
constexpr const char* kAccentColor = "#0dc3ce";

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const char* text) {
  auto label = ui::Label::create(frame);
  label->setText(text);
  label->setFont(ui::Font::systemFont(15));
  label->setTextColor(ui::Color::darkGrayColor());
  return label;
}

// A null picture gives empty bytes instead of being skipped, so the stored pictures stay as many
// as the stored addresses.
base::Bytes storedJpeg(const std::shared_ptr<const ui::Image>& image, double quality) {
  const std::string jpeg = image ? image->jpegData(quality) : std::string();
  return base::Bytes(jpeg.begin(), jpeg.end());
}

// The addresses of an upload's answer when it gives one to each of `expected` pictures;
// nothing for a failure, a refusal or an answer that leaves a picture without address.
struct UploadAnswer {
  // Failed is the default, so a return from readUpload that sets no kind reports a failure. The
  // addresses are filled in for Accepted only.
  enum class Kind { Failed, Refused, Accepted } kind = Kind::Failed;
  std::vector<std::string> urls;
};

UploadAnswer readUpload(const base::Value& reply, std::size_t expected) {
  UploadAnswer answer;
  // Without `data`, or without `code` to say how it went, the answer counts as lost.
  if (!reply.is_object() || !reply.contains("data") || !ApiReply::hasCode(reply)) return answer;
  if (ApiReply::code(reply) != 0) {
    answer.kind = UploadAnswer::Kind::Refused;
    return answer;
  }
  std::vector<std::string> urls = PictureSource::uploadedUrls(reply);
  // Code 0 alone is not enough: when the addresses do not match the pictures sent, the kind is
  // still Failed and no address gets out.
  if (!PictureSource::isWholePairs(urls, expected)) return answer;
  answer.kind = UploadAnswer::Kind::Accepted;
  answer.urls = std::move(urls);
  return answer;
}

}  // namespace

// Each place takes 61 for the picture and 10 for the gap before it, after an inset of 5. Index 0
// gives 0 + 10 + 5 = 15 and index 1 gives 61 + 20 + 5 = 86, which is 10 past the first picture's
// right edge at 76.
double StudentCertifyViewController::thumbnailX(std::size_t index) {
  const double i = static_cast<double>(index);
  return kThumbnailSide * i + kThumbnailGap * (i + 1) + kRowInset;
}

std::shared_ptr<const ui::Image> StudentCertifyViewController::reducedCameraImage(
    const std::shared_ptr<const ui::Image>& image) {
  if (!image) return image;
  // No size comes back for a picture that needs no reduction, and the same object is then
  // returned, not a copy.
  const auto reduced = PictureSource::reducedCameraSize(image->size());
  return reduced ? image->scaledToSize(*reduced) : image;
}

void StudentCertifyViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  // The content is laid out from the navigation bar down.
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // This overlay stays up past viewDidLoad; the first viewDidAppear takes it down once the stored
  // cards are decoded.
  addLoading();
  photoZbar_ = PhotoZBar::photoZbar();
  setTitle(studentCertifyTexts::kTitle);
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithDrection(
      1, studentCertifyTexts::kDoctorCertifyTitle, studentCertifyTexts::kDoctorCertifyTitle, ui::Color::whiteColor(),
      ui::Color::whiteColor(), selfAs<StudentCertifyViewController>(),
      &StudentCertifyViewController::CerfityDoctorAction));
  // A starting value only: the first viewDidAppear clears it when the device holds no avatar data.
  iconUrl_ = PersonalInfo::personalInfo().photo;
  addFirstBtn_ = false;
  isFirstEnter_ = true;
  buildLayout();
  // The card list is still empty here, so this only puts addBtn_ into the row. buildLayout has to
  // come first, since it creates both the row and that button.
  addCertificate();
}

void StudentCertifyViewController::buildLayout() {
  auto root = view();
  root->setBackgroundColor(ui::Color::whiteColor());
  const double width = root->bounds().size.width;
  scrollView_ = ui::ScrollView::create(root->bounds());
  scrollView_->setContentSize({width, kContentHeight});
  scrollView_->setAlwaysBounceVertical(true);
  root->addSubview(scrollView_);

  scrollView_->addSubview(makeLabel({kMargin, 16, width - 2 * kMargin, 20}, "请上传本人头像"));
  avatarView_ = ui::ImageView::create({kMargin, kAvatarTop, kAvatarSide, kAvatarSide});
  avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  avatarView_->setClipsToBounds(true);
  avatarView_->setCornerRadius(kAvatarSide / 2);
  scrollView_->addSubview(avatarView_);
  // The button has the avatar's frame and lies over it without a title or image of its own, so the
  // picture shows through while the button takes the tap.
  avatarButton_ = ui::Button::create(ui::Button::Type::Custom, avatarView_->frame());
  avatarButton_->setAccessibilityLabel("头像");
  avatarButton_->addTarget(selfAs<StudentCertifyViewController>(), &StudentCertifyViewController::onclickAvatarButton,
                           ui::Control::TouchUpInside);
  scrollView_->addSubview(avatarButton_);

  scrollView_->addSubview(makeLabel({kMargin, 134, width - 2 * kMargin, 20}, "请上传学生证照片（最多两张）"));
  pictureScroll_ = ui::ScrollView::create({0, kRowTop, width, kThumbnailSide});
  pictureScroll_->setShowsHorizontalScrollIndicator(false);
  scrollView_->addSubview(pictureScroll_);
  // Only created here; addCertificate is what adds it to the row.
  addBtn_ = makeAddButton(kFirstAddX);

  scrollView_->addSubview(
      makeLabel({kMargin, kExampleTop - 28, width - 2 * kMargin, 20}, studentCertifyTexts::kExampleTitle));
  egImage_ = ui::ImageView::create({kMargin, kExampleTop, kExampleWidth, kExampleHeight});
  egImage_->setImage(ui::Image::named(kExamplePicture));
  egImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
  egImage_->setUserInteractionEnabled(true);
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(selfAs<StudentCertifyViewController>(), &StudentCertifyViewController::showImage);
  egImage_->addGestureRecognizer(tap);
  scrollView_->addSubview(egImage_);

  submitButton_ =
      ui::Button::create(ui::Button::Type::Custom, {kMargin, kSubmitTop, width - 2 * kMargin, kSubmitHeight});
  submitButton_->setTitle(studentCertifyTexts::kSubmitTitle, ui::Control::Normal);
  submitButton_->setTitleColor(ui::Color::whiteColor(), ui::Control::Normal);
  submitButton_->setBackgroundColor(
      UIColorExtension::colorWithHexString(kAccentColor).value_or(ui::Color::grayColor()));
  submitButton_->addTarget(selfAs<StudentCertifyViewController>(), &StudentCertifyViewController::submitAction,
                           ui::Control::TouchUpInside);
  scrollView_->addSubview(submitButton_);
}

void StudentCertifyViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  // The page also appears again after a picker or a browser closes. Restoring then would replace
  // the cards in hand with the stored ones and could clear an avatar address just uploaded.
  if (!isFirstEnter_) return;
  // Pictures and addresses are kept as pairs: a store whose lists differ in length gives
  // only its whole pairs.
  PhotoStu stored = PhotoStu::photoStu();
  // With three stored pictures and two addresses this gives 2, and the third picture is left out.
  const std::size_t pairs = std::min(stored.arrImageStu.size(), stored.arrUrlStu.size());
  stored.arrImageStu.resize(pairs);
  std::weak_ptr<StudentCertifyViewController> weak = weakSelf<StudentCertifyViewController>();
  // Pictures may arrive after this call returns. The block then puts each one at its index in
  // arrImage_ and in the row, and its weak pointer lets the page go away in the meantime.
  arrImage_ = StoredPictures::restore(stored.arrImageStu, kStoredCardLabel,
                                      storedCards_, [weak](std::size_t index, std::shared_ptr<const ui::Image> image) {
                                        if (auto self = weak.lock())
                                          StoredPictures::place(self->arrImage_, *self->pictureScroll_, kTagStep,
                                                                index, std::move(image));
                                      });
  arrUrl_.assign(stored.arrUrlStu.begin(), stored.arrUrlStu.begin() + static_cast<std::ptrdiff_t>(pairs));

  // Serves both branches: handed over beside the stored data, or shown by itself when there is
  // none.
  auto placeholder = icon_ && !icon_->isEmpty() ? icon_ : ui::Image::named(kDefaultIcon);
  if (!photoZbar_.iconData.empty()) {
    avatarView_->setImageData(kStoredAvatarLabel,
                              std::string(photoZbar_.iconData.begin(), photoZbar_.iconData.end()), placeholder);
  } else {
    // Without an avatar on the device the profile's address is not trusted: the student
    // uploads one before submitting.
    avatarView_->setImage(placeholder);
    iconUrl_.clear();
  }
  // Draws the row from the restored lists without waiting for the decoding; a picture that comes
  // later reaches the row through the block above.
  addCertificate();
  isFirstEnter_ = false;
  // Nothing can change the row before its pictures are all there: a store written
  // meanwhile would lose the ones still decoding.
  storedCards_.whenDone([weak] {
    if (auto self = weak.lock()) self->removeLoading();
  });
}

std::shared_ptr<ui::Button> StudentCertifyViewController::makeAddButton(double x) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {x, 0, kThumbnailSide, kThumbnailSide});
  button->setBackgroundImage(ui::Image::named(kAddImage), ui::Control::Normal);
  button->setAccessibilityLabel("添加学生证照片");
  button->addTarget(selfAs<StudentCertifyViewController>(), &StudentCertifyViewController::addImageAction,
                    ui::Control::TouchUpInside);
  return button;
}

std::shared_ptr<ui::Button> StudentCertifyViewController::addButton() const {
  // Thumbnails are image views, so the cast passes over them. With two cards the row has no button
  // and the result is null.
  for (const auto& view : pictureScroll_->subviews())
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) return button;
  return nullptr;
}

void StudentCertifyViewController::addCertificate() {
  // The test is for more than two, because a full row of two must still be drawn. Returning before
  // the row is cleared leaves the earlier thumbnails standing.
  if (arrImage_.size() > kMaximumCards)
    return PictureSource::showError(studentCertifyTexts::kTooManyText, kMessageSeconds);
  // The row is rebuilt from nothing each time. addBtn_ survives the removal because the form holds
  // it too.
  pictureScroll_->removeAllSubviews();

  double right = 0;
  for (std::size_t i = 0; i < arrImage_.size(); ++i) {
    auto thumbnail = ui::ImageView::create({thumbnailX(i), 0, kThumbnailSide, kThumbnailSide});
    thumbnail->setImage(arrImage_[i]);
    thumbnail->setTag(kTagStep * static_cast<int>(i + 1));
    thumbnail->setUserInteractionEnabled(true);
    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(selfAs<StudentCertifyViewController>(), &StudentCertifyViewController::imageTapAction);
    thumbnail->addGestureRecognizer(tap);
    pictureScroll_->addSubview(thumbnail);
    right = thumbnail->frame().maxX();
  }
  // Stays null for two cards, which is how a full row ends up without an add button.
  std::shared_ptr<ui::Button> add;
  if (arrImage_.size() == 1) {
    // One card ends at 76, so the button stands at 86, exactly where thumbnailX(1) will put the
    // second card.
    add = makeAddButton(right + kThumbnailGap);
  } else if (arrImage_.empty()) {
    // After a deletion the row gets a new button at its start; before any picture the
    // layout's own button stands.
    add = addFirstBtn_ ? makeAddButton(kFirstAddX) : addBtn_;
  }
  if (add) {
    pictureScroll_->addSubview(add);
    right = add->frame().maxX();
  }
  // The content is never narrower than the row itself. Two cards end at 147, so a row 320 wide
  // gets max(320, 152) = 320.
  const double width = CommonTool::isSystemVersioniOS8()
                           ? std::max(pictureScroll_->frame().size.width, right + kRowInset)
                           : kOldRowContentWidth;
  pictureScroll_->setContentSize({width, kThumbnailSide});
}

void StudentCertifyViewController::onclickAvatarButton() {
  // Set before the sheet opens, because the sheet's answer and the picker's result come later and
  // do not say which picture was wanted.
  flag_ = kFlagIcon;
  PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<StudentCertifyViewController>()),
                           studentCertifyTexts::kTakePictureTitle, studentCertifyTexts::kAlbumTitle);
}

void StudentCertifyViewController::addImageAction() {
  flag_ = kFlagSchoolCard;
  PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<StudentCertifyViewController>()),
                           studentCertifyTexts::kTakePictureTitle, studentCertifyTexts::kAlbumTitle);
}

void StudentCertifyViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  // The choice is recognised by its title, so the order of the buttons does not matter, and a
  // button with another title does nothing.
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  if (title == studentCertifyTexts::kTakePictureTitle)
    openCamera();
  else if (title == studentCertifyTexts::kAlbumTitle)
    openAlbum();
}

void StudentCertifyViewController::openCamera() {
  PictureSource::openCamera(
      *this, std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<StudentCertifyViewController>()));
}

void StudentCertifyViewController::openAlbum() {
  if (PictureSource::presentAlbumRefusal(*this, ZVNavigationController::create)) return;
  // The avatar uses the single-picture picker, which answers in
  // imagePickerControllerDidFinishPickingMedia; cards use the multiple one, which answers in
  // assetPickerControllerDidFinishPicking.
  if (flag_ == kFlagIcon)
    return PictureSource::openAlbumPicker(
        *this, std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<StudentCertifyViewController>()));
  // Keeps the count passed below at 1 or more: one card in the row leaves 2 - 1 = 1 to pick. Since
  // the sizes are unsigned, the subtraction must not run with more than two cards.
  if (arrImage_.size() >= kMaximumCards)
    return PictureSource::showError(studentCertifyTexts::kTooManyText, kMessageSeconds);
  PictureSource::openAssetPicker(
      *this, static_cast<int>(kMaximumCards - arrImage_.size()),
      std::weak_ptr<media::AssetPickerControllerDelegate>(selfAs<StudentCertifyViewController>()));
}

void StudentCertifyViewController::assetPickerControllerDidFinishPicking(media::AssetPickerController&,
                                                                         const std::vector<media::Asset>& assets) {
  dismissViewControllerAnimated(true);
  Images images;
  // The full pictures go to the server, while uploadImage takes the thumbnails for the row from
  // assets_.
  for (const auto& asset : assets) images.push_back(asset.fullImage);
  assets_ = assets;
  // An empty mark tells uploadImage that these pictures come from the album.
  takePhoto_.clear();
  uploadImage(images);
}

void StudentCertifyViewController::assetPickerControllerDidCancel(media::AssetPickerController&) {
  dismissViewControllerAnimated(true);
}

void StudentCertifyViewController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                              const media::PickedMedia& media) {
  dismissViewControllerAnimated(true,
                                [] { ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent); });
  auto image = reducedCameraImage(media.originalImage);
  if (!image || image->isEmpty()) return;
  // Makes uploadImage show the picture itself instead of looking for thumbnails in assets_.
  // uploadIcon has no use for the mark and clears it at once.
  takePhoto_ = kTakePicture;
  if (flag_ == kFlagSchoolCard)
    uploadImage({image});
  else if (flag_ == kFlagIcon)
    uploadIcon({image});
}

void StudentCertifyViewController::imagePickerControllerDidCancel(media::ImagePickerController&) {
  dismissViewControllerAnimated(true);
}

void StudentCertifyViewController::uploadImage(const Images& images) {
  if (images.empty()) return;
  // What the row shows of this upload travels with its request, so an answer can only
  // ever pair the pictures it was sent for with their addresses.
  Images shown;
  if (takePhoto_ != kTakePicture)
    for (const auto& asset : assets_) shown.push_back(asset.thumbnail);
  // Covers the camera, where the list is still empty, and an album pick whose count differs. From
  // here on there is one shown picture for each uploaded one, and the answer is checked against
  // that count.
  if (shown.size() != images.size()) shown = images;
  assets_.clear();
  // The pick is taken whole or not at all: with one card in the row, two more make 3 and nothing
  // is sent.
  if (arrImage_.size() + images.size() > kMaximumCards) {
    takePhoto_.clear();
    return PictureSource::showError(studentCertifyTexts::kTooManyText, kMessageSeconds);
  }

  addLoading();
  // Weak, so an answer that arrives after the form is gone is dropped and nothing is stored.
  std::weak_ptr<StudentCertifyViewController> weak = selfAs<StudentCertifyViewController>();
  ApiSessionManager::UpLoadImage(images, [weak, shown](const base::Value& reply) {
    auto page = weak.lock();
    if (!page) return;
    // Taken down before the answer is judged, so the form becomes usable again whatever the
    // outcome.
    page->removeLoading();
    page->takePhoto_.clear();
    const UploadAnswer answer = readUpload(reply, shown.size());
    switch (answer.kind) {
      case UploadAnswer::Kind::Failed:
        return PictureSource::showError(studentCertifyTexts::kUploadFailedText, kNetworkMessageSeconds);
      case UploadAnswer::Kind::Refused:
        return PictureSource::showError(studentCertifyTexts::kUploadRefusedText, kMessageSeconds);
      case UploadAnswer::Kind::Accepted:
        return page->keepCards(shown, answer.urls);
    }
  });
}

void StudentCertifyViewController::keepCards(const Images& shown, const std::vector<std::string>& urls) {
  // Another upload may have filled the row meanwhile; the row never holds more than two.
  if (arrImage_.size() + shown.size() > kMaximumCards)
    return PictureSource::showError(studentCertifyTexts::kTooManyText, kMessageSeconds);
  // Both lists grow by the same count, which readUpload has checked, and so they stay parallel.
  arrImage_.insert(arrImage_.end(), shown.begin(), shown.end());
  arrUrl_.insert(arrUrl_.end(), urls.begin(), urls.end());

  // The store is read first and only its two card lists are replaced, so its other contents are
  // written back as they were.
  PhotoStu stored = PhotoStu::photoStu();
  stored.arrImageStu.clear();
  for (const auto& image : arrImage_) stored.arrImageStu.push_back(storedJpeg(image, kStoreQuality));
  stored.arrUrlStu = arrUrl_;
  // A failed save is only logged: the cards stay in the form and can still be submitted, but the
  // store may lack them at the next visit.
  if (!stored.savePhotoStu(stored)) base::logError() << "student certification: the card pictures were not stored";
  addCertificate();
}

void StudentCertifyViewController::uploadIcon(const Images& images) {
  takePhoto_.clear();
  if (images.empty()) return;
  Images reduced;
  for (const auto& image : images) reduced.push_back(reducedCameraImage(image));
  std::weak_ptr<StudentCertifyViewController> weak = selfAs<StudentCertifyViewController>();
  ApiSessionManager::UpLoadImage(reduced, [weak, reduced](const base::Value& reply) {
    auto page = weak.lock();
    if (!page) return;
    const UploadAnswer answer = readUpload(reply, reduced.size());
    if (answer.kind == UploadAnswer::Kind::Failed)
      return PictureSource::showError(studentCertifyTexts::kUploadFailedText, kNetworkMessageSeconds);
    if (answer.kind == UploadAnswer::Kind::Refused) return;
    // An accepted answer has an address for each picture and the list is not empty, so front() is
    // valid. Address and picture change together, so the avatar on show is the one that will be
    // submitted.
    page->iconUrl_ = answer.urls.front();
    page->avatarView_->setImage(reduced.front());
  });
}

void StudentCertifyViewController::imageTapAction(ui::TapGestureRecognizer& tap) {
  auto tapped = tap.view();
  // Thumbnails are tagged from 1000 up; a smaller tag would give no valid index below.
  if (!tapped || tapped->tag() < kTagStep) return;
  auto browser = PhotoBrowser::create();
  browser->setPictureType(PhotoBrowser::kStudentCertify);
  browser->setWriteBack(PhotoStu::keepCards);
  browser->setDelegate(std::weak_ptr<PhotoBrowserDelegate>(selfAs<StudentCertifyViewController>()));
  // The browser works on copies. The form's own lists change only when removePhotoBrowserVc hands
  // back what is left.
  browser->arrPhoto() = arrImage_;
  browser->arrUrl() = arrUrl_;
  std::vector<std::shared_ptr<BrowserPhotoItem>> photos;
  for (std::size_t i = 0; i < arrUrl_.size(); ++i) {
    auto item = std::make_shared<BrowserPhotoItem>();
    item->url = arrUrl_[i];
    // Links each item to the thumbnail on screen by its tag; the result is null if no image view
    // carries that tag.
    item->setSrcImageView(
        std::dynamic_pointer_cast<ui::ImageView>(pictureScroll_->viewWithTag(kTagStep * static_cast<int>(i + 1))));
    photos.push_back(std::move(item));
  }
  browser->setPhotos(std::move(photos));
  // The second card has tag 2000, and 2000 / 1000 - 1 = 1 is its index.
  browser->setCurrentPhotoIndex(static_cast<unsigned>(tapped->tag() / kTagStep - 1));
  browser->show();
}

// Takes over both lists as the browser returns them, so they must still match index by index.
void StudentCertifyViewController::removePhotoBrowserVc(PhotoBrowser&, Images arrOne, std::vector<std::string> arrTwo,
                                                        const std::string&) {
  arrImage_ = std::move(arrOne);
  arrUrl_ = std::move(arrTwo);
  // Matters once the row is empty: addCertificate then makes a new button instead of using
  // addBtn_.
  addFirstBtn_ = true;
  addCertificate();
}

void StudentCertifyViewController::showImage() {
  auto browser = AllocDeallocViewController::create<BrowserPhotoController>();
  browser->setTitle(studentCertifyTexts::kExampleTitle);
  browser->arrPhoto().push_back(ui::Image::named(kExamplePicture));
  if (auto navigation = navigationController()) navigation->pushViewController(browser, true);
}

void StudentCertifyViewController::submitAction() {
  // A submission under way, or one accepted, is not sent again.
  if (!submitButton_->isEnabled()) return;
  // Counted before the checks, so an attempt with a missing picture is counted as well.
  services::Analytics::shared()->event(kSubmitEvent);
  if (iconUrl_.empty()) return PictureSource::showError(studentCertifyTexts::kNoIconText, kMessageSeconds);
  if (arrUrl_.empty()) return PictureSource::showError(studentCertifyTexts::kNoCardText, kMessageSeconds);

  // Only a failed answer enables the button again. After an accepted one it stays disabled, so a
  // tap during the pause before leaving sends nothing.
  submitButton_->setEnabled(false);
  // The handler keeps the form alive: a submission the server accepted is carried through
  // even when the student has left the form meanwhile.
  auto page = selfAs<StudentCertifyViewController>();
  AccountApi::certifyStudent(iconUrl_, arrUrl_, [page](const ApiAnswer<std::monostate>& answer) {
    if (!answer.isAccepted()) {
      page->submitButton_->setEnabled(true);
      return PictureSource::showError(studentCertifyTexts::kSubmitFailedText, kMessageSeconds);
    }
    HudHelper::showSuccess(studentCertifyTexts::kSubmittedText);
    // The block holds the form as well, so submitted still runs when the student leaves during the
    // pause.
    base::dispatch::after(kSuccessSeconds, [page] {
      HudHelper::hideHUD();
      page->submitted();
    });
  });
}

void StudentCertifyViewController::submitted() {
  if (resumeBlock_) resumeBlock_(true);
  // Read after the block has run, so a change the block makes to the stored record is not
  // overwritten by an older copy below.
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  PhotoZBar::storeAvatarFrom(iconUrl_, doctor.pid);

  PersonalInfo profile = PersonalInfo::personalInfo();
  profile.photo = iconUrl_;
  // The server has already accepted the submission, so a failed local save is logged and the
  // remaining steps still run.
  if (!profile.savePersonalInfo(profile)) base::logError() << "student certification: the profile was not saved";

  // isdoctor 13 with approveid "0": the student's certification is under review.
  DoctorInfo record = doctor;
  record.approveid = "0";
  record.isdoctor = 13;
  if (!record.saveUserInfo(record)) base::logError() << "student certification: the record was not saved";

  // A form already taken off the stack may have no navigation controller; the records above are
  // updated all the same.
  if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

void StudentCertifyViewController::CerfityDoctorAction() {
  auto certify = std::make_shared<CertifyViewController>();
  // An opener's own flag takes precedence and is passed on unchanged.
  certify->setHospitalFlag(hospitalFlag_.empty() ? kStuToDoctorCer : hospitalFlag_);
  if (auto navigation = navigationController()) navigation->pushViewController(certify, true);
}
