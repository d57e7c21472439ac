#pragma once
// The station's honours page ("小站资料"), opened from the station page's drawer: a header of
// four labels and four sections titled "荣誉", the last holding the photo placeholders. It
// loads nothing.

#include <memory>

#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

class OtherStationController : public BasicViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  void viewDidLoad() override;

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

 private:
  std::shared_ptr<ui::TableView> tbTableView_;
};
