/*
 * Runs the camera and the window's animation from viewDidLoad until stopScanning, then routes the
 * text that was read. The scanner's callback stops both and passes one code to checkQrStr, which
 * pushes a result screen at once or after the server's answer. isCheckQrl_ is set by the first
 * code and cleared only in viewDidLoad, so later codes are dropped. The camera's crop, the layout
 * and the animation take the window's place from windowFrame, which keeps the area read and the
 * area drawn together.
 */
#include "Contacts/QRCodeViewController.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "Contacts/ContactsApi.h"
#include "Contacts/ContactsTexts.h"
#include "Contacts/InputAuthViewController.h"
#include "Contacts/QRCodeResultHtmlViewController.h"
#include "Contacts/QRCodeResultTextViewController.h"
#include "Tool/CommonTool.h"
#include "Tool/ScreenMessage.h"
#include "base/RunLoop.h"
#include "base/Text.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

namespace qRCodeTexts = ContactsTexts::QRCode;

namespace {

constexpr const char* kWindowPicture = "qrcode_scan_range";
constexpr const char* kLinePicture = "qrcode_scan_line";
constexpr const char* kInputAuthNib = "InputAuthViewController";
constexpr double kOverlayAlpha = 0.7;
constexpr double kHintGap = 20;
constexpr double kHintHeight = 30;

}  // namespace

QRCodeViewController::~QRCodeViewController() { stopScanning(); }

const std::vector<media::Symbology>& QRCodeViewController::codeTypes() {
  using media::Symbology;
  static const std::vector<Symbology> types = {Symbology::QRCode,      Symbology::Code39, Symbology::Code128,
                                               Symbology::Code39Mod43, Symbology::EAN13,  Symbology::EAN8,
                                               Symbology::Code93};
  return types;
}

// Divides each offset and length by the side it runs along, giving fractions of the picture. A
// window at (20, 140) with side 280 in bounds of 320 by 560 gives 0.25, 0.0625, 0.5 and 0.875.
// Bounds without area give a default rectangle, which avoids dividing by zero.
media::CodeScanner::RectOfInterest QRCodeViewController::getScanCrop(const ui::Rect& window, const ui::Rect& bounds) {
  const double width = bounds.width();
  const double height = bounds.height();
  if (width <= 0 || height <= 0) return {};
  // The camera's picture lies on its side: its x runs down the screen and its y across.
  return {window.y() / height, window.x() / width, window.height() / height, window.width() / width};
}

// Centred on the whole screen, not on the view: a 320 by 568 screen puts the window at (20, 144).
ui::Rect QRCodeViewController::windowFrame() const {
  const ui::Rect screen = ui::Screen::main().bounds();
  return {(screen.width() - kWindowSide) / 2, (screen.height() - kWindowSide) / 2, kWindowSide, kWindowSide};
}

void QRCodeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(qRCodeTexts::kTitle);
  isCheckQrl_ = false;
  auto root = view();
  root->setBackgroundColor(ui::Color::blackColor());

  // The four shades surround the window and leave it clear; viewDidLayoutSubviews relies on their
  // order here: above, below, left, right.
  for (int side = 0; side < 4; ++side) {
    auto overlay = ui::View::create();
    overlay->setBackgroundColor(ui::Color::white(0, kOverlayAlpha));
    root->addSubview(overlay);
    OverlayView_.push_back(overlay);
  }
  SCannerRangeImageView_ = ui::ImageView::create();
  SCannerRangeImageView_->setImage(ui::Image::named(kWindowPicture));
  root->addSubview(SCannerRangeImageView_);
  lineImageView_ = ui::ImageView::create();
  lineImageView_->setImage(ui::Image::named(kLinePicture));
  root->addSubview(lineImageView_);
  infoLabel_ = ui::Label::create();
  infoLabel_->setText(qRCodeTexts::kHint);
  infoLabel_->setTextAlignment(ui::TextAlignment::Center);
  infoLabel_->setBackgroundColor(ui::Color::blackColor());
  infoLabel_->setTextColor(ui::Color::whiteColor());
  infoLabel_->setCornerRadius(5);
  infoLabel_->setClipsToBounds(true);
  root->addSubview(infoLabel_);

  setUpCamera();
  startAnimation();
  // The views were made without frames, so they are placed here at once.
  viewDidLayoutSubviews();
}

void QRCodeViewController::setUpCamera() {
  output_ = media::CodeScanner::create();
  // The delegate, the area and the types are set before startRunning, so they already hold for the
  // first code read.
  output_->setDelegate(selfAs<QRCodeViewController>());
  output_->setRectOfInterest(getScanCrop(windowFrame(), ui::Screen::main().applicationFrame()));
  const auto offered = output_->availableTypes();
  auto offers = [&](media::Symbology type) { return std::find(offered.begin(), offered.end(), type) != offered.end(); };
  if (offers(media::Symbology::QRCode) || offers(media::Symbology::Code128)) output_->setTypes(codeTypes());
  output_->startRunning();
}

void QRCodeViewController::startAnimation() {
  std::weak_ptr<QRCodeViewController> weak = weakSelf<QRCodeViewController>();
  // The callback holds the screen weakly, so the repeating timer does not keep it alive, and a
  // tick after the screen is gone does nothing.
  timer_ = base::RunLoop::main().scheduleTimer(std::weak_ptr<void>(weak.lock()), base::seconds(kTickSeconds), true,
                                               [weak] {
                                                 if (auto self = weak.lock()) self->tick();
                                               });
}

