#pragma once
// One patient's evaluation of the family-doctor service: who, what they wrote, their star
// score as a text ("4.5") and when, in seconds since 1970 as a text.

#include <string>

#include "base/Value.h"

struct FamilyDoctorEvaluteModel {
  std::string evaluateName;     // "g_uname"
  std::string evaluateContent;  // "g_cons"
  std::string evaluateStar;     // "g_stat"
  std::string evaluteTime;      // "g_date"

  // An evaluation of a reply's "list"; missing texts read empty.
  static FamilyDoctorEvaluteModel fromRow(const base::Value& row);
};
