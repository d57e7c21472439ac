/*
 * Shows the points and the price of one chosen exchange, has the doctor approve it and sends it to
 * the server. The footer button leads through an alert to clickedButtonAtIndex, and from there to
 * the fingerprint check or the password panel; both routes meet in submitDataToServer. That method
 * sets sending_ and answered() clears it, which holds back a second request while one is running.
 * Once accepted, exchanged() works out from the navigation stack how far to go back.
 */
#include "Mine/TradeScoreController.h"

#include "Account/AccountKeys.h"
#include "Mine/BuyScoreCell.h"
#include "Mine/MineApi.h"
#include "Mine/MineTexts.h"
#include "Mine/MySourceController.h"
#include "Mine/PointsHud.h"
#include "Mine/ScoreChangeController.h"
#include "Tool/CellLineTool.h"
#include "Tool/HudHelper.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/NotificationCenter.h"
#include "base/SecureStore.h"
#include "media/AuthenticationContext.h"
#include "services/Analytics.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace {

namespace tradeScoreTexts = MineTexts::TradeScore;
using media::AuthenticationContext;

// The animation time in seconds; buildPanel uses the same number as the cover's alpha, so a change
// here alters both.
constexpr double kAnimation = 0.3;
constexpr double kHudSeconds = 3;
constexpr double kSmallScreenHeight = 480;
constexpr double kSmallScreenLift = -40;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

// Centring applies within the given frame, so the caller has to centre the frame itself.
std::shared_ptr<ui::Label> centred(ui::Rect frame, const std::string& text, double size, const char* colour) {
  auto made = ui::Label::create(frame);
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(colour));
  made->setTextAlignment(ui::TextAlignment::Center);
  made->setText(text);
  return made;
}

// Falls back to the first window when none is key, and gives null when the application has no
// windows.
std::shared_ptr<ui::Window> mainWindow() {
  if (auto key = ui::Application::shared().keyWindow()) return key;
  auto windows = ui::Application::shared().windows();
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace

// Built anew from scoreListModel_ on each call: row 0 holds the points, row 1 the price with its
// unit. The number of entries must agree with numberOfRowsInSection.
std::vector<ScoreModel> TradeScoreController::arrScore() const {
  std::string cost = ScoreChangeController::priceOf(scoreListModel_);
  cost += tradeScoreTexts::kMoneyUnit;
  return {{tradeScoreTexts::kPointsRow, scoreListModel_.score}, {tradeScoreTexts::kMoneyRow, cost}};
}

// The table is added before the panel so that the cover and the panel lie above it.
void TradeScoreController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  auto self = selfAs<TradeScoreController>();
  tbScore_ = ui::TableView::create(view()->bounds());
  tbScore_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbScore_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbScore_);
  buildPanel();
  std::weak_ptr<TradeScoreController> weak = self;
  // The callback holds the screen weakly, so being registered does not keep it alive, and a
  // notification that comes later does nothing.
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(self), ui::Keyboard::kWillChangeFrameNotification, [weak](const base::Notification& note) {
        if (auto screen = weak.lock()) screen->keyboardWillChangeFrame(note.userInfo);
      });
}

