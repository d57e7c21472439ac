#pragma once
// The course section of the record details: an inner table of the entries, as high as they
// are together (57 points each, 78 for one with text and pictures); without entries it keeps
// its designed height. A touched entry opens on the stack of the screen that shows the cell.

#include <memory>
#include <vector>

#include "Patients/MedicalRecordDetailListInfo.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class CustomMedicalRecordInfoTableViewCell : public ui::TableViewCell,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "CustomMedicalRecordInfoTableViewCell";
  // Its height as designed, kept while there is no entry.
  static constexpr double kEmptyHeight = 44;

  // A cell the table has for reuse, or a new one.
  static std::shared_ptr<CustomMedicalRecordInfoTableViewCell> cellWithTableView(ui::TableView& tableView);
  CustomMedicalRecordInfoTableViewCell();

  // The cell's height for these entries, known without making cells.
  static double heightFor(const std::vector<MedicalRecordDetailListInfo>& entries);

  void setDetailArray(std::vector<MedicalRecordDetailListInfo> detailArray) { detailArray_ = std::move(detailArray); }
  void reloadSelfTableView();
  void layoutSubviews() override;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  std::shared_ptr<ui::TableView> tableView_;
  std::vector<MedicalRecordDetailListInfo> detailArray_;
};
