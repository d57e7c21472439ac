/*
 * Builds, fills and lays out one row of the order list. The constructor creates the subviews once,
 * loadData refills them for the order the cell is to show, and layoutSubviews places them from the
 * content view's current size. Because cells are reused, loadData has to set everything that
 * differs between orders.
 */
#include "Clinic/FamilyDoctorOrderTableViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/RowLabel.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

namespace familyOrdersTexts = ClinicTexts::FamilyOrders;

constexpr double kMargin = 15;
constexpr double kIconSide = 40;
constexpr double kLineHeight = 20;
constexpr double kPayWidth = 130;
constexpr double kPhoneSide = 30;

// Values of the model's orderType. Any other number, including the 0 of a missing category, takes
// the default branch of iconName.
enum OrderType { kWeek = 1, kMonth = 2, kFree = 3, kCharge = 4 };

}  // namespace

FamilyDoctorOrderTableViewCell::FamilyDoctorOrderTableViewCell()
    : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  avatarImageView_ = ui::ImageView::create();
  nameLabel_ = RowLabel::create(15, ui::Color::rgb255(51, 51, 51));
  typeLabel_ = RowLabel::create(13, ui::Color::rgb255(153, 153, 153));
  payLabel_ = RowLabel::create(13, ui::Color::rgb255(241, 90, 36));
  payLabel_->setTextAlignment(ui::TextAlignment::Right);
  phonoButton_ = ui::Button::create(ui::Button::Type::Custom);
  // Its frame covers the right end of payLabel_, so it stays hidden here and in loadData.
  phonoButton_->setHidden(true);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{avatarImageView_, nameLabel_, typeLabel_,
                                                                          payLabel_, phonoButton_})
    contentView()->addSubview(view);
}

const char* FamilyDoctorOrderTableViewCell::iconName(int orderType) {
  switch (orderType) {
    case kWeek: return familyOrdersTexts::kWeekIcon;
    case kMonth: return familyOrdersTexts::kMonthIcon;
    case kFree: return familyOrdersTexts::kFreeIcon;
    case kCharge: return familyOrdersTexts::kChargeIcon;
    default: return familyOrdersTexts::kOnceIcon;
  }
}

void FamilyDoctorOrderTableViewCell::loadData(const FamilyDoctorOrderModel& model) {
  nameLabel_->setText(model.orderPayName);
  payLabel_->setText(std::string(familyOrdersTexts::kPaid) + model.orderPayAmount + familyOrdersTexts::kYuan);
  typeLabel_->setText(model.ordertime);
  avatarImageView_->setImage(ui::Image::named(iconName(model.orderType)));
  phonoButton_->setHidden(true);
}

void FamilyDoctorOrderTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  avatarImageView_->setFrame({kMargin, (bounds.height() - kIconSide) / 2, kIconSide, kIconSide});
  const double textX = 2 * kMargin + kIconSide;
  // The texts end where payLabel_ begins: in a row 320 points wide, textX is 70 and the width 320
  // - 70 - 15 - 130 = 105, which ends at 175, the label's left edge.
  const double textWidth = bounds.width() - textX - kMargin - kPayWidth;
  nameLabel_->setFrame({textX, 13, textWidth, kLineHeight});
  // The name takes 13 to 33 and the time 37 to 57, which leaves 4 points between them and fits the
  // row height of 70.
  typeLabel_->setFrame({textX, 13 + 24, textWidth, kLineHeight});
  payLabel_->setFrame({bounds.width() - kMargin - kPayWidth, (bounds.height() - kLineHeight) / 2, kPayWidth,
                       kLineHeight});
  phonoButton_->setFrame({bounds.width() - kMargin - kPhoneSide, (bounds.height() - kPhoneSide) / 2, kPhoneSide,
                          kPhoneSide});
}
