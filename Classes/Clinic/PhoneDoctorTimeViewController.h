#pragma once
// "服务时间": the phone doctor's weekly answering slots, 8 rows of 5 (headings in row 0 and
// column 0; weekday d and period p at 5 × d + p). A tap on a slot opens its editor; what the
// editor saves replaces that entry of the form's own list at once. The save button only
// leaves.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/WeekGridViewController.h"

class PhoneDoctorTimeViewController : public WeekGridViewController {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 8;
  static constexpr int kCount = kColumns * kRows;
  static constexpr double kHeadingHeight = 45;

  using Slots = std::shared_ptr<std::vector<std::string>>;
  // 40 empty slot texts.
  static Slots emptySlots();
  // The filled slots in grid order joined with ",": the application's "phoneTime".
  static std::string phoneTime(const std::vector<std::string>& slots);

  const Slots& dateArray() const { return dateArray_; }
  void setDateArray(Slots slots) { dateArray_ = std::move(slots); }

  void viewDidLoad() override;
  void RightDown() override;

 protected:
  int itemCount() const override { return kCount; }
  bool isHalfDay(int index) const override;
  std::string heading(int index) const override;
  std::string halfDayName(int index) const override;
  ui::Size itemSize(int index, ui::Size screen) const override;
  void registerHalfDayCell(ui::CollectionView& view) override;
  std::shared_ptr<ui::CollectionViewCell> halfDayCell(ui::CollectionView& view, const ui::IndexPath& path,
                                                      int index) override;
  void didSelectHalfDay(ui::CollectionView& view, const ui::IndexPath& path, int index) override;

 private:
  Slots dateArray_ = emptySlots();
};
