/*
 * Runs the purchase and download of one record's full text, from the price to the opened PDF. Each
 * appearance asks for the cost, and the answer fills the amounts and presets the payment radios. A
 * confirm tap sends the chosen payment, receives the document's address, passes a balance check
 * when Wanfang pays, and hands the file to the model's download. The model then reports back
 * through upDownLoadTaskModel, which drives the confirm button's text. That text doubles as state:
 * it decides whether a tap downloads or opens, and whether an address may still start a download.
 */
#include "Literature/DownLoadViewController.h"

#include <algorithm>

#include "Account/AccountScreens.h"
#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/LiteratureScreens.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/MedicineViewController.h"
#include "Mine/MineScreens.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/NSStringExtension.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/NumberFormatter.h"
#include "base/Text.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"

namespace {

namespace fullTextTexts = LiteratureTexts::FullText;

// Layout is in points: kRowHeight is both the height of a row and the side of the square that
// takes a radio's taps, while kRadioSide is the smaller picture drawn inside it.
constexpr double kMargin = 10;
constexpr double kRowHeight = 44;
constexpr double kRadioSide = 18;
constexpr double kBindWidth = 60;
// How long a binding or download message stays before the delayed hideHUD takes it away.
constexpr double kHideSeconds = 0.5;

// Text that does not parse as a colour gives black, so a mistyped constant still leaves readable
// text.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, double size, const char* colour) {
  auto made = ui::Label::create(frame);
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(colour));
  made->setText(text);
  return made;
}

// Changes the picture and nothing else. The payment itself follows isWFDefault_, so whoever moves
// a radio must keep that flag in step. A radio that is not built yet is passed over.
void setRadio(const std::shared_ptr<ui::Button>& radio, bool chosen) {
  if (radio) radio->setImage(ui::Image::named(chosen ? fullTextTexts::kChosen : fullTextTexts::kNotChosen));
}

// Read afresh at each call, so a request or a stored row carries the doctor signed in at that
// moment, not the one who opened the screen.
std::string pid() { return DoctorInfo::doctorInfo().pid; }

}  // namespace

// The model is absent when the screen goes before it was given one and before viewDidLoad made its
// own; there is then nothing to stop.
DownLoadViewController::~DownLoadViewController() {
  // Only this record's download stops; its partial file stays for the next attempt.
  if (!model_) return;
  model_->stopDownload();
  model_->setMultiTaskDelegate({});
}

// The height is tested first, so a 320 x 480 screen gives 150 and not 120; 320 x 568 gives 120,
// and 375 x 667 gives 0.
double DownLoadViewController::keyboardOffset(double screenWidth, double screenHeight) {
  if (screenHeight == 480) return 150;
  if (screenWidth == 320) return 120;
  return 0;
}

// The amounts are kept as the text the server sent, which the labels and the download request use
// unchanged; these three turn them into numbers at each comparison.
int DownLoadViewController::points() const { return base::intValue(point_); }
int DownLoadViewController::cost() const { return base::intValue(koufen_); }
int DownLoadViewController::chargeType() const { return base::intValue(type_); }

void DownLoadViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(fullTextTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // An empty record stands in when none was set. It must exist before buildPage, which reads its
  // title, and before the delegate is attached to it.
  if (!model_) model_ = std::make_shared<articleDetailMode>();
  buildPage();
  // Attached after the page is built, so a report finds the label it writes to. The model gets a
  // weak pointer and does not keep the screen alive.
  model_->setMultiTaskDelegate(std::weak_ptr<MultiTaskModelDelegate>(selfAs<DownLoadViewController>()));
}

void DownLoadViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Asked at each appearance, not once at load, so points gained on the recharge screen show on
  // the way back. Until a download has started here, the answer also resets the payment choice to
  // points.
  requestDownLoad_DeatilConnection();
}