// Builds the cover and the password panel once, both out of sight: the cover is hidden and the
// panel sits below the screen's bottom edge. payWithPwd brings them in and cancelAction puts them
// back.
void TradeScoreController::buildPanel() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const double width = screen.width();
  auto self = selfAs<TradeScoreController>();
  coverView_ = ui::View::create(screen);
  coverView_->setBackgroundColor(ui::Color::grayColor());
  coverView_->setAlpha(kAnimation);
  coverView_->setHidden(true);
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(self, &TradeScoreController::cancelAction);
  coverView_->addGestureRecognizer(tap);
  view()->addSubview(coverView_);

  passwordView_ = ui::View::create({0, screen.height(), width, kPanelHeight});
  passwordView_->setBackgroundColor(hex("#f8f8f8"));
  closeButton_ = ui::Button::create(ui::Button::Type::Custom, {6, 7.5, 30, 30});
  closeButton_->setBackgroundImage(ui::Image::named("scoreClose"));
  closeButton_->setAccessibilityLabel(tradeScoreTexts::kClose);
  closeButton_->addTarget(self, &TradeScoreController::cancelAction, ui::Control::TouchUpInside);
  passwordView_->addSubview(closeButton_);
  passwordView_->addSubview(centred({(width - 200) / 2, 11.5, 200, 22}, tradeScoreTexts::kPanelTitle, 19, "#333333"));
  auto line = ui::View::create({0, 45, width, 0.5});
  line->setBackgroundColor(hex("#e8e8e8"));
  passwordView_->addSubview(line);
  auto box = ui::View::create({16, 66.5, width - 32, 50});
  box->setBackgroundColor(hex("#ffffff"));
  box->setBorderWidth(0.5);
  box->setBorderColor(hex("#d6d6d6"));
  box->setCornerRadius(3);
  box->setClipsToBounds(true);
  // The frame is relative to the box. On a width of 320 the box is 288 wide and the field 268,
  // which leaves 10 on either side.
  tfPwd_ = ui::TextField::create({10, 10, width - 32 - 20, 27});
  tfPwd_->setSecureTextEntry(true);
  box->addSubview(tfPwd_);
  passwordView_->addSubview(box);
  // 125 - 109 = 16, so the button ends at the same right margin as the box.
  submitButton_ = ui::Button::create(ui::Button::Type::Custom, {width - 125, 132, 109, 44});
  submitButton_->setBackgroundImage(ui::Image::named("btn_score_commit"));
  submitButton_->setTitle(std::string(tradeScoreTexts::kSubmit));
  submitButton_->titleLabel()->setFont(ui::Font::systemFont(18));
  submitButton_->addTarget(self, &TradeScoreController::submitAction, ui::Control::TouchUpInside);
  passwordView_->addSubview(submitButton_);
  // Added after the cover and as its sibling, so touches on the panel do not reach the cover's
  // tap, which would cancel.
  view()->addSubview(passwordView_);
}

void TradeScoreController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The check covers a layout pass before the table exists. The panel is not placed here, because
  // its position changes with the keyboard and is set by the methods that move it.
  if (tbScore_) tbScore_->setFrame(view()->bounds());
}

// Nothing is sent yet; the alert reports the choice to clickedButtonAtIndex.
void TradeScoreController::changeScoreAction() {
  services::Analytics::shared()->event("scoreadmit");
  ui::AlertView::create("提示", tradeScoreTexts::kConfirmText, selfAs<TradeScoreController>(), tradeScoreTexts::kCancel,
                        {tradeScoreTexts::kConfirm})
      ->show();
}

void TradeScoreController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
  // Index 1 is the confirm button, and the cancel button ends the matter here.
  if (buttonIndex != 1) return;
  auto context = AuthenticationContext::create();
  const auto policy = AuthenticationContext::Policy::DeviceOwnerAuthenticationWithBiometrics;
  // A device without usable biometrics goes straight to the password.
  if (!context->canEvaluatePolicy(policy)) return payWithPwd();
  std::weak_ptr<TradeScoreController> weak = weakSelf<TradeScoreController>();
  context->evaluatePolicy(policy, tradeScoreTexts::kFingerprintReason,
                          [weak](bool success, std::optional<media::Error> error) {
                            // The outcome is reduced to one number: 0 for success, otherwise the
                            // error's code. A failure without an error counts as a system cancel,
                            // for which fingerprintAnswered does nothing.
                            const int code = success ? 0 : (error ? error->code : AuthenticationContext::kErrorSystemCancel);
                            // The answer may arrive on another queue, while the views and sending_
                            // belong to the main one.
                            base::dispatch::async(base::dispatch::mainQueue(), [weak, code] {
                              if (auto self = weak.lock()) self->fingerprintAnswered(code);
                            });
                          });
}

