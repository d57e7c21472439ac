/*
 * Draws a fixed menu from the static table in arrCollected() and turns a tap into a pushed screen.
 * The row index ties the two together: it picks the title in cellForRowAtIndexPath, then the flag
 * and channel in didSelectRowAtIndexPath. viewDidLoad hands the table weak pointers to this
 * controller, which holds the table itself, so the two do not keep each other alive.
 */
#include "Literature/MyCollectController.h"

#include "Literature/ArticleCollectController.h"
#include "Literature/CollectedController.h"
#include "Literature/LiteratureTexts.h"
#include "Literature/LoadMenuCell.h"
#include "services/Analytics.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace collectionsTexts = LiteratureTexts::Collections;

// The drug row's event.
constexpr const char* kPillEvent = "ydcollection";
// Position in arrCollected(), counted from 0. Reordering the entries means changing this too, or
// the event goes out for another row.
constexpr std::size_t kPillRow = 1;

}  // namespace

// Built on the first call and shared by all instances, so references to its entries stay valid.
// The empty flag of the last entry is what didSelectRowAtIndexPath branches on; an entry meant for
// CollectedController needs a non-empty one.
const std::vector<MyCollectController::Entry>& MyCollectController::arrCollected() {
  static const std::vector<Entry> entries = {
      {collectionsTexts::kGuides, CollectedController::kGuideFlag, CollectedController::kGuideChannel},
      {collectionsTexts::kPills, CollectedController::kPillFlag, CollectedController::kPillChannel},
      {collectionsTexts::kCheckBook, CollectedController::kCheckBookFlag, CollectedController::kCheckBookChannel},
      {collectionsTexts::kConsult, CollectedController::kConsultFlag, CollectedController::kConsultChannel},
      {collectionsTexts::kLiterature, {}, 0},
  };
  return entries;
}

void MyCollectController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<MyCollectController>();
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void MyCollectController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table exists only after viewDidLoad, so a layout pass before it has nothing to resize.
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int MyCollectController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(arrCollected().size());
}

std::shared_ptr<ui::TableViewCell> MyCollectController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& path) {
  auto cell = LoadMenuCell::loadingCellWithTableView(tableView);
  const auto& entries = arrCollected();
  // A row out of range gets the cell without a title or lines instead of reading past the entries.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= entries.size()) return cell;
  cell->setDataWithDict(entries[static_cast<std::size_t>(path.row)].title);
  cellLineTool_.addCellLines(*cell, CollectedController::lineTypes(path.row, static_cast<int>(entries.size())));
  return cell;
}

std::optional<double> MyCollectController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> MyCollectController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void MyCollectController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  auto navigation = navigationController();
  const auto& entries = arrCollected();
  if (!navigation || path.row < 0 || static_cast<std::size_t>(path.row) >= entries.size()) return;
  const Entry& entry = entries[static_cast<std::size_t>(path.row)];
  if (entry.flag.empty()) {
    navigation->pushViewController(AllocDeallocViewController::create<ArticleCollectController>(), true);
    return;
  }
  auto list = AllocDeallocViewController::create<CollectedController>();
  // Title, channel and flag are set before the push, so the list has them by the time it is shown.
  list->setTitle(entry.title);
  list->setChannel(entry.channel);
  list->setFlag(entry.flag);
  if (static_cast<std::size_t>(path.row) == kPillRow) services::Analytics::shared()->event(kPillEvent);
  navigation->pushViewController(list, true);
}
