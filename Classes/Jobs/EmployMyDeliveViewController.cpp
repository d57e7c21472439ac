/*
 * Lists a doctor's delivered jobs under two filter buttons, page by page. Choosing a filter,
 * pulling down and pulling up all go through request, which takes a ticket from pages_, asks with
 * the filter of that moment and hands the answer to apply unless the ticket has gone stale. On
 * success apply brings the count, the rows, the footer and the empty notice up to date together.
 * The table methods read their rows from pages_, while index_ decides both what is asked and how
 * the empty notice is worded.
 */
#include "Jobs/EmployMyDeliveViewController.h"

#include "Jobs/JobsTexts.h"
#include "Jobs/MyJobsCells.h"
#include "Jobs/MyResumeViewController.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace {

namespace jobsTexts = JobsTexts;

constexpr double kInset = 15;

ui::Color hex(const char* text) { return UIColorExtension::colorWithHexString(text).value_or(ui::Color::blackColor()); }

void showActive(ui::Button& button, bool active) {
  button.setTitleColor(hex(active ? "#0dc3ce" : "#999999"));
  button.setBackgroundColor(active ? hex("#e8e8e8") : ui::Color::whiteColor());
}

}  // namespace

void EmployMyDeliveViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(jobsTexts::kDeliveredRow);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<EmployMyDeliveViewController>();
  allButton_ = ui::Button::create(ui::Button::Type::Custom);
  allButton_->setTitle(std::string(jobsTexts::kAllFilter));
  allButton_->addTarget(self, &EmployMyDeliveViewController::onclickAllButton, ui::Control::TouchUpInside);
  view()->addSubview(allButton_);
  showButton_ = ui::Button::create(ui::Button::Type::Custom);
  showButton_->setTitle(std::string(jobsTexts::kViewedFilter));
  showButton_->setTitleColor(hex("#999999"));
  showButton_->addTarget(self, &EmployMyDeliveViewController::onclickShowButton, ui::Control::TouchUpInside);
  view()->addSubview(showButton_);
  // The starting look has to agree with index_ = 0; the other button gets by hand the colours that
  // showActive gives an inactive one.
  showActive(*allButton_, true);
  showButton_->setBackgroundColor(ui::Color::whiteColor());
  countLabel_ = ui::Label::create();
  countLabel_->setFont(ui::Font::systemFont(13));
  view()->addSubview(countLabel_);
  tableView_ = ui::TableView::create();
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  tableView_->setRefreshHeader(ui::RefreshHeader::create(self, &EmployMyDeliveViewController::beginRefresh));
  tableView_->setRefreshFooter(ui::RefreshFooter::create(self, &EmployMyDeliveViewController::loadMore));
  layoutTop();
  nodataView_ = noDataView(view(), kEmptyRatio, jobsTexts::kNoDelivered);
  // The label is picked out of the notice so that apply can change its text. With several labels
  // the last one is kept; with none nodataLabel_ stays null, which apply allows for.
  for (const auto& subview : nodataView_->subviews())
    if (auto label = std::dynamic_pointer_cast<ui::Label>(subview)) nodataLabel_ = label;
  nodataView_->setHidden(true);
  // Comes last because apply uses the table and the notice without null checks.
  getData();
}

void EmployMyDeliveViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table is made after the buttons and the count label, so once it exists they can be laid
  // out too.
  if (tableView_) layoutTop();
}

// Puts the buttons side by side, the count below them and the table in the rest. In a view of 375
// by 600 the buttons are 187.5 wide, the label is 345 wide from x = 15, and the table starts at 40
// + 30 = 70 with a height of 530.
void EmployMyDeliveViewController::layoutTop() {
  const ui::Rect bounds = view()->bounds();
  const double half = bounds.width() / 2;
  allButton_->setFrame({0, 0, half, kButtonHeight});
  showButton_->setFrame({half, 0, bounds.width() - half, kButtonHeight});
  countLabel_->setFrame({kInset, kButtonHeight, bounds.width() - 2 * kInset, kCountHeight});
  const double top = kButtonHeight + kCountHeight;
  tableView_->setFrame({0, top, bounds.width(), bounds.height() - top});
}

