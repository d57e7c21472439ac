#pragma once
// One column of appointment-slot orders (see OrderColumnTableView): a state picture per
// order and the order's detail page on a tap, chosen by the list's own state. Every list
// loads page 1 again whenever an order changed ("reloadReservation").

#include <memory>
#include <string>
#include <vector>

#include "Clinic/OrderColumnTableView.h"
#include "Clinic/ReservationPlusListModel.h"

class ReservationPlusTableView : public OrderColumnTableView<ReservationPlusListModel> {
 public:
  static std::shared_ptr<ReservationPlusTableView> create(ui::Rect frame, std::string state);
  ReservationPlusTableView(ui::Rect frame, std::string state);

  const std::vector<ReservationPlusListModel>& reservationPlusArr() const { return orders(); }

  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 protected:
  void request(int page, ApiDone<Page> done) override;
  const std::string& orderId(const ReservationPlusListModel& order) const override { return order.reservationId; }
};
