/*
 * Draws one service in a grid, with a picture above its name, and can switch to a delete state
 * with its own button and background. initData fills the cell and puts it back in the normal
 * state; setDeleteState switches it afterwards. A tap on the delete button removes nothing here:
 * it posts a notification carrying the service, and the list's owner has to act on it.
 */
#include "Clinic/ServiceMidCollectionViewCell.h"

#include "Clinic/ClinicTexts.h"
#include "Clinic/ServiceSelectManage.h"
#include "base/NotificationCenter.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kImageSide = 40;
constexpr double kImageTop = 15;
constexpr double kLabelTop = 60;
constexpr double kLabelHeight = 24;
constexpr double kDeleteSide = 14;

}  // namespace

// The channels are divided by 255.0 because rgba takes fractions: 244 becomes about 0.957, a light
// grey.
ui::Color ServiceMidCollectionViewCell::deleteColor() { return ui::Color::rgba(244 / 255.0, 244 / 255.0, 244 / 255.0, 1); }

ServiceMidCollectionViewCell::ServiceMidCollectionViewCell(ui::Rect frame) : ui::CollectionViewCell(frame) {
  imageView_ = ui::ImageView::create();
  label_ = ui::Label::create();
  label_->setFont(ui::Font::systemFont(12));
  label_->setTextAlignment(ui::TextAlignment::Center);
  rightLineImageView_ = ui::ImageView::create();
  rightLineImageView_->setImage(ui::Image::named(ClinicTexts::Grid::kLineImage));
  deleteButton_ = ui::Button::create(ui::Button::Type::Custom);
  deleteButton_->setImage(ui::Image::named(ClinicTexts::Grid::kDeleteImage));
  // The button lives and dies with the cell.
  deleteButton_->addAction([this](ui::Control&) { onclickDeleteButton(); }, ui::Control::TouchUpInside);
  // A new cell starts in the normal state, in line with what initData sets.
  deleteButton_->setHidden(true);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{imageView_, label_, rightLineImageView_,
                                                                          deleteButton_})
    contentView()->addSubview(view);
  setBackgroundColor(ui::Color::whiteColor());
}

// A null service is allowed and empties the name and the picture, so a reused cell keeps nothing
// of its last one.
void ServiceMidCollectionViewCell::initData(const std::shared_ptr<ServiceModel>& service) {
  dic_ = service;
  label_->setText(service ? service->serviceName : std::string());
  imageView_->setImage(service ? ui::Image::named(service->serviceHomePageImage) : nullptr);
  // This also brings the separator line back, so setSeparatorHidden(true) must come after initData
  // to last.
  setDeleteState(false);
}

// The line and the delete button are never shown together by this method. Leaving the delete state
// shows the line even if setSeparatorHidden had hidden it.
void ServiceMidCollectionViewCell::setDeleteState(bool deleting) {
  deleteButton_->setHidden(!deleting);
  rightLineImageView_->setHidden(deleting);
  setBackgroundColor(deleting ? deleteColor() : ui::Color::whiteColor());
}

// The button's visibility is the state itself; there is no separate flag to keep in step.
bool ServiceMidCollectionViewCell::isDeleteState() const { return !deleteButton_->isHidden(); }

void ServiceMidCollectionViewCell::setSeparatorHidden(bool hidden) { rightLineImageView_->setHidden(hidden); }

void ServiceMidCollectionViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  imageView_->setFrame({(bounds.width() - kImageSide) / 2, kImageTop, kImageSide, kImageSide});
  label_->setFrame({0, kLabelTop, bounds.width(), kLabelHeight});
  rightLineImageView_->setFrame({bounds.width() - 1, 0, 1, bounds.height()});
  // Keeps 5 points from the top and right edges: in a cell 100 wide the button starts at 100 - 14
  // - 5 = 81.
  deleteButton_->setFrame({bounds.width() - kDeleteSide - 5, 5, kDeleteSide, kDeleteSide});
}

void ServiceMidCollectionViewCell::onclickDeleteButton() {
  setBackgroundColor(ui::Color::whiteColor());
  deleteButton_->setHidden(true);
  // The service goes along as the notification's object, which tells observers which one to
  // delete. A cell without a service posts nothing.
  if (dic_) base::NotificationCenter::defaultCenter().post(ServiceSelectManage::kDelete, dic_.get());
}
