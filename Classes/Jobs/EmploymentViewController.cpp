/*
 * Runs the job offers screen: a strip with an advanced-search button and a search bar above a
 * paged table. First loads, pull-downs and pull-ups share request, which takes a ticket from
 * pages_ and passes the answer to apply only while that ticket is current; the table methods then
 * read the rows from pages_. The search bar is never typed into: touching it removes it and pushes
 * a separate search screen, and isCancel_ remembers that a new bar must be made when this screen
 * appears again. The search screen gets its results through the source built by jobSearch.
 */
#include "Jobs/EmploymentViewController.h"

#include <utility>

#include "Account/AccountScreens.h"
#include "Account/DoctorInfo.h"
#include "Jobs/EmployCenterViewController.h"
#include "Jobs/EmploymentViewTableViewCell.h"
#include "Jobs/HIghSearchEmployViewSetController.h"
#include "Jobs/MyResumeViewController.h"
#include "Jobs/JobsTexts.h"
#include "News/NewsScreens.h"
#include "Tool/ScreenButtons.h"
#include "Tool/ScreenMessage.h"
#include "Tool/UIColorExtension.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

namespace jobsTexts = JobsTexts;

constexpr double kFooterHeight = 0.01;

// The job search of the search screen: the words as the title, no other condition.
NewsScreens::SearchSource jobSearch() {
  NewsScreens::SearchSource source;
  source.search = [](const std::string& words, int page, ApiDone<NewsScreens::SearchSource::Rows> done) {
    JobsApi::Conditions conditions;
    conditions.position = words;
    JobsApi::search(conditions, page, [done](const ApiAnswer<JobsApi::SearchPage>& answer) {
      // An answer that was not accepted is passed on in the type the search screen expects, so
      // done is called on this path too.
      if (!answer.isAccepted()) return done(answer.as<NewsScreens::SearchSource::Rows>());
      // Each row pairs a title with a function that builds the job's page when it is called. The
      // function captures the job by copy, because the loop variable refers into an answer that
      // need not outlive this callback.
      NewsScreens::SearchSource::Rows rows;
      for (const auto& job : answer.value().rows)
        rows.push_back({job.jobVacancy, [job] { return MyResumeViewController::withJob(job); }});
      done(ApiAnswer<NewsScreens::SearchSource::Rows>::accepted(std::move(rows)));
    });
  };
  return source;
}

}  // namespace

void EmploymentViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(jobsTexts::kHomeTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<EmploymentViewController>();
  const ui::Rect bounds = view()->bounds();

  seatchView_ = ui::View::create({0, 0, bounds.width(), kStripHeight});
  seatchView_->setBackgroundColor(UIColorExtension::colorWithHexString("#f0f0f0").value_or(ui::Color::whiteColor()));
  view()->addSubview(seatchView_);
  leftView_ = ui::View::create({0, 0, kSearchBarX, kStripHeight});
  seatchView_->addSubview(leftView_);
  auto highSearch = ui::Button::create(ui::Button::Type::Custom, {0, 0, kSearchBarX, kStripHeight});
  highSearch->setTitle(std::string(jobsTexts::kHighSearchButton));
  highSearch->setTitleColor(UIColorExtension::colorWithHexString("#0dc3ce").value_or(ui::Color::blackColor()));
  highSearch->titleLabel()->setFont(ui::Font::systemFont(13));
  highSearch->addTarget(self, &EmploymentViewController::gotoHighSearchView, ui::Control::TouchUpInside);
  leftView_->addSubview(highSearch);
  // The bar is added to seatchView_, so the strip has to exist by now.
  addSearchBar();

  tableView_ = ui::TableView::create({0, kStripHeight, bounds.width(), bounds.height() - kStripHeight});
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  tableView_->setRefreshHeader(ui::RefreshHeader::create(self, &EmploymentViewController::beginRefresh));
  tableView_->setRefreshFooter(ui::RefreshFooter::create(self, &EmploymentViewController::loadMore));

  navigationItem()->setRightBarButtonItem(
      ScreenButtons::barButton(jobsTexts::kCenterImage, self, &EmploymentViewController::RightDown));
  // Started once the table is in place, because the answer is handled through tableView_ without a
  // null check.
  getHomeData();
}

void EmploymentViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table is made after the strip, so this one test covers seatchView_ as well. The
  // advanced-search button needs no new frame: its size comes from constants, not from the width
  // of the view.
  if (!tableView_) return;
  const ui::Rect bounds = view()->bounds();
  seatchView_->setFrame({0, 0, bounds.width(), kStripHeight});
  if (searchBar_) searchBar_->setFrame({kSearchBarX, kSearchBarY, bounds.width() - kSearchBarX, ui::SearchBar::kHeight});
  tableView_->setFrame({0, kStripHeight, bounds.width(), bounds.height() - kStripHeight});
}

void EmploymentViewController::viewWillAppear(bool animated) {
  BasicViewController::viewWillAppear(animated);
  // On the first appearance the flag is false and the bar made by viewDidLoad stays. It is true
  // only after the bar was taken away for the search screen; clearing it keeps later appearances
  // from adding a second bar.
  if (!isCancel_) return;
  addSearchBar();
  isCancel_ = false;
}

