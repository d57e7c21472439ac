// The chat's tools: the more panel by kind of peer and the clinic's state, what each of its
// items does, the clinic-time and extra-slot texts, and the drawer through which the doctor
// moves a patient to another group.

#include <cstdio>

#include "Clinic/ClinicScreens.h"
#include "Messaging/ChatToolMoreView.h"
#include "Messaging/ChatViewController.h"
#include "Messaging/DXMessageToolBar.h"
#include "Messaging/ImName.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Patients/PatientsScreens.h"
#include "Questions/QuestionsScreens.h"
#include "Tool/CommonTool.h"
#include "Tool/NSDateCommon.h"
#include "Tool/PlaceholderTextView.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ToolTexts.h"
#include "base/Text.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"

namespace {

namespace chatTexts = MessagingTexts::Chat;
namespace chatToolsTexts = MessagingTexts::ChatTools;
namespace chatToolsKeys = MessagingKeys::ChatTools;
namespace chatKeys = MessagingKeys::Chat;

constexpr double kPanelTop = 46;
// The short panel serves two or three items, the tall one the five items of a patient's full
// panel.
constexpr double kShortPanel = 100;
constexpr double kTallPanel = 200;
constexpr double kDrawerAnimation = 0.3;
constexpr double kNavButtonSide = 30;

base::Value item(const char* icon, const char* text) { return {{"icon", icon}, {"text", text}}; }

// The panel a peer gets once the clinic's state is known.
std::vector<base::Value> panelFor(const std::string& chatter, bool reservationPlus) {
  // A doctor gets two items; a patient three, or five with reservationPlus; another peer gets
  // quick reply and report, without pictures. The texts double as the keys by which
  // onclickMoreView tells the items apart, so a new item needs a branch there.
  const base::Value picture = item(chatToolsKeys::kPictureIcon, chatTexts::kPicture);
  const base::Value camera = item(chatToolsKeys::kCameraIcon, chatTexts::kCamera);
  const base::Value quickReply = item(chatToolsKeys::kQuickReplyIcon, chatToolsTexts::kQuickReply);
  if (ImName::isDoctor(chatter)) return {picture, camera};
  if (ImName::isPatient(chatter)) {
    if (!reservationPlus) return {picture, camera, quickReply};
    return {picture, camera, quickReply, item(chatToolsKeys::kClinicTimesIcon, chatToolsTexts::kClinicTimes),
            item(chatToolsKeys::kReservationPlusIcon, chatToolsTexts::kReservationPlus)};
  }
  return {quickReply, item(chatToolsKeys::kReportIcon, chatToolsTexts::kReport)};
}

// `format` with its "%s" filled by the texts, in order.
template <typename... Texts>
std::string filled(const char* format, const Texts&... values) {
  // The first pass writes nothing and returns the length without the closing zero: "Hi %s" with
  // "Li" gives 5. The format must hold one "%s" for each value, because nothing checks that they
  // agree.
  const int size = std::snprintf(nullptr, 0, format, values.c_str()...);
  // A negative size means that formatting failed and zero that there is no text; both give an
  // empty string.
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  // The size + 1 leaves room for the closing zero, which falls on the string's own terminator;
  // without it the last character would be cut off.
  std::snprintf(out.data(), out.size() + 1, format, values.c_str()...);
  return out;
}

}  // namespace

// MARK: - The more panel

void ChatViewController::installMorePanel(std::vector<base::Value> items, double height) {
  // The panel takes the bar's width as it is now and starts below the bar's input row, so
  // chatToolBar_ must exist before this is called.
  auto panel = ChatToolMoreView::create({0, kPanelTop, chatToolBar_->bounds().width(), height});
  panel->setDataSource(std::move(items));
  auto& center = base::NotificationCenter::defaultCenter();
  // A panel may be replaced when the clinic's state arrives. The old panel's observer goes first,
  // or one more would stay registered after each change.
  if (morePanelObserver_) center.removeObserver(morePanelObserver_);
  chatToolMoreView_ = panel;
  chatToolBar_->setMoreView(panel);
  // Only this screen's panel: another chat screen alive has a panel of its own.
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  morePanelObserver_ = center.addObserver(
      std::weak_ptr<void>(weak.lock()), chatKeys::kMoreViewNotification,
      [weak](const base::Notification& note) {
        // The notification carries the text of the tapped item, and that text alone chooses the
        // action.
        if (auto self = weak.lock())
          self->onclickMoreView(base::stringValue(base::member(note.userInfo, chatKeys::kMoreViewDataKey)));
      },
      panel.get());
}

