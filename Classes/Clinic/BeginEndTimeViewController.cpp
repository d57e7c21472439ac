/*
 * Lets a start and an end time be picked within the half-day that type_ selects, and hands their
 * texts back on saving. viewDidLoad sets the same limits on both pickers and starts them at the
 * two ends of the window. The row buttons show one picker and hide the other, store the end row's
 * top in endTimeViewTopConstrant_ and animate layoutRows, which computes the frames from it. The
 * labels hold the result: the picker handlers write them and RightDown reads them.
 */
#include "Clinic/BeginEndTimeViewController.h"

#include "Clinic/ClinicTexts.h"
#include "Tool/NSDateCommon.h"
#include "Tool/ScreenButtons.h"
#include "base/Calendar.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

namespace timeRangeTexts = ClinicTexts::TimeRange;

constexpr double kRowHeight = 40;
constexpr double kMargin = 15;
constexpr double kTitleWidth = 100;
// Together with kRowHeight this must agree with the header's end row positions: shut, the end row
// lies right under the first at 40; open, it lies under the picker at 40 + 166 = 206.
constexpr double kPickerHeight = 166;

struct Window {
  int fromHour, fromMinute, toHour, toMinute;
};

// Both ends belong to the window, and the windows meet without overlapping: 12:59 is the last
// morning minute and 13:00 the first of the afternoon.
Window windowOf(const std::string& type) {
  if (type == "1") return {0, 0, 12, 59};
  if (type == "2") return {13, 0, 17, 59};
  return {18, 0, 23, 59};
}

// Today at the hour and minute, in the device's time zone.
base::Date todayAt(int hour, int minute) {
  const base::Calendar calendar;
  const base::Date now = base::Date::now();
  // If the calendar gives no start of day, the present moment stands in; if the addition below
  // fails, the start itself is returned, so the pickers get a date in either case.
  const base::Date start = calendar.startOfDay(now).value_or(now);
  return calendar.dateByAddingComponents({.hour = hour, .minute = minute}, start).value_or(start);
}

// Drops the day, so it does not matter to the result that the pickers work on today's date.
std::string hhmm(base::Date date) { return NSDateCommon::stringWithDateFormat(date, timeRangeTexts::kTimeFormat); }

// A row: its title, its time label and a clear button over it all.
template <typename M>
std::shared_ptr<ui::View> row(const std::shared_ptr<BeginEndTimeViewController>& target, M action, double width,
                              const char* title, const std::shared_ptr<ui::Label>& timeLabel) {
  auto view = ui::View::create({0, 0, width, kRowHeight});
  view->setBackgroundColor(ui::Color::whiteColor());
  auto titleLabel = ui::Label::create({kMargin, 0, kTitleWidth, kRowHeight});
  titleLabel->setText(title);
  view->addSubview(titleLabel);
  // The label fills the rest of the row up to the right margin: in a row 320 wide it starts at 115
  // and is 320 - 30 - 100 = 190 wide, ending at 305.
  timeLabel->setFrame({kMargin + kTitleWidth, 0, width - 2 * kMargin - kTitleWidth, kRowHeight});
  timeLabel->setTextAlignment(ui::TextAlignment::Right);
  view->addSubview(timeLabel);
  // Added after the labels so that it lies over them and takes touches anywhere in the row.
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, width, kRowHeight});
  button->addTarget(target, action, ui::Control::TouchUpInside);
  view->addSubview(button);
  return view;
}

}  // namespace

// Takes its values before the view loads, because viewDidLoad derives the window from type_; the
// first two arguments are ignored.
std::shared_ptr<BeginEndTimeViewController> BeginEndTimeViewController::initWithNibName(const std::string&,
                                                                                        const std::string&,
                                                                                        std::string type,
                                                                                        std::string beginTime,
                                                                                        std::string endTime) {
  auto page = AllocDeallocViewController::create<BeginEndTimeViewController>();
  page->type_ = std::move(type);
  page->beginTime_ = std::move(beginTime);
  page->endTime_ = std::move(endTime);
  return page;
}

void BeginEndTimeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(timeRangeTexts::kTitle);
  auto self = selfAs<BeginEndTimeViewController>();
  auto save = ScreenButtons::barPictureButton(timeRangeTexts::kSaveImage);
  // Saves as soon as the finger goes down, not when it lifts.
  save->addTarget(self, &BeginEndTimeViewController::RightDown, ui::Control::TouchDown);
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(save));

  const double width = view()->bounds().width();
  const Window window = windowOf(type_);
  const base::Date from = todayAt(window.fromHour, window.fromMinute);
  const base::Date to = todayAt(window.toHour, window.toMinute);
  beginTimeLabel_ = ui::Label::create();
  endTimeLabel_ = ui::Label::create();
  view()->addSubview(
      row(self, &BeginEndTimeViewController::onclickBeginButton, width, timeRangeTexts::kBegin, beginTimeLabel_));
  endTimeView_ =
      row(self, &BeginEndTimeViewController::onclickEndTimeButton, width, timeRangeTexts::kEnd, endTimeLabel_);
  view()->addSubview(endTimeView_);
  for (auto* picker : {&beginDataPicker_, &endDatePicker_}) {
    *picker = ui::DatePicker::create({0, 0, width, kPickerHeight});
    (*picker)->setDatePickerMode(ui::DatePicker::Mode::Time);
    (*picker)->setMinimumDate(from);
    (*picker)->setMaximumDate(to);
    (*picker)->setHidden(true);
    // Added after both rows, so an open picker lies in front of them during the animation.
    view()->addSubview(*picker);
  }
  beginDataPicker_->setDate(from);
  endDatePicker_->setDate(to);
  beginDataPicker_->addTarget(self, &BeginEndTimeViewController::beginTimeChanged, ui::Control::ValueChanged);
  endDatePicker_->addTarget(self, &BeginEndTimeViewController::endTimeChanged, ui::Control::ValueChanged);
  // The labels start with the same times as the pickers, so saving without touching anything
  // returns the whole window, for type "2" 13:00 and 17:59.
  beginTimeLabel_->setText(hhmm(from));
  endTimeLabel_->setText(hhmm(to));
  // Must exist before layoutRows, which reads its constant and sets the frames by hand.
  endTimeViewTopConstrant_ = ui::LayoutConstraint::create(view(), kEndRowClosed);
  layoutRows();
}

void BeginEndTimeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // Skips a layout pass that comes before viewDidLoad has made the rows.
  if (endTimeView_) layoutRows();
}

// Places the pickers even while they are hidden, so one that is shown already has its frame. The
// end picker hangs on the end row and moves with it.
void BeginEndTimeViewController::layoutRows() {
  const double width = view()->bounds().width();
  beginDataPicker_->setFrame({0, kRowHeight, width, kPickerHeight});
  const double endTop = endTimeViewTopConstrant_->constant();
  endTimeView_->setFrame({0, endTop, width, kRowHeight});
  endDatePicker_->setFrame({0, endTop + kRowHeight, width, kPickerHeight});
}

// Turns the start picker over and shuts the end picker, so at most one is open. The end row goes
// to 206 to make room, or back to 40.
void BeginEndTimeViewController::onclickBeginButton() {
  const bool open = beginDataPicker_->isHidden();
  beginDataPicker_->setHidden(!open);
  endDatePicker_->setHidden(true);
  endTimeViewTopConstrant_->setConstant(open ? kEndRowOpen : kEndRowClosed);
  std::weak_ptr<BeginEndTimeViewController> weak = weakSelf<BeginEndTimeViewController>();
  ui::View::animate(kDuration, [weak] {
    if (auto self = weak.lock()) self->layoutRows();
  });
}

void BeginEndTimeViewController::onclickEndTimeButton() {
  // The start picker is shut below in either case, so the end row returns to 40; the end picker
  // then opens under it at 80.
  endTimeViewTopConstrant_->setConstant(kEndRowClosed);
  const bool open = endDatePicker_->isHidden();
  endDatePicker_->setHidden(!open);
  beginDataPicker_->setHidden(true);
  std::weak_ptr<BeginEndTimeViewController> weak = weakSelf<BeginEndTimeViewController>();
  ui::View::animate(kDuration, [weak] {
    if (auto self = weak.lock()) self->layoutRows();
  });
}

void BeginEndTimeViewController::beginTimeChanged() { beginTimeLabel_->setText(hhmm(beginDataPicker_->date())); }

void BeginEndTimeViewController::endTimeChanged() { endTimeLabel_->setText(hhmm(endDatePicker_->date())); }

void BeginEndTimeViewController::RightDown() {
  // The start text comes first, and the receiver has to rely on that order. The times are handed
  // over before the page is popped; without a receiver the page just closes.
  if (backArray_) backArray_({beginTimeLabel_->text(), endTimeLabel_->text()});
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
