#pragma once
// A row of the advanced job search's conditions: the condition's name and the text of its
// current choice ("不限" until one is made).

#include <string>

struct ConditionModel {
  std::string title;
  std::string desc;
};