// Lays the page out at fixed heights from the root's width and wires the buttons. It must run
// before a cost answer or a progress report, both of which write into the labels made here.
void DownLoadViewController::buildPage() {
  auto self = selfAs<DownLoadViewController>();
  auto root = view();
  const double width = root->bounds().width();
  root->setBackgroundColor(ui::Color::rgba(0.92, 0.92, 0.95));
  scrollView_ = ui::ScrollView::create(root->bounds());
  // The page scrolls only while a field of the binding form is edited; textFieldShouldBeginEditing
  // turns it on, and showImage or the return key turns it off.
  scrollView_->setScrollEnabled(false);
  root->addSubview(scrollView_);

  scrollView_->addSubview(label({kMargin, 10, 50, 30}, fullTextTexts::kArticleCaption, 15, "#333333"));
  ArticleTitleLabel_ = label({60, 10, width - 70, 30}, MedicineViewController::barTitle(model_->Title), 15, "#333333");
  scrollView_->addSubview(ArticleTitleLabel_);
  userNumLabel_ =
      label({kMargin, 45, width - 2 * kMargin, 25},
            base::text::format(fullTextTexts::kAccount, DoctorInfo::doctorInfo().realname.c_str()), 14, "#666666");
  scrollView_->addSubview(userNumLabel_);

  auto pointsRow = ui::View::create({0, 80, width, kRowHeight});
  pointsRow->setBackgroundColor(ui::Color::whiteColor());
  scrollView_->addSubview(pointsRow);
  pointsRow->addSubview(label({kMargin, 0, 120, kRowHeight}, fullTextTexts::kPointsCaption, 15, "#333333"));
  // A radio is two buttons: this small one shows the picture and takes no touches, and a larger
  // clear one over it takes the tap. On a width of 320 the picture starts at x 292 and y 13,
  // inside a tap square that starts at x 276.
  changeButton_ = ui::Button::create(ui::Button::Type::Custom,
                                     {width - kMargin - kRadioSide, (kRowHeight - kRadioSide) / 2, kRadioSide, kRadioSide});
  // Points are shown as chosen until the cost arrives, matching isWFDefault_, which starts false.
  setRadio(changeButton_, true);
  changeButton_->setUserInteractionEnabled(false);
  pointsRow->addSubview(changeButton_);
  changeSecButton_ = ui::Button::create(ui::Button::Type::Custom, {width - kRowHeight, 0, kRowHeight, kRowHeight});
  changeSecButton_->setAccessibilityLabel(fullTextTexts::kPointsRadio);
  changeSecButton_->addTarget(self, &DownLoadViewController::changeSecButtonAction, ui::Control::TouchUpInside);
  pointsRow->addSubview(changeSecButton_);

  pointLabel_ = label({kMargin, 128, width - 2 * kMargin, 20}, "", 13, "#666666");
  scrollView_->addSubview(pointLabel_);
  Availablelabel_ = label({kMargin, 150, width - 2 * kMargin, 20}, "", 13, "#666666");
  scrollView_->addSubview(Availablelabel_);
  getPointButton_ = ui::Button::create(ui::Button::Type::Custom, {kMargin, 172, 160, 30});
  getPointButton_->setTitle(std::string(fullTextTexts::kRecharge));
  getPointButton_->setTitleColor(hex("#0dc3ce"));
  getPointButton_->addTarget(self, &DownLoadViewController::getPointAction, ui::Control::TouchUpInside);
  scrollView_->addSubview(getPointButton_);

  // This row has two faces: the caption with a bind button, or the caption with the Wanfang radio.
  // The radio pair starts hidden, and showBound swaps the faces.
  boundView_ = ui::View::create({0, 215, width, kRowHeight});
  boundView_->setBackgroundColor(ui::Color::whiteColor());
  scrollView_->addSubview(boundView_);
  titleLabel_ =
      label({kMargin, 0, width - kBindWidth - 3 * kMargin, kRowHeight}, fullTextTexts::kBindCaption, 12, "#666666");
  titleLabel_->setNumberOfLines(2);
  boundView_->addSubview(titleLabel_);
  BindingButton_ = ui::Button::create(ui::Button::Type::Custom, {width - kBindWidth - kMargin, 7, kBindWidth, 30});
  BindingButton_->setTitle(std::string(fullTextTexts::kBind));
  BindingButton_->setTitleColor(ui::Color::whiteColor());
  BindingButton_->setBackgroundColor(hex("#0dc3ce"));
  BindingButton_->setCornerRadius(3);
  BindingButton_->addTarget(self, &DownLoadViewController::boundAction, ui::Control::TouchUpInside);
  boundView_->addSubview(BindingButton_);
  WFButton_ = ui::Button::create(ui::Button::Type::Custom,
                                 {width - kMargin - kRadioSide, (kRowHeight - kRadioSide) / 2, kRadioSide, kRadioSide});
  WFButton_->setTag(kWanfangRadioTag);
  setRadio(WFButton_, false);
  WFButton_->setUserInteractionEnabled(false);
  WFButton_->setHidden(true);
  boundView_->addSubview(WFButton_);
  WFButtonSec_ = ui::Button::create(ui::Button::Type::Custom, {width - kRowHeight, 0, kRowHeight, kRowHeight});
  WFButtonSec_->setAccessibilityLabel(fullTextTexts::kWanfangRadio);
  WFButtonSec_->addTarget(self, &DownLoadViewController::WFButtonCLickAction, ui::Control::TouchUpInside);
  WFButtonSec_->setHidden(true);
  boundView_->addSubview(WFButtonSec_);

  sureDownLoad_ = ui::Button::create(ui::Button::Type::Custom, {20, 290, width - 40, kRowHeight});
  sureDownLoad_->setCornerRadius(3);
  // The title is clear because progressLabel_ covers the whole button and draws the visible text;
  // a coloured title would be a second copy of the same words.
  sureDownLoad_->setTitleColor(ui::Color::clearColor());
  sureDownLoad_->addTarget(self, &DownLoadViewController::sureDownLoadAction, ui::Control::TouchUpInside);
  scrollView_->addSubview(sureDownLoad_);
  progressLabel_ = label({0, 0, width - 40, kRowHeight}, "", 16, "#ffffff");
  progressLabel_->setTextAlignment(ui::TextAlignment::Center);
  progressLabel_->setBackgroundColor(hex("#0dc3ce"));
  sureDownLoad_->addSubview(progressLabel_);
  // Sets the starting state as well as the text: the address handler starts a download only while
  // the label still reads kConfirm.
  setProgressText(fullTextTexts::kConfirm);
}

