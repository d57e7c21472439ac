#pragma once
// What the family-doctor settings show of the form's data ("form_exec"): the doctor's
// message to patients, the diseases the doctor is good at, and the current prices of the
// week and month products.

#include <string>

#include "base/Value.h"

struct FamilyDoctorInfoModel {
  std::string words;
  std::string special;
  std::string weekPrice;
  std::string monthPrice;

  // The model of a reply's `data`. "productinfo" carries the week product (its "category"
  // 1) and the month product: when the first entry is not the week product, the second is.
  // A lone entry is the week or the month product by its own category; without entries
  // (or without a list) both prices are empty, and an entry that is no object has no price.
  static FamilyDoctorInfoModel from(const base::Value& data);
};
