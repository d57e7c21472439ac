#pragma once
// A follow-up question of the asker, on the asker's side.

#include <memory>

#include "Questions/QuestionAreaAskDataModel.h"
#include "Questions/QuestionBubbleCell.h"

class QuestionAreaFromReplyTableViewCell : public QuestionBubbleCell {
 public:
  static constexpr const char* kReuseIdentifier = "QuestionAreaFromReplyTableViewCell";

  QuestionAreaFromReplyTableViewCell();

  // The follow-up the row stands for.
  void setModel(QuestionAreaAskDataModel model) { model_ = std::move(model); }
  void loadAskData(const QuestionAreaAskDataModel& model);

 private:
  QuestionAreaAskDataModel model_;
};
