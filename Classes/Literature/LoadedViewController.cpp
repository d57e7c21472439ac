/*
 * Drives two tables from two Rows objects, each pairing a record store with a listing that grows
 * by pages. A table's callbacks find their Rows by the table's tag, turn a stored row into an
 * Entry and fill a cell from it; scrolling extends the listing and reloads the table. A deletion
 * goes through the store, the listing and the table in that order, so the row counts stay in step.
 * The isArticle flag picks both the store and the way a row is decoded, so it must be set before
 * any rows are read.
 */
#include "Literature/LoadedViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Account/DoctorInfo.h"
#include "Literature/ArticleDataBase.h"
#include "Literature/ClinicGuideDownloadShareContent.h"
#include "Literature/DownLoadedTableViewCell.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/LoadedViewTableViewCell.h"
#include "Literature/OpenPdfViewController.h"
#include "Literature/RecordDownloader.h"
#include "Literature/articleDetailMode.h"
#include "References/ReferencesScreens.h"
#include "Tool/AllocDeallocViewController.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

namespace {

namespace downloadsTexts = LiteratureTexts::Downloads;

constexpr double kBarHeight = 64;
constexpr double kTabBarHeight = 44;
constexpr double kButtonWidth = 70;
constexpr int kLineType = 3;

// The text is cut to 31 characters if the format yields more; the format must take one double.
std::string progressText(double progress) {
  char text[32];
  std::snprintf(text, sizeof text, downloadsTexts::kProgressFormat, progress);
  return text;
}

}  // namespace

LoadedViewController::Rows& LoadedViewController::rowsOf(bool finished) {
  Rows& rows = finished ? loaded_ : loading_;
  // An engaged listing marks the tab as opened. From then on its store stays the same, even if
  // isArticle changes.
  if (!rows.listing) {
    auto context = ClinicGuideDownloadShareContent::sharedContext();
    if (isArticle_)
      rows.store = context->artDataBase();
    else
      rows.store = context->recordDb();
    // The listing is built on the store, so the store has to be assigned first. Reading a page at
    // once means the first caller already gets rows.
    rows.listing.emplace(*rows.store, finished);
    rows.listing->readMore(pageRows());
  }
  return rows;
}

// The finished flag must be that of the tab the row came from, since a guide's model is built
// according to it. Articles are decoded without it.
LoadedViewController::Entry LoadedViewController::entryOf(const DownloadRecordStore::Row& row, bool finished) const {
  if (isArticle_) {
    const auto model = ArticleDataBase::modelOf(row);
    return {model->Title, model->fileUrl, model->progress()};
  }
  const auto model = RecordDownloader::modelOf(row, finished);
  return {model->title, model->fileUrl, model->progress()};
}

// Returns a copy of the rows read so far, not of the whole store; its indexes stop matching the
// listing after a deletion.
std::vector<LoadedViewController::Entry> LoadedViewController::entriesOf(bool finished) {
  std::vector<Entry> entries;
  for (const auto& row : rowsOf(finished).listing->rows()) entries.push_back(entryOf(row, finished));
  return entries;
}

std::vector<LoadedViewController::Entry> LoadedViewController::loadedArr() { return entriesOf(true); }

std::vector<LoadedViewController::Entry> LoadedViewController::loadingArr() { return entriesOf(false); }

std::size_t LoadedViewController::pageRows() const {
  constexpr std::size_t kLeastRows = 20;
  // The first page can be asked for before the tables exist, and then the screen's height serves
  // instead.
  const double height = tbLoaded_ ? tbLoaded_->bounds().height() : ui::Screen::main().bounds().height();
  // A table 440 high shows 10 rows and reads 30; one 200 high shows 5, and its 15 are raised to
  // 20. The inner max keeps a negative height out of the unsigned cast.
  return std::max(kLeastRows, 3 * static_cast<std::size_t>(std::ceil(std::max(0.0, height) / kRowHeight)));
}

