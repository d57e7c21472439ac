#pragma once
// One phone-doctor order in its list: the order number, the fee and the length of the
// call, each after its caption. Rows are 135 points high.

#include <memory>

#include "Clinic/CallDoctorListModel.h"
#include "ui/TableViewCell.h"

namespace ui {
class Label;
}  // namespace ui

class CallDoctorTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "CallDoctorTableViewCell";
  static constexpr double kHeight = 135;

  CallDoctorTableViewCell();

  void loadData(const CallDoctorListModel& model);

  std::shared_ptr<ui::Label> orderNumberLabel() const { return orderNumberLabel_; }
  std::shared_ptr<ui::Label> feeLabel() const { return feeLabel_; }
  std::shared_ptr<ui::Label> talkTimeLabel() const { return talkTimeLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> orderNumberLabel_;
  std::shared_ptr<ui::Label> feeLabel_;
  std::shared_ptr<ui::Label> talkTimeLabel_;
  // The card the labels stand on, inset from the row's edges.
  std::shared_ptr<ui::View> card_;
};
