/*
 * Runs the job search page by page and shows the rows in one table. Opening, pull-down and pull-up
 * all go through searchData, which takes a request from paging_ and passes the reply to apply if
 * paging_ still accepts it. The paging state and arrSearch_ change together in apply, and the
 * paths that handle a reply there end both the overlay and the refresh controls.
 */
#include "Jobs/SearchResultController.h"

#include <utility>

#include "Jobs/JobsTexts.h"
#include "Jobs/MyResumeViewController.h"
#include "Jobs/ResultEmployCell.h"
#include "Tool/HudHelper.h"
#include "Tool/PickerItems.h"
#include "base/Dispatch.h"
#include "services/Analytics.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace {
namespace highSearchTexts = JobsTexts::HighSearch;
}  // namespace

void SearchResultController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(highSearchTexts::kResultTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<SearchResultController>();
  tbSearch_ = ui::TableView::create(view()->bounds());
  tbSearch_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbSearch_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tbSearch_);
  // The first search starts before the header and footer exist, which is one reason the code below
  // tests them for null.
  searchData(true);
  services::Analytics::shared()->event(highSearchTexts::kSearchEvent);
  tbSearch_->setRefreshHeader(ui::RefreshHeader::create(self, &SearchResultController::beginRefresh));
  tbSearch_->setRefreshFooter(ui::RefreshFooter::create(self, &SearchResultController::loadMore));
}

void SearchResultController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbSearch_) tbSearch_->setFrame(view()->bounds());
}

void SearchResultController::beginRefresh() { searchData(true); }

void SearchResultController::loadMore() {
  // The page under way would be asked for twice.
  if (paging_.isLoading()) {
    // The pull has already started the footer's indicator, and no new request will come back to
    // stop it.
    if (auto footer = tbSearch_->refreshFooter()) footer->endRefreshing();
    return;
  }
  searchData(false);
}

void SearchResultController::searchData(bool refresh) {
  addLoading();
  const ListPaging::Request request = refresh ? paging_.first() : paging_.next();
  // The reply can arrive after the screen has closed; the weak pointer neither keeps the screen
  // alive nor lets the reply touch a destroyed one.
  auto weak = weakSelf<SearchResultController>();
  JobsApi::search(conditions_, request.page, [weak, request](const ApiAnswer<JobsApi::SearchPage>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // A reply that paging_ turns down must not alter the rows, so it just clears the indicators.
    if (!self->paging_.arrived(request)) {
      self->removeLoading();
      self->endRefreshing();
      return;
    }
    self->apply(request, answer);
  });
}

void SearchResultController::apply(const ListPaging::Request& request,
                                   const ApiAnswer<JobsApi::SearchPage>& answer) {
  if (!answer.isAccepted()) {
    removeLoading();
    endRefreshing();
    // After a failure the rows already loaded stay readable; the error view is added when there
    // are none.
    if (arrSearch_.empty()) addSubviewWithNoData(tbSearch_, kNetworkErrorTag);
    return;
  }
  auto footer = tbSearch_->refreshFooter();
  if (footer) footer->setHidden(false);
  const auto& rows = answer.value().rows;
  if (!rows.empty() && containView()) containView()->setHidden(true);
  // Must be counted before takeById changes arrSearch_. With 20 rows loaded and 20 added by the
  // next page, showRows gets 20 and 40; a request that replaces the list counts 0 kept rows.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : arrSearch_.size();
  paging_.takeById(request, arrSearch_, answer.value(), [](const EmployHomeModel& job) { return job.jobId; });
  if (rows.empty()) {
    // The message is for a next page that came back empty. An empty first page leaves arrSearch_
    // empty and gets the no-jobs view below.
    if (request.next) {
      HudHelper::showMessage(highSearchTexts::kNoMoreData);
      // The delayed call captures nothing, so it can run after this screen is gone.
      base::dispatch::after(kNoMoreSeconds, [] { HudHelper::hideHUD(); });
    }
    // Hidden after an empty page to stop further pulls; the next accepted answer shows it again
    // above before its rows are examined.
    if (footer) footer->setHidden(true);
  }
  // The row that was last loses its closing line.
  ListPaging::showRows(*tbSearch_, 0, kept, arrSearch_.size(), true);
  endRefreshing();
  removeLoading();
  if (arrSearch_.empty()) addSubViewWithoutData();
}

void SearchResultController::endRefreshing() {
  // Both are ended because the caller does not say which gesture, if either, started the request.
  if (auto footer = tbSearch_->refreshFooter()) footer->endRefreshing();
  if (auto header = tbSearch_->refreshHeader()) header->endRefreshing();
}

void SearchResultController::addSubViewWithoutData() {
  tbSearch_->setHidden(true);
  setContainView(noDataView(view(), kEmptyHeightRatio, highSearchTexts::kNoJobs));
}

// ---- The table ----

int SearchResultController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrSearch_.size()); }

std::shared_ptr<ui::TableViewCell> SearchResultController::cellForRowAtIndexPath(ui::TableView& table,
                                                                              const ui::IndexPath& path) {
  auto cell = ResultEmployCell::dequeued(table);
  if (!cell) cell = std::make_shared<ResultEmployCell>();
  // The lines depend on the row count as well as the row, so a row that was last needs drawing
  // again once more rows follow it.
  cellLineTool_.addCellLines(*cell, PickerItems::lineTypes(path.row, static_cast<int>(arrSearch_.size())));
  cell->setModel(arrSearch_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> SearchResultController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return ResultEmployCell::kHeight;
}

void SearchResultController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  const auto row = static_cast<std::size_t>(path.row);
  // Guards the index before the job is read and handed to the screen that shows it.
  if (path.row < 0 || row >= arrSearch_.size()) return;
  if (auto navigation = navigationController())
    navigation->pushViewController(MyResumeViewController::withJob(arrSearch_[row]), true);
}
