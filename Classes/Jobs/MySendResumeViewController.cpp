/*
 * Lists the doctor's collected jobs page by page and lets a swipe remove one. The first load, the
 * pull to refresh and the footer all go through request(), which gets a page request from pages_,
 * and apply() puts an accepted answer into pages_, the table and the count. pages_ holds the rows
 * that the table callbacks read, so it has to change before the table is told. Opening a row
 * pushes the job page.
 */
#include "Jobs/MySendResumeViewController.h"

#include <algorithm>

#include "Jobs/JobsTexts.h"
#include "Jobs/MyJobsCells.h"
#include "Jobs/MyResumeViewController.h"
#include "Tool/ScreenMessage.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace {

namespace jobsTexts = JobsTexts;

constexpr double kInset = 15;

}  // namespace

std::shared_ptr<MySendResumeViewController> MySendResumeViewController::from(int from) {
  auto list = AllocDeallocViewController::create<MySendResumeViewController>();
  list->indexNumber_ = from;
  return list;
}

void MySendResumeViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(jobsTexts::kCollectedRow);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<MySendResumeViewController>();
  const ui::Rect bounds = view()->bounds();
  countLabel_ = ui::Label::create({kInset, 0, bounds.width() - 2 * kInset, kCountHeight});
  countLabel_->setFont(ui::Font::systemFont(13));
  view()->addSubview(countLabel_);
  tableView_ = ui::TableView::create({0, kCountHeight, bounds.width(), bounds.height() - kCountHeight});
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  tableView_->setRefreshHeader(ui::RefreshHeader::create(self, &MySendResumeViewController::beginRefresh));
  tableView_->setRefreshFooter(ui::RefreshFooter::create(self, &MySendResumeViewController::loadMore));
  // Made hidden, so "no jobs" is not claimed before the first answer has come.
  nodataView_ = noDataView(view(), kEmptyRatio, jobsTexts::kNoCollected);
  nodataView_->setHidden(true);
  // Comes last because the answer's handler uses the label, the table and the placeholder made
  // above.
  getData();
}

void MySendResumeViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  countLabel_->setFrame({kInset, 0, bounds.width() - 2 * kInset, kCountHeight});
  tableView_->setFrame({0, kCountHeight, bounds.width(), bounds.height() - kCountHeight});
}

// ---- Pages ----

void MySendResumeViewController::getData() {
  // Only a first load shows the indicator, and request() removes it for that kind alone; the
  // refresh header and footer show their own progress.
  addLoading();
  request(Load::First);
}

void MySendResumeViewController::beginRefresh() { request(Load::Refresh); }

void MySendResumeViewController::loadMore() { request(Load::More); }

void MySendResumeViewController::request(Load load) {
  // The request is kept by the callback as well as sent, so that the answer can be checked against
  // the state pages_ has by then.
  const JobPages::Request request = pages_.start(load == Load::More);
  auto weak = weakSelf<MySendResumeViewController>();
  JobsApi::collectedJobs(request.page, [weak, load, request](const ApiAnswer<JobsApi::JobPage>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Done before the check for an outdated answer, which returns early and would otherwise leave
    // the indicator up.
    if (load == Load::First) self->removeLoading();
    // A newer first page has replaced the rows this answer would add to.
    if (!self->pages_.isCurrent(request)) return self->endRefreshing(load);
    self->apply(load, request, answer);
  });
}

void MySendResumeViewController::apply(Load load, const JobPages::Request& request,
                                       const ApiAnswer<JobsApi::JobPage>& answer) {
  // A failed or refused answer leaves the rows, the count and the placeholder untouched; only the
  // refresh control is stopped.
  if (!answer.isAccepted()) {
    // The first page says nothing of its failure.
    if (load != Load::First) ScreenMessage::showMessage(answer.isFailed() ? jobsTexts::kRequestFailed : answer.text());
    return endRefreshing(load);
  }
  // The count comes from the answer, not from the number of rows held, so it may be larger than
  // the list while pages are still to be fetched.
  number_ = answer.value().count;
  showCount();
  // The rows must be taken in before the table shows them and before the empty check below. The
  // result tells whether more can follow, and the footer is hidden when nothing can.
  const bool more = pages_.take(request, answer.value());
  if (auto footer = tableView_->refreshFooter()) footer->setHidden(!more);
  pages_.showTaken(*tableView_);
  nodataView_->setHidden(!pages_.rows().empty());
  endRefreshing(load);
}

