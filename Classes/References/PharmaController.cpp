/*
 * Shows two tabs of drug categories as table sections that open in place. The base class drives
 * the paging and calls back here: request asks the server, accepted merges a page into categories_
 * and writes the copy, showTaken draws the result, and showCopy fills an empty tab from its file.
 * Sections, rows and headers are read from categories_, whose models the headers share, so a tap
 * changes what the next reload counts. closed_ carries section numbers from accepted to showTaken,
 * which has to run after it.
 */
#include "References/PharmaController.h"

#include <cstddef>

#include "News/NewsScreens.h"
#include "References/HandbookRows.h"
#include "References/PhaSecondaryController.h"
#include "References/PharmaSecModel.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "Tool/CommonTool.h"
#include "Tool/HudHelper.h"
#include "Tool/UIBarButtonItemZV.h"
#include "Tool/UIColorExtension.h"
#include "base/Dispatch.h"
#include "base/KeyValue.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

namespace pharmaTexts = ReferencesTexts::Pharma;
namespace referencesKeys = ReferencesKeys;

// What sets one tab apart from the other. The table below is indexed by tab, so its order has to
// follow TabIndex: West at 0, China at 1.
struct TabOf {
  int id;
  const char* cacheFile;
  const char* event;
  // A page after the first closes the categories listed before it.
  bool closesOnLaterPage;
};
constexpr TabOf kTabs[PharmaController::kTabCount] = {
    {1, "westPill.arch", "WesternMedicine", false},
    {184, "chinaPill.arch", "ChineseMedicine", true},
};

std::size_t at(int tab) { return static_cast<std::size_t>(tab); }

}  // namespace

const std::vector<std::shared_ptr<PharmaModel>>& PharmaController::categories(int tab) const {
  return categories_[at(tab)];
}

void PharmaController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(pharmaTexts::kTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  navigationItem()->setRightBarButtonItem(UIBarButtonItemZV::itemWithNorImage(
      referencesKeys::kSearchPicture, "", selfAs<PharmaController>(), &PharmaController::searchAction));
  // On a screen 667 high this gives 667 - 49 - 64 = 554.
  const double pagerHeight = ui::Screen::main().bounds().height() - kTabBarHeight - kNavigationBarHeight;
  // The tables are made here, so colouring them and loading their first pages can only come
  // afterwards.
  buildTabs(pharmaTexts::kTabs, kTitleBarHeight, 0, pagerHeight, ui::TableView::Style::Grouped);
  for (int tab = 0; tab < kTabCount; ++tab) table(tab)->setBackgroundColor(ui::Color::whiteColor());
  loadAll();
  services::Analytics::shared()->event(referencesKeys::kPharmaEvent);
}

void PharmaController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // Open and closed categories redraw from their flags.
  for (int tab = 0; tab < tabCount(); ++tab) table(tab)->reloadData();
}

