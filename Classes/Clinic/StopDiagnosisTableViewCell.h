#pragma once
// One stop-diagnosis notice in its list: the days of the stop and the reason.

#include <memory>

#include "Clinic/StopDiagnosisListModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class StopDiagnosisTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "StopDiagnosisTableViewCell";
  static constexpr double kHeight = 60;

  StopDiagnosisTableViewCell();

  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
  std::shared_ptr<ui::Label> reasonLabel() const { return reasonLabel_; }

  void loadData(const StopDiagnosisListModel& model);
  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> timeLabel_;
  std::shared_ptr<ui::Label> reasonLabel_;
};
