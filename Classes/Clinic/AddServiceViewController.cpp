/*
 * Shows the services that can still be added as a table, or a placeholder when there are none.
 * viewDidLoad builds both views, fills moreArray_ with new models and ends in showList, which
 * picks the view to show and reloads the table. A kAdd notification leads to add, which passes the
 * change to the shared ServiceSelectManage, takes over its list and calls showList again. The
 * table methods read moreArray_, so a change to it needs a showList to reach the screen.
 */
#include "Clinic/AddServiceViewController.h"

#include "Clinic/AddServiceTableViewCell.h"
#include "Clinic/ClinicTexts.h"
#include "base/NotificationCenter.h"
#include "ui/TableView.h"

namespace {
namespace gridTexts = ClinicTexts::Grid;
}  // namespace

AddServiceViewController::~AddServiceViewController() { base::NotificationCenter::defaultCenter().removeObserver(this); }

void AddServiceViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setTitle(gridTexts::kAddTitle);
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  auto self = selfAs<AddServiceViewController>();
  std::weak_ptr<AddServiceViewController> weak = self;
  // The block holds the page weakly, so waiting for notifications does not keep a closed page
  // alive.
  base::NotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(self), ServiceSelectManage::kAdd, [weak](const base::Notification& note) {
        if (auto page = weak.lock()) page->add(note.object);
      });

  const ui::Rect bounds = view()->bounds();
  tableview_ = ui::TableView::create(bounds);
  tableview_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableview_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  view()->addSubview(tableview_);
  ismoreView_ = noDataView(view(), 0.5, gridTexts::kNothingToAdd);
  view()->addSubview(ismoreView_);

  // Emptied first, so that a second load would not list the services twice.
  moreArray_.clear();
  for (const auto& service : gridTexts::kAddable)
    moreArray_.push_back(ServiceModel::make(service.name, service.describe, service.homeImage, service.moreImage));
  showList();
}

void AddServiceViewController::showList() {
  tableview_->setHidden(moreArray_.empty());
  ismoreView_->setHidden(!moreArray_.empty());
  tableview_->reloadData();
}

void AddServiceViewController::add(const void* service) {
  // The pointer serves to look the service up among the rows; one that is not found changes
  // nothing.
  auto found = ServiceSelectManage::find(moreArray_, service);
  if (!found) return;
  auto& choice = ServiceSelectManage::sharedContext();
  choice.changeOneArraySelect(found, true);
  moreArray_ = *choice.moreArray();
  showList();
}

int AddServiceViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(moreArray_.size()); }

std::shared_ptr<ui::TableViewCell> AddServiceViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPath& path) {
  auto cell = AddServiceTableViewCell::cellWithTableView(tableView);
  // at() throws for a row outside the list instead of reading past its end.
  cell->initData(moreArray_.at(static_cast<std::size_t>(path.row)));
  return cell;
}

std::optional<double> AddServiceViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return kRowHeight;
}

void AddServiceViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
  tableView.deselectRowAtIndexPath(path, true);
}
