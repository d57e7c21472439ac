#pragma once
// The job page, "职位详情": the job's web page above a bar with the deliver button; once the
// service has told the doctor's state of the job, a collect button at the top right. A link
// whose address ends with "&enter" opens the employer's page; every other link loads in
// place. A visitor who touches collect or deliver gets the log-in and nothing is sent.
//
// One collect request at a time: a touch while one runs does nothing, and the reply is
// applied for the kind of request that was sent.

#include <memory>
#include <string>

#include "Jobs/EmployHomeModel.h"
#include "Tool/BasicViewController.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class Button;
class WebView;
}  // namespace ui

class MyResumeViewController : public BasicViewController, public ui::WebViewDelegate {
 public:
  static constexpr double kTimeout = 10;
  static constexpr double kBarHeight = 50;

  // The page of `job` (its id and address are read), ready to be pushed.
  static std::shared_ptr<MyResumeViewController> withJob(EmployHomeModel job);

  const EmployHomeModel& modelData() const { return modelData_; }
  void setModelData(EmployHomeModel model) { modelData_ = std::move(model); }
  // The collect state: "0" collected, "-1" after an un-collect; empty before the detail reply.
  const std::string& isSaved() const { return isSaved_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The detail request: the doctor's collect and delivery state of the job.
  void getPositionInfo();
  // The collect button.
  void RightDown(ui::Button& sender);
  // The deliver button.
  void onclickDeliverButton();

  bool shouldStartLoadWithRequest(ui::WebView& webView, const ui::WebRequest& request,
                                  NavigationType navigationType) override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

 private:
  void setNavRightBtn();
  void presentLogin();

  EmployHomeModel modelData_;
  std::string isSaved_;
  std::string isDeliver_;
  bool collecting_ = false;
  std::shared_ptr<ui::WebView> webView_;
  std::shared_ptr<ui::View> bottomBar_;
  std::shared_ptr<ui::Button> deliveryButton_;
};
