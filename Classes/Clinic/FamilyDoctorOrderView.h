#pragma once
// The order page of the family-doctor screen: two sub-tabs, orders in service ("服务中")
// and orders served ("已服务"), over one paged list of the orders of the sub-tab chosen.
// Every load asks for the type chosen when it was sent; a reply for a type no longer chosen
// is dropped (its header or footer still stops), so the list never shows one type's rows
// under the other's tab.

#include <memory>
#include <string>
#include <vector>

#include "Clinic/ClinicApi.h"
#include "Clinic/FamilyDoctorPageView.h"

namespace ui {
class Button;
}

class FamilyDoctorOrderView : public FamilyDoctorPageView {
 public:
  static constexpr double kBarHeight = 40;
  // The in-service sub-tab's tag; the served one's is another.
  static constexpr int kInServiceTag = 1000;
  static constexpr int kServedTag = 1001;

  static std::shared_ptr<FamilyDoctorOrderView> create(ui::Rect frame);
  explicit FamilyDoctorOrderView(ui::Rect frame);

  // The order type the sub-tabs stand on: ClinicApi::kFamilyInService or kFamilyServed.
  const std::string& index() const { return index_; }
  const std::vector<FamilyDoctorOrderModel>& orderArray() const { return orderArray_; }
  std::shared_ptr<ui::TableView> orderTableView() const { return tableView(); }

  // Page 1 of the orders of `type`.
  void getHomeColumnAllData(const std::string& type);
  // Both sub-tabs' action: in service for the in-service button, served for the other.
  void onclickBottomViewBtn(ui::Button& button);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void setUp();
  void send(Load load) override;
  void sendType(Load load, const std::string& type);
  void received(Load load, const ListPaging::Request& request, const ApiAnswer<ClinicApi::FamilyOrderPage>& answer);
  void markSubTab(const ui::Button& chosen);

  std::string index_ = ClinicApi::kFamilyInService;
  std::vector<FamilyDoctorOrderModel> orderArray_;
  // Held by reference: the in-service button shares its tag with the screen's orders button.
  std::shared_ptr<ui::Button> serviceIngButton_;
  std::shared_ptr<ui::Button> servicedButton_;
};
