/*
 * Reads the rows under "data" into notices, in their order; anything but an array there gives an
 * empty list, and a row that is not an object is skipped.
 */
#include "Clinic/StopDiagnosisListModel.h"

std::vector<StopDiagnosisListModel> StopDiagnosisListModel::listFrom(const base::Value& data) {
  std::vector<StopDiagnosisListModel> notices;
  const base::Value& rows = base::member(data, "data");
  if (!rows.is_array()) return notices;
  for (const auto& row : rows)
    if (row.is_object())
      notices.push_back({base::stringMember(row, "startdate"), base::stringMember(row, "enddate"),
                         base::stringMember(row, "reason"), base::stringMember(row, "state_name")});
  return notices;
}
