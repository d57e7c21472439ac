/*
 * Draws a patient row with a square avatar on the left and the name in the remaining width.
 * loadData fills both views from the model, and layoutSubviews places them from the current
 * bounds, so the row follows any change of width.
 */
#include "Patients/ManagePatientsTableViewCell.h"

#include "Patients/PatientsTexts.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kMargin = 10;
constexpr double kAvatarSide = 34;
}  // namespace

std::shared_ptr<ManagePatientsTableViewCell> ManagePatientsTableViewCell::cellWithTableView(ui::TableView& tableView) {
  if (auto cell = std::dynamic_pointer_cast<ManagePatientsTableViewCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<ManagePatientsTableViewCell>();
}

ManagePatientsTableViewCell::ManagePatientsTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  avatarImageView_ = ui::ImageView::create();
  nameLabel_ = ui::Label::create();
  nameLabel_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(avatarImageView_);
  contentView()->addSubview(nameLabel_);
}

void ManagePatientsTableViewCell::loadData(const PatientModel& model) {
  // The loader belongs to the cell, so a reused cell requests its next avatar through the same
  // loader and the same image view.
  avatarLoader_.setImageWithURL(avatarImageView_, model.photo, ui::Image::named(PatientsTexts::kAvatarPlaceholder),
                               {kAvatarSide, kAvatarSide});
  nameLabel_->setText(model.realname);
}

void ManagePatientsTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  // Centred vertically: in a row of 44 points the avatar starts at (44 - 34) / 2 = 5.
  avatarImageView_->setFrame({kMargin, (bounds.height() - kAvatarSide) / 2, kAvatarSide, kAvatarSide});
  const double x = 2 * kMargin + kAvatarSide;
  // The name starts at 2 * 10 + 34 = 54; a width of 320 leaves it 256 points. The clamp keeps a
  // very narrow row from giving a negative width.
  nameLabel_->setFrame({x, 0, std::max(0.0, bounds.width() - x - kMargin), bounds.height()});
}
