/*
 * Shows the doctor's QR code with name and details, and offers three ways on: saving the picture,
 * sharing a link, or inviting by phone number. The code's address comes from the server, and
 * showQrcode then loads the picture and fills the labels. A long press leads through an alert to
 * the photo library. share fetches the doctor's photo before openShareSheet puts up the sheet,
 * with sharing_ barring a second start in between.
 */
#include "Patients/AddPatientsViewController.h"

#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Patients/AddPatientsByPhoneViewController.h"
#include "Patients/PatientsApi.h"
#include "Patients/PatientsTexts.h"
#include "Tool/ApiPaths.h"
#include "Tool/RemoteBytes.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "base/Settings.h"
#include "media/PhotoLibrary.h"
#include "services/Analytics.h"
#include "services/Share.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace addingTexts = PatientsTexts::Adding;

constexpr const char* kClinicSiteSetting = "ClinicSiteURL";
constexpr double kQrcodeSide = 200;
constexpr double kQrcodeTop = 30;
constexpr double kLabelHeight = 22;
constexpr double kButtonHeight = 44;
constexpr double kMargin = 15;
// Has to match the place of the confirm button in the alert that longPressed builds.
constexpr int kConfirmIndex = 0;

}  // namespace

// Builds the title, link and text but leaves the picture unset; share adds it once the photo has
// been fetched. The link is the site's address and the share path with the doctor's pid as did,
// and the text ends with that same link.
services::ShareContent AddPatientsViewController::shareContent(const std::string& clinicSiteURL) {
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  services::ShareContent content;
  content.title = doctor.realname + addingTexts::kShareTitleTail;
  content.url = ApiPaths::withQuery(clinicSiteURL + std::string(ApiPaths::kDoctorShare), {{"did", doctor.pid}});
  content.text = addingTexts::kShareText + content.url;
  return content;
}

const std::vector<std::string>& AddPatientsViewController::shareTargets() {
  static const std::vector<std::string> targets = {services::Share::kSina, services::Share::kQzone,
                                                   services::Share::kQQ, services::Share::kWechatSession,
                                                   services::Share::kWechatTimeline};
  return targets;
}

// Builds the page from top to bottom with a running y: the code at 30, the name at 245, the
// details at 272, the hint at 309 and the phone button from 361 to 405. The request for the code
// comes last because its answer fills these views.
void AddPatientsViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(addingTexts::kTitle);
  auto self = selfAs<AddPatientsViewController>();
  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(addingTexts::kShareImage, self, &AddPatientsViewController::share));

  const ui::Rect screen = ui::Screen::main().bounds();
  scrollview_ = ui::ScrollView::create(screen);
  scrollview_->setBounces(true);
  scrollview_->setContentSize({screen.width(), kContentHeight});
  view()->addSubview(scrollview_);
  contentView_ = ui::View::create({0, 0, screen.width(), kContentHeight});
  contentView_->setBackgroundColor(ui::Color::white(0.95));
  scrollview_->addSubview(contentView_);

  double y = kQrcodeTop;
  // Centred: on a screen 320 wide the left edge is (320 - 200) / 2 = 60.
  qrcodeImageView_ = ui::ImageView::create({(screen.width() - kQrcodeSide) / 2, y, kQrcodeSide, kQrcodeSide});
  // Needed for the long press that showQrcode attaches to this view.
  qrcodeImageView_->setUserInteractionEnabled(true);
  qrcodeImageView_->setTag(addingTexts::kQrcodeTag);
  y += kQrcodeSide + kMargin;
  nameLabel_ = ui::Label::create({kMargin, y, screen.width() - 2 * kMargin, kLabelHeight});
  nameLabel_->setFont(ui::Font::boldSystemFont(17));
  y += kLabelHeight + 5;
  infoLabel_ = ui::Label::create({kMargin, y, screen.width() - 2 * kMargin, kLabelHeight});
  infoLabel_->setFont(ui::Font::systemFont(13));
  infoLabel_->setTextColor(ui::Color::white(0.4));
  y += kLabelHeight + kMargin;
  auto hint = ui::Label::create({kMargin, y, screen.width() - 2 * kMargin, kLabelHeight});
  hint->setText(addingTexts::kScanHint);
  hint->setFont(ui::Font::systemFont(13));
  y += kLabelHeight + 2 * kMargin;
  auto byPhone = ui::Button::create(ui::Button::Type::Custom, {kMargin, y, screen.width() - 2 * kMargin, kButtonHeight});
  byPhone->setTitle(addingTexts::kByPhone);
  byPhone->setBackgroundColor(ui::Color::rgb255(0, 160, 233));
  byPhone->addTarget(self, &AddPatientsViewController::onclickAddPatientsButton, ui::Control::TouchUpInside);
  for (const std::shared_ptr<ui::View>& item :
       std::initializer_list<std::shared_ptr<ui::View>>{qrcodeImageView_, nameLabel_, infoLabel_, hint, byPhone})
    contentView_->addSubview(item);

  getQrcode();
}

