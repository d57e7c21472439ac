/*
 * Draws one guide and its download from a model it shares with the list. The views are filled in
 * `loadData` alone, so a change of the model shows only once somebody calls it again, as the list
 * does when a task reports. A tap on the button changes nothing here: it goes to the delegate,
 * which acts on the task and has the cell redrawn.
 */
#include "References/ClinicGuideTableViewCell.h"

#include "References/ReferencesTexts.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/ProgressView.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace guideListTexts = ReferencesTexts::GuideList;

namespace {
constexpr double kMargin = 15;
constexpr double kButtonWidth = 90;
}  // namespace

std::shared_ptr<ClinicGuideTableViewCell> ClinicGuideTableViewCell::dequeue(
    ui::TableView& table, const std::shared_ptr<ClinicGuideModel>& model) {
  auto cell = std::dynamic_pointer_cast<ClinicGuideTableViewCell>(table.dequeueReusableCell(kReuseIdentifier));
  if (!cell) cell = std::make_shared<ClinicGuideTableViewCell>();
  cell->loadData(model);
  return cell;
}

ClinicGuideTableViewCell::ClinicGuideTableViewCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  const double width = ui::Screen::main().bounds().width();
  // Three margins: left, between text and button, and right. On a screen 375 wide the texts are
  // 240 wide and end at 255, and the button runs from 270 to 360.
  const double textWidth = width - 3 * kMargin - kButtonWidth;
  titleLabel_ = ui::Label::create({kMargin, 8, textWidth, 22});
  titleLabel_->setFont(ui::Font::systemFont(15));
  contentView()->addSubview(titleLabel_);
  authorLabel_ = ui::Label::create({kMargin, 32, textWidth, 18});
  authorLabel_->setFont(ui::Font::systemFont(12));
  authorLabel_->setTextColor(UIColorExtension::colorWithHexString("#999999").value_or(ui::Color::grayColor()));
  contentView()->addSubview(authorLabel_);
  progressView_ = ui::ProgressView::create(ui::ProgressView::Style::Default, {kMargin, 56, textWidth, 2});
  contentView()->addSubview(progressView_);
  downloadButton_ = ui::Button::create(ui::Button::Type::Custom, {width - kMargin - kButtonWidth, 18, kButtonWidth, 30});
  downloadButton_->titleLabel()->setFont(ui::Font::systemFont(13));
  downloadButton_->setTitleColor(UIColorExtension::colorWithHexString("#0dc3ce"));
  // The button lives and dies with the cell.
  downloadButton_->addAction([this](ui::Control& sender) { onclickDowdloadButton(static_cast<ui::Button&>(sender)); },
                             ui::Control::TouchUpInside);
  contentView()->addSubview(downloadButton_);
}

void ClinicGuideTableViewCell::loadData(const std::shared_ptr<ClinicGuideModel>& model) {
  model_ = model;
  if (!model_) return;
  titleLabel_->setText(model_->title);
  authorLabel_->setText(model_->author);
  progressView_->setProgress(model_->progress());
  // The state is used as an index, so the titles must stand in the order of the state values, and
  // a new state needs a title of its own.
  downloadButton_->setTitle(guideListTexts::kButtonTitles[model_->state()]);
}

void ClinicGuideTableViewCell::onclickDowdloadButton(ui::Button& button) {
  // The delegate is held weakly; once the list is gone a tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->downLoadCell(*this, button);
}
