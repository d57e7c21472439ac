/*
 * Lists guides page by page and runs their PDF downloads in place. Loads go through `request`,
 * whose answer must pass `paging_` before `apply` turns it into rows. Since `apply` makes new
 * model objects, `carryDownloads` moves the downloads under way from the old objects to the new.
 * Tasks report to `upDownTaskModel`, which redraws the visible row, and button taps arrive in
 * `downLoadCell`. Between them, `rows_` and `unlisted_` hold the downloads that the destructor has
 * to stop.
 */
#include "References/ClinicGuideViewController.h"

#include <algorithm>

#include "Account/DoctorInfo.h"
#include "News/NewsScreens.h"
#include "References/ClinicGuideInfoViewController.h"
#include "References/ClinicGuideSelectDepartViewController.h"
#include "References/ClinicGuideTableViewCell.h"
#include "References/GuideTaskSetUp.h"
#include "References/ReferencesKeys.h"
#include "References/ReferencesTexts.h"
#include "Tool/ScreenMessage.h"
#include "services/Analytics.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

namespace guideListTexts = ReferencesTexts::GuideList;
namespace referencesKeys = ReferencesKeys;

// Both lists are needed: a download in `unlisted_` has no row left to pause it from. The models
// hold this observer weakly, so what they report while stopping no longer reaches the object being
// destroyed.
ClinicGuideViewController::~ClinicGuideViewController() {
  for (const auto& row : rows_) row->stopDownload();
  for (const auto& row : unlisted_) row->stopDownload();
}

void ClinicGuideViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  setTitle(guideListTexts::kTitle);
  auto self = selfAs<ClinicGuideViewController>();
  auto departments = ui::BarButtonItem::create(guideListTexts::kDepartments);
  departments->addTarget(self, &ClinicGuideViewController::selectDepartment);
  navigationItem()->setRightBarButtonItem(departments);

  clinicGuideTableView_ = ui::TableView::create(view()->bounds());
  clinicGuideTableView_->setTableFooterView(ui::View::create());
  clinicGuideTableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  clinicGuideTableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  header_ = ui::RefreshHeader::create(self, &ClinicGuideViewController::refresh);
  footer_ = ui::RefreshFooter::create(self, &ClinicGuideViewController::loadMore);
  clinicGuideTableView_->setRefreshHeader(header_);
  clinicGuideTableView_->setRefreshFooter(footer_);
  // Hidden until `apply` has taken in a page and lets `paging_` decide whether the footer shows.
  footer_->setHidden(true);
  view()->addSubview(clinicGuideTableView_);
  addLoading();
  request(Load::First);
}

// Needs the table made in `viewDidLoad`, which runs before the first appearance.
void ClinicGuideViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // The rows show their tasks as they stand now (a guide's page may have downloaded one).
  clinicGuideTableView_->reloadData();
  // A fresh bar each time: the search takes the bar away when it opens.
  searchBar_ = ui::SearchBar::create({0, 0, view()->bounds().width(), ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(guideListTexts::kSearchBar);
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(selfAs<ClinicGuideViewController>()));
  clinicGuideTableView_->setTableHeaderView(searchBar_);
}

void ClinicGuideViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // A layout pass may come before the table exists.
  if (clinicGuideTableView_) clinicGuideTableView_->setFrame(view()->bounds());
}

void ClinicGuideViewController::refresh() {
  addLoading();
  request(Load::Refresh);
}

void ClinicGuideViewController::loadMore() {
  // Without this a second pull during a load would ask for another page before the first one had
  // been added.
  if (loadingMore_) return;
  request(Load::More);
}

