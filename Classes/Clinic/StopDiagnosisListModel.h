#pragma once
// One stop-diagnosis notice: the first and last day of the stop and its reason, with the
// state the server names it by (kept, not shown).

#include <string>
#include <vector>

#include "base/Value.h"

struct StopDiagnosisListModel {
  std::string startdate;
  std::string enddate;
  std::string reason;
  std::string state_name;

  // The notices of a reply's `data`: its list "data", in order; none when `data` is no
  // object or "data" no list, and a record that is no object is left out.
  static std::vector<StopDiagnosisListModel> listFrom(const base::Value& data);
};