void TradeScoreController::fingerprintAnswered(int code) {
  if (code == 0) return submitDataToServer(true);
  // A lockout, the choice to type instead, or a failed match opens the password panel. Other
  // codes, such as a system cancel, leave the screen as it was, and the button can be pressed
  // again.
  if (code == AuthenticationContext::kErrorBiometryLockout || code == AuthenticationContext::kErrorUserFallback ||
      code == AuthenticationContext::kErrorAuthenticationFailed)
    payWithPwd();
}

void TradeScoreController::payWithPwd() {
  coverView_->setHidden(false);
  const double width = ui::Screen::main().bounds().width();
  ui::View::animate(kAnimation, [this, width] { passwordView_->setFrame({0, 0, width, kPanelHeight}); });
  // Focus comes last: the keyboard it brings up triggers keyboardWillChangeFrame, which moves the
  // panel from the y of 0 set above to its place over the keyboard.
  tfPwd_->becomeFirstResponder();
}

void TradeScoreController::keyboardWillChangeFrame(const base::Value& userInfo) {
  const double keyboard = ui::Keyboard::frameEnd(userInfo).height();
  // The panel's lower edge meets the keyboard's upper one. In a view 600 high with a keyboard of
  // 216, the top is 384 less the panel's height.
  const double top = view()->bounds().height() - kPanelHeight - keyboard;
  ui::View::animate(kAnimation, [this, top] {
    ui::Rect frame = passwordView_->frame();
    frame.origin.y = top;
    passwordView_->setFrame(frame);
  });
}

// Serves both the close button and a tap on the cover. The panel slides below the view while the
// keyboard is dismissed.
void TradeScoreController::cancelAction() {
  std::weak_ptr<TradeScoreController> weak = weakSelf<TradeScoreController>();
  ui::View::animate(
      kAnimation,
      [this] {
        view()->bringSubviewToFront(passwordView_);
        tfPwd_->resignFirstResponder();
        ui::Rect frame = passwordView_->frame();
        frame.origin.y = view()->bounds().height();
        passwordView_->setFrame(frame);
      },
      [weak](bool) {
        // The cover goes once the slide has ended, so the table stays blocked until then. The
        // reference is weak because the screen may be gone by that time.
        if (auto self = weak.lock()) self->coverView_->setHidden(true);
      });
}

void TradeScoreController::submitAction() { submitDataToServer(false); }

// The password comes from the secure store after a fingerprint, and from the text field otherwise.
// The points and the price are taken from scoreListModel_ in both cases.
void TradeScoreController::submitDataToServer(bool fingerprint) {
  // A second press while an answer is pending must not start a second exchange.
  if (sending_) return;
  std::string password;
  if (fingerprint)
    password = base::SecureStore::shared().get(std::string(AccountKeys::kPassword)).value_or("");
  else
    password = tfPwd_->text();
  // Without a stored password the fingerprint has nothing to send, so the doctor is asked to type
  // it.
  if (fingerprint && password.empty()) return payWithPwd();
  std::weak_ptr<TradeScoreController> weak = weakSelf<TradeScoreController>();
  const bool sent = MineApi::addPoint(ScoreChangeController::priceOf(scoreListModel_),
                                      ScoreChangeController::pointsOf(scoreListModel_), password,
                                      [weak](const ApiAnswer<std::monostate>& answer) {
                                        if (auto self = weak.lock()) self->answered(answer);
                                      });
  // The remembered password does not fit the key: the doctor types it instead.
  if (!sent) {
    if (fingerprint) payWithPwd();
    return;
  }
  // Set once the request is on its way. The early returns above leave it false, so another attempt
  // remains possible.
  sending_ = true;
  // Kept in a member so that answered() can take it down.
  loadingView_ = HudHelper::showMessageWaitetoView(mainWindow());
}

// Clears the flag and the waiting sign before looking at the outcome, so the screen is usable
// again after success, refusal and failure alike.
void TradeScoreController::answered(const ApiAnswer<std::monostate>& answer) {
  sending_ = false;
  if (loadingView_) {
    loadingView_->setRemoveFromSuperViewOnHide(true);
    loadingView_->hide(true);
    loadingView_.reset();
  }
  if (answer.isAccepted()) return exchanged();
  if (answer.isRefused()) {
    // A refusal empties the field for a new password and shows the server's own text. Other
    // failures leave what was typed, so it can be sent again.
    tfPwd_->setText("");
    return showHud(answer.text());
  }
  showAndDisHud(MineTexts::MySource::kNetworkFailedText);
}

