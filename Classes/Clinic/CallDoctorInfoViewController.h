#pragma once
// A phone-doctor order's page, "电话医生": the server's page of the order (see
// ClinicApi::phoneOrderDetailAddress) in a web view, loaded once when it opens; a page that
// fails to load is covered by the network-error placeholder.

#include <string>
#include <utility>

#include "Tool/WebPageViewController.h"

class CallDoctorInfoViewController : public WebPageViewController {
 public:
  const std::string& order_id() const { return order_id_; }
  // Set before the page is pushed.
  void setOrder_id(std::string orderId) { order_id_ = std::move(orderId); }

  void viewDidLoad() override;

 private:
  std::string order_id_;
};
