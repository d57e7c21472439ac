#pragma once
// One row of the guide department picker: a department, its level ("0" first, "1" second)
// and, for a first-level row, whether its children are shown below it.

#include <string>

struct ClinicGuideSelectDepartModel {
  static constexpr const char* kFirstLevel = "0";
  static constexpr const char* kSecondLevel = "1";

  std::string id;
  std::string name;
  std::string type;
  bool open = false;
};
