/*
 * Builds one of three row layouts in the constructor and fills, positions and reuses it from then
 * on. The static methods take a cell from the table's reuse pool or make a new one, the two
 * setters write a model's texts into it, and layoutSubviews places the views by layout_. Views of
 * the other layouts stay null, and the setters use this to ignore a model meant for another
 * layout. Touches in the header end in the resumeBlock handlers, which the page sets.
 */
#include "Mine/SourceCell.h"

#include "Mine/MineTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

namespace mySourceTexts = MineTexts::MySource;

// One reuse pool per layout: with a shared identifier a header could come back where an entry is
// wanted, with the wrong views inside.
constexpr const char* kHeaderIdentifier = "SourceCell";
constexpr const char* kEntryIdentifier = "SourceFooterCell";
constexpr const char* kNoDataIdentifier = "SourceNone";
constexpr const char* kNoDataImage = "dropWater";
// Serves as the default text of both point labels and as the value that keeps the expiring-points
// button inert, so the two uses must stay the same text.
constexpr const char* kNoPoints = "0";
constexpr const char* kOrdinaryType = "0";
constexpr double kMargin = 16;

// A colour text that cannot be read gives black.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

std::shared_ptr<ui::Label> label(double size, const char* colour) {
  auto made = ui::Label::create();
  made->setFont(ui::Font::systemFont(size));
  made->setTextColor(hex(colour));
  return made;
}

std::shared_ptr<ui::Button> button(const char* title) {
  auto made = ui::Button::create();
  made->setTitle(std::string(title));
  made->setTitleColor(hex("#FF933B"));
  made->titleLabel()->setFont(ui::Font::systemFont(14));
  return made;
}

// A reused cell is returned as it was left, including its texts and resumeBlock handlers, so the
// caller has to fill it again. A new one registers itself under the right identifier through its
// constructor.
std::shared_ptr<SourceCell> dequeue(ui::TableView& tableView, const char* identifier, SourceCell::Layout layout) {
  if (auto cell = std::dynamic_pointer_cast<SourceCell>(tableView.dequeueReusableCell(identifier))) return cell;
  auto cell = std::make_shared<SourceCell>(layout);
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  return cell;
}

// Must give the same identifier that the matching static method asks for; otherwise cells go back
// to a pool where they are not looked for. NoData leaves the switch and takes the return at the
// end.
const char* identifierOf(SourceCell::Layout layout) {
  switch (layout) {
    case SourceCell::Layout::Header:
      return kHeaderIdentifier;
    case SourceCell::Layout::Entry:
      return kEntryIdentifier;
    case SourceCell::Layout::NoData:
      break;
  }
  return kNoDataIdentifier;
}

}  // namespace

std::shared_ptr<SourceCell> SourceCell::headerCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, kHeaderIdentifier, Layout::Header);
}

std::shared_ptr<SourceCell> SourceCell::footerCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, kEntryIdentifier, Layout::Entry);
}

std::shared_ptr<SourceCell> SourceCell::noDataCellWithTableView(ui::TableView& tableView) {
  return dequeue(tableView, kNoDataIdentifier, Layout::NoData);
}

SourceCell::SourceCell(Layout layout) : ui::TableViewCell(Style::Default, identifierOf(layout)), layout_(layout) {
  if (layout == Layout::Header)
    buildHeader();
  else if (layout == Layout::Entry)
    buildEntry();
  else
    buildNoData();
}

void SourceCell::buildHeader() {
  allScoreLabel_ = label(36, "#FF933B");
  allScoreLabel_->setTextAlignment(ui::TextAlignment::Center);
  allScoreLabel_->setText(kNoPoints);
  captionLabel_ = label(14, "#888888");
  captionLabel_->setTextAlignment(ui::TextAlignment::Center);
  captionLabel_->setText(mySourceTexts::kCaption);
  goneScoreLabel_ = label(14, "#FF933B");
  goneScoreLabel_->setText(kNoPoints);
  ruleButton_ = button(mySourceTexts::kRuleButton);
  exceedButton_ = button(mySourceTexts::kExceedButton);
  rechargeButton_ = button(mySourceTexts::kRechargeButton);
  // This runs inside the constructor, where no shared pointer to the cell exists yet, so the
  // actions capture plain this.
  ruleButton_->addAction([this](ui::Control&) { sourceRuleAction(); }, ui::Control::TouchUpInside);
  exceedButton_->addAction([this](ui::Control&) { sourceExceedAction(); }, ui::Control::TouchUpInside);
  rechargeButton_->addAction([this](ui::Control&) { bugSourceAction(); }, ui::Control::TouchUpInside);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           allScoreLabel_, captionLabel_, ruleButton_, exceedButton_, goneScoreLabel_, rechargeButton_})
    contentView()->addSubview(view);
}

