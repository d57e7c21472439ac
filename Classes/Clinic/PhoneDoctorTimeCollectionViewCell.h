#pragma once
// A slot cell of the phone doctor's answering grid: the hours ("8时--10时") and the number of
// patients ("5人") of a filled slot, nothing for an empty one.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/TimeGridCell.h"

class PhoneDoctorTimeCollectionViewCell : public TimeGridCell {
 public:
  static constexpr const char* kReuseIdentifier = "PhoneDoctorTimeCollectionViewCell";

  explicit PhoneDoctorTimeCollectionViewCell(ui::Rect frame = {});

  std::shared_ptr<ui::Label> numberLabel() const { return numberLabel_; }
  // The five fields of a slot text "week_type_begin_end_patients"; none for "" or a text
  // of another shape.
  static std::vector<std::string> slotFields(const std::string& slot);

  // A slot text, or "".
  void loadData(const std::string& slot);

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> numberLabel_;
};