void EmploymentViewController::addSearchBar() {
  // Starts right of the advanced-search button and takes the remaining width: in a view 375 wide,
  // x = 60 and the width is 315. Assigning searchBar_ also lets go of the bar removed earlier.
  searchBar_ = ui::SearchBar::create(
      {kSearchBarX, kSearchBarY, view()->bounds().width() - kSearchBarX, ui::SearchBar::kHeight});
  searchBar_->setPlaceholder(jobsTexts::kSearchPlaceholder);
  searchBar_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(selfAs<EmploymentViewController>()));
  seatchView_->addSubview(searchBar_);
}

// ---- Pages ----

void EmploymentViewController::getHomeData() {
  // The overlay belongs to this kind of load alone; request takes it away again when it sees
  // Load::First.
  addLoading();
  request(Load::First);
}

void EmploymentViewController::beginRefresh() { request(Load::Refresh); }

void EmploymentViewController::loadMore() { request(Load::More); }

void EmploymentViewController::request(Load load) {
  const JobPages::Request request = pages_.start(load == Load::More);
  auto weak = weakSelf<EmploymentViewController>();
  JobsApi::offers(request.page, [weak, load, request](const ApiAnswer<JobsApi::JobPage>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Done before the ticket is checked: if a pull-down has overtaken the first load, its answer
    // is stale and returns below, and the overlay would otherwise stay up.
    if (load == Load::First) self->removeLoading();
    // A newer first page has replaced the rows this answer would add to.
    if (!self->pages_.isCurrent(request)) return self->endRefreshing(load);
    self->apply(load, request, answer);
  });
}

void EmploymentViewController::apply(Load load, const JobPages::Request& request,
                                     const ApiAnswer<JobsApi::JobPage>& answer) {
  auto footer = tableView_->refreshFooter();
  // A failed request leaves the rows and the footer as they were, so the same page can be asked
  // for again by pulling up.
  if (answer.isFailed()) {
    ScreenMessage::showMessage(jobsTexts::kRequestFailed);
    return endRefreshing(load);
  }
  if (answer.isRefused()) {
    // A reply that says nothing usable leaves nothing more to ask for.
    if (answer.isBadReply() && footer) footer->setHidden(true);
    ScreenMessage::showMessage(answer.text());
    return endRefreshing(load);
  }
  const bool more = pages_.take(request, answer.value());
  // Set on each accepted answer, so a footer hidden by an earlier reply comes back as soon as
  // there are more pages.
  if (footer) footer->setHidden(!more);
  pages_.showTaken(*tableView_);
  endRefreshing(load);
}

void EmploymentViewController::endRefreshing(Load load) {
  // Only the control that started the load is stopped; a first load has the overlay instead,
  // already removed in request.
  if (load == Load::Refresh) {
    if (auto header = tableView_->refreshHeader()) header->endRefreshing();
  }
  if (load == Load::More) {
    if (auto footer = tableView_->refreshFooter()) footer->endRefreshing();
  }
}

// ---- Buttons and the search bar ----

void EmploymentViewController::RightDown() {
  auto navigation = navigationController();
  // An empty pid stands for a visitor. The log-in is presented in a navigation controller of its
  // own, so unlike the push above it does not depend on this screen having one.
  if (!DoctorInfo::doctorInfo().pid.empty()) {
    if (navigation) navigation->pushViewController(AllocDeallocViewController::create<EmployCenterViewController>(), true);
    return;
  }
  presentViewController(ui::NavigationController::create(AccountScreens::visitorLogin()), true);
}

void EmploymentViewController::gotoHighSearchView() {
  if (auto navigation = navigationController())
    navigation->pushViewController(AllocDeallocViewController::create<HIghSearchEmployViewSetController>(), true);
}

void EmploymentViewController::searchBarTextDidBeginEditing(ui::SearchBar& searchBar) {
  auto search = NewsScreens::search(jobsTexts::kHomeTitle, jobsTexts::kSearchFlag, jobSearch());
  // Called directly to hide the cancel button; it does not start a search. The bar then gives up
  // the keyboard and leaves the strip before the search screen is pushed.
  searchBarSearchButtonClicked(searchBar);
  searchBar.resignFirstResponder();
  searchBar.removeFromSuperview();
  // Tells viewWillAppear to build a new bar on the way back; without it the strip would stay
  // without one.
  isCancel_ = true;
  if (auto navigation = navigationController()) navigation->pushViewController(search, true);
}

void EmploymentViewController::searchBarSearchButtonClicked(ui::SearchBar& searchBar) {
  searchBar.setShowsCancelButton(false, true);
}

// ---- The table ----

int EmploymentViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(pages_.rows().size()); }

std::shared_ptr<ui::TableViewCell> EmploymentViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
  auto cell = EmploymentViewTableViewCell::cellWithTableView(tableView);
  // With no job at that index the cell is returned without new data rather than reading past the
  // rows.
  if (const EmployHomeModel* job = pages_.row(path.row)) cell->loadData(*job);
  return cell;
}

std::optional<double> EmploymentViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return EmploymentViewTableViewCell::kHeight;
}

std::optional<double> EmploymentViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void EmploymentViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  const EmployHomeModel* job = pages_.row(path.row);
  if (!job) return;
  if (auto navigation = navigationController()) navigation->pushViewController(MyResumeViewController::withJob(*job), true);
}