void LoadedViewController::readOnNearTheEnd(ui::TableView& tableView) {
  Rows* rows = rowsOf(tableView);
  if (!rows || rows->listing->complete()) return;
  // This is one screen below the visible bottom edge. With a height of 440 and 30 rows (1320
  // high), an offset of 439 gives 1319 and reads nothing, while 440 gives 1320 and reads the next
  // page.
  const double end = tableView.contentOffset().y + 2 * tableView.bounds().height();
  if (end < tableView.contentSize().height) return;
  // The count is kept so that a read which adds no row causes no reload.
  const std::size_t before = rows->listing->rows().size();
  rows->listing->readMore(pageRows());
  // A row read earlier may have taken a later record's title: every row is asked again.
  if (rows->listing->rows().size() > before) tableView.reloadData();
}

void LoadedViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<LoadedViewController>();
  const ui::Rect screen = ui::Screen::main().bounds();
  const double width = screen.width();
  // The bars' heights come off the screen's height, and a very short screen gives zero rather than
  // a negative size.
  const double height = std::max(0.0, screen.height() - kBarHeight - kTabBarHeight);

  titleView_ = ui::View::create({0, 0, 2 * kButtonWidth, kTabBarHeight});
  // Makes one tab button and adds it to the title view, which must therefore exist first. The
  // selected state's white title is what shows the active tab.
  auto tabButton = [&](double x, int tag, const char* title) {
    auto button = ui::Button::create(ui::Button::Type::Custom, {x, 0, kButtonWidth, kTabBarHeight});
    button->setTag(tag);
    button->setTitle(std::string(title));
    button->setTitleColor(UIColorExtension::colorWithHexString("#cfe3ff").value_or(ui::Color::lightGrayColor()));
    button->setTitleColor(ui::Color::whiteColor(), ui::Control::Selected);
    button->addTarget(self, &LoadedViewController::onclickTopViewBtn, ui::Control::TouchUpInside);
    titleView_->addSubview(button);
    return button;
  };
  downloadedButton_ = tabButton(0, kDownloadedButtonTag, downloadsTexts::kDownloaded);
  downloadingButton_ = tabButton(kButtonWidth, kDownloadingButtonTag, downloadsTexts::kDownloading);
  // Matches the scroll view's starting offset of 0, where the finished table lies.
  downloadedButton_->setSelected(true);
  navigationItem()->setTitleView(titleView_);

  scrollView_ = ui::ScrollView::create({0, 0, width, height});
  // Twice the screen's width with paging on makes each tab exactly one page.
  scrollView_->setContentSize({2 * width, height});
  scrollView_->setPagingEnabled(true);
  scrollView_->setBounces(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
  view()->addSubview(scrollView_);
  contentView_ = ui::View::create({0, 0, 2 * width, height});
  scrollView_->addSubview(contentView_);

  // The tag is set before the data source and the delegate, because the callbacks tell the two
  // tables apart by it.
  auto table = [&](double x, int tag) {
    auto tableView = ui::TableView::create({x, 0, width, height});
    tableView->setTag(tag);
    tableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    contentView_->addSubview(tableView);
    return tableView;
  };
  // The tables' places must follow the buttons' order: page 0 is the finished tab, page 1 the
  // unfinished one.
  tbLoaded_ = table(0, kLoadedTableTag);
  tbLoading_ = table(width, kLoadingTableTag);
}

void LoadedViewController::comeBack() {
  // The tables are null until the view has loaded, hence the checks.
  if (tbLoaded_) tbLoaded_->reloadData();
  if (tbLoading_) tbLoading_->reloadData();
  BasicViewController::comeBack();
}

// Changes only the buttons; moving the scroll view is left to the caller, so a swipe can use this
// too.
void LoadedViewController::selectTab(int page) {
  downloadedButton_->setSelected(page == 0);
  downloadingButton_->setSelected(page == 1);
}

void LoadedViewController::onclickTopViewBtn(ui::Button& sender) {
  // The two button tags are consecutive, so 1000 gives page 0 and 1001 gives page 1. The offset
  // below is that page times the screen's width.
  const int page = sender.tag() - kDownloadedButtonTag;
  if (page != 0 && page != 1) return;
  selectTab(page);
  scrollView_->setContentOffset({page * ui::Screen::main().bounds().width(), 0}, true);
}

void LoadedViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The tables share this delegate, and their vertical scrolling must not change the tab.
  if (&scrollView != scrollView_.get()) return;
  const double width = ui::Screen::main().bounds().width();
  if (width <= 0) return;
  // The cast drops the fraction: at a width of 320, an offset of 320 is page 1 and 319 is still
  // page 0.
  const int page = static_cast<int>(scrollView.contentOffset().x / width);
  if (page == 0 || page == 1) selectTab(page);
}

