#pragma once
// "我的诊所": the four services of the doctor's online clinic, each with the label of its
// state, asked anew every time the screen comes on screen. A row opens the page that fits
// its label: the introduction of a service not open, the status page of an application
// under review or refused, the settings of an open service. The question area always opens
// its introduction, which receives the label.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicServiceState.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MyClinicViewController : public BasicViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;

  // The labels of the state, in the rows' order.
  static std::vector<std::string> labels(const ClinicServiceState& state);

  const std::vector<std::string>& serviceStateArr() const { return serviceStateArr_; }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void getServiceState();
  void showMessage(const std::string& text);

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void received(const ClinicServiceState& state);
  void failed();
  std::shared_ptr<ui::ViewController> pageFor(int row, const std::string& label) const;

  std::vector<std::string> myClinicArray_;
  std::vector<std::string> serviceStateArr_;
  std::shared_ptr<ui::TableView> tableView_;
  RequestGeneration stateRequests_;
};
