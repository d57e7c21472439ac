#pragma once
// One guide of the guide list: title and author at the left, the download's progress bar
// under them, and at the right the button that starts, pauses or retries the download,
// titled by the task's state.

#include <memory>

#include "References/ClinicGuideModel.h"
#include "References/MTDownloadCellDelegate.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class ProgressView;
class TableView;
}  // namespace ui

class ClinicGuideTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ClinicGuideTableViewCell";
  static constexpr double kRowHeight = 67;

  ClinicGuideTableViewCell();
  // A row of `table` (one it gives back for reuse, or a new one) showing the guide.
  static std::shared_ptr<ClinicGuideTableViewCell> dequeue(ui::TableView& table,
                                                           const std::shared_ptr<ClinicGuideModel>& model);

  const std::shared_ptr<ClinicGuideModel>& model() const { return model_; }
  void loadData(const std::shared_ptr<ClinicGuideModel>& model);
  void setDelegate(std::weak_ptr<MTDownloadCellDelegate> delegate) { delegate_ = std::move(delegate); }
  // The button's action: tells the delegate.
  void onclickDowdloadButton(ui::Button& button);

 private:
  std::shared_ptr<ClinicGuideModel> model_;
  std::weak_ptr<MTDownloadCellDelegate> delegate_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> authorLabel_;
  std::shared_ptr<ui::ProgressView> progressView_;
  std::shared_ptr<ui::Button> downloadButton_;
};