// Use this for each change of the confirm text. sureDownLoadAction and the address handler compare
// the label with kOpen and kConfirm, so a new wording passed here would change what they do.
void DownLoadViewController::setProgressText(const std::string& text) {
  // The button's own title follows the label laid over it, so it reads as what it shows.
  progressLabel_->setText(text);
  sureDownLoad_->setTitle(text);
}

// The flag and the button's enabled state change together here. Every path that sets busy must
// clear it when its answer comes, or the confirm button stays dead.
void DownLoadViewController::setConfirmBusy(bool busy) {
  busy_ = busy;
  sureDownLoad_->setEnabled(!busy);
}

void DownLoadViewController::alert(const std::string& message) {
  ui::AlertView::create("", message, {}, fullTextTexts::kGotIt)->show();
}

void DownLoadViewController::scrollToTop() { scrollView_->setContentOffset({0, 0}, true); }

// ---- What it costs ----

void DownLoadViewController::requestDownLoad_DeatilConnection() {
  HudHelper::showMessageWaitetoView(view());
  // The callback holds the screen weakly, so a slow answer neither keeps a closed screen alive nor
  // touches it.
  auto weak = weakSelf<DownLoadViewController>();
  LiteratureApi::zpDown_detail(model_->ArticleID, model_->DBID, pid(),
                               [weak](const ApiAnswer<LiteratureApi::Cost>& answer) {
                                 auto self = weak.lock();
                                 if (!self) return;
                                 HudHelper::hideHUDForView(self->view());
                                 // A failed request has no server text to show and gets a fixed
                                 // message; a refusal shows the server's own words. Either way the
                                 // earlier amounts and radios stay as they were.
                                 if (answer.isFailed()) return HudHelper::showError(fullTextTexts::kCostFailed);
                                 if (answer.isRefused()) return HudHelper::showError(answer.text());
                                 self->showCost(answer.value());
                               });
}