void TradeScoreController::exchanged() {
  std::string done = tradeScoreTexts::kDonePrefix;
  done += ScoreChangeController::pointsOf(scoreListModel_);
  done += tradeScoreTexts::kDoneSuffix;
  // Shown in the window and not in this view, so the message outlasts the pops below.
  showAndDisHud(done);
  auto navigation = navigationController();
  if (!navigation) return;
  const auto stack = navigation->viewControllers();
  const std::size_t count = stack.size();
  // The size is checked first because count - 2 is unsigned and would wrap round on a shorter
  // stack.
  auto recharge = count >= 2 ? std::dynamic_pointer_cast<ScoreChangeController>(stack[count - 2]) : nullptr;
  // With fewer than three screens, or another kind of screen underneath, just this one is popped.
  if (count < 3 || !recharge) {
    navigation->popViewControllerAnimated(true);
    return;
  }
  // With the stack points page, recharge page, this screen, count is 3, so stack[0] is the points
  // page and stack[1] the recharge page. Both are asked for fresh records, and then one pop
  // returns to the recharge page.
  if (auto points = std::dynamic_pointer_cast<MySourceController>(stack[count - 3])) {
    recharge->getRecordData();
    points->getRecordData(true);
    navigation->popViewControllerAnimated(true);
    return;
  }
  // When some other screen lies below the recharge page, both this screen and the recharge page
  // are left in one step.
  navigation->popToViewController(stack[count - 3], true);
}

void TradeScoreController::showHud(const std::string& text) {
  // An exact comparison: the shift applies to screens 480 high and to no others.
  const bool small = ui::Screen::main().bounds().height() == kSmallScreenHeight;
  PointsHud::showText(view(), text, small ? kSmallScreenLift : 0, kHudSeconds);
}

void TradeScoreController::showAndDisHud(const std::string& text) {
  PointsHud::showText(mainWindow(), text, 0, kHudSeconds);
}

int TradeScoreController::numberOfRowsInSection(ui::TableView&, int) { return 2; }

// The row picks an entry of arrScore(), and the row count passed on lets the line tool tell the
// first row from the last.
std::shared_ptr<ui::TableViewCell> TradeScoreController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& path) {
  auto cell = BuyScoreCell::cellWithTableView(table);
  const auto rows = arrScore();
  cell->setScoreModel(rows.at(static_cast<std::size_t>(path.row)));
  cellLineTool_.addCellLines(*cell, CellLineTool::listLineTypes(path.row, static_cast<int>(rows.size())));
  return cell;
}

std::optional<double> TradeScoreController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> TradeScoreController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> TradeScoreController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> TradeScoreController::viewForHeaderInSection(ui::TableView&, int) {
  const double width = ui::Screen::main().bounds().width();
  auto header = ui::View::create({0, 0, width, kHeaderHeight});
  header->addSubview(ScoreChangeController::balanceBand(allScoreModel_.total_score, allScoreModel_.balance));
  return header;
}

std::shared_ptr<ui::View> TradeScoreController::viewForFooterInSection(ui::TableView&, int) {
  const double width = ui::Screen::main().bounds().width();
  auto footer = ui::View::create({0, 0, width, kFooterHeight});
  // With 23 on either side the button is width - 46 wide, or 274 on a width of 320.
  auto button = ui::Button::create(ui::Button::Type::Custom, {23, 30, width - 46, 44});
  button->setTitle(std::string(tradeScoreTexts::kRechargeButton));
  button->setBackgroundImage(ui::Image::named("btn_bg_normal"));
  button->addTarget(selfAs<TradeScoreController>(), &TradeScoreController::changeScoreAction,
                    ui::Control::TouchUpInside);
  footer->addSubview(button);
  return footer;
}
