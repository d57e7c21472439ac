/*
 * Fills and lays out one evaluation row, and holds the rules that turn a score text into star
 * pictures and a date into a relative time. The constructor creates the labels and star views
 * once; loadData then overwrites their texts and pictures, so a reused cell keeps nothing of its
 * former row. starImages and stringWithDate are static and use no cell state. layoutSubviews
 * places everything by fixed offsets from the content view's bounds.
 */
#include "Clinic/FamilyDoctorEvaluateTableViewCell.h"

#include <cmath>

#include "Clinic/ClinicTexts.h"
#include "Clinic/RowLabel.h"
#include "base/DateFormatter.h"
#include "base/Text.h"
#include "base/Value.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

namespace familyOrdersTexts = ClinicTexts::FamilyOrders;

constexpr double kMargin = 15;
constexpr double kLineHeight = 20;
constexpr double kStarSide = 14;
constexpr double kStarGap = 2;
constexpr double kTimeWidth = 110;
constexpr double kSecondsPerHour = 3600;
constexpr double kHoursPerDay = 24;

// The digit of the character at `index` (UTF-16 units, as the score was counted), 0 for
// anything else or nothing.
int digitAt(const std::string& text, std::size_t index) {
  // Past the end the substring is empty, and a character outside ASCII takes several bytes; the
  // size test turns both into 0.
  const std::string character = base::text::utf16Substr(text, index, 1);
  if (character.size() != 1 || character[0] < '0' || character[0] > '9') return 0;
  return character[0] - '0';
}

}  // namespace

FamilyDoctorEvaluateTableViewCell::FamilyDoctorEvaluateTableViewCell()
    : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);
  nameLabel_ = RowLabel::create(14, ui::Color::rgb255(51, 51, 51));
  contentLabel_ = RowLabel::create(13, ui::Color::rgb255(102, 102, 102));
  starLabel_ = RowLabel::create(12, ui::Color::rgb255(255, 153, 0));
  timeLabel_ = RowLabel::create(12, ui::Color::rgb255(153, 153, 153));
  timeLabel_->setTextAlignment(ui::TextAlignment::Right);
  for (const auto& view : {nameLabel_, contentLabel_, starLabel_, timeLabel_}) contentView()->addSubview(view);
  for (int i = 0; i < kStars; ++i) {
    auto star = ui::ImageView::create();
    star->setTag(kFirstStarTag + i);
    contentView()->addSubview(star);
    stars_[static_cast<std::size_t>(i)] = star;
  }
}

std::array<const char*, FamilyDoctorEvaluateTableViewCell::kStars> FamilyDoctorEvaluateTableViewCell::starImages(
    const std::string& score) {
  const int full = digitAt(score, 0);
  // The character at index 1 is taken as the separator and not checked. "4.5" gives four full
  // stars and a half one, "4.0" four full and one empty, and an empty text five empty.
  const bool half = base::text::utf16Length(score) >= 3 && digitAt(score, 2) != 0;
  std::array<const char*, kStars> images{};
  for (int i = 0; i < kStars; ++i)
    images[static_cast<std::size_t>(i)] = i < full ? familyOrdersTexts::kFullStar
                                          : i == full && half ? familyOrdersTexts::kHalfStar
                                                              : familyOrdersTexts::kEmptyStar;
  return images;
}

std::string FamilyDoctorEvaluateTableViewCell::stringWithDate(base::Date date) {
  // Truncation counts whole hours only: 90 minutes is 1.5 and becomes 1, and 59 minutes becomes 0.
  const double hours = std::trunc(base::Date::now().timeIntervalSince(date) / kSecondsPerHour);
  // The negated test also catches negative hours, from a date in the future, and a NaN, which
  // fails every comparison.
  if (!(hours >= 1)) return familyOrdersTexts::kJustNow;
  if (hours < kHoursPerDay) return base::text::format(familyOrdersTexts::kHoursAgo, static_cast<int>(hours));
  return base::DateFormatter(familyOrdersTexts::kDateFormat).stringFromDate(date);
}

void FamilyDoctorEvaluateTableViewCell::loadData(const FamilyDoctorEvaluteModel& model) {
  nameLabel_->setText(model.evaluateName);
  contentLabel_->setText(model.evaluateContent);
  starLabel_->setText(model.evaluateStar);
  const auto images = starImages(model.evaluateStar);
  // Each star is set every time, the empty ones too, because a reused cell still shows the
  // previous score.
  for (std::size_t i = 0; i < stars_.size(); ++i) stars_[i]->setImage(ui::Image::named(images[i]));
  timeLabel_->setText(stringWithDate(base::Date(base::intValue(model.evaluteTime))));
}

void FamilyDoctorEvaluateTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  const double nameWidth = 90;
  nameLabel_->setFrame({kMargin, 10, nameWidth, kLineHeight});
  // The stars start at 15 + 90 + 5 = 110 and advance by 16, so x ends at 190 and the score text
  // begins at 194.
  double x = kMargin + nameWidth + 5;
  for (const auto& star : stars_) {
    star->setFrame({x, 10 + (kLineHeight - kStarSide) / 2, kStarSide, kStarSide});
    x += kStarSide + kStarGap;
  }
  starLabel_->setFrame({x + 4, 10, 40, kLineHeight});
  timeLabel_->setFrame({bounds.width() - kMargin - kTimeWidth, 10, kTimeWidth, kLineHeight});
  contentLabel_->setFrame({kMargin, 10 + 28, bounds.width() - 2 * kMargin, kLineHeight});
}
