/*
 * Runs a doctor's job centre screen: a grouped table of two sections with two rows each, where
 * three rows lead to other pages and the fourth carries a switch. Loading starts two independent
 * requests, one for the visibility flag and one for the resume address; an accepted answer is
 * stored in its field and the table is reloaded, so they may come in either order. The switch is
 * drawn from resumeState_, resumeHtml_ and switching_ together, so a change to one of them shows
 * only after a reload. Callbacks hold the screen weakly, and an answer that comes after it is gone
 * is dropped.
 */
#include "Jobs/EmployCenterViewController.h"

#include "Jobs/EmployCenterCells.h"
#include "Jobs/EmployMyDeliveViewController.h"
#include "Jobs/JobsApi.h"
#include "Jobs/JobsTexts.h"
#include "Jobs/MyOwnResumeViewController.h"
#include "Jobs/MySendResumeViewController.h"
#include "Tool/ScreenMessage.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

namespace jobsTexts = JobsTexts;

enum Section { kTop = 0, kMiddle = 1 };

}  // namespace

void EmployCenterViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(jobsTexts::kCenterTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  // The position of an entry is also the row number that didSelectRowAtIndexPath tests, so the two
  // must change together. The second entry here counts towards the number of rows but is not
  // loaded into a cell, since that row uses the switch cell.
  topNameArray_ = {{jobsTexts::kResumeRow, jobsTexts::kResumeImage},
                   {jobsTexts::kResumeStateRow, jobsTexts::kResumeStateImage}};
  midNameArray_ = {{jobsTexts::kCollectedRow, jobsTexts::kCollectedListImage},
                   {jobsTexts::kDeliveredRow, jobsTexts::kDeliveredImage}};
  auto self = selfAs<EmployCenterViewController>();
  tableView_ = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableView_);
  // The requests start last because their callbacks use tableView_ without a null check.
  getState();
  getResume();
}

void EmployCenterViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tableView_) tableView_->setFrame(view()->bounds());
}

void EmployCenterViewController::getResume() {
  auto weak = weakSelf<EmployCenterViewController>();
  JobsApi::resumeAddress([weak](const ApiAnswer<std::string>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isFailed()) return (void)ScreenMessage::showMessage(jobsTexts::kRequestFailed);
    if (answer.isRefused()) return (void)ScreenMessage::showMessage(answer.text());
    self->resumeHtml_ = answer.value();
    // The switch row follows at once: a doctor without a resume cannot move it.
    self->tableView_->reloadData();
  });
}

void EmployCenterViewController::getState() {
  auto weak = weakSelf<EmployCenterViewController>();
  JobsApi::resumeVisible([weak](const ApiAnswer<bool>& answer) {
    auto self = weak.lock();
    if (!self) return;
    if (answer.isFailed()) return (void)ScreenMessage::showMessage(jobsTexts::kRequestFailed);
    if (answer.isRefused()) return (void)ScreenMessage::showMessage(answer.text());
    self->resumeState_ = answer.value();
    self->tableView_->reloadData();
  });
}

// Shows the new position before the service has answered: the value and the busy flag are set
// first, then the reload draws the switch moved and disabled. Turning it on from off, for example,
// keeps before = false and shows true; if the request fails, resumeState_ goes back to false.
void EmployCenterViewController::onclickSwitchButton(bool on) {
  if (switching_) {
    // The switch is disabled while a request runs; a change that still comes is not sent.
    tableView_->reloadData();
    return;
  }
  const bool before = resumeState_;
  resumeState_ = on;
  switching_ = true;
  tableView_->reloadData();
  auto weak = weakSelf<EmployCenterViewController>();
  JobsApi::showResume(on, [weak, before](const ApiAnswer<base::Value>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared ahead of the reload below, which would otherwise draw the switch disabled again.
    self->switching_ = false;
    if (answer.isFailed()) {
      self->resumeState_ = before;
      ScreenMessage::showMessage(jobsTexts::kRequestFailed);
    } else if (answer.isRefused()) {
      ScreenMessage::showMessage(answer.text());
    }
    self->tableView_->reloadData();
  });
}

void EmployCenterViewController::openResume() {
  // Only an address known to be empty stops here. Before the reply resumeHtml_ has no value, so
  // the test is false and the page opens with an empty address.
  if (resumeHtml_ && resumeHtml_->empty()) return (void)ScreenMessage::showMessage(jobsTexts::kNoResume);
  auto page = AllocDeallocViewController::create<MyOwnResumeViewController>();
  page->setUrl(resumeHtml_.value_or(""));
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// ---- The table ----

int EmployCenterViewController::numberOfSections(ui::TableView&) { return 2; }

int EmployCenterViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return static_cast<int>(section == kTop ? topNameArray_.size() : midNameArray_.size());
}

std::shared_ptr<ui::TableViewCell> EmployCenterViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                     const ui::IndexPath& path) {
  if (path.section == kTop && path.row == 1) {
    auto cell = EmploySetTableViewCell::cellWithTableView(tableView);
    // An optional without a value differs from any string, so the switch can be moved before the
    // address reply; a reply of "" disables it, and so does a running request.
    cell->show(resumeState_, !switching_ && resumeHtml_ != std::string());
    // The screen holds the table and the table its cells, so a strong reference in the cell's
    // callback would close a cycle.
    auto weak = weakSelf<EmployCenterViewController>();
    cell->setOnSwitch([weak](bool on) {
      if (auto self = weak.lock()) self->onclickSwitchButton(on);
    });
    return cell;
  }
  auto cell = ToolTableViewCell::cellWithTableView(tableView);
  const auto& names = path.section == kTop ? topNameArray_ : midNameArray_;
  const auto row = static_cast<std::size_t>(path.row);
  if (path.row >= 0 && row < names.size()) cell->loadData(names[row]);
  return cell;
}

std::optional<double> EmployCenterViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

std::optional<double> EmployCenterViewController::heightForHeaderInSection(ui::TableView&, int) { return kHeaderHeight; }

std::optional<double> EmployCenterViewController::heightForFooterInSection(ui::TableView&, int) { return kFooterHeight; }

void EmployCenterViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
  auto navigation = navigationController();
  // Row 1 of this section does nothing when selected; its switch does the work.
  if (path.section == kTop) {
    if (path.row == 0) openResume();
    return;
  }
  if (!navigation) return;
  if (path.row == 0)
    navigation->pushViewController(MySendResumeViewController::from(0), true);
  else if (path.row == 1)
    navigation->pushViewController(AllocDeallocViewController::create<EmployMyDeliveViewController>(), true);
}
