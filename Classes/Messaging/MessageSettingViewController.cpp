/*
 * Draws a grouped table of one-row sections and writes its switches back. Each drawn cell takes
 * its state from where it lives: the system's notification permission, two booleans in user
 * defaults, or the push options of the IM client. A flipped switch comes back through
 * changeCellSwitch, which works out the setting from the cell's place in the table, then either
 * stores a boolean at once or sends new push options. Only the push options can be refused later,
 * so that path alone redraws its row to bring the switch back to the kept state.
 */
#include "Messaging/MessageSettingViewController.h"

#include "Account/DoctorInfo.h"
#include "Messaging/MessagingKeys.h"
#include "Messaging/MessagingTexts.h"
#include "Messaging/NotificationInfoTableViewCell.h"
#include "Tool/Brand.h"
#include "Tool/CommonTool.h"
#include "Tool/MessageSettingTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "base/Storage.h"
#include "base/UserDefaults.h"
#include "services/im/Client.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

namespace {

namespace messageSettingTexts = MessagingTexts::MessageSetting;
namespace messagingKeys = MessagingKeys;

constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 16;
constexpr double kNotificationFooterHeight = 60;
constexpr double kNoDisturbFooterHeight = 40;
// Just above zero: grouped tables in UIKit take a height of zero as a request for the default
// footer, which would leave a gap.
constexpr double kNoFooterHeight = 0.01;
constexpr double kFooterMargin = 16;
constexpr double kFooterTop = 5;

const std::string kNotificationFooter =
    Brand::text("如果你要关闭或开启", Brand::kApp,
                Brand::text("的新消息通知,请在iPhone的\"设置\"-\"通知\"功能中,找到应用程序\"", Brand::kApp, "\"更改"));

// Appends the pid, so that doctors sharing a phone keep separate settings: the word "sound" and
// pid "42" give "sound42". The tab shell reads the same keys, so the format cannot change here
// alone.
std::string doctorKey(const char* word) { return word + DoctorInfo::doctorInfo().pid; }

// A clear footer of the screen's width and `height`, its text in light grey.
std::shared_ptr<ui::View> footer(const std::string& text, double height, double labelHeight) {
  const double width = ui::Screen::main().bounds().width();
  auto view = ui::View::create({0, 0, width, height});
  view->setBackgroundColor(ui::Color::clearColor());
  // The margin is taken off both sides: a screen 375 wide leaves a label of 375 - 2 * 16 = 343.
  auto label = ui::Label::create({kFooterMargin, kFooterTop, width - 2 * kFooterMargin, labelHeight});
  label->setTextColor(ui::Color::lightGrayColor());
  label->setFont(ui::Font::systemFont(14));
  // Zero lines means no limit, so a long text wraps inside the label's height.
  label->setNumberOfLines(0);
  label->setText(text);
  view->addSubview(label);
  return view;
}

}  // namespace

void MessageSettingViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(messageSettingTexts::kTitle);
  // The order must match the Section enum: a section's number is used as the index of its title
  // here, and the size of this list is the number of sections.
  topArray_ = {messageSettingTexts::kNotificationRow, messageSettingTexts::kSoundRow,
               messageSettingTexts::kVibrationRow, messageSettingTexts::kNoDisturbRow};
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  auto self = selfAs<MessageSettingViewController>();
  // The controller owns the table, so the table gets weak pointers back; strong ones would form a
  // cycle that keeps both alive.
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void MessageSettingViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int MessageSettingViewController::numberOfSections(ui::TableView&) { return static_cast<int>(topArray_.size()); }

int MessageSettingViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> MessageSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& path) {
  if (path.section == kNotificationSection) {
    auto cell = std::dynamic_pointer_cast<NotificationInfoTableViewCell>(
        table.dequeueReusableCell(NotificationInfoTableViewCell::kReuseIdentifier));
    // The cast gives null both when no cell waits for reuse and when one of another type comes
    // back; either way a new cell is made.
    if (!cell) cell = std::make_shared<NotificationInfoTableViewCell>();
    cell->nameLabel()->setText(topArray_[kNotificationSection]);
    cell->stateLabel()->setText(CommonTool::isAllowedNotification() ? messageSettingTexts::kAllowed
                                                                    : messageSettingTexts::kRefused);
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<MessageSettingTableViewCell>(
      table.dequeueReusableCell(MessageSettingTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<MessageSettingTableViewCell>();
  cell->titleLabel()->setText(topArray_[static_cast<std::size_t>(path.section)]);
  // Set on every draw, since the cell may be new; without the delegate a flipped switch would
  // never reach changeCellSwitch.
  cell->setOnclickCellSwitchDelegate(std::weak_ptr<OnclickCellSwitchDelegate>(selfAs<MessageSettingViewController>()));
  bool on = false;
  const auto& defaults = base::UserDefaults::standard();
  if (path.section == kSoundSection) on = defaults.boolForKey(doctorKey(messagingKeys::kSoundKey));
  if (path.section == kVibrationSection) on = defaults.boolForKey(doctorKey(messagingKeys::kVibrationKey));
  // The all-day state keeps the doctor undisturbed as well: only "off" shows the switch off.
  if (path.section == kNoDisturbSection)
    on = services::im::Client::shared()->pushOptions().noDisturbStatus != services::im::NoDisturbStatus::Off;
  // A reused cell still carries the switch position of the row it showed before, so the state is
  // set even when it is off.
  cell->switchButton()->setOn(on);
  return cell;
}

std::optional<double> MessageSettingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> MessageSettingViewController::heightForHeaderInSection(ui::TableView&, int) {
  return kHeaderHeight;
}

std::optional<double> MessageSettingViewController::heightForFooterInSection(ui::TableView&, int section) {
  if (section == kNotificationSection) return kNotificationFooterHeight;
  if (section == kNoDisturbSection) return kNoDisturbFooterHeight;
  return kNoFooterHeight;
}

std::shared_ptr<ui::View> MessageSettingViewController::viewForFooterInSection(ui::TableView&, int section) {
  if (section == kNotificationSection) return footer(kNotificationFooter, 50, kNotificationFooterHeight);
  if (section == kNoDisturbSection)
    return footer(messageSettingTexts::kNoDisturbFooter, kNoDisturbFooterHeight, kNoDisturbFooterHeight);
  return nullptr;
}

void MessageSettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}

void MessageSettingViewController::changeCellSwitch(MessageSettingTableViewCell& cell, ui::Switch& clickSwitch) {
  // The cell does not know its setting; its current index path tells it. A cell that is no longer
  // in the table gives no path, and then nothing is written.
  const auto path = tableView_ ? tableView_->indexPathForCell(cell) : std::nullopt;
  if (!path) return;
  auto& defaults = base::UserDefaults::standard();
  if (path->section == kSoundSection) {
    defaults.setBool(clickSwitch.isOn(), doctorKey(messagingKeys::kSoundKey));
    defaults.synchronize();
  } else if (path->section == kVibrationSection) {
    defaults.setBool(clickSwitch.isOn(), doctorKey(messagingKeys::kVibrationKey));
    defaults.synchronize();
  } else if (path->section == kNoDisturbSection) {
    updateNoDisturb(clickSwitch.isOn());
  }
}

void MessageSettingViewController::updateNoDisturb(bool on) {
  auto client = services::im::Client::shared();
  // Works on a copy of the current options, so fields not assigned below go back to the service
  // unchanged.
  services::im::PushOptions options = client->pushOptions();
  options.nickname = DoctorInfo::doctorInfo().realname;
  options.displayStyle = services::im::PushDisplayStyle::MessageContent;
  options.noDisturbStartHour = messagingKeys::kNoDisturbStartHour;
  options.noDisturbEndHour = messagingKeys::kNoDisturbEndHour;
  // Switching on selects the fixed hours. An all-day state is drawn as on, so turning that switch
  // off and on again sends Off, then Period, and does not bring all-day back.
  options.noDisturbStatus = on ? services::im::NoDisturbStatus::Period : services::im::NoDisturbStatus::Off;
  // The answer may arrive after the screen has closed, so the callback must not keep it alive.
  std::weak_ptr<MessageSettingViewController> weak = weakSelf<MessageSettingViewController>();
  client->asyncUpdatePushOptions(options, [weak](std::optional<services::im::Error> error) {
    if (!error) return;
    // The option is kept before it is sent: one the phone could not keep went nowhere, and one the
    // service refused was taken back.
    if (error->code == services::im::Error::Code::StoreFailure)
      ScreenMessage::showMessage(base::storage::wordsFor(error->storage, messageSettingTexts::kNoDisturbFull,
                                                         messageSettingTexts::kNoDisturbLasting,
                                                         messageSettingTexts::kNoDisturbNotNow));
    else
      ScreenMessage::showNetworkFailure();
    // The failure message above needs no screen and is shown even when this one is gone; only the
    // redraw depends on it.
    auto screen = weak.lock();
    if (!screen || !screen->tableView_) return;
    // The switch must not claim a state the service does not keep.
    screen->tableView_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(0, kNoDisturbSection)},
                                               ui::TableView::RowAnimation::None);
  });
}
