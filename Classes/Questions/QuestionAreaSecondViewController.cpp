/*
 * Keeps one switch in step with a stored flag and, for a certified expert, with the server. The
 * flag says that pushes are off, so the switch shows its opposite and each read or write here
 * turns it round. changeCellSwitch stores the flag as the switch moves; comeBack later reads the
 * stored flag, not the switch, and sends it. Both ways out end in leave(), which notifies before
 * it pops.
 */
#include "Questions/QuestionAreaSecondViewController.h"

#include "Account/DoctorIdenTool.h"
#include "Account/DoctorInfo.h"
#include "Questions/QuestionsApi.h"
#include "Questions/QuestionsKeys.h"
#include "Questions/QuestionsTexts.h"
#include "Tool/MessageSettingTableViewCell.h"
#include "Tool/ScreenMessage.h"
#include "Tool/ScreenStack.h"
#include "Tool/ToolTexts.h"
#include "base/NotificationCenter.h"
#include "base/UserDefaults.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

namespace {

namespace settingsTexts = QuestionsTexts::Settings;
namespace questionsKeys = QuestionsKeys;

constexpr double kRowHeight = 44;
constexpr double kHeaderHeight = 16;
constexpr double kFooterHeight = 0.01;

// The pid goes into the key at each call, so the flag read or written is that of the doctor
// DoctorInfo holds at that moment.
std::string offFlagKey() { return questionsKeys::offFlagKey(DoctorInfo::doctorInfo().pid); }

}  // namespace

void QuestionAreaSecondViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(settingsTexts::kTitle);
  // Each title makes a section of one row: the number of sections comes from this array, and a
  // cell finds its title by section, not by row.
  myClinicArray_ = {settingsTexts::kPushRow};
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  auto self = selfAs<QuestionAreaSecondViewController>();
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void QuestionAreaSecondViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int QuestionAreaSecondViewController::numberOfSections(ui::TableView&) {
  return static_cast<int>(myClinicArray_.size());
}

int QuestionAreaSecondViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> QuestionAreaSecondViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<MessageSettingTableViewCell>(
      table.dequeueReusableCell(MessageSettingTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<MessageSettingTableViewCell>();
  cell->titleLabel()->setText(myClinicArray_[static_cast<std::size_t>(path.section)]);
  cell->showDescription(settingsTexts::kPushDescription);
  cell->setOnclickCellSwitchDelegate(
      std::weak_ptr<OnclickCellSwitchDelegate>(selfAs<QuestionAreaSecondViewController>()));
  // A flag never stored reads as false, so the switch starts on for a doctor who has not touched
  // it.
  cell->switchButton()->setOn(!base::UserDefaults::standard().boolForKey(offFlagKey()));
  return cell;
}

std::optional<double> QuestionAreaSecondViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> QuestionAreaSecondViewController::heightForHeaderInSection(ui::TableView&, int) {
  return kHeaderHeight;
}

std::optional<double> QuestionAreaSecondViewController::heightForFooterInSection(ui::TableView&, int) {
  return kFooterHeight;
}

void QuestionAreaSecondViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
}

void QuestionAreaSecondViewController::changeCellSwitch(MessageSettingTableViewCell&, ui::Switch& clickSwitch) {
  auto& defaults = base::UserDefaults::standard();
  defaults.setBool(!clickSwitch.isOn(), offFlagKey());
  defaults.synchronize();
}

void QuestionAreaSecondViewController::comeBack() {
  // Only a certified expert's choice is sent; for anyone else the stored flag is the whole of it
  // and the page leaves at once.
  if (DoctorIdenTool::backIden() != DoctorIdenTool::kExpertCertified) return leave();
  // Coming back again while an answer is awaited does nothing, so only one request is under way at
  // a time.
  if (sending_) return;
  sending_ = true;
  const bool pushesOn = !base::UserDefaults::standard().boolForKey(offFlagKey());
  std::weak_ptr<QuestionAreaSecondViewController> weak = weakSelf<QuestionAreaSecondViewController>();
  QuestionsApi::expertOpen(pushesOn, [weak](const ApiAnswer<std::monostate>& answer) {
    auto screen = weak.lock();
    if (!screen) return;
    // Cleared before the outcome is looked at: after a failed or refused answer the next comeBack
    // can send again.
    screen->sending_ = false;
    if (answer.isAccepted()) return screen->leave();
    // The page stays, so that the expert can try again or change the switch.
    if (answer.isFailed())
      ScreenMessage::showMessage(ToolTexts::ScreenMessage::kNetworkFailureText);
    else
      ScreenMessage::showMessageIfAny(answer.text());
  });
}

void QuestionAreaSecondViewController::leave() {
  auto& center = base::NotificationCenter::defaultCenter();
  // Reaches the question lists that listen for kReload, whose refresh on the home reads the off
  // flag; the flag is already stored by then.
  center.post(questionsKeys::kReload);
  center.post(questionsKeys::kSetBadegeView);
  ScreenStack::popIfOnTop(*this);
}
