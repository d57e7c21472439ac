#pragma once
// The question card of a question's detail, on the asker's side: the department (left out
// for an expert, who answers across departments), the patient, and the description with
// the treatment so far and the help wanted when the asker wrote them. The card is as high
// as its texts.

#include <memory>
#include <string>

#include "Questions/QuestionBubbleCell.h"
#include "Questions/QuestionInfoModel.h"

namespace ui {
class Label;
}

class QuestionDetailInfoTableViewCell : public QuestionBubbleCell {
 public:
  static constexpr const char* kReuseIdentifier = "QuestionDetailInfoTableViewCell";
  // Below the last text.
  static constexpr double kBottomMargin = 18;

  QuestionDetailInfoTableViewCell();

  // Lays the card out for the question and sets the cell's height to it.
  void loadData(const QuestionInfoModel& model);

 private:
  // Adds a caption or a text to the card.
  std::shared_ptr<ui::Label> add(const ui::Rect& frame, const std::string& text, bool caption);

  std::shared_ptr<ui::Label> questionInfoLabel_;
};
