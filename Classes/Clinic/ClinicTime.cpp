/*
 * Reads the server's clinic times into day and half-day pairs and gives their texts; the two text
 * lookups double as the range check of listFrom, so changing their bounds also changes which
 * entries are kept.
 */
#include "Clinic/ClinicTime.h"

#include "Clinic/ClinicServiceState.h"
#include "Clinic/ClinicTexts.h"

std::vector<ClinicTime> ClinicTime::listFrom(const base::Value& data) {
  std::vector<ClinicTime> times;
  const base::Value& list = base::member(base::member(data, "list"), "time");
  if (!list.is_array()) return times;
  for (const auto& entry : list) {
    ClinicTime time{ClinicServiceState::number(base::member(entry, "week")),
                    ClinicServiceState::number(base::member(entry, "halfday"))};
    if (weekText(time.week) && halfdayText(time.halfday)) times.push_back(time);
  }
  return times;
}

std::optional<std::string> ClinicTime::weekText(int week) {
  if (week < 1 || week > 7) return std::nullopt;
  // Days count from 1 and the table from 0: week 7 reads entry 6, "周日".
  return ClinicTexts::ClinicTimes::kWeekdays[week - 1];
}

std::optional<std::string> ClinicTime::halfdayText(int halfday) {
  if (halfday < 1 || halfday > 3) return std::nullopt;
  return ClinicTexts::ClinicTimes::kHalfdays[halfday - 1];
}

std::string ClinicTime::text() const { return weekText(week).value_or("") + halfdayText(halfday).value_or(""); }
