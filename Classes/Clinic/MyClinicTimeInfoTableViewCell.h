#pragma once
// A weekday of the weekly service times: the day's name and its slots.

#include <memory>

#include "ui/TableViewCell.h"

namespace ui {
class Label;
}

class MyClinicTimeInfoTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "MyClinicTimeInfoTableViewCell";

  MyClinicTimeInfoTableViewCell();

  std::shared_ptr<ui::Label> weekLabel() const { return weekLabel_; }
  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> weekLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
};
