/*
 * Reads the stored settings out of a reply and lays the half-day records out as a flat weekly
 * grid. The records are kept as they came, and timeGrid works out their positions anew on each
 * call.
 */
#include "Clinic/ReservationPlusInfoModel.h"

#include "Clinic/ClinicServiceState.h"
#include "Clinic/WeekGrid.h"

ReservationPlusInfoModel ReservationPlusInfoModel::from(const base::Value& data) {
  ReservationPlusInfoModel model;
  const base::Value& list = base::member(data, "list");
  if (!list.is_object()) return model;
  model.plus_range = base::stringMember(list, "plus_range");
  model.plusline = base::stringMember(list, "plusline");
  model.treatlimit = base::stringMember(list, "treatlimit");
  model.istrue = base::stringMember(list, "istrue");
  const base::Value& time = base::member(list, "time");
  // Leaving out non-objects here lets timeGrid read members of these records without checking
  // their kind.
  if (time.is_array())
    for (const auto& record : time)
      if (record.is_object()) model.time.push_back(record);
  return model;
}

std::vector<std::string> ReservationPlusInfoModel::timeGrid() const {
  std::vector<std::string> grid(WeekGrid::kCount, kNoType);
  for (const auto& record : time) {
    // Each number is read in 64 bits, so no day or half-day can wrap into the grid.
    const std::int64_t position = std::int64_t{ClinicServiceState::number(base::member(record, "week"))} *
                                      WeekGrid::kColumns +
                                  ClinicServiceState::number(base::member(record, "halfday"));
    // Week 2 with half-day 1 gives 2 × 4 + 1 = 9 and is kept; week 8 with half-day 0 gives 32, one
    // past the last position, and is skipped.
    if (position < 0 || position >= WeekGrid::kCount) continue;
    grid[static_cast<std::size_t>(position)] = base::stringMember(record, "type");
  }
  return grid;
}
