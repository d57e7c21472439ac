#pragma once
// One column of phone-doctor orders (see OrderColumnTableView): each row shows the order
// number, the fee and the length of the call, and opens the order's page. A refusal
// without a message still shows its alert; a next page leaves the empty-list view as it was.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/CallDoctorListModel.h"
#include "Clinic/OrderColumnTableView.h"

class CallDoctorTableView : public OrderColumnTableView<CallDoctorListModel> {
 public:
  static std::shared_ptr<CallDoctorTableView> create(ui::Rect frame, std::string state);
  CallDoctorTableView(ui::Rect frame, std::string state);

  const std::vector<CallDoctorListModel>& callDoctorArray() const { return orders(); }

  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 protected:
  void request(int page, ApiDone<Page> done) override;
  const std::string& orderId(const CallDoctorListModel& order) const override { return order.orderId; }
};
