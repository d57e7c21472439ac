/*
 * Runs a paged list whose requests, cells and item pages come from subclasses. Opening, pull-down
 * and pull-up all go through load(), which asks paging_ for a page number and sends it with
 * request(); the reply returns to received() together with the load it belongs to. There arrList_
 * is changed first and the table told afterwards, because the data source methods read their rows
 * and counts straight from arrList_.
 */
#include "References/HandbookItemList.h"

#include "Account/DoctorInfo.h"
#include "References/HandbookRows.h"
#include "ui/NavigationController.h"
#include "ui/RefreshFooter.h"
#include "ui/TableView.h"

void HandbookItemList::viewDidLoad() {
  BasicViewController::viewDidLoad();
  setEdgesForExtendedLayout(ui::RectEdgeNone);
  const std::string pid = DoctorInfo::doctorInfo().pid;
  userid_ = pid.empty() ? "0" : pid;
  tbList_ = ui::TableView::create(view()->bounds());
  tbList_->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
  tbList_->setTableFooterView(ui::View::create());
  // The screen owns the table, so the table and its refresh blocks get weak references only;
  // strong ones would form a cycle that keeps both alive.
  auto self = selfAs<HandbookItemList>();
  tbList_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
  tbList_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
  std::weak_ptr<HandbookItemList> weak = self;
  HandbookRows::addRefreshers(
      *tbList_,
      [weak] {
        if (auto shown = weak.lock()) shown->refresh();
      },
      [weak] {
        if (auto shown = weak.lock()) shown->loadMore();
      });
  view()->addSubview(tbList_);
  load(true);
}

void HandbookItemList::viewDidLayoutSubviews() {
  BasicViewController::viewDidLayoutSubviews();
  if (tbList_) tbList_->setFrame(view()->bounds());
}

void HandbookItemList::refresh() { load(true); }

void HandbookItemList::loadMore() { load(false); }

void HandbookItemList::load(bool first) {
  // The footer is already spinning when its block runs, so it has to be stopped here even though
  // nothing is sent.
  if (!first && paging_.isLoading()) {
    // The page under way comes first.
    if (auto footer = tbList_->refreshFooter()) footer->endRefreshing();
    return;
  }
  const ListPaging::Request asked = first ? paging_.first() : paging_.next();
  auto weak = weakSelf<HandbookItemList>();
  request(asked.page, [weak, load = asked](const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
    if (auto self = weak.lock()) self->received(load, answer);
  });
}

void HandbookItemList::received(const ListPaging::Request& load,
                                const ApiAnswer<ReferencesApi::HandbookPage>& answer) {
  // Returns without touching the refresh controls, since the newer load is still out and its own
  // reply ends them.
  if (!paging_.arrived(load)) return;
  if (answer.isFailed()) {
    // Rows already shown stay when the request fails; only an empty list gets the placeholder.
    if (arrList_.empty()) addSubviewWithNoData(tbList_, kNetworkErrorTag);
    HandbookRows::endRefreshing(*tbList_);
    return;
  }
  // An earlier end of the data may have hidden the footer, so a reply brings it back before
  // showNoMore() can hide it again.
  HandbookRows::showLoader(*tbList_, true);
  if (answer.isAccepted()) {
    const auto& rows = answer.value().rows;
    // Must be read before takeById() changes the list. With 20 rows held, a next page gives 20
    // here, while a load that replaces the list gives 0.
    const std::size_t kept = ListPaging::replaces(load) ? 0 : arrList_.size();
    paging_.takeById(load, arrList_, rows, !rows.empty(), ListPaging::idMember("id"));
    if (!arrList_.empty()) removeErrorView(tbList_, kNetworkErrorTag);
    if (rows.empty()) HandbookRows::showNoMore(tbList_, hidesLoaderLater());
    // The row that was last loses its closing line.
    ListPaging::showRows(*tbList_, 0, kept, arrList_.size(), true);
    HandbookRows::endRefreshing(*tbList_);
    return;
  } else {
    auto weak = weakSelf<HandbookItemList>();
    // The block is asked after the message has gone, so it tests the list as it is then, not as it
    // is now.
    HandbookRows::showLoadFailed(*this, tbList_, [weak] {
      auto self = weak.lock();
      return self && self->arrList_.empty();
    });
  }
  tbList_->reloadData();
  HandbookRows::endRefreshing(*tbList_);
}

int HandbookItemList::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(arrList_.size()); }

std::shared_ptr<ui::TableViewCell> HandbookItemList::cellForRowAtIndexPath(ui::TableView& table,
                                                                           const ui::IndexPath& path) {
  return cell(table, arrList_.at(static_cast<std::size_t>(path.row)), path.row, static_cast<int>(arrList_.size()));
}

std::optional<double> HandbookItemList::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
  return HandbookRows::kRowHeight;
}

void HandbookItemList::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  table.deselectRowAtIndexPath(path, true);
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= arrList_.size()) return;
  auto page = itemPage(arrList_.at(static_cast<std::size_t>(path.row)));
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}
