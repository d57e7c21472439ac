#pragma once
// One column of the question area's menu, as the server defines it.

#include <string>

struct QuestionAreaColumnModel {
  // The title on the column bar ("name").
  std::string columnName;
  // The column's code ("url"), sent as `act` by its list.
  std::string columnAct;
  // The count on the column's badge ("num").
  int num = 0;
};
