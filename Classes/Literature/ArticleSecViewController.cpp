/*
 * Takes a search term, typed or picked from the history, passes it with the chosen field's key to
 * the search callback and leaves the screen. Both ways end in handBack; a typed term is stored in
 * DataBase first, a picked one is already there. The history is read once into searchLibrArray_,
 * which sizes the table and feeds its callbacks until btnClickAction resets it.
 */
#include "Literature/ArticleSecViewController.h"

#include <algorithm>
#include <utility>

#include "Literature/ArticleFields.h"
#include "Literature/ArticleRootView.h"
#include "Literature/ArticleSearchRow.h"
#include "Literature/ComboBoxView.h"
#include "Literature/DataBase.h"
#include "Literature/HistoryTableViewCell.h"
#include "Literature/LiteratureTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/ScreenStack.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/Screen.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

namespace literatureTexts = LiteratureTexts;
namespace fields = ArticleFields;

constexpr double kFontSize = 14;

// Text that cannot be read as a colour gives black.
ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }
ui::Color backgroundGrey() { return ui::Color::rgba(0.94, 0.94, 0.96); }

}  // namespace

// The controller owns this view, so the closure holds the controller weakly; a strong capture
// would keep both alive.
void ArticleSecViewController::loadView() {
  auto weak = weakSelf<ArticleSecViewController>();
  setView(std::make_shared<ArticleRootView>(ui::Screen::main().bounds(), [weak](const ui::Touch& touch) {
    if (auto screen = weak.lock()) screen->touchesBegan(touch);
  }));
}

void ArticleSecViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<ArticleSecViewController>();
  const double width = view()->bounds().width();
  // High enough for all rows with header and footer, but capped at kBottomRoom less than the
  // screen height, beyond which the table scrolls. This call is also the one that first reads the
  // history.
  const double tableHeight =
      std::min(kRowHeight * static_cast<double>(SearchLibrArray().size()) + kHeaderHeight + kFooterHeight,
               ui::Screen::main().bounds().height() - kBottomRoom);
  TBTableView_ = ui::TableView::create({0, fields::kBoxHeight, width, tableHeight});
  TBTableView_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  TBTableView_->setBackgroundColor(ui::Color::clearColor());
  TBTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  TBTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(TBTableView_);
  view()->setBackgroundColor(backgroundGrey());

  // Added after the table, so the search row and its box lie above it in the view order.
  const ArticleSearchRow searchRow = ArticleSearchRow::build(view(), std::weak_ptr<ComboBoxViewDelegate>(self),
                                                             std::weak_ptr<ui::TextFieldDelegate>(self));
  comBox_ = searchRow.fieldBox;
  searchTF_ = searchRow.field;

  setTitle(literatureTexts::kTitle);
  initInfoString();
  // Without terms the header and the clear button would stand alone, so the whole table is hidden.
  if (SearchLibrArray().empty()) TBTableView_->setHidden(true);
}

void ArticleSecViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  searchTF_->becomeFirstResponder();
}

// The key in force until a field is chosen; it is the key of the first entry in kFields.
void ArticleSecViewController::initInfoString() { selectKeywords_ = fields::kAnyField; }

// An unset optional means not read yet, and an empty list means read and found empty, so an empty
// history is not queried again at each table callback.
const std::vector<std::string>& ArticleSecViewController::SearchLibrArray() {
  if (!searchLibrArray_) {
    searchLibrArray_ = DataBase::sharedDemoDB()->selectNewestArticle(kShownTerms);
  }
  return *searchLibrArray_;
}

// An index outside kFields leaves the earlier key in force. The focus returns to the text field
// either way, so typing can go on.
void ArticleSecViewController::selectAtIndex(int index, ComboBoxView& box) {
  if (box.tag() != fields::kFieldBoxTag) return;
  if (index >= 0 && static_cast<std::size_t>(index) < fields::kFields.size())
    selectKeywords_ = fields::kFields[static_cast<std::size_t>(index)].key;
  searchTF_->becomeFirstResponder();
}

