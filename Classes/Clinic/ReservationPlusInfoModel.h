#pragma once
// The stored settings of a doctor's appointment-slot service ("yuyuedoc"): the two texts,
// the two choices as numbers from 1, and the clinic half-days with their clinic types.

#include <string>
#include <vector>

#include "base/Value.h"

struct ReservationPlusInfoModel {
  std::string plus_range;
  std::string plusline;
  std::string treatlimit;
  std::string istrue;
  // Records with "week", "halfday" and "type".
  base::Value time = base::Value::array();

  // The filler of a grid position no record names.
  static constexpr const char* kNoType = "10";

  // The settings of a reply's `data`: its object "list"; empty when that is no object, and
  // no half-days when its "time" is no list (a record that is no object is left out).
  static ReservationPlusInfoModel from(const base::Value& data);
  // The weekly grid of 32 positions: entry week × 4 + halfday holds that record's "type", a
  // later record for the same half-day replacing an earlier one; a record that falls outside
  // the grid is skipped, and every other entry holds kNoType.
  std::vector<std::string> timeGrid() const;
};
