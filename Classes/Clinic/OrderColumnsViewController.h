#pragma once
// What the order screens of the clinic's services share: a bar of tab buttons (tags from
// 100 on, one per order state) over paged lists side by side, one List per state, and a
// settings button on the right. Only the first list loads at once; every arrival at a
// column, by a tap or a swipe, marks its button and loads its page 1 again.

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

template <typename List>
class OrderColumnsViewController : public BasicViewController, public ui::ScrollViewDelegate {
 public:
  static constexpr double kBarHeight = 45;
  // The lists take the screen's height less this.
  static constexpr double kListInset = 112;

  // The state of the column shown now; empty while there are no columns.
  const std::string& columnName() const { return columnName_; }
  const std::vector<ReservationPlusColumnModel>& columnArray() const { return columnArray_; }
  std::shared_ptr<ui::View> columnView() const { return columnView_; }
  std::shared_ptr<ui::ScrollView> bottomScrollView() const { return bottomScrollView_; }
  // The list of column `index`, or nothing.
  std::shared_ptr<List> list(int index) const;

  void viewDidLayoutSubviews() override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 protected:
  // The title, the settings button, the empty bar and the scroll view; from viewDidLoad.
  void buildScreen(const std::string& title);
  // The bar's buttons and the lists of `columns`; the first list loads.
  void showColumns(std::vector<ReservationPlusColumnModel> columns);
  // Every tab button's action.
  void selectColumnButton(ui::Button& button);
  // Pushes the service's settings.
  virtual void openSettings() = 0;

 private:
  void buildColumnBar();
  void buildLists();
  // Column `index` becomes the one shown: its button marked, its list loading page 1 again.
  void showColumn(int index);

  std::string columnName_;
  std::vector<ReservationPlusColumnModel> columnArray_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
  std::vector<std::shared_ptr<List>> lists_;
  std::shared_ptr<ui::View> columnView_;
  std::shared_ptr<ui::ScrollView> bottomScrollView_;
};
