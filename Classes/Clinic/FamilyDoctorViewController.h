#pragma once
// "家庭医生" of a doctor whose family-doctor service is open: two pages side by side in a
// paging scroll view, the signed orders ("签约订单") and the patients' evaluations ("用户评价"),
// chosen by the buttons above them or by a swipe. Both pages load at once when the screen
// opens. The button on the right opens the service's settings.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {
class Button;
class ScrollView;
}  // namespace ui
class FamilyDoctorEvaluateView;
class FamilyDoctorOrderView;

class FamilyDoctorViewController : public BasicViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr int kOrdersButtonTag = 1000;
  static constexpr int kEvaluationsButtonTag = 1001;
  static constexpr double kBarHeight = 44;
  // The order page takes the screen's height less this, the evaluation page less kEvaluationInset.
  static constexpr double kOrderInset = 108;
  static constexpr double kEvaluationInset = 96;

  std::shared_ptr<ui::ScrollView> familyDoctorScrollView() const { return familyDoctorScrollView_; }
  std::shared_ptr<FamilyDoctorOrderView> orderView() const { return orderView_; }
  std::shared_ptr<FamilyDoctorEvaluateView> evaluateView() const { return evaluateView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Both page buttons' action.
  void onclickTopViewBtn(ui::Button& button);
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  void buildPageButtons();
  void initScrollView();
  // The page button of `page` (0 orders, 1 evaluations) marked, the other not.
  void selectPage(int page);
  void RightDown();

  // Held by reference: the order page's in-service sub-tab carries the orders button's tag.
  std::shared_ptr<ui::Button> signOrderButton_;
  std::shared_ptr<ui::Button> evaluateButton_;
  std::shared_ptr<ui::View> buttonBar_;
  std::shared_ptr<ui::ScrollView> familyDoctorScrollView_;
  std::shared_ptr<FamilyDoctorOrderView> orderView_;
  std::shared_ptr<FamilyDoctorEvaluateView> evaluateView_;
};