// Stops only the control that started this request. A refresh that ends while a further page is
// still loading leaves the footer running until that page's own answer comes; a first load has no
// control to stop.
void MySendResumeViewController::endRefreshing(Load load) {
  if (load == Load::Refresh) {
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
  }
  if (load == Load::More) {
    if (auto footer = tableView_->refreshFooter()) footer->endRefreshing();
  }
}

void MySendResumeViewController::showCount() {
  std::string count = jobsTexts::kCountPrefix;
  count += std::to_string(number_);
  count += jobsTexts::kCountSuffix;
  countLabel_->setText(count);
}

// ---- Removal ----

void MySendResumeViewController::removeJob(const std::string& jobId) {
  // The row stays until the service accepts the removal, so a failure or a refusal needs nothing
  // put back.
  addLoading();
  auto weak = weakSelf<MySendResumeViewController>();
  // The callback copies jobId, because the reference passed in points into a row of pages_ that
  // may be gone when the reply arrives.
  JobsApi::collect(jobId, JobsApi::Collect::Remove, false, [weak, jobId](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->removeLoading();
    // The cast to void drops the call's result, so that all returns of the lambda agree on
    // returning nothing.
    if (answer.isFailed()) return (void)ScreenMessage::showMessage(jobsTexts::kCollectFailed);
    if (answer.isRefused()) return (void)ScreenMessage::showMessage(answer.text());
    // Counted down here without asking for the list again: 12 becomes 11, and 0 stays 0 instead of
    // going negative.
    self->number_ = std::max(0, self->number_ - 1);
    self->showCount();
    // The rows may have moved since the swipe: the row of this job leaves, if it is still listed.
    const int row = self->pages_.remove(jobId);
    // The job has already left pages_, so numberOfRowsInSection agrees with the table once the row
    // is deleted. A negative row means the job is no longer listed and the table is left alone.
    if (row >= 0) self->tableView_->deleteRowsAtIndexPaths({ui::IndexPath{0, row}}, ui::TableView::RowAnimation::Fade);
    self->nodataView_->setHidden(!self->pages_.rows().empty());
  });
}

// ---- The table ----

int MySendResumeViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(pages_.rows().size());
}

std::shared_ptr<ui::TableViewCell> MySendResumeViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
  auto cell = EmployMySaveTableViewCell::cellWithTableView(tableView);
  // When pages_ has no job for the row, the cell is returned without being filled.
  if (const EmployHomeModel* job = pages_.row(path.row)) cell->loadData(*job);
  return cell;
}

bool MySendResumeViewController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return pages_.row(path.row) != nullptr;
}

void MySendResumeViewController::commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle style,
                                                    const ui::IndexPath& path) {
  if (style != ui::TableViewCell::EditingStyle::Delete) return;
  // Only the id is handed on, not the row number, since the rows may shift before the reply.
  if (const EmployHomeModel* job = pages_.row(path.row)) removeJob(job->jobId);
}

std::optional<double> MySendResumeViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<std::string> MySendResumeViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
  return std::string(jobsTexts::kDelete);
}

void MySendResumeViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  // Deselected first, so that the row is not left highlighted when the doctor comes back from the
  // job page.
  tableView.deselectRowAtIndexPath(path, true);
  const EmployHomeModel* job = pages_.row(path.row);
  if (!job) return;
  // withJob takes its own copy of the job, so the opened page does not depend on rows that a
  // refresh may replace.
  if (auto navigation = navigationController()) navigation->pushViewController(MyResumeViewController::withJob(*job), true);
}
