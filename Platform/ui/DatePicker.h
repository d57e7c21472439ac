#pragma once
// Wheels for a date, a time or both. The date stays within the minimum and maximum (when
// set); in the time modes it moves in steps of the minute interval. A user's spin sends
// value-changed; setting the date from code sends nothing. The inspector shows the date as
// the wheels do: "yyyy-MM-dd", "HH:mm" or "yyyy-MM-dd HH:mm" in the picker's zone.

#include <memory>
#include <optional>
#include <string>

#include "base/Date.h"
#include "ui/Control.h"

namespace ui {

class DatePicker : public Control {
 public:
  enum class Mode { Time, Date, DateAndTime };
  static constexpr double kHeight = 216;

  static std::shared_ptr<DatePicker> create(Rect frame = {0, 0, 320, kHeight});
  explicit DatePicker(Rect frame = {0, 0, 320, kHeight});

  Mode datePickerMode() const { return mode_; }
  void setDatePickerMode(Mode mode);
  base::Date date() const { return date_; }
  void setDate(base::Date date, bool animated = false);
  const std::optional<base::Date>& minimumDate() const { return minimum_; }
  void setMinimumDate(std::optional<base::Date> date);
  const std::optional<base::Date>& maximumDate() const { return maximum_; }
  void setMaximumDate(std::optional<base::Date> date);
  // 1 to 30, a divisor of 60; anything else is ignored.
  int minuteInterval() const { return minuteInterval_; }
  void setMinuteInterval(int minutes);
  const std::string& locale() const { return locale_; }
  void setLocale(std::string locale) { locale_ = std::move(locale); }
  // Empty: the process's zone.
  const std::string& timeZone() const { return timeZone_; }
  void setTimeZone(std::string identifier) { timeZone_ = std::move(identifier); }

  // A user's spin to `date`: kept within the limits and steps, then value-changed is sent
  // when the date moved. Answers the date the wheels stopped on.
  base::Date spinToDate(base::Date date);
  // The date as the wheels show it.
  std::string displayedText() const;

  void inspect(InspectorLine& line) const override;

 private:
  base::Date fit(base::Date date) const;

  Mode mode_ = Mode::DateAndTime;
  base::Date date_;
  std::optional<base::Date> minimum_;
  std::optional<base::Date> maximum_;
  int minuteInterval_ = 1;
  std::string locale_ = "zh_CN";
  std::string timeZone_;
};

}  // namespace ui