// Stores the answer first, since points(), cost() and chargeType() read the stored fields and
// everything below depends on them.
void DownLoadViewController::showCost(const LiteratureApi::Cost& cost) {
  point_ = cost.point;
  msg_ = cost.msg;
  koufen_ = cost.koufen;
  type_ = cost.type;
  // Type 1 is the one charge type that costs points; any other shows the free-repeat text and is
  // later sent as Payment::Free.
  pointLabel_->setText(chargeType() == 1 ? base::text::format(fullTextTexts::kCost, koufen_.c_str())
                                         : std::string(fullTextTexts::kFreeRepeat));
  Availablelabel_->setText(base::text::format(fullTextTexts::kAvailable, point_.c_str()));
  // After a download has started here, a new answer refreshes the amounts but leaves the radios
  // and the payment choice alone.
  if (isArtDown_) return;
  isWFDefault_ = false;
  // The parameter named cost hides the method of the same name, hence this->. Equal amounts are
  // enough: 10 points pay a cost of 10.
  const bool enough = points() >= this->cost();
  if (msg_ == LiteratureApi::kNotBound) {
    titleLabel_->setText(fullTextTexts::kBindCaption);
    BindingButton_->setTitle(std::string(fullTextTexts::kBind));
    choosePoints(enough);
    return;
  }
  showBound();
  // A record that costs nothing counts as payable whatever the balance. With 5 points against a
  // cost of 10, type 1 leaves both radios unchosen, while another type chooses the points row.
  choosePoints(enough || chargeType() != 1);
  chooseWanfang(false);
}

// Reached from a cost answer that reports a bound account and from a successful binding. It
// chooses no payment; the caller does that next.
void DownLoadViewController::showBound() {
  titleLabel_->setText(fullTextTexts::kBoundCaption);
  BindingButton_->setHidden(true);
  WFButton_->setHidden(false);
  WFButtonSec_->setHidden(false);
}

void DownLoadViewController::choosePoints(bool chosen) { setRadio(changeButton_, chosen); }
void DownLoadViewController::chooseWanfang(bool chosen) { setRadio(WFButton_, chosen); }

// ---- The way to pay ----

void DownLoadViewController::changeSecButtonAction() {
  // Too few points leave the earlier choice untouched, Wanfang included, because the return comes
  // before the radios and the flag change.
  if (points() < cost()) return alert(fullTextTexts::kPointsShortForRow);
  choosePoints(true);
  chooseWanfang(false);
  isWFDefault_ = false;
}

// No balance is looked at here. The Wanfang account is checked after the confirm tap, once the
// document's address has come.
void DownLoadViewController::WFButtonCLickAction() {
  choosePoints(false);
  chooseWanfang(true);
  isWFDefault_ = true;
}

void DownLoadViewController::getPointAction() {
  // Counted before the identity check, so the event also covers taps that end in an alert.
  services::Analytics::shared()->event(fullTextTexts::kRechargeEvent);
  const int identity = DoctorIdenTool::backIden();
  // Only these two certified identities reach the recharge screen; for the rest, the alert text
  // depends on whether the user is a student.
  if (identity == DoctorIdenTool::kDoctorCertified || identity == DoctorIdenTool::kExpertCertified) {
    if (auto navigation = navigationController()) navigation->pushViewController(MineScreens::scoreChange(), true);
    return;
  }
  alert(DoctorIdenTool::doctorOrStudent() == 2 ? fullTextTexts::kStudent : fullTextTexts::kUncertified);
}

// ---- Binding a Wanfang account ----

