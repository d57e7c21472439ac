#pragma once
// The former services home: a top view of clinic buttons over a table of two sections, the
// doctor's day with the circle, and the service grid. No screen opens it any more; the
// services tab took its place. Its services are those of the choice model; it reads the
// service table once, as it always did.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicServiceState.h"
#include "Clinic/ServiceSelectManage.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
class View;
}  // namespace ui

class ServiceViewController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  static constexpr double kTopHeight = 80;
  static constexpr double kHeaderHeight = 33;

  // The row height of `lines` lines of tiles on a screen `width` points wide.
  static double rowHeight(double width, std::size_t lines);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void getServiceState();
  void showState(const ClinicServiceState& state);
  void onclickTopButton(ui::Button& sender);
  void btnClick(ui::Button& sender);

  std::vector<std::string> sectionsArray_;
  std::shared_ptr<ServiceSelectManage::List> serviceArray_;
  ClinicServiceState state_;
  std::shared_ptr<ui::View> topView_;
  std::shared_ptr<ui::TableView> tableView_;
};