void PharmaController::searchAction() {
  auto search = NewsScreens::search(pharmaTexts::kSearchTitle, referencesKeys::kPillFlag,
                                    referencesKeys::kPillSearchChannel, pharmaTexts::kSearchPlaceholder);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

// ---- The lists ----

const char* PharmaController::tabEvent(int tab) const { return kTabs[at(tab)].event; }

std::size_t PharmaController::rowCount(int tab) const { return categories_[at(tab)].size(); }

void PharmaController::request(int tab, int page, ApiDone<ReferencesApi::HandbookPage> done) {
  ReferencesApi::codexCategories(kTabs[at(tab)].id, page, std::move(done));
}

void PharmaController::accepted(int tab, const ListPaging::Request& load, const ReferencesApi::HandbookPage& page) {
  auto& shown = categories_[at(tab)];
  // Emptied first, so that the section numbers noted below belong to this page alone.
  closed_[at(tab)].clear();
  if (load.page == ListPaging::kFirstPage) {
    // A first page replaces the list even when it brings no rows; the tab is then empty, while the
    // copy on disk stays as it was.
    shown.clear();
  } else if (kTabs[at(tab)].closesOnLaterPage) {
    // Only sections that were open are noted, as they alone change their look: with 0 and 3 open
    // out of five, closed_ becomes {0, 3}.
    for (std::size_t section = 0; section < shown.size(); ++section) {
      if (!shown[section]->opened) continue;
      shown[section]->opened = false;
      closed_[at(tab)].push_back(static_cast<int>(section));
    }
  }
  if (!page.rows.empty()) {
    // Models decoded from a reply start closed, because opened is not among their fields.
    std::vector<std::shared_ptr<PharmaModel>> fresh;
    for (const auto& row : page.rows) fresh.push_back(std::make_shared<PharmaModel>(base::kv::from<PharmaModel>(row)));
    // Categories a page asked after the kept copy brings again are listed once.
    paging(tab).appendNew(shown, fresh, [](const std::shared_ptr<PharmaModel>& category) { return category->id; });
    // The copy takes the raw rows of this page, not the merged list, so keys the model does not
    // know are kept too.
    writeCopy(tab, page.rows);
  }
  if (page.rows.empty()) {
    HudHelper::showError(pharmaTexts::kNoMore);
    // The delayed call captures nothing of the screen, so it can run after the screen is gone.
    base::dispatch::after(kNoMoreSeconds, [] { HudHelper::hideHUD(); });
    HandbookRows::showLoader(*table(tab), false);
  }
}

void PharmaController::showTaken(int tab, std::size_t kept) {
  // With 20 categories kept and 38 now listed, sections 20 to 37 are the new ones; the closed
  // sections lie among the first 20.
  ListPaging::showSections(*table(tab), 0, kept, categories_[at(tab)].size(), closed_[at(tab)]);
  closed_[at(tab)].clear();
}

void PharmaController::showCopy(int tab) {
  auto& shown = categories_[at(tab)];
  // A tab with rows keeps them, so the copy neither replaces newer data nor lists a category
  // twice.
  if (!shown.empty()) return;
  const auto stored = dictWithPath(kTabs[at(tab)].cacheFile);
  if (!stored) return;
  for (const auto& row : ReferencesApi::handbookPageFrom(*stored, "name").rows)
    shown.push_back(std::make_shared<PharmaModel>(base::kv::from<PharmaModel>(row)));
}

void PharmaController::writeCopy(int tab, const std::vector<base::Value>& page) {
  base::Value rows = base::Value::array();
  for (const auto& category : page) rows.push_back(category);
  // The rows are wrapped under "list" as in a reply, which lets showCopy read the file through
  // handbookPageFrom.
  base::Value copy = base::Value::object();
  // A property list holds no null: nulls are kept as empty texts.
  copy["list"] = CommonTool::nullArr(rows);
  saveDataWithDict(copy, kTabs[at(tab)].cacheFile);
}

// ---- The tables ----

int PharmaController::numberOfSections(ui::TableView& table) {
  // A table that belongs to no tab counts as empty.
  const auto tab = tabOf(table);
  return tab ? static_cast<int>(categories(*tab).size()) : 0;
}

int PharmaController::numberOfRowsInSection(ui::TableView& table, int section) {
  const auto tab = tabOf(table);
  if (!tab || section < 0 || static_cast<std::size_t>(section) >= categories(*tab).size()) return 0;
  const PharmaModel& category = *categories(*tab)[static_cast<std::size_t>(section)];
  // Reporting no rows is what hides the sub-categories of a closed category; its section stays,
  // and with it the header to tap.
  return category.opened ? static_cast<int>(category.subCategoryCount()) : 0;
}

std::shared_ptr<ui::TableViewCell> PharmaController::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  auto cell = SubListCell::cellWithTableView(table);
  const auto tab = tabOf(table);
  if (!tab) return cell;
  // Rows are numbered over the dictionaries of the list alone, the same filter subCategoryCount
  // uses for the row count. A list of a dictionary, a null and another dictionary has two rows,
  // and row 1 is the last entry.
  const auto subs = categories(*tab).at(static_cast<std::size_t>(path.section))->subCategories();
  if (static_cast<std::size_t>(path.row) < subs.size())
    cell->setPharmaModel(base::kv::from<PharmaModel>(subs[static_cast<std::size_t>(path.row)]));
  if (*tab == China) {
    auto touched = ui::View::create();
    touched->setBackgroundColor(UIColorExtension::colorWithHexString(kTouchedChinaRow).value_or(ui::Color::grayColor()));
    cell->setSelectedBackgroundView(touched);
  }
  return cell;
}

std::optional<double> PharmaController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> PharmaController::heightForHeaderInSection(ui::TableView&, int) {
  return PhaHeaderView::kHeight;
}

std::optional<double> PharmaController::heightForFooterInSection(ui::TableView&, int) { return kNoFooter; }

std::shared_ptr<ui::View> PharmaController::viewForHeaderInSection(ui::TableView& table, int section) {
  const auto tab = tabOf(table);
  if (!tab || section < 0 || static_cast<std::size_t>(section) >= categories(*tab).size()) return nullptr;
  auto header = PhaHeaderView::headerWithTableView(table, categories(*tab)[static_cast<std::size_t>(section)]);
  // 10000 western, 20000 Chinese.
  header->setTag((*tab + 1) * referencesKeys::kTableTagStep * 10);
  // Set at each hand-out, since a newly built header has no delegate; without one a tap would flip
  // the flag but reload no table.
  header->setDelegate(std::weak_ptr<PhaHeaderViewDelegate>(selfAs<PharmaController>()));
  return header;
}

void PharmaController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  // Deselected before the checks, so the highlight goes even when the row leads nowhere.
  table.deselectRowAtIndexPath(path, true);
  const auto tab = tabOf(table);
  if (!tab || path.section < 0 || static_cast<std::size_t>(path.section) >= categories(*tab).size()) return;
  const auto subs = categories(*tab)[static_cast<std::size_t>(path.section)]->subCategories();
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= subs.size()) return;
  const auto sub = base::kv::from<PharmaSecModel>(subs[static_cast<std::size_t>(path.row)]);
  openDrugList(sub.id, sub.name);
}

void PharmaController::headerViewDidClicked(PhaHeaderView&, PharmaModel& model) {
  // Without sub-categories the section has no rows whichever way the flag stands, so no reload is
  // needed and the category's own drug list opens.
  if (model.subCategoryCount() == 0) return openDrugList(model.id, model.name);
  // The category is matched by address, not by id, so the table reloaded is the one that lists
  // this very object.
  for (int tab = 0; tab < kTabCount; ++tab)
    for (const auto& category : categories_[at(tab)])
      if (category.get() == &model) table(tab)->reloadData();
}

void PharmaController::subListCell(SubListCell&, const std::shared_ptr<ui::ViewController>& screen) {
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void PharmaController::reloadDataWithSubListCell(SubListCell&) {
  for (int tab = 0; tab < tabCount(); ++tab) table(tab)->reloadData();
}

void PharmaController::openDrugList(int id, const std::string& name) {
  auto list = AllocDeallocViewController::create<PhaSecondaryController>();
  // The list sends this id with its page requests, so it has to be set before the screen is pushed
  // and starts loading.
  list->setGetId(id);
  list->setTitle(name);
  if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}
