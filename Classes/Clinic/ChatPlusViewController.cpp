/*
 * Loads the clinic's half-days as texts, shows them in a grid and turns a tapped one into a dated
 * slot. viewDidLoad builds the grid before it asks ClinicApi for the times, because showTimes
 * reloads it. A tap stores the entry, its date and its display text; done hands the last two to
 * the callback and pops the screen. slotOf reckons the date from its arguments alone and reads no
 * state of the screen.
 */
#include "Clinic/ChatPlusViewController.h"

#include <cmath>

#include "Clinic/ChatPlusCollectionViewCell.h"
#include "Clinic/ClinicApi.h"
#include "Clinic/ClinicTexts.h"
#include "Tool/NSDateCommon.h"
#include "Tool/ScreenMessage.h"
#include "base/Calendar.h"
#include "base/Text.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

namespace chatPlusTexts = ClinicTexts::ChatPlus;

constexpr double kDay = 86400;
constexpr double kMargin = 15;
constexpr double kLabelHeight = 44;

// The calendar's number (1 Sunday … 7 Saturday) of a weekday text; any other text is Saturday.
int calendarWeekday(const std::string& weekday) {
  // The table starts on Monday but the calendar's numbers on Sunday: index 0 becomes 2, index 5
  // becomes 7, and index 6 wraps to 1.
  const auto& days = ClinicTexts::ClinicTimes::kWeekdays;  // 周一 … 周日
  for (int i = 0; i < 6; ++i)
    if (weekday == days[i]) return i + 2;
  return weekday == days[6] ? 1 : 7;
}

// The hour from which a half-day of today has begun; any other text is the evening.
int cutOffHour(const std::string& halfday) {
  const auto& halves = ClinicTexts::ClinicTimes::kHalfdays;  // 上午 下午 晚上
  if (halfday == halves[0]) return 0;
  if (halfday == halves[1]) return 12;
  return 18;
}

}  // namespace

ChatPlusViewController::Slot ChatPlusViewController::slotOf(const std::string& entry, base::Date now) {
  // Cut in UTF-16 units, not bytes, so "周三下午" splits into "周三" and "下午".
  const std::string weekday = base::text::utf16Substr(entry, 0, 2);
  const std::string halfday = base::text::utf16Substr(entry, 2);
  const int target = calendarWeekday(weekday);
  const base::DateComponents parts = base::Calendar().components(now);
  // Without a weekday from the calendar the target counts as today; without an hour the day counts
  // as just begun.
  const int today = parts.weekday.value_or(target);
  const int hour = parts.hour.value_or(0);
  // For a Wednesday entry (4), a Friday (6) gives 4 - 6 + 7 = 5 days and a Monday (2) gives 2. On
  // a Wednesday an afternoon entry gives 0 at 11 o'clock and 7 from 12 on.
  int days = 0;
  if (target > today)
    days = target - today;
  else if (target < today)
    days = target - today + 7;
  else
    days = hour < cutOffHour(halfday) ? 0 : 7;
  const base::Date date = now.addingTimeInterval(days * kDay);
  return {date, weekday + chatPlusTexts::kGap + NSDateCommon::stringWithDateFormat(date, chatPlusTexts::kDateFormat) +
                    chatPlusTexts::kGap + halfday};
}

void ChatPlusViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ChatPlusViewController>();
  auto doneButton = ui::Button::create(ui::Button::Type::Custom, {10, 0, 40, 30});
  doneButton->setTitle(std::string(chatPlusTexts::kDone));
  doneButton->addTarget(self, &ChatPlusViewController::done, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(doneButton));
  selectedString_.clear();
  setTitle(chatPlusTexts::kTitle);
  dataSource_.clear();

  const double width = view()->bounds().width();
  label_ = ui::Label::create({kMargin, 0, width - 2 * kMargin, kLabelHeight});
  label_->setTextAlignment(ui::TextAlignment::Center);
  view()->addSubview(label_);
  auto layout = ui::CollectionViewFlowLayout::create();
  // Rounded down so that three cells fit side by side: a width of 320 gives 106 each, 318
  // together.
  layout->setItemSize({std::floor(ui::Screen::main().bounds().width() / 3), kItemHeight});
  layout->setMinimumInteritemSpacing(0);
  layout->setMinimumLineSpacing(0);
  timeCollectionView_ = ui::CollectionView::create(
      {0, kLabelHeight, width, std::max(0.0, view()->bounds().height() - kLabelHeight)}, layout);
  timeCollectionView_->setBackgroundColor(ui::Color::whiteColor());
  timeCollectionView_->registerClass<ChatPlusCollectionViewCell>(ChatPlusCollectionViewCell::kReuseIdentifier);
  timeCollectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(self));
  timeCollectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(self));
  view()->addSubview(timeCollectionView_);

  // Held weakly, so the pending request does not keep the screen alive and a late reply is
  // dropped.
  std::weak_ptr<ChatPlusViewController> weak = self;
  ClinicApi::clinicTimes([weak](const ApiAnswer<std::vector<ClinicTime>>& answer) {
    auto screen = weak.lock();
    // The value is read only after this check, once the answer is known to be accepted.
    if (!screen || ScreenMessage::showNotAccepted(answer)) return;
    screen->showTimes(answer.value());
  });
}

void ChatPlusViewController::showTimes(const std::vector<ClinicTime>& times) {
  for (const auto& time : times) dataSource_.push_back(time.text());
  timeCollectionView_->reloadData();
}

int ChatPlusViewController::numberOfItemsInSection(ui::CollectionView&, int) {
  return static_cast<int>(dataSource_.size());
}

std::shared_ptr<ui::CollectionViewCell> ChatPlusViewController::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                      const ui::IndexPath& path) {
  auto cell = std::dynamic_pointer_cast<ChatPlusCollectionViewCell>(
      view.dequeueReusableCell(ChatPlusCollectionViewCell::kReuseIdentifier, path));
  if (!cell || path.item() >= static_cast<int>(dataSource_.size())) return cell;
  const std::string& entry = dataSource_[static_cast<std::size_t>(path.item())];
  // The choice is kept as text, not as an index, so entries with the same text are highlighted
  // together.
  cell->show(entry, entry == selectedString_);
  return cell;
}

void ChatPlusViewController::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& path) {
  if (path.item() >= static_cast<int>(dataSource_.size())) return;
  selectedString_ = dataSource_[static_cast<std::size_t>(path.item())];
  // The date is fixed at the tap; done hands it back as it stands, however much later it is
  // pressed.
  const Slot slot = slotOf(selectedString_, base::Date::now());
  sortedString_ = slot.str;
  selectDate_ = slot.time;
  label_->setText(sortedString_);
  timeCollectionView_->reloadData();
}

void ChatPlusViewController::done() {
  if (!selectDate_ || sortedString_.empty()) {
    ScreenMessage::showMessage(chatPlusTexts::kNoChoice);
    return;
  }
  // Without a callback there is nobody to take the slot, and the screen stays open.
  if (!backString_) return;
  backString_({*selectDate_, sortedString_});
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
