#pragma once
// "预约加号": the orders of a doctor whose appointment-slot service is open, one column per
// order state the server names ("ordermenu"): a bar of tab buttons over paged lists side by
// side. Only the first list loads at once; every arrival at a column, by a tap or a swipe,
// loads its page 1 again. The button on the right opens the service's settings.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ReservationPlusColumnModel.h"
#include "Tool/BasicViewController.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {
class Button;
class ScrollView;
class View;
}  // namespace ui
class ReservationPlusTableView;

class ReservationPlusViewController : public BasicViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr double kBarHeight = 45;
  // The lists take the screen's height less this.
  static constexpr double kListInset = 112;

  // The state of the column shown now; empty until the menu has arrived.
  const std::string& columnName() const { return columnName_; }
  const std::vector<ReservationPlusColumnModel>& columnArray() const { return columnArray_; }
  std::shared_ptr<ui::View> columnView() const { return columnView_; }
  std::shared_ptr<ui::ScrollView> bottomScrollView() const { return bottomScrollView_; }
  // The list of column `index`, or nothing.
  std::shared_ptr<ReservationPlusTableView> list(int index) const;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Every tab button's action.
  void onClickButton(ui::Button& button);
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  void requestMenu();
  void menuLoaded(std::vector<ReservationPlusColumnModel> columns);
  void buildColumnBar();
  void buildLists();
  // Column `index` becomes the one shown: its button marked, its list loading page 1 again.
  void showColumn(int index);
  void openSettings();

  std::string columnName_;
  std::vector<ReservationPlusColumnModel> columnArray_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::vector<std::shared_ptr<ReservationPlusTableView>> lists_;
  std::shared_ptr<ui::View> columnView_;
  std::shared_ptr<ui::ScrollView> bottomScrollView_;
};