void ChatViewController::getServiceState() {
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  ClinicScreens::loadServiceState([weak](const ApiAnswer<std::optional<ClinicServiceState>>& answer) {
    auto self = weak.lock();
    // The refusal is tested before the value is read; when it has been shown, the panel in place
    // stays.
    if (!self || ScreenMessage::showNotAccepted(answer)) return;
    // A reply without a state says nothing of the clinic: the first panel stays.
    if (!answer.value()) return;
    // The value 2 alone turns the flag on; with another value a patient's panel keeps three items.
    self->isReservationPlus_ = answer.value()->yuyue == 2;
    auto items = panelFor(self->chatter_, self->isReservationPlus_);
    // Five items arise just for a patient with the flag set: 5 gives a height of 200, while 2 or 3
    // give 100.
    const double height = items.size() == 5 ? kTallPanel : kShortPanel;
    self->installMorePanel(std::move(items), height);
  });
}

void ChatViewController::onclickMoreView(const std::string& name) {
  const bool sends = name == chatTexts::kPicture || name == chatTexts::kCamera;
  // Sending a picture needs a login, so a visitor is asked before the keyboard moves or a picker
  // opens. The other items go on without this question.
  if (sends && askVisitorToLogIn()) return;
  if (name == chatTexts::kPicture) {
    keyBoardHidden();
    presentPicker(false);
  } else if (name == chatTexts::kCamera) {
    keyBoardHidden();
    if (!CommonTool::isAllowTakePhoto()) {
      // The alert says where to allow it; no camera opens over it.
      ui::AlertView::create(ToolTexts::PictureSource::kCameraRefusedTitle, "", {},
                            ToolTexts::PictureSource::kCameraRefusedButton)->show();
      return;
    }
    presentPicker(true);
  } else if (name == chatToolsTexts::kChangeDepartment) {
    if (auto navigation = navigationController())
      navigation->pushViewController(QuestionsScreens::selectDepartment(), true);
  } else if (name == chatToolsTexts::kQuickReply) {
    openQuickReplies();
  } else if (name == chatToolsTexts::kReport) {
    showReportSheet();
  } else if (name == chatToolsTexts::kClinicTimes) {
    getReservationSetInfo();
  } else {
    // The last branch takes any text not matched above, not just the extra-slot item, so a new
    // item's branch has to stand before it.
    openReservationPlus();
  }
}

// The chosen reply replaces what stands in the input field and is not sent, so the doctor can
// still change it. The peer's kind is passed along as a flag.
void ChatViewController::openQuickReplies() {
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  auto quickReplies = QuestionsScreens::quickReplies(ImName::isPatient(chatter_), [weak](const std::string& text) {
    if (auto self = weak.lock()) self->chatToolBar_->inputTextView()->setText(text);
  });
  if (auto navigation = navigationController()) navigation->pushViewController(quickReplies, true);
}

void ChatViewController::showReportSheet() {
  std::vector<std::string> reasons(std::begin(chatToolsTexts::kReportReasons),
                                   std::end(chatToolsTexts::kReportReasons));
  // The reasons are offered; choosing one does nothing more here.
  ui::ActionSheet::create("", {}, chatToolsTexts::kReportCancel, "", std::move(reasons))->showInView(view());
}

// The picker returns a time and a slot, from which a notice is written into the input field. As
// with quick replies, it replaces the text there and is not sent.
void ChatViewController::openReservationPlus() {
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  auto picker = ClinicScreens::reservationPicker([weak](base::Date time, const std::string& slot) {
    auto self = weak.lock();
    if (!self) return;
    const std::string day = NSDateCommon::stringWithDateFormat(time, chatToolsTexts::kReservationDayFormat);
    // The half-day: the slot's last two characters.
    const std::size_t length = base::text::utf16Length(slot);
    // Counted in UTF-16 units: a slot of length 5 is cut from 3. A slot shorter than two is taken
    // whole, because length - 2 would wrap round to a huge start.
    const std::string halfday = base::text::utf16Substr(slot, length >= 2 ? length - 2 : 0);
    // The values fill the format by position, so name, day and half-day must stay in the order the
    // format expects.
    self->chatToolBar_->inputTextView()->setText(
        filled(chatToolsTexts::kReservationPlusNotice, self->toUserRealName_, day, halfday));
  });
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

void ChatViewController::getReservationSetInfo() {
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  ClinicScreens::loadClinicTimes([weak](const ApiAnswer<std::vector<ClinicTime>>& answer) {
    auto self = weak.lock();
    if (!self || ScreenMessage::showNotAccepted(answer)) return;
    std::string text = filled(chatToolsTexts::kClinicTimesGreeting, self->toUserRealName_);
    const auto& times = answer.value();
    // A semicolon stands between the times and a full stop after the last: three times give
    // "a;b;c。". With no times the greeting stands alone.
    for (std::size_t i = 0; i < times.size(); ++i) text += times[i].text() + (i + 1 < times.size() ? ";" : "。");
    self->chatToolBar_->inputTextView()->setText(text);
  });
}

// MARK: - The drawer

void ChatViewController::addRightSilderView() {
  // The drawer starts with its left edge on the screen's right edge, so it is out of sight until
  // moveDrawer shifts it. It must be made before setNavRightBtn, which fills in its icon and text.
  const double width = ui::Screen::main().bounds().width();
  rightSlideView_ = RightSlideView::create({width, 0, RightSlideView::kWidth, view()->bounds().height()});
  rightSlideView_->setDelegate(weakSelf<ChatViewController>());
  view()->addSubview(rightSlideView_);
}

void ChatViewController::setNavRightBtn() {
  const bool patient = ImName::isPatient(chatter_);
  rightSlideView_->imageIcon()->setImage(
      ui::Image::named(patient ? chatToolsKeys::kPatientGroupIcon : chatToolsKeys::kChangeDepartmentIcon));
  rightSlideView_->setContent(patient ? chatToolsTexts::kPatientGroup : chatToolsTexts::kChangeDepartment);
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, kNavButtonSide, kNavButtonSide});
  button->setImage(ui::Image::named(chatToolsKeys::kDrawerButtonImage));
  button->addTarget(selfAs<ChatViewController>(), &ChatViewController::RightDown, ui::Control::TouchUpInside);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
}

