#pragma once
// "添加服务": the tool services the doctor can put on the grid of tiles, one row each with
// its picture, name, description and badge ("医学视频" is still to come). The list is made
// anew each time the page loads; when nothing is left to add a placeholder stands instead.

#include <memory>

#include "Clinic/ServiceSelectManage.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
class View;
}  // namespace ui

class AddServiceViewController : public BasicViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 50;

  ~AddServiceViewController() override;
  void viewDidLoad() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  // "add": the service the notification carries goes back on the grid.
  void add(const void* service);
  void showList();

  ServiceSelectManage::List moreArray_;
  std::shared_ptr<ui::TableView> tableview_;
  std::shared_ptr<ui::View> ismoreView_;
};
