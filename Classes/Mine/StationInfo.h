#pragma once
// What the station reply fills: the introduction, the clinic's services and the reviews, each
// in the reply's order. A missing list, or one that is no list, is empty.

#include <vector>

#include "Mine/SpecialityModel.h"
#include "Mine/StationCommentModel.h"
#include "Mine/StationModel.h"

struct StationInfo {
  SpecialityModel speciality;
  std::vector<StationModel> clinic;
  std::vector<StationCommentModel> grade;
};
