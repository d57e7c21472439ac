/*
 * Builds a news row and lays it out by hand. The constructor makes the picture and three labels
 * once; setArticleModel then fills them anew for each article, as rows are pooled; layoutSubviews
 * places them from the row's current width. The constraint iconFromLeft_ serves here as the holder
 * of one number, the left margin, which layoutSubviews reads back.
 */
#include "News/ConsultCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/AttributedString.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/Screen.h"
#include "ui/TableView.h"

namespace {

constexpr const char* kPlaceholder = "placeholder";
constexpr double kTitleLineSpacing = 3.5;
constexpr double kIconFromLeft = 15;
constexpr double kNarrowScreen = 320;
constexpr double kNarrowIconFromLeft = 8;
constexpr double kIconTop = 10;
constexpr double kIconWidth = 93;
constexpr double kIconHeight = 70;
constexpr double kGap = 10;
constexpr double kTitleHeight = 46;
constexpr double kFootTop = 62;
constexpr double kFootHeight = 18;
constexpr double kPraiseWidth = 80;

ui::Color hex(const char* text, ui::Color otherwise) {
  return UIColorExtension::colorWithHexString(text).value_or(otherwise);
}

}  // namespace

std::shared_ptr<ConsultCell> ConsultCell::cellWithTableView(ui::TableView& tableView) {
  // The cast gives null both for an empty pool and for a pooled row of another class; either way a
  // new row is made.
  if (auto cell = std::dynamic_pointer_cast<ConsultCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
    return cell;
  return std::make_shared<ConsultCell>();
}

ConsultCell::ConsultCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  icon_ = ui::ImageView::create(ui::Image::named(kPlaceholder));
  contentView()->addSubview(icon_);
  lbContent_ = ui::Label::create();
  lbContent_->setNumberOfLines(2);
  lbContent_->setFont(ui::Font::systemFont(15));
  lbContent_->setTextColor(hex("#333333", ui::Color::blackColor()));
  contentView()->addSubview(lbContent_);
  lbDate_ = ui::Label::create();
  lbDate_->setFont(ui::Font::systemFont(12));
  lbDate_->setTextColor(hex("#999999", ui::Color::grayColor()));
  contentView()->addSubview(lbDate_);
  lbPrise_ = ui::Label::create();
  lbPrise_->setFont(ui::Font::systemFont(12));
  lbPrise_->setTextColor(hex("#999999", ui::Color::grayColor()));
  lbPrise_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(lbPrise_);
  iconFromLeft_ = ui::LayoutConstraint::create(contentView(), kIconFromLeft);
  if (ui::Screen::main().bounds().width() == kNarrowScreen) {
    iconFromLeft_->setConstant(kNarrowIconFromLeft);
    layoutIfNeeded();
  }
}

void ConsultCell::setArticleModel(ArticleModel model) {
  articleModel_ = std::move(model);
  loader_.setImageWithURL(icon_, articleModel_.image, ui::Image::named(kPlaceholder));
  ui::TextAttributes attributes;
  attributes.lineSpacing = kTitleLineSpacing;
  lbContent_->setAttributedText(ui::AttributedString(articleModel_.title, attributes));
  lbDate_->setText(articleModel_.createtime);
  lbPrise_->setText(std::to_string(articleModel_.praiseNum));
}

void ConsultCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  const double left = iconFromLeft_->constant();
  icon_->setFrame({left, kIconTop, kIconWidth, kIconHeight});
  // On a row 375 wide with the margin of 15, the text starts at 15 + 93 + 10 = 118 and is 375 -
  // 118 - 10 = 247 wide.
  const double textLeft = left + kIconWidth + kGap;
  const double textWidth = width - textLeft - kGap;
  lbContent_->setFrame({textLeft, kIconTop - 2, textWidth, kTitleHeight});
  lbDate_->setFrame({textLeft, kFootTop, textWidth - kPraiseWidth, kFootHeight});
  // In the same example the date is 247 - 80 = 167 wide and ends at 285, just where the praises
  // begin, so the two never overlap; both end at 80 points down, level with the picture's foot.
  lbPrise_->setFrame({width - kGap - kPraiseWidth, kFootTop, kPraiseWidth, kFootHeight});
}
