#pragma once
// One of the doctor's patient groups, as "groupList" lists them.

#include <string>

struct PatientGroupModel {
  std::string groupId;    // the server's `id`
  std::string groupName;  // the server's `name`
  bool operator==(const PatientGroupModel&) const = default;
};