// ---- The filter ----

void EmployMyDeliveViewController::onclickAllButton() { choose(0); }

void EmployMyDeliveViewController::onclickShowButton() { choose(1); }

void EmployMyDeliveViewController::choose(int index) {
  // Tapping the filter already chosen sends nothing. Otherwise index_ must change before getData,
  // because request reads it for the service call.
  if (index_ == index) return;
  index_ = index;
  showActive(*allButton_, index == 0);
  showActive(*showButton_, index == 1);
  getData();
}

// ---- Pages ----

void EmployMyDeliveViewController::getData() { request(Load::First); }

void EmployMyDeliveViewController::beginRefresh() { request(Load::Refresh); }

void EmployMyDeliveViewController::loadMore() { request(Load::More); }

void EmployMyDeliveViewController::request(Load load) {
  // Only a pull-up continues the list; the other two kinds start it over. The ticket is captured
  // with the load kind, so the answer can be checked against pages_ and the right refresh control
  // stopped.
  const JobPages::Request request = pages_.start(load == Load::More);
  auto weak = weakSelf<EmployMyDeliveViewController>();
  JobsApi::deliveredJobs(request.page, index_ != 0, [weak, load, request](const ApiAnswer<JobsApi::JobPage>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // A newer first page (of this filter or the other) has replaced the rows this answer was for.
    if (!self->pages_.isCurrent(request)) return self->endRefreshing(load);
    self->apply(load, request, answer);
  });
}

void EmployMyDeliveViewController::apply(Load load, const JobPages::Request& request,
                                         const ApiAnswer<JobsApi::JobPage>& answer) {
  if (!answer.isAccepted()) {
    // The first page of a filter says nothing of its failure; the rows stay.
    if (load != Load::First) ScreenMessage::showMessage(answer.isFailed() ? jobsTexts::kRequestFailed : answer.text());
    return endRefreshing(load);
  }
  std::string count = jobsTexts::kCountPrefix;
  count += std::to_string(answer.value().count);
  count += jobsTexts::kCountSuffix;
  countLabel_->setText(count);
  // take has to precede showTaken and the empty test, which both depend on the rows it leaves in
  // pages_. Its result says whether a further page can be asked for, and without one the footer is
  // hidden.
  const bool more = pages_.take(request, answer.value());
  if (auto footer = tableView_->refreshFooter()) footer->setHidden(!more);
  pages_.showTaken(*tableView_);
  if (pages_.rows().empty() && nodataLabel_)
    nodataLabel_->setText(index_ != 0 ? jobsTexts::kNoViewed : jobsTexts::kNoDelivered);
  nodataView_->setHidden(!pages_.rows().empty());
  endRefreshing(load);
}

// Stale and failed answers end here as well as accepted ones, since the header or footer that
// started the load would otherwise keep spinning. A first load was started by neither, so nothing
// is stopped for it.
void EmployMyDeliveViewController::endRefreshing(Load load) {
  if (load == Load::Refresh) {
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
  }
  if (load == Load::More) {
    if (auto footer = tableView_->refreshFooter()) footer->endRefreshing();
  }
}

// ---- The table ----

int EmployMyDeliveViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(pages_.rows().size());
}

std::shared_ptr<ui::TableViewCell> EmployMyDeliveViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& path) {
  auto cell = SendResumeTableViewCell::cellWithTableView(tableView);
  if (const EmployHomeModel* job = pages_.row(path.row)) {
    cell->loadData(*job);
    cell->deliveryStateLabel()->setText(job->jobDeliveryState);
    cell->deliveryStateLabel()->setHidden(false);
  }
  return cell;
}

std::optional<double> EmployMyDeliveViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void EmployMyDeliveViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  // The pointer is null when pages_ has no job at that index, and then no page is opened.
  const EmployHomeModel* job = pages_.row(path.row);
  if (!job) return;
  if (auto navigation = navigationController()) navigation->pushViewController(MyResumeViewController::withJob(*job), true);
}
