#pragma once
// One column of appointment-slot orders: the orders of one state, ten a page, with a
// pull-down that loads page 1 again and a pull-up for the next page, an empty-list view, a
// state picture per order and the order's detail page on a tap. The list keeps its
// column's state for every load and every detail, and loads page 1 again whenever an order
// changed ("reloadReservation").

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class NoDataView;

class ReservationPlusTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static std::shared_ptr<ReservationPlusTableView> create(ui::Rect frame, std::string state);
  ReservationPlusTableView(ui::Rect frame, std::string state);

  const std::string& state() const { return state_; }
  const std::vector<ReservationPlusListModel>& reservationPlusArr() const { return reservationPlusArr_; }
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
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  enum class Load { First, Refresh, More };

  void send(Load load);
  void received(Load load, const ApiAnswer<ClinicApi::OrderPage>& answer);
  void applyNoDataRule();

  std::string state_;
  std::vector<ReservationPlusListModel> reservationPlusArr_;
  // Counts the loads that replace the rows: a next page asked for before the latest of
  // them belongs to rows that are gone.
  std::uint64_t generation_ = 0;
  std::shared_ptr<NoDataView> noDataView_;
};