// `sent` travels with the answer and tells `paging_` which load it belongs to, so an answer
// overtaken by a newer first page can be recognised and dropped.
void ClinicGuideViewController::request(Load load) {
  const ListPaging::Request sent = load == Load::More ? paging_.next() : paging_.first();
  if (load == Load::More) loadingMore_ = true;
  std::weak_ptr<ClinicGuideViewController> weak = weakSelf<ClinicGuideViewController>();
  ReferencesApi::guideList(selectId_, sent.page, DoctorInfo::doctorInfo().pid,
                           [weak, load, sent](const ApiAnswer<ReferencesApi::GuidePage>& answer) {
                             auto self = weak.lock();
                             if (!self) return;
                             // Cleared before the test below; otherwise a next page that is
                             // dropped would leave the flag set and block `loadMore` for good.
                             if (load == Load::More) self->loadingMore_ = false;
                             // A dropped answer ends only its own refresh control. The loading
                             // view stays, as the newer load is still waiting under it.
                             if (!self->paging_.arrived(sent)) return self->endRefreshing(load);
                             // A next page never put up the loading view, and taking it down here
                             // could hide that of a refresh still on its way.
                             if (load != Load::More) self->removeLoading();
                             self->apply(load, sent, answer);
                           });
}

void ClinicGuideViewController::apply(Load load, const ListPaging::Request& request,
                                      const ApiAnswer<ReferencesApi::GuidePage>& answer) {
  // A refused answer leaves the rows and their downloads as they are.
  if (ScreenMessage::showNotAccepted(answer)) return endRefreshing(load);
  const std::string pid = DoctorInfo::doctorInfo().pid;
  auto self = std::weak_ptr<MultiTaskModelDelegate>(selfAs<ClinicGuideViewController>());
  // Guides set aside earlier are candidates again, since this page may list them and give them a
  // row back. For a first page the present rows join them; for a next page those rows stay in
  // place and need no handing over.
  std::vector<std::shared_ptr<ClinicGuideModel>> running = std::move(unlisted_);
  if (load != Load::More) {
    running.insert(running.end(), rows_.begin(), rows_.end());
    rows_.clear();
  }
  // A guide a later page brings again is listed once.
  std::vector<std::shared_ptr<ClinicGuideModel>> fresh;
  for (const auto& guide : answer.value().rows) fresh.push_back(std::make_shared<ClinicGuideModel>(guide));
  const std::size_t listed = rows_.size();
  paging_.appendNew(rows_, fresh, [](const std::shared_ptr<ClinicGuideModel>& guide) { return guide->id; });
  // Narrows `fresh` to the rows really added, so repeats are neither set up nor given a download.
  // With 30 rows listed and a page of 15 that repeats 2, `rows_` grows to 43 and `fresh` keeps the
  // last 13.
  fresh.assign(rows_.begin() + static_cast<std::ptrdiff_t>(listed), rows_.end());
  for (const auto& row : fresh) {
    // Comes before `carryDownloads`, which finds the matching guide by `downloadurl`; that address
    // is not among the model's reply fields.
    GuideTaskSetUp::prepare(*row, pid);
    row->setMultiTaskDelegate(self);
  }
  carryDownloads(std::move(running), fresh);
  const auto& total = answer.value().total;
  // More is expected only if the reply names a total above the rows now listed: with 30 rows, 32
  // means more, while 30 or no total at all means the end.
  paging_.took(request, total && *total > static_cast<int>(rows_.size()));
  paging_.showFooter(footer_.get());
  ListPaging::showRows(*clinicGuideTableView_, 0, load == Load::More ? listed : 0, rows_.size());
  endRefreshing(load);
}

// Example: the old rows are A running, B done, C idle and D running, and the new page lists A and
// B. C is dropped at once, A and B hand their downloads to the new rows, and D ends up in
// `unlisted_`.
void ClinicGuideViewController::carryDownloads(std::vector<std::shared_ptr<ClinicGuideModel>> running,
                                               const std::vector<std::shared_ptr<ClinicGuideModel>>& fresh) {
  std::erase_if(running, [](const auto& row) { return !row->hasOwnDownload(); });
  for (const auto& row : fresh) {
    auto same = std::find_if(running.begin(), running.end(),
                             [&](const auto& old) { return old->downloadurl == row->downloadurl; });
    if (same == running.end()) continue;
    row->takeDownload(**same);
    // Taken out once handed over, so one download can't go to two rows, and the emptied old object
    // isn't looked at again.
    running.erase(same);
  }
  // Of the rest only what still runs is kept, to be stopped when the list goes.
  std::erase_if(running, [](const auto& row) { return !row->isDownloading(); });
  unlisted_ = std::move(running);
}