void SourceCell::buildEntry() {
  titleLabel_ = label(15, "#222222");
  createTimeLabel_ = label(12, "#999999");
  isGoneLabel_ = label(12, "#999999");
  isGoneLabel_->setText(mySourceTexts::kGoneMarker);
  // Hidden until a model with another type than "0" arrives.
  isGoneLabel_->setHidden(true);
  pointLabel_ = label(16, "#FF933B");
  pointLabel_->setTextAlignment(ui::TextAlignment::Right);
  for (const auto& view :
       std::initializer_list<std::shared_ptr<ui::View>>{titleLabel_, createTimeLabel_, isGoneLabel_, pointLabel_})
    contentView()->addSubview(view);
}

void SourceCell::buildNoData() {
  dropWater_ = ui::ImageView::create(ui::Image::named(kNoDataImage));
  noDataLabel_ = label(14, "#999999");
  noDataLabel_->setTextAlignment(ui::TextAlignment::Center);
  noDataLabel_->setText(mySourceTexts::kNoEntriesText);
  contentView()->addSubview(dropWater_);
  contentView()->addSubview(noDataLabel_);
}

void SourceCell::setAllScoreModel(const AllScoreModel& model) {
  // A null label means that this is not a header, and the model is ignored.
  if (!allScoreLabel_) return;
  // An empty total makes the whole model count as unknown: a total of "" with 50 expiring points
  // shows "0" twice, which also turns off the expiring-points button.
  const bool known = !model.total_score.empty();
  allScoreLabel_->setText(known ? model.total_score : kNoPoints);
  goneScoreLabel_->setText(known ? model.gone_score : kNoPoints);
}

void SourceCell::setScoreDetailModel(const ScoreDetailModel& model) {
  if (!titleLabel_) return;
  titleLabel_->setText(model.demo);
  createTimeLabel_->setText(model.createtime);
  pointLabel_->setText(model.point);
  // Set both ways because the cell may be reused. The type is compared as text, so an empty one
  // shows the marker too.
  isGoneLabel_->setHidden(model.type == kOrdinaryType);
}

void SourceCell::sourceRuleAction() {
  if (resumeBlockOne) resumeBlockOne();
}

void SourceCell::sourceExceedAction() {
  // The decision rests on the label's shown text, not on a stored model. The button is therefore
  // inert from the start, since buildHeader puts "0" there.
  if (!goneScoreLabel_ || goneScoreLabel_->text() == kNoPoints) return;
  if (resumeBlockTwo) resumeBlockTwo();
}

void SourceCell::bugSourceAction() {
  if (resumeBlockThree) resumeBlockThree();
}

void SourceCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect area = contentView()->bounds();
  const double width = area.width();
  if (layout_ == Layout::Header) {
    allScoreLabel_->setFrame({0, 40, width, 44});
    captionLabel_->setFrame({0, 92, width, 18});
    // The three buttons share the row in thirds, and the middle third is split 60 to 40 between
    // the button and its points. At a width of 375 the parts start at 0, 125, 200 and 250.
    const double third = width / 3;
    ruleButton_->setFrame({0, 160, third, 44});
    exceedButton_->setFrame({third, 160, third * 0.6, 44});
    goneScoreLabel_->setFrame({third * 1.6, 160, third * 0.4, 44});
    rechargeButton_->setFrame({third * 2, 160, third, 44});
  } else if (layout_ == Layout::Entry) {
    // Keeps 100 points free for the score on the right. At a width of 375 the title is 243 wide
    // and ends at 259, just where pointLabel_ begins.
    titleLabel_->setFrame({kMargin, 14, width - 2 * kMargin - 100, 20});
    createTimeLabel_->setFrame({kMargin, 40, 160, 16});
    isGoneLabel_->setFrame({kMargin + 170, 40, 60, 16});
    pointLabel_->setFrame({width - kMargin - 100, 0, 100, area.height()});
  } else {
    const double side = 80;
    // The picture ends at half the row's height and the text starts 10 points below it: in a row
    // 300 high, the picture covers 70 to 150 and the text starts at 160.
    dropWater_->setFrame({(width - side) / 2, area.height() / 2 - side, side, side});
    noDataLabel_->setFrame({0, area.height() / 2 + 10, width, 20});
  }
}