// A blank term is neither stored nor searched, and the screen stays. Otherwise the term is stored
// before handBack, which may close the screen.
bool ArticleSecViewController::textFieldShouldReturn(ui::TextField& textField) {
  if (CommonTool::isBlankString(textField.text())) {
    HudHelper::showError(literatureTexts::kBlankSearch);
    return false;
  }
  DataBase::sharedDemoDB()->insertArticleWithArticle(textField.text());
  handBack(textField.text());
  return true;
}

void ArticleSecViewController::handBack(const std::string& term) {
  // The screen goes: what the search does with the term must not depend on it.
  auto self = selfAs<ArticleSecViewController>();
  // The strong self above keeps the controller alive through the callback and until popIfOnTop
  // returns, even if the callback lets go of other references to it.
  if (search) search(selectKeywords_, term);
  searchTF_->resignFirstResponder();
  ScreenStack::popIfOnTop(*self);
}

// ---- The history ----

int ArticleSecViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(SearchLibrArray().size());
}

std::shared_ptr<ui::TableViewCell> ArticleSecViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& path) {
  auto cell = HistoryTableViewCell::cellWithTableView(tableView);
  // A negative row turns into a huge unsigned number, so the single comparison below catches it
  // too and the cell gets empty text. With 5 terms, row 4 is the last and gets line type 3.
  const auto row = static_cast<std::size_t>(path.row);
  const auto& terms = SearchLibrArray();
  cell->textLabel()->setText(row < terms.size() ? terms[row] : std::string());
  if (!cellLineTool_) cellLineTool_.emplace();
  // Every row a light top line; the last one, with type 3, a light line along its bottom edge too.
  cellLineTool_->addCellLine(*cell, row + 1 == terms.size() ? 3 : 0);
  return cell;
}

std::optional<double> ArticleSecViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> ArticleSecViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> ArticleSecViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> ArticleSecViewController::viewForHeaderInSection(ui::TableView& tableView, int) {
  auto label = ui::Label::create({0, 0, tableView.bounds().width(), kHeaderHeight});
  label->setText(literatureTexts::kHistoryHeader);
  label->setFont(ui::Font::systemFont(kFontSize));
  label->setTextColor(hex("#666666"));
  label->setBackgroundColor(backgroundGrey());
  return label;
}

std::shared_ptr<ui::View> ArticleSecViewController::viewForFooterInSection(ui::TableView& tableView, int) {
  auto button = ui::Button::create(ui::Button::Type::Custom, {0, 0, tableView.bounds().width(), kFooterHeight});
  button->setBackgroundColor(ui::Color::whiteColor());
  button->setTitle(std::string(literatureTexts::kClearHistory));
  button->setTitleColor(hex("#0dc3ce"));
  button->setTag(kClearTag);
  button->addTarget(selfAs<ArticleSecViewController>(), &ArticleSecViewController::btnClickAction,
                    ui::Control::TouchUpInside);
  return button;
}

void ArticleSecViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  const auto& terms = SearchLibrArray();
  if (path.row < 0 || row >= terms.size()) return;
  // Copied out of the cache, so the text handed on does not depend on searchLibrArray_ staying
  // unchanged while the callback runs.
  const std::string term = terms[row];
  searchTF_->setText(term);
  handBack(term);
}

void ArticleSecViewController::btnClickAction() {
  auto history = DataBase::sharedDemoDB();
  history->deleteArticle();
  history->createTable();
  // What the store holds now: nothing, or, where it refused the clearing (and the doctor is
  // told), what it still keeps.
  searchLibrArray_.reset();
  // The cache has to be reset before this, since the table's callbacks read through
  // SearchLibrArray and would otherwise show the old terms again.
  TBTableView_->reloadData();
  TBTableView_->setHidden(SearchLibrArray().empty());
}

// Reached through ArticleRootView for a touch on the bare background; it puts the keyboard away
// and calls the box's hiddenAction.
void ArticleSecViewController::touchesBegan(const ui::Touch&) {
  view()->endEditing(true);
  comBox_->hiddenAction();
}

// Once a drag is let go with the list still moving, the keyboard makes room for the history.
void ArticleSecViewController::scrollViewWillBeginDecelerating(ui::ScrollView&) {
  searchTF_->resignFirstResponder();
}
