#pragma once
// An entry of the job search's single lists (salary, education, years of work, kind of work,
// kind of enterprise): its text, its id and, for a salary range, its bounds; isChoose marks
// the one chosen.

#include <string>
#include <tuple>

#include "base/KeyValue.h"
#include "base/Value.h"

struct SalaryModel {
  std::string desc;
  std::string id;
  std::string salarymin;
  std::string salarymax;
  bool isChoose = false;

  static auto fields() {
    namespace kv = base::kv;
    return std::tuple(kv::field("desc", &SalaryModel::desc), kv::field("id", &SalaryModel::id),
                      kv::field("salarymin", &SalaryModel::salarymin), kv::field("salarymax", &SalaryModel::salarymax));
  }
};
