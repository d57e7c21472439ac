#pragma once
// One patient's evaluation of the family doctor: name, text, score with its five stars, and
// how long ago it was written. Rows are 70 points high. The star rule is shared with the
// score above the list.

#include <array>
#include <memory>
#include <string>

#include "Clinic/FamilyDoctorEvaluteModel.h"
#include "base/Date.h"
#include "ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class FamilyDoctorEvaluateTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "FamilyDoctorEvaluateTableViewCell";
  static constexpr double kHeight = 70;
  static constexpr int kStars = 5;
  // The star image views carry the tags kFirstStarTag to kFirstStarTag + 4.
  static constexpr int kFirstStarTag = 100;

  FamilyDoctorEvaluateTableViewCell();

  void loadData(const FamilyDoctorEvaluteModel& model);

  // The pictures of the five stars of a score text: its first character (a digit, else 0)
  // counts the full stars, and a third character that is a digit other than 0 adds a half
  // star after them. Characters, not bytes: "五" is no digit, and no score can reach a star
  // beyond the fifth.
  static std::array<const char*, kStars> starImages(const std::string& score);
  // When `date` was, seen from now: "刚刚" within the hour (and for a date yet to come),
  // "N小时前" within the day, else the day in the device's time zone ("2015年11月02日").
  static std::string stringWithDate(base::Date date);

  std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
  std::shared_ptr<ui::Label> contentLabel() const { return contentLabel_; }
  std::shared_ptr<ui::Label> starLabel() const { return starLabel_; }
  std::shared_ptr<ui::Label> timeLabel() const { return timeLabel_; }
  const std::array<std::shared_ptr<ui::ImageView>, kStars>& stars() const { return stars_; }

  void layoutSubviews() override;

 private:
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> contentLabel_;
  std::shared_ptr<ui::Label> starLabel_;
  std::shared_ptr<ui::Label> timeLabel_;
  std::array<std::shared_ptr<ui::ImageView>, kStars> stars_;
};
