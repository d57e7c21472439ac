#pragma once
// One row of a question list: a patient's question by its title and the asker.

#include <string>

struct QuestionListOneModel {
  std::string questionId;
  std::string questionTitle;
  std::string questionCreateAge;
  std::string questionCreateSex;
  // As the server writes it; shown unchanged.
  std::string questionCreateTime;
};