void ChatViewController::RightDown() {
  // The table's position is the record of the drawer's state: 0 is closed, anything else open.
  // Code that moved the table sideways for another reason would make this button close instead of
  // open.
  if (tableView_->frame().origin.x != 0) {
    closeMenu();
    return;
  }
  moveDrawer(true);
  const double screenWidth = ui::Screen::main().bounds().width();
  if (coverView_) coverView_->removeFromSuperview();
  // The cover takes the width the drawer leaves free: on a screen 320 wide, 320 - 130 = 190. It is
  // transparent and catches taps there, so a tap closes the drawer instead of reaching a bubble.
  coverView_ = ui::View::create({0, 0, screenWidth - RightSlideView::kWidth, view()->bounds().height()});
  coverView_->setBackgroundColor(ui::Color::clearColor());
  auto tap = ui::TapGestureRecognizer::create();
  tap->addTarget(selfAs<ChatViewController>(), &ChatViewController::closeMenu);
  coverView_->addGestureRecognizer(tap);
  view()->addSubview(coverView_);
}

// Serves both the button and a tap on the cover. The cover has to go, or it would keep catching
// the touches meant for the table; having none is fine too.
void ChatViewController::closeMenu() {
  moveDrawer(false);
  if (coverView_) coverView_->removeFromSuperview();
  coverView_.reset();
}

// Open: the drawer's 130 points in sight at the right and the table pushed left by as much;
// closed: the drawer just past the screen's right edge. The input bar stays.
void ChatViewController::moveDrawer(bool open) {
  const double screenWidth = ui::Screen::main().bounds().width();
  const ui::Rect bounds = view()->bounds();
  const double barHeight = DXMessageToolBar::defaultHeight();
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  ui::View::animate(kDrawerAnimation, [weak, open, screenWidth, bounds, barHeight] {
    auto self = weak.lock();
    if (!self) return;
    const double shift = open ? RightSlideView::kWidth : 0;
    // On a screen 320 wide, open puts the table at -130 and the drawer at 190; closed puts them at
    // 0 and 320. Both move by the same shift, so they stay edge to edge.
    self->tableView_->setFrame({-shift, 0, bounds.width(), bounds.height() - barHeight});
    self->rightSlideView_->setFrame({screenWidth - shift, 0, RightSlideView::kWidth, bounds.height()});
  });
}

void ChatViewController::onclickRightView() {
  // Only a patient has a group; a question-area peer's drawer does nothing yet.
  if (!ImName::isPatient(chatter_)) return;
  // One question at a time: a second tap would push the picker twice.
  if (groupAsked_) return;
  groupAsked_ = true;
  // The move runs in three steps: ask for the patient's present group, let the doctor pick
  // another, then send both ids. The uid is copied into each callback, so the steps stay with the
  // same patient.
  const std::string uid = ImName::serverId(chatter_);
  std::weak_ptr<ChatViewController> weak = weakSelf<ChatViewController>();
  PatientsScreens::loadGroupOf(uid, [weak, uid](const ApiAnswer<std::string>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared before the answer is judged, so that a refused request does not block the drawer for
    // good.
    self->groupAsked_ = false;
    if (ScreenMessage::showNotAccepted(answer)) return;
    const std::string oldGroupId = answer.value();
    // The group screen keeps this callback while it is open, so it too holds the chat weakly.
    std::weak_ptr<ChatViewController> again = self;
    auto groups = PatientsScreens::updateGroup(oldGroupId, [again, uid, oldGroupId](const PatientGroupModel& group) {
      if (auto self = again.lock()) self->moveToGroup(uid, oldGroupId, group.groupId);
    });
    if (auto navigation = self->navigationController()) navigation->pushViewController(groups, true);
  });
}

// The callback captures nothing of the chat, so the answer can arrive after the chat was closed
// and still be shown.
void ChatViewController::moveToGroup(const std::string& uid, const std::string& oldGroupId,
                                     const std::string& newGroupId) {
  // The answer shows itself only when it was no success; the screen stays as it is.
  PatientsScreens::moveToGroup(uid, oldGroupId, newGroupId,
                               [](const ApiAnswer<std::monostate>& answer) { ScreenMessage::showNotAccepted(answer); });
}