void DownLoadViewController::boundAction() {
  if (BindingButton_->currentTitle() == fullTextTexts::kAlreadyBound) return;
  // The form is built at its first opening and then only hidden and shown, so what was typed is
  // still there when it opens again.
  if (!userLoginView_) buildForm();
  boundView_->setHidden(true);
  userLoginView_->setHidden(false);
  if (!pageTap_) {
    pageTap_ = ui::TapGestureRecognizer::create();
    pageTap_->addTarget(selfAs<DownLoadViewController>(), &DownLoadViewController::showImage);
    // Lets touches go on to the fields and buttons below; a recognised tap would otherwise cancel
    // them.
    pageTap_->setCancelsTouchesInView(false);
  }
  // Added at each opening and removed at each closing, so taps on the page do not run showImage
  // while the form is hidden.
  scrollView_->addGestureRecognizer(pageTap_);
}

void DownLoadViewController::buildForm() {
  auto self = selfAs<DownLoadViewController>();
  const double width = view()->bounds().width();
  // Takes the place of the bind row at y 215 and reaches to 365, over the confirm button at 290 to
  // 334. It lies on top because it is added to the scroll view later.
  userLoginView_ = ui::View::create({0, boundView_->frame().y(), width, kFormHeight});
  userLoginView_->setBackgroundColor(ui::Color::whiteColor());
  scrollView_->addSubview(userLoginView_);
  userLoginView_->addSubview(label({kMargin, 5, width - 2 * kMargin, 20}, fullTextTexts::kBindCaption, 12, "#666666"));
  const double fieldWidth = width - 2 * kMargin;
  userTF_ = ui::TextField::create({kMargin, 30, fieldWidth, 30});
  passwTF_ = ui::TextField::create({kMargin, 68, fieldWidth, 30});
  userTF_->setPlaceholder(fullTextTexts::kUserName);
  passwTF_->setPlaceholder(fullTextTexts::kPassword);
  passwTF_->setSecureTextEntry(true);
  for (const auto& field : {userTF_, passwTF_}) {
    field->setFont(ui::Font::systemFont(14));
    field->setTextColor(hex("#666666"));
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    userLoginView_->addSubview(field);
  }
  auto confirm = ui::Button::create(ui::Button::Type::Custom, {kMargin, 106, fieldWidth, 36});
  confirm->setTag(kFormConfirmTag);
  confirm->setTitle(std::string(fullTextTexts::kFormConfirm));
  confirm->setTitleColor(ui::Color::whiteColor());
  confirm->setTintColor(ui::Color::whiteColor());
  confirm->setBackgroundColor(hex("#0dc3ce"));
  confirm->setCornerRadius(3);
  confirm->addTarget(self, &DownLoadViewController::btnSureClick, ui::Control::TouchUpInside);
  userLoginView_->addSubview(confirm);
}

// Closes the form without a binding, after a tap on the page or a refusal by the server. It undoes
// what opening and editing changed: the hidden row, the recogniser, the scroll position and the
// keyboard.
void DownLoadViewController::showImage() {
  BindingButton_->setTitle(std::string(fullTextTexts::kBind));
  // A Wanfang choice made earlier survives the closing; otherwise the points radio is set again
  // from the present amounts.
  if (!isWFDefault_) choosePoints(points() >= cost());
  boundView_->setHidden(false);
  if (userLoginView_) userLoginView_->setHidden(true);
  if (pageTap_) scrollView_->removeGestureRecognizer(pageTap_);
  scrollToTop();
  scrollView_->setScrollEnabled(false);
  view()->endEditing(true);
}

bool DownLoadViewController::textFieldShouldBeginEditing(ui::TextField&) {
  // Turned on before the offset is applied, and left on while editing so the doctor can move the
  // page by hand.
  scrollView_->setScrollEnabled(true);
  const ui::Rect screen = ui::Screen::main().bounds();
  const double offset = keyboardOffset(screen.width(), screen.height());
  if (offset > 0) scrollView_->setContentOffset({0, offset}, true);
  return true;
}

// The return key ends the editing and moves the page back; it does not submit the form, which
// needs the confirm button.
bool DownLoadViewController::textFieldShouldReturn(ui::TextField& field) {
  field.resignFirstResponder();
  scrollToTop();
  scrollView_->setScrollEnabled(false);
  return true;
}

void DownLoadViewController::btnSureClick() {
  // A field of blanks alone counts as empty, and nothing is sent.
  if (CommonTool::isBlankString(userTF_->text()) || CommonTool::isBlankString(passwTF_->text()))
    return HudHelper::showError(fullTextTexts::kBlank);
  requestDeatil_BOUND_Connection();
}

