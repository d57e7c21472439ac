/*
 * Lists the doctors who share a department, hospital or city with the user, page by page. The
 * first load, pull-to-refresh and load-more all go through request, which asks paging_ for the
 * page and tags the call with its Load. The answer is either dropped as outdated or passed to
 * apply, which merges it into searchFriendArray_ and updates the table, footer and placeholder.
 * Each path must end with endRefreshing for the same Load, or its indicator would keep turning.
 */
#include "Contacts/SameDepartmentViewController.h"

#include "Contacts/ContactsTexts.h"
#include "Contacts/FriendListTableViewCell.h"
#include "Contacts/SearchFriendInfoViewController.h"
#include "Tool/NoDataView.h"
#include "Tool/ScreenMessage.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"

namespace sameDepartmentTexts = ContactsTexts::SameDepartment;

// Both nib arguments are ignored. areaType_ is set before the screen is returned, because
// viewDidLoad picks the title and sends the first request by it.
std::shared_ptr<SameDepartmentViewController> SameDepartmentViewController::initWithNibName(const std::string&,
                                                                                           const std::string&,
                                                                                           int areaType) {
  auto screen = AllocDeallocViewController::create<SameDepartmentViewController>();
  screen->areaType_ = areaType;
  return screen;
}

void SameDepartmentViewController::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  searchFriendArray_.clear();
  // 0 is the department, 1 the hospital and any other value the city; request makes the same
  // choice for the server, so the two must change together.
  setTitle(areaType_ == 0   ? sameDepartmentTexts::kDepartmentTitle
           : areaType_ == 1 ? sameDepartmentTexts::kHospitalTitle
                            : sameDepartmentTexts::kCityTitle);
  auto self = selfAs<SameDepartmentViewController>();
  tableView_ = ui::TableView::create(view()->bounds());
  tableView_->setTableFooterView(ui::View::create());
  tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  header_ = ui::RefreshHeader::create(self, &SameDepartmentViewController::beginRefresh);
  footer_ = ui::RefreshFooter::create(self, &SameDepartmentViewController::loadMore);
  tableView_->setRefreshHeader(header_);
  tableView_->setRefreshFooter(footer_);
  // Shown only while the server says more pages exist.
  footer_->setHidden(true);
  view()->addSubview(tableView_);
  noPatientView_ = NoDataView::create(view()->bounds());
  noPatientView_->setHidden(true);
  view()->addSubview(noPatientView_);
  getSameDepartmentData();
}

void SameDepartmentViewController::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  // The table and the placeholder are both made in viewDidLoad; a layout pass before that has
  // nothing to size.
  if (!tableView_) return;
  tableView_->setFrame(view()->bounds());
  noPatientView_->setFrame(view()->bounds());
}

void SameDepartmentViewController::getSameDepartmentData() {
  addLoading();
  request(Load::First);
}

void SameDepartmentViewController::beginRefresh() { request(Load::Refresh); }

void SameDepartmentViewController::loadMore() { request(Load::More); }

void SameDepartmentViewController::request(Load load) {
  // First and Refresh both ask for the first page and differ only in the indicator they end; More
  // asks for the page that follows.
  const ListPaging::Request sent = load == Load::More ? paging_.next() : paging_.first();
  const auto shared = areaType_ == 0   ? ContactsApi::Shared::Department
                      : areaType_ == 1 ? ContactsApi::Shared::Hospital
                                       : ContactsApi::Shared::City;
  std::weak_ptr<SameDepartmentViewController> weak = weakSelf<SameDepartmentViewController>();
  ContactsApi::findFriend(shared, sent.page, [weak, load, sent](const ApiAnswer<ContactsApi::ColleaguePage>& answer) {
    auto self = weak.lock();
    if (!self) return;
    // Done before the check for outdated answers, since a first load overtaken by a refresh must
    // still take its loading cover away.
    if (load == Load::First) self->removeLoading();
    // A newer first page has replaced the rows this answer would add to.
    if (!self->paging_.arrived(sent)) {
      self->endRefreshing(load);
      return;
    }
    self->apply(load, sent, answer);
  });
}

void SameDepartmentViewController::apply(Load load, const ListPaging::Request& request,
                                         const ApiAnswer<ContactsApi::ColleaguePage>& answer) {
  // An answer that is not accepted leaves the rows, the footer and paging_ as they were and only
  // ends the indicator.
  if (ScreenMessage::showNotAcceptedQuietly(answer)) return endRefreshing(load);
  // Must be read before takeById changes the array. With 20 rows held, load-more gives 20 and a
  // request that replaces the list gives 0.
  const std::size_t kept = ListPaging::replaces(request) ? 0 : searchFriendArray_.size();
  paging_.takeById(request, searchFriendArray_, answer.value(),
                   [](const SearchFriendModel& doctor) { return doctor.pid; });
  paging_.showFooter(footer_.get());
  const bool empty = searchFriendArray_.empty();
  // Exactly one of the table and the placeholder is visible after an accepted answer.
  tableView_->setHidden(empty);
  noPatientView_->setHidden(!empty);
  ListPaging::showRows(*tableView_, 0, kept, searchFriendArray_.size());
  endRefreshing(load);
}

// First has nothing to end here, because its cover is removed in request.
void SameDepartmentViewController::endRefreshing(Load load) {
  if (load == Load::Refresh) header_->endRefreshing();
  if (load == Load::More) footer_->endRefreshing();
}

int SameDepartmentViewController::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(searchFriendArray_.size());
}

std::shared_ptr<ui::TableViewCell> SameDepartmentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
  // at() throws for a row outside the array, so the row count must come from the same array.
  return FriendListTableViewCell::dequeue(table, searchFriendArray_.at(static_cast<std::size_t>(path.row)));
}

std::optional<double> SameDepartmentViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return FriendListTableViewCell::kRowHeight;
}

void SameDepartmentViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  // Unlike the cell lookup, a tap on a row the list no longer holds is ignored.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= searchFriendArray_.size()) return;
  auto card = AllocDeallocViewController::create<SearchFriendInfoViewController>();
  // The card gets its doctor before it is pushed, so the model is there when its view loads.
  card->setModel(searchFriendArray_[static_cast<std::size_t>(path.row)]);
  if (auto navigation = navigationController()) navigation->pushViewController(card, true);
}
