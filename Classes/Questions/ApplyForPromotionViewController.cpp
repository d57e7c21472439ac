/*
 * Lays out the conditions for a promotion and carries the doctor's application to the server.
 * setUp reads the model once and puts a button and a state text at the same place, of which one is
 * shown. A press either applies directly or starts a chain of sheet, picker, picture upload and
 * application with the uploaded address. Both ways end in applied, and applying_ spans the
 * requests so that a second application can't start meanwhile.
 */
#include "Questions/ApplyForPromotionViewController.h"

#include <cmath>

#include "Questions/QuestionTextLayout.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/ApiReply.h"
#include "Tool/ApiSessionManager.h"
#include "Tool/PictureSource.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ZVNavigationController.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TextMeasure.h"

namespace {

namespace promotionTexts = QuestionsTexts::Promotion;

constexpr double kMargin = 16;
// The heading ends at 28 (8 + 20), which leaves 8 points above the first condition.
constexpr double kFirstConditionY = 36;
constexpr double kConditionGap = 10;
constexpr double kConditionFont = 14;
constexpr double kButtonHeight = 44;
constexpr double kStateHeight = 60;
// These indexes follow the order in which onclickApplyButton passes the two titles to the sheet;
// change both together.
constexpr int kTakePictureIndex = 0;
constexpr int kAlbumIndex = 1;

// A condition's label at `y`, as tall as its text needs within the screen's width.
std::shared_ptr<ui::Label> conditionLabel(const std::string& text, double& y) {
  const double width = ui::Screen::main().bounds().width();
  const ui::Font font = ui::Font::systemFont(kConditionFont);
  // The height of 10000 is a bound no condition is expected to reach, so the width alone decides
  // where the text wraps.
  const ui::Size size =
      ui::TextMeasure::sizeWithFont(text, font, {width - 2 * kMargin, 10000}, ui::LineBreakMode::WordWrap);
  auto label = ui::Label::create({kMargin, y, size.width, size.height + 5});
  label->setFont(font);
  label->setNumberOfLines(0);
  label->setText(text);
  // Moves `y` on for the next label. The label is 5 points taller than its text, so about 5 of the
  // 10-point gap stay visible: from 36, a text 17 high gives a label ending at 58 and the next one
  // starting at 63.
  y = std::floor(y + size.height + kConditionGap);
  return label;
}

// Any code other than "1" or "2", an empty one included, falls to the last text.
std::string kindOfAnswerer(const std::string& usertype) {
  if (usertype == "1") return promotionTexts::kPhysician;
  if (usertype == "2") return promotionTexts::kDietitian;
  return promotionTexts::kCounsellor;
}

}  // namespace

// The model has to be in place before the view loads, because setUp builds the page from it and
// nothing rebuilds the page later.
std::shared_ptr<ApplyForPromotionViewController> ApplyForPromotionViewController::create(PromotionInfoModel model) {
  auto screen = AllocDeallocViewController::create<ApplyForPromotionViewController>();
  screen->model_ = std::move(model);
  return screen;
}

void ApplyForPromotionViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(promotionTexts::kTitle);
  setUp();
}

void ApplyForPromotionViewController::setUp() {
  const double width = ui::Screen::main().bounds().width();
  // The height is provisional; the frame is set again once the conditions have been measured.
  applyInfoView_ = ui::View::create({0, 0, width, kFirstConditionY});
  auto heading = ui::Label::create({kMargin, 8, width - 2 * kMargin, 20});
  heading->setFont(ui::Font::boldSystemFont(15));
  heading->setText(promotionTexts::kConditionsHeading);
  applyInfoView_->addSubview(heading);
  double y = kFirstConditionY;
  for (const auto& condition : model_.jj_where) applyInfoView_->addSubview(conditionLabel(condition, y));
  if (model_.note == "1") {
    auto note = conditionLabel(promotionTexts::kActiveNote, y);
    note->setTextColor(ui::Color::redColor());
    applyInfoView_->addSubview(note);
  }
  // `y` now lies below the last condition or the note, and the button and the state text are both
  // placed from it.
  applyInfoView_->setFrame({0, 0, width, y});
  view()->addSubview(applyInfoView_);

  buttonView_ = ui::View::create({0, y + kMargin, width, kButtonHeight});
  applyButton_ =
      ScreenButtons::filledButton("", {kMargin, 0, width - 2 * kMargin, kButtonHeight}, QuestionTextLayout::accent());
  applyButton_->addTarget(selfAs<ApplyForPromotionViewController>(),
                          &ApplyForPromotionViewController::onclickApplyButton, ui::Control::TouchUpInside);
  buttonView_->addSubview(applyButton_);
  view()->addSubview(buttonView_);

  // Same top as buttonView_: the two overlap, so exactly one of them must be visible.
  labelView_ = ui::View::create({0, y + kMargin, width, kStateHeight});
  label_ = ui::Label::create({kMargin, 0, width - 2 * kMargin, kStateHeight});
  label_->setFont(ui::Font::systemFont(15));
  label_->setNumberOfLines(0);
  label_->setTextAlignment(ui::TextAlignment::Center);
  labelView_->addSubview(label_);
  view()->addSubview(labelView_);

  // The server's click flag comes before the grade tests below: with "1" the button shows even if
  // the model would also count as highest or under review.
  if (model_.click == "1") {
    buttonView_->setHidden(false);
    labelView_->setHidden(true);
    applyButton_->setTitle(model_.isPhotoApplication() ? std::string(promotionTexts::kUploadButton)
                                                       : promotionTexts::kApplyPrefix + model_.next);
    return;
  }
  // Reached when applying isn't open. The order matters: the highest grade is named before a
  // pending review, and a model that is neither, gets the not-eligible text.
  if (model_.isHighest())
    showState(promotionTexts::kHighestPrefix + kindOfAnswerer(model_.usertype));
  else if (model_.isUnderReview())
    showState(promotionTexts::kUnderReview);
  else
    showState(promotionTexts::kNotEligible);
}