void DownLoadViewController::requestDeatil_BOUND_Connection() {
  auto weak = weakSelf<DownLoadViewController>();
  // The account is its name without the blanks around it; the password is a secret, as typed.
  const bool sent = LiteratureApi::zpBound(pid(), NSStringExtension::trim(userTF_->text()), passwTF_->text(),
                                           [weak](const ApiAnswer<std::string>& answer) {
                                             auto self = weak.lock();
                                             if (!self) return;
                                             if (!answer.isAccepted()) {
                                               HudHelper::showError(
                                                   answer.textOr(fullTextTexts::kBindRefused, fullTextTexts::kBindRefused));
                                               // Captures nothing, so the message is taken down
                                               // even when the screen has closed in the meantime.
                                               base::dispatch::after(base::seconds(kHideSeconds), [] { HudHelper::hideHUD(); });
                                               // A refusal closes the form; a failed request, or a name too long
                                               // for the server, leaves it to try again.
                                               if (answer.isRefused() && !answer.isTooLong()) self->showImage();
                                               return;
                                             }
                                             // Closes the form as showImage does, but ends with
                                             // Wanfang chosen instead of working out the points
                                             // radio again.
                                             self->view()->endEditing(true);
                                             self->boundView_->setHidden(false);
                                             self->userLoginView_->setHidden(true);
                                             if (self->pageTap_) self->scrollView_->removeGestureRecognizer(self->pageTap_);
                                             self->showBound();
                                             self->choosePoints(false);
                                             self->chooseWanfang(true);
                                             // Goes with the two radios above: this flag is what
                                             // makes the next confirm tap pay through Wanfang.
                                             self->isWFDefault_ = true;
                                             HudHelper::showSuccess(answer.value());
                                             base::dispatch::after(base::seconds(kHideSeconds), [] { HudHelper::hideHUD(); });
                                             self->scrollToTop();
                                           });
  // A password too long to encrypt never leaves the device.
  if (!sent) HudHelper::showError(fullTextTexts::kBindRefused);
}

// ---- The download ----

void DownLoadViewController::sureDownLoadAction() {
  // Tested before everything else, so a finished file opens without a request, a points check or a
  // connection.
  if (progressLabel_->text() == fullTextTexts::kOpen) {
    if (auto navigation = navigationController())
      navigation->pushViewController(LiteratureScreens::pdfViewer(model_->filePath()), true);
    return;
  }
  // One request at a time, and nothing while this record's download runs.
  if (busy_ || model_->isRunning()) return;
  // Points matter only when they will really be spent. With 5 points against a cost of 10, type 1
  // stops here unless Wanfang is chosen; another type goes on as free.
  if (!isWFDefault_ && chargeType() == 1 && points() < cost()) return alert(fullTextTexts::kPointsShort);
  requestDeatil_DOWNLOADING_Connection();
}

