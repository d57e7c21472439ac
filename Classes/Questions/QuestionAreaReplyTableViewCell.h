#pragma once
// A message of the doctor in a question's conversation, on the doctor's side: the reply
// (shown without its "<b>" markers) or one of the doctor's follow-up answers.

#include <memory>

#include "Questions/QuestionAreaAskDataModel.h"
#include "Questions/QuestionAreaReplyModel.h"
#include "Questions/QuestionBubbleCell.h"

class QuestionAreaReplyTableViewCell : public QuestionBubbleCell {
 public:
  static constexpr const char* kReuseIdentifier = "QuestionAreaReplyTableViewCell";

  QuestionAreaReplyTableViewCell();

  void loadReplyData(const QuestionAreaReplyModel& model);
  // A follow-up answer's text is shown as written.
  void loadAskData(const QuestionAreaAskDataModel& model);
};
