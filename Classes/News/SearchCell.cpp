/*
 * Shows a search result as a single line of title. Both setters write the same label, so the one
 * called last decides what a reused row shows.
 */
#include "News/SearchCell.h"

#include "Tool/UIColorExtension.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {
constexpr double kInset = 15;
}  // namespace

std::shared_ptr<SearchCell> SearchCell::cellWithTableView(ui::TableView& tableView) {
  // The cast yields null for an empty pool as well as for a cell of another class, and both end in
  // a new cell.
  if (auto cell = std::dynamic_pointer_cast<SearchCell>(tableView.dequeueReusableCell(kReuseIdentifier))) return cell;
  return std::make_shared<SearchCell>();
}

SearchCell::SearchCell() : ui::TableViewCell(Style::Default, kReuseIdentifier) {
  lbTitle_ = ui::Label::create();
  lbTitle_->setFont(ui::Font::systemFont(15));
  lbTitle_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  contentView()->addSubview(lbTitle_);
}

void SearchCell::setArticleModel(ArticleModel model) {
  // The label reads the stored copy, as `model` has been moved from.
  articleModel_ = std::move(model);
  lbTitle_->setText(articleModel_.title);
}

void SearchCell::setSubCheckModel(SubCheckBookModel model) {
  subCheckModel_ = std::move(model);
  lbTitle_->setText(subCheckModel_.title);
}

void SearchCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect bounds = contentView()->bounds();
  lbTitle_->setFrame({kInset, 0, bounds.width() - 2 * kInset, bounds.height()});
}
