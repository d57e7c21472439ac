#pragma once
// The doctor's reply to a question.

#include <cstdint>
#include <string>

struct QuestionAreaReplyModel {
  // May hold "<b>" and "</b>" markers, which are not shown.
  std::string rep_content;
  std::int64_t createtime = 0;
  // The doctor's avatar.
  std::string doc_photo;
};
