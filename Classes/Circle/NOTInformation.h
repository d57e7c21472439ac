#pragma once
// One circle notice: who (`user`, from the item's `userrow`), when (`nomalDate`, shown as
// sent), what (`content`) and on which post (`dynamic`, `dynamicid`). A `type` of 8 says the
// doctor looked at the signed-in doctor's profile.

#include <string>
#include <tuple>

#include "Circle/userrowMode.h"
#include "base/KeyValue.h"

struct NOTInformation {
  // The notice kind of a visit to the profile.
  static constexpr int kProfileVisit = 8;

  std::string nomalDate;
  std::string content;
  std::string dynamic;
  std::string dynamicid;
  std::string type;
  std::string num;
  userrowMode user;

  bool isProfileVisit() const { return base::intValue(type) == kProfileVisit; }

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("nomalDate", &NOTInformation::nomalDate), kv::field("content", &NOTInformation::content),
                      kv::field("dynamic", &NOTInformation::dynamic),
                      kv::field("dynamicid", &NOTInformation::dynamicid), kv::field("type", &NOTInformation::type),
                      kv::field("num", &NOTInformation::num), kv::field("userrow", &NOTInformation::user));
  }
};