// A `First` load has no control to end; it shows only the loading view, which `request` takes
// down.
void ClinicGuideViewController::endRefreshing(Load load) {
  if (load == Load::Refresh) header_->endRefreshing();
  if (load == Load::More) footer_->endRefreshing();
}

void ClinicGuideViewController::selectDepartment() {
  services::Analytics::shared()->event(referencesKeys::kDepartmentEvent);
  auto picker = AllocDeallocViewController::create<ClinicGuideSelectDepartViewController>();
  std::weak_ptr<ClinicGuideViewController> weak = weakSelf<ClinicGuideViewController>();
  picker->setBackStr([weak](const std::string& id) {
    auto self = weak.lock();
    if (!self) return;
    // Set before `refresh`, because `request` reads it when it asks. The new first page also
    // supersedes loads of the former department, so their late rows don't mix in.
    self->selectId_ = id;
    // Another department's guides are read from their top.
    self->clinicGuideTableView_->setContentOffset({0, 0});
    self->refresh();
  });
  if (auto navigation = navigationController()) navigation->pushViewController(picker, true);
}

int ClinicGuideViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(rows_.size()); }

std::shared_ptr<ui::TableViewCell> ClinicGuideViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& path) {
  auto cell = ClinicGuideTableViewCell::dequeue(table, rows_.at(static_cast<std::size_t>(path.row)));
  // Set on each use, as a newly made cell has no delegate and its button would do nothing.
  cell->setDelegate(std::weak_ptr<MTDownloadCellDelegate>(selfAs<ClinicGuideViewController>()));
  return cell;
}

std::optional<double> ClinicGuideViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return ClinicGuideTableViewCell::kRowHeight;
}

void ClinicGuideViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= rows_.size()) return;
  // The page gets the row's own model, so both work on the same task and not on two downloads of
  // one file.
  auto page = ClinicGuideInfoViewController::initWithNibName(ClinicGuideInfoViewController::kNibName,
                                                             rows_[static_cast<std::size_t>(path.row)]);
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// The bar takes no text here: as soon as editing begins it gives up the focus, is removed from the
// table, and the search screen opens.
void ClinicGuideViewController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  services::Analytics::shared()->event(referencesKeys::kSearchEvent);
  auto search = NewsScreens::search(guideListTexts::kSearchTitle, referencesKeys::kGuideFlag,
                                    ReferencesApi::kGuideChannel, guideListTexts::kSearchPlaceholder);
  searchBar.setShowsCancelButton(false);
  searchBar.resignFirstResponder();
  clinicGuideTableView_->setTableHeaderView(nullptr);
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

// At most one message is shown, and a storage failure goes first because it names the cause more
// closely. A guide in `unlisted_` still reports here: its failure is told, though no row matches
// it.
void ClinicGuideViewController::upDownTaskModel(ClinicGuideModel& model) {
  // A download that failed says so, as on the guide's page; its row offers to try again.
  if (const auto storage = model.failedInStorage())
    ScreenMessage::showFailure(ReferencesTexts::storageText(*storage));
  else if (model.state() == ClinicGuideModel::Failed)
    ScreenMessage::showNetworkFailure();
  if (!clinicGuideTableView_) return;
  for (const auto& shown : clinicGuideTableView_->visibleCells()) {
    auto cell = std::dynamic_pointer_cast<ClinicGuideTableViewCell>(shown);
    // Compares the object, not the guide's id: cells are reused, so only one now holding this very
    // model may be redrawn.
    if (cell && cell->model().get() == &model) cell->loadData(cell->model());
  }
}

void ClinicGuideViewController::downLoadCell(ClinicGuideTableViewCell& cell, ui::Button&) {
  auto guide = cell.model();
  if (!guide) return;
  // Idle and failed tasks start, a running one pauses, and in other states the tap is ignored, so
  // a finished download isn't fetched again.
  switch (guide->state()) {
    case ClinicGuideModel::Idle:
    case ClinicGuideModel::Failed:
      guide->start(*LiteratureScreens::downloadManager());
      break;
    case ClinicGuideModel::Downloading:
      guide->pause();
      break;
    default:
      return;
  }
  // Redraws at once, so the button's title follows the tap without waiting for the downloader's
  // first report.
  cell.loadData(guide);
}