void QRCodeViewController::tick() {
  // The height goes from 10 to 280 in 270 ticks and the next tick returns it to 10, a round of
  // about 2.7 seconds. The equality test on doubles is exact because the height starts at a whole
  // number and grows by 1.
  imageHeightConstraint_ = imageHeightConstraint_ == kWindowSide ? kShortestLine : imageHeightConstraint_ + 1;
  const ui::Rect window = windowFrame();
  lineImageView_->setFrame({window.x(), window.y(), kWindowSide, imageHeightConstraint_});
}

void QRCodeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A pass before viewDidLoad has nothing to place. The range picture is made after the four
  // shades, so once it exists the indexes 0 to 3 below are valid.
  if (!SCannerRangeImageView_) return;
  const ui::Rect bounds = view()->bounds();
  const ui::Rect window = windowFrame();
  const double below = window.maxY();
  OverlayView_[0]->setFrame({0, 0, bounds.width(), window.y()});
  // On a 568-point-high view the window ends at 424 and this shade takes the remaining 144 points;
  // a view that ends above the window's lower edge gets height 0, not a negative one.
  OverlayView_[1]->setFrame({0, below, bounds.width(), std::max(0.0, bounds.height() - below)});
  OverlayView_[2]->setFrame({0, window.y(), window.x(), kWindowSide});
  OverlayView_[3]->setFrame({window.maxX(), window.y(), std::max(0.0, bounds.width() - window.maxX()), kWindowSide});
  SCannerRangeImageView_->setFrame(window);
  lineImageView_->setFrame({window.x(), window.y(), kWindowSide, imageHeightConstraint_});
  infoLabel_->setFrame({window.x(), below + kHintGap, kWindowSide, kHintHeight});
}

void QRCodeViewController::viewDidAppear(bool animated) {
  BasicViewController::viewDidAppear(animated);
  if (CommonTool::isAllowTakePhoto()) return;
  auto alert = ui::AlertView::create(qRCodeTexts::kCameraRefused, "", {}, qRCodeTexts::kCameraRefusedButton);
  alert->show();
}

void QRCodeViewController::viewDidDisappear(bool animated) {
  BasicViewController::viewDidDisappear(animated);
  // Closed: no longer on its navigation stack.
  auto navigation = navigationController();
  // A result pushed on top also makes this screen disappear but leaves it on the stack; a pop
  // takes it off, or leaves no navigation controller at all.
  const bool onStack = navigation && std::any_of(navigation->viewControllers().begin(),
                                                 navigation->viewControllers().end(),
                                                 [this](const auto& screen) { return screen.get() == this; });
  if (!onStack) stopScanning();
}

// May be called repeatedly and before viewDidLoad, since the first code, closing and the
// destructor all come here. The timer is dropped, while output_ is kept.
void QRCodeViewController::stopScanning() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  if (output_) output_->stopRunning();
}

void QRCodeViewController::scannerDidOutputCodes(media::CodeScanner&, const std::vector<media::Symbol>& codes) {
  if (codes.empty()) return;
  // Stopped before the code is examined, so the camera and the timer do not run on beneath the
  // result or during the wait for the server. Codes after the first in the list are ignored.
  stopScanning();
  checkQrStr(codes.front().text);
}

void QRCodeViewController::checkQrStr(const std::string& code) {
  if (isCheckQrl_) return;
  // Set before the request goes out, so a second code arriving during the wait cannot push a
  // second screen.
  isCheckQrl_ = true;
  // The camera reads bytes; the screens and the server take text.
  const std::string text = base::text::sanitizedUtf8(code);
  if (text.rfind("http", 0) != 0) {
    auto result = AllocDeallocViewController::create<QRCodeResultTextViewController>();
    result->setResult(text);
    pushResult(result, true);
    return;
  }
  // Captures the text by value because the server's answer may use it after this method has
  // returned.
  auto webPage = [text] {
    auto page = AllocDeallocViewController::create<QRCodeResultHtmlViewController>();
    page->setUrl(text);
    return page;
  };
  // Without a pid the server is not asked, so even a doctor's code opens as a page.
  if (DoctorInfo::doctorInfo().pid.empty()) {
    pushResult(webPage(), true);
    return;
  }
  std::weak_ptr<QRCodeViewController> weak = weakSelf<QRCodeViewController>();
  ContactsApi::qrcodeScan(text, [weak, webPage](const ApiAnswer<ContactsApi::ScannedCode>& answer) {
    auto self = weak.lock();
    // The screen is checked first, so an answer that comes after it is gone shows no message; an
    // answer that is not accepted pushes nothing.
    if (!self || ScreenMessage::showNotAccepted(answer)) return;
    const auto& code = answer.value();
    // A doctor's code must name the doctor; an address without one is only a page.
    if (code.isqovn && !CommonTool::isBlankString(code.did)) {
      auto request = InputAuthViewController::initWithNibName(kInputAuthNib, "", code.did);
      self->pushResult(request, CommonTool::isSystemVersioniOS8());
      return;
    }
    self->pushResult(webPage(), true);
  });
}

void QRCodeViewController::pushResult(const std::shared_ptr<ui::ViewController>& screen, bool animated) {
  if (auto navigation = navigationController()) navigation->pushViewController(screen, animated);
}
