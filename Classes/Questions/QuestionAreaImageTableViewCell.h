#pragma once
// A picture of the question or of a follow-up, on the asker's side; a touch on it opens
// it full screen, to look at only.

#include <memory>

#include "Questions/QuestionBubbleCell.h"
#include "Questions/QuestionInfoImageModel.h"
#include "Tool/ImageViewLoader.h"

namespace ui {
class ImageView;
}

class QuestionAreaImageTableViewCell : public QuestionBubbleCell {
 public:
  static constexpr const char* kReuseIdentifier = "QuestionAreaImageTableViewCell";
  static constexpr double kHeight = 80;

  QuestionAreaImageTableViewCell();

  void setQuestionInfoImageModel(QuestionInfoImageModel model) { questionInfoImageModel_ = std::move(model); }
  // The avatar and the picture of the model set before.
  void loadData();

 private:
  void imageTapped();

  QuestionInfoImageModel questionInfoImageModel_;
  std::shared_ptr<ui::ImageView> messageImageView_;
  ImageViewLoader picture_;
  bool tapInstalled_ = false;
};
