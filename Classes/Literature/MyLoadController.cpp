/*
 * Shows one single-row section per entry of arrLoaded() and opens LoadedViewController for the one
 * tapped. The section index, not the row, selects the entry throughout: its title goes to both the
 * cell and the pushed screen, and its position decides which kind of document that screen lists.
 */
#include "Literature/MyLoadController.h"

#include "Literature/LiteratureTexts.h"
#include "Literature/LoadMenuCell.h"
#include "Literature/LoadedViewController.h"
#include "Tool/AllocDeallocViewController.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace downloadsTexts = LiteratureTexts::Downloads;

// Must match the position of the literature in arrLoaded(): section 0 gives setIsArticle(false),
// section 1 gives setIsArticle(true).
constexpr int kArticleSection = 1;

}  // namespace

const std::vector<std::string>& MyLoadController::arrLoaded() {
  static const std::vector<std::string> entries = {downloadsTexts::kGuides, downloadsTexts::kLiterature};
  return entries;
}

void MyLoadController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<MyLoadController>();
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
}

void MyLoadController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

int MyLoadController::numberOfSections(ui::TableView&) { return static_cast<int>(arrLoaded().size()); }

// One row for each section, so path.row is 0 and is never consulted; the header and footer heights
// then space the entries apart.
int MyLoadController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> MyLoadController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& path) {
  auto cell = LoadMenuCell::loadingCellWithTableView(tableView);
  const auto& entries = arrLoaded();
  if (path.section < 0 || static_cast<std::size_t>(path.section) >= entries.size()) return cell;
  cell->setDataWithDict(entries[static_cast<std::size_t>(path.section)]);
  // Each row stands alone in its section, so one line type serves them all, without regard to
  // position.
  cellLineTool_.addCellLine(*cell, kLineType);
  return cell;
}

std::optional<double> MyLoadController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> MyLoadController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void MyLoadController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  auto navigation = navigationController();
  const auto& entries = arrLoaded();
  // Without a navigation controller there is nowhere to push, and a section out of range has no
  // title; either way the tap only clears the selection.
  if (!navigation || path.section < 0 || static_cast<std::size_t>(path.section) >= entries.size()) return;
  auto lists = AllocDeallocViewController::create<LoadedViewController>();
  lists->setTitle(entries[static_cast<std::size_t>(path.section)]);
  lists->setIsArticle(path.section == kArticleSection);
  navigation->pushViewController(lists, true);
}
