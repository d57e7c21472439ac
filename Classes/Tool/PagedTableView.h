#pragma once
// What the paged lists that are their own table (a column of questions, a column of orders)
// set up alike: the list as its own data source and delegate, a pull-down header, a pull-up
// footer hidden until a reply says more pages follow, an empty-list view laid over the list,
// hidden at first, and a notice that refreshes the list while it lives.

#include <memory>
#include <string>

#include "Tool/NoDataView.h"
#include "base/NotificationCenter.h"
#include "ui/RefreshFooter.h"
#include "ui/RefreshHeader.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace PagedTableView {

// The header runs `refresh`, the footer `more`; returns the empty-list view.
template <typename List>
std::shared_ptr<NoDataView> setUp(const std::shared_ptr<List>& list, void (List::*refresh)(), void (List::*more)()) {
  list->setDataSource(std::weak_ptr<ui::TableViewDataSource>(list));
  list->setDelegate(std::weak_ptr<ui::TableViewDelegate>(list));
  list->setRefreshHeader(ui::RefreshHeader::create(list, refresh));
  auto footer = ui::RefreshFooter::create(list, more);
  footer->setHidden(true);
  list->setRefreshFooter(footer);
  const ui::Rect frame = list->frame();
  auto noData = NoDataView::create({0, 0, frame.width(), frame.height()});
  noData->setHidden(true);
  list->addSubview(noData);
  return noData;
}

// Every `notice` runs `refresh` of the list while the list lives, and no longer.
template <typename List>
void refreshOn(const std::shared_ptr<List>& list, const std::string& notice, void (List::*refresh)()) {
  std::weak_ptr<List> weak = list;
  base::NotificationCenter::defaultCenter().addObserver(std::weak_ptr<void>(weak), notice,
                                                        [weak, refresh](const base::Notification&) {
                                                          if (auto shown = weak.lock()) ((*shown).*refresh)();
                                                        });
}

}  // namespace PagedTableView
