/*
 * Builds and fills one row of a doctors list. cellWithTableView takes a row from the table's reuse
 * pool or builds one with its separators, and setModel then writes one doctor into it. The model
 * is kept, because a tap on the add button reads the doctor's id from it and passes it to the
 * block given through setAddF. Views are created once and refilled, so setModel has to overwrite
 * whatever the previous doctor left.
 */
#include "Circle/DoctorListCell.h"

#include "Circle/CircleFeedParts.h"
#include "Circle/CircleKeys.h"
#include "Circle/CircleMeasure.h"
#include "Circle/CircleTexts.h"
#include "Tool/CellLineTool.h"
#include "base/Text.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace circleKeys = CircleKeys;
namespace circleTexts = CircleTexts;

namespace {
constexpr const char* kLastRowIdentifier = "DoctorListCell.last";
constexpr double kEdge = 10;
constexpr double kPhoto = 45;
// 10 + 45 + 10 = 65, so the texts start one edge to the right of the photo.
constexpr double kTextX = kEdge + kPhoto + kEdge;
constexpr double kNameY = 10;
constexpr double kNameHeight = 22;
constexpr double kSubjectY = 34;
constexpr double kSubjectHeight = 18;
constexpr double kAddWidth = 70;
constexpr double kAddHeight = 30;
constexpr double kLabelFontSize = 14;
constexpr double kNameFontSize = 16;
constexpr double kSubjectFontSize = 13;
constexpr int kTopLine = 0;
constexpr int kBottomLines = 2;
constexpr const char* kGrey = "#999999";
constexpr const char* kDark = "#333333";
}  // namespace

std::shared_ptr<DoctorListCell> DoctorListCell::cellWithTableView(ui::TableView& table, const CellLineTool& lines,
                                                                   bool lastRow) {
  const char* identifier = lastRow ? kLastRowIdentifier : kIdentifier;
  // A reused row returns here already built; going on would add its subviews and separators a
  // second time.
  if (auto cell = std::dynamic_pointer_cast<DoctorListCell>(table.dequeueReusableCell(identifier))) return cell;
  auto cell = std::make_shared<DoctorListCell>(identifier);
  cell->build();
  lines.addCellLines(*cell, lastRow ? std::vector<int>{kTopLine, kBottomLines} : std::vector<int>{kTopLine});
  return cell;
}

DoctorListCell::DoctorListCell(const char* identifier) : ui::TableViewCell(Style::Default, identifier) {}

void DoctorListCell::build() {
  const double width = CircleMeasure::screenWidth();
  setFrame({0, 0, width, kHeight});
  setBackgroundColor(ui::Color::clearColor());
  contentView()->setFrame({0, 0, width, kHeight});
  contentView()->setBackgroundColor(ui::Color::whiteColor());
  headImageView_ = ui::ImageView::create({kEdge, (kHeight - kPhoto) / 2, kPhoto, kPhoto});
  headImageView_->setClipsToBounds(true);
  contentView()->addSubview(headImageView_);
  // The second edge keeps the texts clear of the button: on a 375-point screen they are 220 wide
  // and end at 285, and the button starts at 295.
  const double textWidth = width - kTextX - kAddWidth - 2 * kEdge;
  nameLabel_ = ui::Label::create({kTextX, kNameY, textWidth, kNameHeight});
  nameLabel_->setFont(ui::Font::systemFont(kLabelFontSize));
  nameLabel_->setTextColor(CircleMeasure::colour(kDark));
  contentView()->addSubview(nameLabel_);
  subjectLabel_ = ui::Label::create({kTextX, kSubjectY, textWidth, kSubjectHeight});
  subjectLabel_->setFont(ui::Font::systemFont(kSubjectFontSize));
  subjectLabel_->setTextColor(CircleMeasure::colour(kGrey));
  contentView()->addSubview(subjectLabel_);
  addFBtn_ = ui::Button::create(ui::Button::Type::System,
                                {width - kAddWidth - kEdge, (kHeight - kAddHeight) / 2, kAddWidth, kAddHeight});
  addFBtn_->setTitle(circleTexts::kAddFriend, ui::Control::Normal);
  addFBtn_->setTitleColor(CircleMeasure::colour(circleKeys::kAccentColour), ui::Control::Normal);
  addFBtn_->addTarget(selfAs<DoctorListCell>(), &DoctorListCell::addFriendsAction, ui::Control::TouchUpInside);
  contentView()->addSubview(addFBtn_);
}

void DoctorListCell::setModel(userInfoMode model) {
  model_ = std::move(model);
  photoLoader_.setImageWithURL(headImageView_, model_.photo, ui::Image::named(circleKeys::kPhotoPlaceholder),
                               {kPhoto, kPhoto});
  std::string subject = model_.hospital;
  // Without a department the gap is dropped too, so the hospital starts at the left edge.
  if (!model_.subject.empty()) subject = model_.subject + kGap + model_.hospital;
  subjectLabel_->setText(subject);
  std::string nameLine = model_.realname;
  nameLine += kGap;
  nameLine += model_.job;
  ui::AttributedString name(std::move(nameLine));
  // The range is counted in UTF-16 units, not bytes: a name of two common Chinese characters is 6
  // bytes in UTF-8 but has length 2. A byte count would carry the accent colour into the title.
  const std::size_t nameLength = base::text::utf16Length(model_.realname);
  name.addForegroundColor(0, nameLength, CircleMeasure::colour(circleKeys::kAccentColour));
  name.addFont(0, nameLength, ui::Font::systemFont(kNameFontSize));
  nameLabel_->setAttributedText(std::move(name));
  // Set on every fill, in both directions, so a reused row does not keep the button state of the
  // doctor before.
  addFBtn_->setHidden(CircleFeed::isRelated(model_.relation));
}

void DoctorListCell::addFriendsAction(ui::Button&) {
  // Calling an empty std::function throws, so a row without a block ignores the tap.
  if (addF_) addF_(model_.userid);
}