// The first call for a tab also opens its listing and reads a page, so even asking for the row
// count can reach the store.
LoadedViewController::Rows* LoadedViewController::rowsOf(const ui::TableView& tableView) {
  if (tableView.tag() == kLoadedTableTag) return &rowsOf(true);
  if (tableView.tag() == kLoadingTableTag) return &rowsOf(false);
  return nullptr;
}

// The paging view reports here too; comparing addresses lets only the two tables read on.
void LoadedViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  for (const auto& table : {tbLoaded_, tbLoading_})
    if (table && &scrollView == table.get()) readOnNearTheEnd(*table);
}

int LoadedViewController::numberOfRowsInSection(ui::TableView& tableView, int) {
  const Rows* rows = rowsOf(tableView);
  return rows ? static_cast<int>(rows->listing->rows().size()) : 0;
}

std::shared_ptr<ui::TableViewCell> LoadedViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& path) {
  const Rows* rows = rowsOf(tableView);
  const bool finished = tableView.tag() != kLoadingTableTag;
  // The row is checked for being negative before the unsigned cast. A row outside the listing
  // yields no entry, and the cell is then blanked so that a pooled one shows no old text.
  const std::optional<Entry> entry =
      rows && path.row >= 0 && static_cast<std::size_t>(path.row) < rows->listing->rows().size()
          ? std::optional(entryOf(rows->listing->rows()[static_cast<std::size_t>(path.row)], finished))
          : std::nullopt;
  if (!finished) {
    auto cell = DownLoadedTableViewCell::cellWithTableView(tableView);
    cell->titleLabel()->setText(entry ? entry->title : std::string());
    cell->progressLabel()->setText(entry ? progressText(entry->progress) : std::string());
    cellLineTool_.addCellLine(*cell, kLineType);
    return cell;
  }
  auto cell = LoadedViewTableViewCell::cellWithTableView(tableView);
  cell->titleLabel()->setText(entry ? entry->title : std::string());
  cellLineTool_.addCellLine(*cell, kLineType);
  return cell;
}

std::optional<double> LoadedViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void LoadedViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  // Only a finished row has a document to open; a tap on an unfinished one just loses its
  // highlight.
  if (tableView.tag() != kLoadedTableTag) return;
  const auto& rows = rowsOf(true).listing->rows();
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= rows.size()) return;
  auto viewer = AllocDeallocViewController::create<OpenPdfViewController>();
  // The viewer gets its file before the push, so it has it by the time it appears.
  viewer->setPdfUrl(entryOf(rows[static_cast<std::size_t>(path.row)], true).fileUrl);
  if (auto navigation = navigationController()) navigation->pushViewController(viewer, true);
}

// Uses the same bounds as the deletion below, so a row offered for editing is one that can be
// looked up.
bool LoadedViewController::canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  const Rows* rows = rowsOf(tableView);
  return rows && path.row >= 0 && static_cast<std::size_t>(path.row) < rows->listing->rows().size();
}

void LoadedViewController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCell::EditingStyle style,
                                              const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete) return;
  Rows* rows = rowsOf(tableView);
  if (!rows || path.row < 0 || static_cast<std::size_t>(path.row) >= rows->listing->rows().size()) return;
  const auto row = static_cast<std::size_t>(path.row);
  const bool finished = tableView.tag() != kLoadingTableTag;
  // Copied out of the listing, so the entry doesn't depend on the row that is erased further down.
  const Entry entry = entryOf(rows->listing->rows()[row], finished);
  // An unfinished guide row carries its download address, every other row its local file.
  const bool byAddress = !isArticle_ && !finished;
  // A refusal by the store ends here, with the listing and the table unchanged.
  if (!rows->store->deleteRecord(entry.fileUrl, byAddress, DoctorInfo::doctorInfo().pid)) return;
  // The listing shrinks before the table is told, because the table takes its row count from it:
  // with 12 rows, the count must already be 11 when the row is animated out.
  rows->listing->erase(row);
  tableView.deleteRowsAtIndexPaths({path}, ui::TableView::RowAnimation::Fade);
  // Losing a row shortens the content, so the end may come within a screen without any scrolling.
  readOnNearTheEnd(tableView);
}
