#pragma once
// What the order columns of the clinic's services share: one list per order state, ten
// orders a page, with a pull-down that loads page 1 again in place of the rows held, a
// pull-up for the page after the last one taken in, a footer shown while the state holds
// more orders than the list, and an empty-list view. Each list keeps its own state for every
// load. A reply the paging (`ListPaging`) drops only stops its header or footer. The
// service's list says how a page is asked for, how a row looks and what a tap opens.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/OrderPage.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ListPaging.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class NoDataView;

template <typename Order>
class OrderColumnTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  using Page = OrderPageOf<Order>;

  const std::string& state() const { return state_; }
  std::shared_ptr<NoDataView> noDataView() const { return noDataView_; }

  // The first page of `state`, which becomes the list's state.
  void getHomeColumnAllData(const std::string& state);
  // Starts the pull-down header, which loads page 1 again.
  void tableHeaderBeginRefresh();
  // Page 1 again, in place of the rows held.
  void beginRefresh();
  // The page after the rows held.
  void loadMore();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;

 protected:
  // Where the services' columns differ.
  struct Rules {
    // A refusal without a message still shows its alert, with an empty message.
    bool alertsEmptyRefusal = false;
    // A next page shows or hides the empty-list view as a first page does; otherwise it
    // leaves the view as it was.
    bool nextPageTouchesEmptyView = true;
  };

  OrderColumnTableView(ui::Rect frame, std::string state, Rules rules);
  // The header, footer and empty-list view of a list just made.
  static void setUp(const std::shared_ptr<OrderColumnTableView>& list);

  const std::vector<Order>& orders() const { return orders_; }
  // Asks for page `page` (from 1) of the list's state.
  virtual void request(int page, ApiDone<Page> done) = 0;
  // The order's id: an order a page brings again (the orders moved between two pages) is not
  // listed twice.
  virtual const std::string& orderId(const Order& order) const = 0;

 private:
  enum class Load { First, Refresh, More };

  void send(Load load);
  void received(Load load, const ListPaging::Request& request, const ApiAnswer<Page>& answer);
  void applyNoDataRule();
  // The header of a pull-down or the footer of a pull-up stops; a first load touches neither.
  void stopAnimation(Load load);

  std::string state_;
  Rules rules_;
  std::vector<Order> orders_;
  ListPaging paging_;
  std::shared_ptr<NoDataView> noDataView_;
};