// Swaps the button for the text. Nothing here brings the button back, so a doctor who has applied
// can't press it again on this page.
void ApplyForPromotionViewController::showState(const std::string& text) {
  label_->setText(text);
  buttonView_->setHidden(true);
  labelView_->setHidden(false);
}

void ApplyForPromotionViewController::onclickApplyButton() {
  if (applying_) return;
  // applying_ stays false on this path, since the doctor may still cancel the sheet or the picker;
  // upload sets it once there is a picture to send.
  if (model_.isPhotoApplication()) {
    PictureSource::showSheet(*this, std::weak_ptr<ui::ActionSheetDelegate>(selfAs<ApplyForPromotionViewController>()),
                             promotionTexts::kTakePictureTitle, promotionTexts::kAlbumTitle);
    return;
  }
  applying_ = true;
  // The request may outlast the screen. A weak reference lets the screen go, and a late answer
  // then does nothing.
  std::weak_ptr<ApplyForPromotionViewController> weak = weakSelf<ApplyForPromotionViewController>();
  QuestionsApi::applyForPromotion(model_.type, [weak](const ApiAnswer<std::monostate>& answer) {
    if (auto screen = weak.lock()) screen->applied(answer);
  });
}

void ApplyForPromotionViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex()) return;
  auto delegate = std::weak_ptr<media::ImagePickerControllerDelegate>(selfAs<ApplyForPromotionViewController>());
  if (buttonIndex == kTakePictureIndex) {
    PictureSource::openCameraIfAllowed(*this, delegate);
  } else if (buttonIndex == kAlbumIndex) {
    // A true result means the album can't be opened, so the picker is skipped.
    if (PictureSource::presentAlbumRefusal(*this, ZVNavigationController::create)) return;
    PictureSource::openAlbumPicker(*this, delegate);
  }
}

void ApplyForPromotionViewController::imagePickerControllerDidFinishPickingMedia(media::ImagePickerController&,
                                                                                 const media::PickedMedia& media) {
  // The picker is closed before the upload starts; the page stays usable and applying_ blocks a
  // second attempt.
  dismissViewControllerAnimated(true);
  // The doctor's crop is what the doctor chose to send.
  upload(media.editedImage ? media.editedImage : media.originalImage);
}

void ApplyForPromotionViewController::imagePickerControllerDidCancel(media::ImagePickerController&) {
  dismissViewControllerAnimated(true);
}

void ApplyForPromotionViewController::upload(const std::shared_ptr<const ui::Image>& picture) {
  // The picture is null when the picker delivered neither an edited nor an original image.
  if (applying_ || !picture) return;
  applying_ = true;
  std::weak_ptr<ApplyForPromotionViewController> weak = weakSelf<ApplyForPromotionViewController>();
  ApiSessionManager::UpLoadImage(ApiSessionManager::Images{picture}, [weak](const base::Value& reply) {
    auto screen = weak.lock();
    if (!screen) return;
    const auto urls = PictureSource::uploadedUrls(reply);
    // A refused or failed upload, or one that names no address, ends the attempt quietly:
    // the doctor may pick again.
    if (!ApiReply::answer(reply).isAccepted() || urls.empty() || urls.front().empty()) {
      // applied won't run on this path, so the flag has to be released here or the button would
      // stay dead.
      screen->applying_ = false;
      return;
    }
    // The second request of the same attempt: applying_ is still set from the upload and is
    // cleared in applied. One picture was sent, so the first address is the one to use.
    QuestionsApi::applyWithPaperPhoto(urls.front(), [weak](const ApiAnswer<std::monostate>& answer) {
      if (auto screen = weak.lock()) screen->applied(answer);
    });
  });
}

// The common end of both kinds of application. The flag is cleared first, so after a refusal or a
// failure the button, still visible, works again; acceptance replaces it with the review text.
void ApplyForPromotionViewController::applied(const ApiAnswer<std::monostate>& answer) {
  applying_ = false;
  if (answer.isAccepted()) return showState(promotionTexts::kUnderReview);
  if (answer.isRefused()) ScreenMessage::showMessage(answer.text());
  if (answer.isFailed()) ScreenMessage::showNetworkFailure();
}
