/*
 * Stacks a search bar, a caption and a table from top to bottom when the view loads, then answers
 * their callbacks. The controller is registered with the bar and the table through weak pointers,
 * so the views it owns don't own it back. A tap on the bar leads to ArticleViewController, while
 * the table's rows come from a constant array and need no loading or refresh.
 */
#include "Literature/LiteratureViewController.h"

#include <array>

#include "Literature/ArticleViewController.h"
#include "Literature/LiterTableViewCell.h"
#include "Literature/LiteratureTexts.h"
#include "Tool/UIColorExtension.h"
#include "services/Analytics.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

namespace {

namespace literatureTexts = LiteratureTexts;

// The order here is the row order on screen, and the array's size is the row count. A ninth text
// doesn't compile until the 8 is raised; raising it without adding a text leaves a null pointer in
// the last place.
constexpr std::array<const char*, 8> kIndexes{
    "科学引文索引(SCI)",
    "中国科学引文数据库(CSCD)",
    "中文核心期刊要目总览(北大核心期刊)(PKU)",
    "美国《化学文摘》(Chemical Abstracts)(CA)",
    "中国科技论文统计源期刊(科技核心期刊)(ISTIC)",
    "美国生物学预评数据库（BIOSIS Previews）（BP）",
    "科学引文索引扩展版(SCIE)",
    "美国国立医学图书馆Medline数据库（MEDLINE）",
};
constexpr double kLabelInset = 15;

}  // namespace

void LiteratureViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<LiteratureViewController>();
  const ui::Rect bounds = view()->bounds();
  view()->setBackgroundColor(ui::Color::whiteColor());

  searchBar_ = ui::SearchBar::create({0, 0, bounds.width(), ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(literatureTexts::kSearchPlaceholder);
  searchBar_->setTintColor(ui::Color::rgba(0.79, 0.79, 0.81));
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self));
  view()->addSubview(searchBar_);

  // The inset is taken off both sides: a view 320 wide gives a label 290 wide starting at 15.
  listLabel_ = ui::Label::create({kLabelInset, ui::SearchBar::kHeight, bounds.width() - 2 * kLabelInset, kListLabelHeight});
  listLabel_->setText(literatureTexts::kIndexesLabel);
  listLabel_->setFont(ui::Font::systemFont(14));
  // Black stands in if the hex text yields no colour.
  listLabel_->setTextColor(UIColorExtension::colorWithHexString("#333333").value_or(ui::Color::blackColor()));
  view()->addSubview(listLabel_);

  // The table starts below the bar and the caption and takes the height that remains.
  const double top = ui::SearchBar::kHeight + kListLabelHeight;
  TBTableView_ = ui::TableView::create({0, top, bounds.width(), bounds.height() - top});
  TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  TBTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TBTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(TBTableView_);
  setTitle(literatureTexts::kTitle);
}

bool LiteratureViewController::searchBarShouldBeginEditing(ui::SearchBar&) {
  services::Analytics::shared()->event("sousuo1");
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<ArticleViewController>(), true);
  // Refusing the edit keeps the focus off this bar; typing happens on the screen just pushed.
  return false;
}

int LiteratureViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(kIndexes.size()); }

std::shared_ptr<ui::TableViewCell> LiteratureViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& path) {
  auto cell = LiterTableViewCell::cellWithTableView(tableView);
  cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
  cell->setAccessoryType(ui::TableViewCell::AccessoryType::None);
  // A negative row turns into a huge unsigned number, so the single upper bound check below
  // catches it as well.
  const auto row = static_cast<std::size_t>(path.row);
  // The text is written even for a row out of range, because a pooled cell may still show the
  // title of its earlier row.
  cell->titleLabel()->setText(row < kIndexes.size() ? kIndexes[row] : "");
  return cell;
}

std::optional<double> LiteratureViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void LiteratureViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}

void LiteratureViewController::scrollViewWillBeginDecelerating(ui::ScrollView&) { searchBar_->resignFirstResponder(); }
