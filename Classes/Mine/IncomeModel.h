#pragma once
// One entry of the wallet's bill: its time (`htime`), amount (`hnum`) and reason (`hreason`).

#include <string>

#include "base/Value.h"

struct IncomeModel {
  std::string incomeDate;
  std::string incomeNumber;
  std::string incomeResource;

  static IncomeModel fromRow(const base::Value& row) {
    return {base::stringMember(row, "htime"), base::stringMember(row, "hnum"), base::stringMember(row, "hreason")};
  }
};