void AddPatientsViewController::getQrcode() {
  std::weak_ptr<AddPatientsViewController> weak = weakSelf<AddPatientsViewController>();
  PatientsApi::getQrcode([weak](const ApiAnswer<std::string>& answer) {
    auto self = weak.lock();
    // A refused answer leaves the picture and both labels empty, with no long press attached.
    if (!self || ScreenMessage::showNotAccepted(answer)) return;
    self->showQrcode(answer.value());
  });
}

void AddPatientsViewController::showQrcode(const std::string& url) {
  qrcodeLoader_.setImageWithURL(qrcodeImageView_, url);
  // A second call may load another picture but must not add a second recognizer, or one press
  // would open two alerts.
  if (!longPressAttached_) {
    auto press = ui::LongPressGestureRecognizer::create(kLongPressSeconds);
    press->addTarget(selfAs<AddPatientsViewController>(), &AddPatientsViewController::longPressed);
    qrcodeImageView_->addGestureRecognizer(press);
    longPressAttached_ = true;
  }
  const DoctorInfo doctor = DoctorInfo::doctorInfo();
  nameLabel_->setText(doctor.realname);
  const std::string gap = "  ";
  // The gaps are added whether or not a part is empty, so a missing job leaves four blanks in a
  // row between its neighbours.
  infoLabel_->setText(doctor.subjectName + gap + PersonalInfo::personalInfo().subject2 + gap + doctor.job + gap +
                      doctor.hospital + gap);
}

void AddPatientsViewController::longPressed(ui::GestureRecognizer& recognizer) {
  // A long press reports further states as the finger moves and lifts; without this check one
  // press would ask more than once.
  if (recognizer.state() != ui::GestureRecognizer::State::Began) return;
  // Nothing to save until the picture itself has come.
  if (!qrcodeImageView_->image()) return;
  ui::AlertView::create(addingTexts::kSaveTitle, "",
                        std::weak_ptr<ui::AlertViewDelegate>(selfAs<AddPatientsViewController>()),
                        addingTexts::kConfirm, {addingTexts::kCancel})
      ->show();
}

void AddPatientsViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  if (buttonIndex != kConfirmIndex) return;
  // The picture is read when the alert is answered, so what is saved is the one shown at that
  // moment.
  auto image = qrcodeImageView_->image();
  if (!image) return;
  // The callback captures nothing of the page, so the result is shown even if the page has been
  // left meanwhile.
  media::PhotoLibrary::shared()->saveImage(image, [](std::optional<media::Error> error) {
    ScreenMessage::showMessage(error ? addingTexts::kSaveFailed : addingTexts::kSaved);
  });
}

// sharing_ stays set from here until openShareSheet, so further touches during the fetch neither
// start another one nor count as another share event.
void AddPatientsViewController::share() {
  if (sharing_) return;
  services::Analytics::shared()->event(addingTexts::kShareEvent);
  sharing_ = true;
  // The link and texts are fixed at the touch; only the picture is still to come.
  services::ShareContent content = shareContent(base::Settings::shared().string(kClinicSiteSetting));
  std::weak_ptr<AddPatientsViewController> weak = weakSelf<AddPatientsViewController>();
  // The avatar comes off the main thread; the sheet waits for it, or for its failure.
  RemoteBytes::fetch(DoctorInfo::doctorInfo().photo, [weak, content](base::Bytes bytes) mutable {
    auto self = weak.lock();
    if (!self) return;
    auto avatar = bytes.empty() ? nullptr
                                : ui::Image::withData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // No bytes, or bytes that do not decode to a picture, fall back to the bundled icon, so the
    // sheet opens with a picture either way.
    content.image = avatar && !avatar->isEmpty() ? avatar : ui::Image::named(addingTexts::kShareIcon);
    // Moves the captured content out, which is why the lambda is mutable and good for one call
    // only.
    self->openShareSheet(std::move(content));
  });
}

void AddPatientsViewController::openShareSheet(services::ShareContent content) {
  // Cleared before the check below; otherwise a page that was covered during the fetch could not
  // share again after coming back.
  sharing_ = false;
  // A page that has been left opens nothing.
  if (!navigationController() || !view()->window()) return;
  auto share = services::Share::shared();
  // These four get the title and link as data of their own. Sina, also among shareTargets, is
  // given none here and has the link through the sheet's text.
  for (const char* target :
       {services::Share::kQQ, services::Share::kQzone, services::Share::kWechatSession, services::Share::kWechatTimeline})
    share->setTargetData(target, content.title, content.url);
  // The sheet itself carries the text (ending with the link) and the picture alone.
  services::ShareContent sheet;
  sheet.text = content.text;
  sheet.image = content.image;
  // The page is the delegate through a weak pointer, so the share service does not keep it alive.
  share->presentShareSheet(selfAs<AddPatientsViewController>(), share->appKey(), sheet, shareTargets(),
                           std::weak_ptr<services::ShareDelegate>(selfAs<AddPatientsViewController>()));
}

void AddPatientsViewController::onclickAddPatientsButton() {
  // Without a navigation controller there is nothing to push onto, and the touch does nothing.
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<AddPatientsByPhoneViewController>(), true);
}
