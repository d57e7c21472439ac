/*
 * Shows three tabs of check categories, each with its own table, rows, category id and cache file,
 * all reached by the tab's index. request asks the server for a page, accepted merges it into
 * rows_ and writes the cache file, and showTaken brings the table up to date; showCopy fills rows_
 * from that file instead. The table callbacks find the tab from the table and read the same rows_,
 * so a table has to be refreshed whenever its rows change. Touching a row opens
 * SecondCheckController for that category.
 */
#include "References/CheckBookController.h"

#include <cstddef>

#include "News/NewsScreens.h"
#include "References/CheckBookModel.h"
#include "References/CheckCell.h"
#include "References/HandbookRows.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "References/SecondCheckController.h"
#include "Tool/CommonTool.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/KeyValue.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"

namespace {

namespace checkBookTexts = ReferencesTexts::CheckBook;
namespace referencesKeys = ReferencesKeys;

// What sets one tab apart from the others: the category id it requests, the file its rows are kept
// in and its analytics event.
struct TabOf {
  const char* id;
  const char* cacheFile;
  const char* event;
};
// The position is the tab index, so moving an entry gives a tab another tab's list, file and
// event. Renaming a file leaves copies already on the device unread.
constexpr TabOf kTabs[CheckBookController::kTabCount] = {
    {"504", "chemistry.arch", "Chemicalexamination"},
    {"521", "physics.arch", "Physicalexamination"},
    {"474", "test.arch", "Laboratorytests"},
};
constexpr const char* kLineColour = "#dddddd";

// Does no range check: `tab` must lie from 0 to kTabCount - 1, as the result indexes rows_ and
// kTabs directly.
std::size_t at(int tab) { return static_cast<std::size_t>(tab); }

}  // namespace

const base::Value& CheckBookController::rows(int tab) const { return rows_[at(tab)]; }

void CheckBookController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  services::Analytics::shared()->event(referencesKeys::kCheckBookEvent);
  setTitle(checkBookTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      referencesKeys::kSearchPicture, "", selfAs<CheckBookController>(), &CheckBookController::searchAction));
  // These three serve as holders of numbers: viewDidLayoutSubviews reads their constants and sets
  // the frames by hand.
  scrollTitleHeight_ = ui::LayoutConstraint::create(view(), kTitleBarHeight);
  lineHeight_ = ui::LayoutConstraint::create(view(), kLineHeight);
  lineBottomFromScrollTitle_ = ui::LayoutConstraint::create(view(), kLineBottomFromScrollTitle);
  const auto screen = ui::Screen::main().bounds().size;
  buildTabs(checkBookTexts::kTabs, kTitleBarHeight, kDividerTop, screen.height - kTitleBarHeight - kNavigationBarHeight,
            ui::TableView::Style::Plain);
  scrollTitle()->setPagingEnabled(true);
  // A colour text that cannot be parsed gives no value, so white stands in for it.
  const ui::Color background = UIColorExtension::colorWithHexString(kTableBackground).value_or(ui::Color::whiteColor());
  for (int tab = 0; tab < kTabCount; ++tab) {
    table(tab)->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table(tab)->setBackgroundColor(background);
  }
  line_ = ui::View::create();
  line_->setBackgroundColor(UIColorExtension::colorWithHexString(kLineColour).value_or(ui::Color::grayColor()));
  view()->addSubview(line_);
  // Asked for only once line_ is in the view, because viewDidLayoutSubviews does nothing without
  // it. Loading comes last, when the tables and their rows' background are set up.
  view()->layoutIfNeeded();
  loadAll();
}

void CheckBookController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass can come before viewDidLoad has got this far. line_ is made after the
  // constraints and the tabs, so once it exists they do too.
  if (!line_) return;
  const double width = view()->bounds().width();
  const double bar = scrollTitleHeight_->constant();
  scrollTitle()->setFrame({0, 0, width, bar});
  line_->setFrame({0, bar + lineBottomFromScrollTitle_->constant(), width, lineHeight_->constant()});
}

