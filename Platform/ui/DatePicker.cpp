/*
 * Keeps one date inside its rules. The setters here store the new value and then pass the date
 * through fit again, so a tighter rule moves the date at once, while a looser one does not bring
 * the earlier date back. Of these methods only spinToDate, the user's path, sends an action.
 */
#include "ui/DatePicker.h"

#include <cmath>

#include "base/DateFormatter.h"
#include "ui/InspectorLine.h"

namespace ui {

std::shared_ptr<DatePicker> DatePicker::create(Rect frame) { return std::make_shared<DatePicker>(frame); }

DatePicker::DatePicker(Rect frame) : Control(frame), date_(base::Date::now()) {
  setBackgroundColor(Color::whiteColor());
  date_ = fit(date_);
}

base::Date DatePicker::fit(base::Date date) const {
  double seconds = date.timeIntervalSince1970();
  // With an interval of 15 the step is 900 seconds, so 10:44 becomes 10:30. floor also moves dates
  // before 1970 to the earlier step.
  if (mode_ != Mode::Date && minuteInterval_ > 1) {
    double step = minuteInterval_ * 60.0;
    seconds = std::floor(seconds / step) * step;
  }
  base::Date result(seconds);
  // The limits come after the rounding, so a limit that lies between two steps is answered as it
  // is. The maximum is applied last and wins if the two cross.
  if (minimum_ && result < *minimum_) result = *minimum_;
  if (maximum_ && result > *maximum_) result = *maximum_;
  return result;
}

void DatePicker::setDatePickerMode(Mode mode) {
  mode_ = mode;
  date_ = fit(date_);
}

void DatePicker::setDate(base::Date date, bool) { date_ = fit(date); }

void DatePicker::setMinimumDate(std::optional<base::Date> date) {
  minimum_ = date;
  date_ = fit(date_);
}

void DatePicker::setMaximumDate(std::optional<base::Date> date) {
  maximum_ = date;
  date_ = fit(date_);
}

void DatePicker::setMinuteInterval(int minutes) {
  if (minutes < 1 || minutes > 30 || 60 % minutes != 0) return;
  minuteInterval_ = minutes;
  date_ = fit(date_);
}

base::Date DatePicker::spinToDate(base::Date date) {
  base::Date before = date_;
  date_ = fit(date);
  if (!(date_ == before)) {
    // An action may drop the last owner of the picker, and date_ is still read below. lock() gives
    // null instead of throwing when no shared_ptr owns the picker.
    auto keep = weak_from_this().lock();
    sendActionsForControlEvents(ValueChanged);
  }
  return date_;
}

std::string DatePicker::displayedText() const {
  const char* pattern = mode_ == Mode::Time ? "HH:mm" : mode_ == Mode::Date ? "yyyy-MM-dd" : "yyyy-MM-dd HH:mm";
  return base::DateFormatter(pattern, locale_, timeZone_).stringFromDate(date_);
}

void DatePicker::inspect(InspectorLine& line) const {
  line.text(displayedText());
  Control::inspect(line);
}

}  // namespace ui