void DownLoadViewController::requestDeatil_DOWNLOADING_Connection() {
  // Checked before the screen is marked busy, so being offline leaves the button ready for the
  // next tap.
  if (isNoConnection()) return HudHelper::showError(fullTextTexts::kOffline);
  HudHelper::showMessageWaitetoView(view());
  setConfirmBusy(true);
  using Payment = LiteratureApi::Payment;
  // Wanfang takes precedence over the charge type; after it, type 1 pays by points and the rest is
  // free.
  const Payment payment = isWFDefault_ ? Payment::Wanfang : chargeType() == 1 ? Payment::Points : Payment::Free;
  auto weak = weakSelf<DownLoadViewController>();
  LiteratureApi::zpDown(
      model_->ArticleID, model_->DBID, pid(), payment, point_,
      [weak, wanfang = isWFDefault_](const ApiAnswer<LiteratureApi::Addresses>& answer) {
        auto self = weak.lock();
        if (!self) return;
        HudHelper::hideHUDForView(self->view());
        // Cleared before the answer is examined, so each early return below leaves the button
        // usable. The balance check sets it again for itself.
        self->setConfirmBusy(false);
        if (answer.isFailed()) {
          HudHelper::showError(fullTextTexts::kDownFailed);
          base::dispatch::after(base::seconds(kHideSeconds), [] { HudHelper::hideHUD(); });
          return;
        }
        if (answer.isRefused()) return HudHelper::showError(answer.text());
        // Without a signed-in doctor the answer leads to the visitor login and no download starts,
        // even though the request was accepted.
        if (pid().empty()) {
          services::Analytics::shared()->event(fullTextTexts::kDownloadEvent);
          self->presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
          return;
        }
        // A download was started here before (running, stopped or done): the request went
        // again, and nothing starts again on this screen.
        if (self->model_->isRunning() || self->progressLabel_->text() != fullTextTexts::kConfirm) return;
        const std::string& address = wanfang ? answer.value().wurl : answer.value().xurl;
        // An address that names no file cannot be fetched.
        if (!LiteratureScreens::downloadFileName(address)) return HudHelper::showError(fullTextTexts::kDownFailed);
        services::Analytics::shared()->event(fullTextTexts::kDownloadEvent);
        // Must be stored before startDownload, which takes both the file name and the source from
        // the model.
        self->model_->downloadurl = address;
        if (wanfang) return self->urlNotUserConnection(address);
        self->startDownload();
      });
}

void DownLoadViewController::urlNotUserConnection(const std::string& url) {
  // Marks the screen busy a second time, because the address handler has just cleared it and
  // another tap now would send a second paid request.
  setConfirmBusy(true);
  auto weak = weakSelf<DownLoadViewController>();
  LiteratureApi::checkBalance(url, [weak](bool transactionFailed) {
    auto self = weak.lock();
    if (!self) return;
    self->setConfirmBusy(false);
    // True means the transaction failed; the download then does not start, and the label still
    // reads kConfirm, so the doctor can try again.
    if (transactionFailed) return self->alert(fullTextTexts::kTransactionFailed);
    self->startDownload();
  });
}

// The last step of both ways to pay: directly after the address for points and free records, after
// the balance check for Wanfang.
void DownLoadViewController::startDownload() {
  auto name = LiteratureScreens::downloadFileName(model_->downloadurl);
  if (!name) return HudHelper::showError(fullTextTexts::kDownFailed);
  // Folder and name are set before start, so the download has its place on disk from the
  // beginning.
  model_->pathToFile = LiteratureScreens::downloadFolder().string();
  model_->taskName = *name;
  model_->start(*LiteratureScreens::downloadManager());
  isDownLoad_ = true;
  isStartDownLoad_ = true;
  // Set before the cost is asked again, so that the answer updates the remaining points without
  // resetting the payment choice under a running download.
  isArtDown_ = true;
  requestDownLoad_DeatilConnection();
}

void DownLoadViewController::upDownLoadTaskModel(articleDetailMode& task) {
  // Reports for another record are dropped, as are those that come before buildPage has made the
  // label.
  if (&task != model_.get() || !progressLabel_) return;
  // The percentage stops where the download failed, under the screen's download failure text,
  // or what of the phone's storage failed it.
  if (const auto storage = task.failedInStorage())
    HudHelper::showError(fullTextTexts::storageText(*storage));
  else if (task.state() == articleDetailMode::Failed)
    HudHelper::showError(fullTextTexts::kDownFailed);
  // Exactly 1.0 means finished. A failed task passes through here too, so its last progress stays
  // on the button beside the message.
  if (task.progress() != 1.0) {
    setProgressText(base::NumberFormatter().stringFromNumber(static_cast<float>(task.progress())));
    return;
  }
  setProgressText(fullTextTexts::kOpen);
  // A record found already complete still gets the open text, but its row is written only when
  // this screen started the download.
  if (!isDownLoad_ || !isStartDownLoad_) return;
  ClinicGuideDownloadShareContent::sharedContext()->artDataBase()->updateOrInsertUrl(
      task.downloadurl, task.filePath(), task.progress(), task.state(), task.Title, pid());
}
