#pragma once
// The table of the appointment-slot application and settings overview: one section per
// title, one row in each, showing the title; rows 44 points high, section headers 16,
// footers 0.01. A tap deselects the row and hands its section to the screen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class ClinicRowsViewController : public BasicViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr double kHeaderHeight = 16;
  static constexpr double kFooterHeight = 0.01;

  const std::vector<std::string>& columnArr() const { return columnArr_; }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 protected:
  explicit ClinicRowsViewController(std::vector<std::string> titles) : columnArr_(std::move(titles)) {}
  virtual void openSection(int section) = 0;
  // Pushes `page` animated on the screen's stack.
  void open(const std::shared_ptr<ui::ViewController>& page);
  // The clear footer, as wide as the screen, holding the application forms' "申请开通" button
  // on the picture `image` (`highlightedImage` while touched, when given); a touch-up-inside
  // runs applyTapped.
  std::shared_ptr<ui::View> applyFooter(const char* image, const char* highlightedImage = nullptr);
  virtual void applyTapped() {}
  // The under-review page an accepted application leads to.
  void openUnderReview();

 private:
  std::vector<std::string> columnArr_;
  std::shared_ptr<ui::TableView> tableView_;
};
