#pragma once
// An appointment-slot order's detail page, "详情": the order number, the clinic half-day and
// the state picture over the server's page of the order. The page loads once, when it opens.

#include <memory>

#include "Clinic/ReservationPlusListModel.h"
#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class ImageView;
class Label;
class WebView;
}  // namespace ui

class ReservationOrderPage : public BasicViewController, public ui::WebViewDelegate {
 public:
  const ReservationPlusListModel& model() const { return model_; }
  void setModel(ReservationPlusListModel model) { model_ = std::move(model); }

  std::shared_ptr<ui::WebView> webview() const { return webview_; }
  std::shared_ptr<ui::Label> orderIdLabel() const { return orderIdLabel_; }
  std::shared_ptr<ui::Label> orderTimeLabel() const { return orderTimeLabel_; }
  std::shared_ptr<ui::ImageView> stateImageView() const { return stateImageView_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

 protected:
  ReservationOrderPage() = default;
  // The height the page keeps under its web page (the action buttons).
  virtual double bottomHeight() const { return 0; }

 private:
  ReservationPlusListModel model_;
  std::shared_ptr<ui::WebView> webview_;
  std::shared_ptr<ui::Label> orderIdLabel_;
  std::shared_ptr<ui::Label> orderTimeLabel_;
  std::shared_ptr<ui::ImageView> stateImageView_;
};
