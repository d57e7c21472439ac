#pragma once
// "晋级申请", the answerer's grade: its name, the ladder of grade badges in a carousel that
// enlarges the badge in the middle, the days of answering and the active days over their
// bars, and the button to the application. The grade is read once, on load.

#include <memory>

#include "Questions/PromotionInfoModel.h"
#include "Questions/QuestionsApi.h"
#include "Tool/BasicViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {
class Button;
class Label;
class ProgressView;
class ScrollView;
}  // namespace ui

class PromotionHomeViewController : public BasicViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr double kCarouselHeight = 160;
  // How much larger the badge in the middle is drawn than one a whole step away.
  static constexpr double kLargestGrowth = 0.4;

  const PromotionInfoModel& model() const { return model_; }

  void viewDidLoad() override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 private:
  void getMyPromtionInfo();
  void promotionRead(const ApiAnswer<PromotionInfoModel>& answer);
  void initScrollView();
  // The growth of a badge at distance `distance` from the middle, of a step `step` wide.
  static double radioWiht(double distance, double step);
  void onclickPromotionButton();

  PromotionInfoModel model_;
  std::shared_ptr<ui::Label> currentIdenLabel_;
  std::shared_ptr<ui::Label> answerDateLabel_;
  std::shared_ptr<ui::Label> activeDayLabel_;
  std::shared_ptr<ui::ProgressView> answerProgressView_;
  std::shared_ptr<ui::ProgressView> activeProgressView_;
  std::shared_ptr<ui::ScrollView> scrollview_;
};
