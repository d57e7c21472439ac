#pragma once
// One service of the doctor's clinic on the station page, as the station reply lists it;
// `iconName` is not the server's: the page sets it by the row's place.

#include <string>
#include <tuple>

#include "base/KeyValue.h"

struct StationModel {
  std::string title;
  // "0" (exactly) marks a service the doctor has not opened.
  std::string isclicl;
  std::string price;
  std::string number;
  std::string iconName;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("title", &StationModel::title), kv::field("isclicl", &StationModel::isclicl),
                      kv::field("price", &StationModel::price), kv::field("number", &StationModel::number));
  }
};