void CheckBookController::searchAction() {
  auto search = NewsScreens::search(checkBookTexts::kSearchTitle, referencesKeys::kCheckBookFlag,
                                    referencesKeys::kCheckBookSearchChannel, checkBookTexts::kSearchPlaceholder);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

// ---- The lists ----

const char* CheckBookController::tabEvent(int tab) const { return kTabs[at(tab)].event; }

std::size_t CheckBookController::rowCount(int tab) const { return rows_[at(tab)].size(); }

void CheckBookController::request(int tab, int page, ApiDone<ReferencesApi::HandbookPage> done) {
  ReferencesApi::checkCategories(kTabs[at(tab)].id, page, std::move(done));
}

// Merges one page into the tab's rows. The first page replaces what was there, a kept copy
// included; a later page adds only ids not yet listed, so ids 3 and 4 arriving on 1, 2, 3 leave 1,
// 2, 3, 4.
void CheckBookController::accepted(int tab, const ListPaging::Request& load,
                                   const ReferencesApi::HandbookPage& page) {
  base::Value& shown = rows_[at(tab)];
  if (load.page == ListPaging::kFirstPage) shown = base::Value::array();
  if (!page.rows.empty()) {
    // A property list holds no null: rows keep empty texts in their place from the start,
    // so the whole copy is written as it stands.
    base::Value fresh = base::Value::array();
    for (const auto& row : page.rows) fresh.push_back(CommonTool::changeType(row));
    // Rows a page asked after the kept copy brings again are listed once.
    paging(tab).appendNew(shown, fresh, ListPaging::idMember("id"));
    // Writes the whole list and not just the new page, so showCopy can restore every page taken so
    // far.
    saveData(shown, kTabs[at(tab)].cacheFile);
  }
  // An empty page, whatever its number, is taken as the end of the list.
  if (page.rows.empty()) HandbookRows::showNoMore(table(tab), false);
}

// The new count is read from rows_, so accepted must have merged the page before this runs.
void CheckBookController::showTaken(int tab, std::size_t kept) {
  ListPaging::showRows(*table(tab), 0, kept, rows_[at(tab)].size(), true);
}

void CheckBookController::showCopy(int tab) {
  base::Value& shown = rows_[at(tab)];
  // Emptied first, so that without a stored file the tab shows no rows instead of earlier ones.
  shown = base::Value::array();
  if (const auto stored = mArrayWithPath(kTabs[at(tab)].cacheFile)) {
    // The stored array is wrapped under "list" to give handbookPageFrom the reply shape it reads;
    // the kept rows then pass through the same parsing function instead of a second one here.
    base::Value copy = base::Value::object();
    copy["list"] = *stored;
    for (auto& row : ReferencesApi::handbookPageFrom(copy, "name").rows) shown.push_back(std::move(row));
  }
}

// ---- The tables ----

int CheckBookController::numberOfRowsInSection(ui::TableView& table, int) {
  // A table that belongs to no tab counts as empty.
  const auto tab = tabOf(table);
  return tab ? static_cast<int>(rows(*tab).size()) : 0;
}

std::shared_ptr<ui::TableViewCell> CheckBookController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
  auto cell = CheckCell::cellWithTableView(table);
  const auto tab = tabOf(table);
  if (!tab) return cell;
  const base::Value& list = rows(*tab);
  // The index is not checked here: it holds as long as the table asks only for rows counted from
  // the present list.
  cell->setCheckBookModel(base::kv::from<CheckBookModel>(list.at(static_cast<std::size_t>(path.row))));
  HandbookRows::drawLines(*cell, cellLineTool_, path.row, static_cast<int>(list.size()));
  return cell;
}

std::optional<double> CheckBookController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return HandbookRows::kRowHeight;
}

void CheckBookController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto tab = tabOf(table);
  // Checked again because the list may have shrunk since the row was drawn: a first page or
  // showCopy empties it before refilling.
  if (!tab || path.row < 0 || static_cast<std::size_t>(path.row) >= rows(*tab).size()) return;
  const auto category = base::kv::from<CheckBookModel>(rows(*tab).at(static_cast<std::size_t>(path.row)));
  // The channel is the table's tag divided by the tag step, so a tag of twice the step gives 2,
  // the physical checks. Channel, id and title are all set before the push.
  auto list = AllocDeallocViewController::create<SecondCheckController>();
  // 1 chemical, 2 physical, 3 test sheets.
  list->setChannel(table.tag() / referencesKeys::kTableTagStep);
  list->setGetId(category.id);
  list->setTitle(category.name);
  if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}
