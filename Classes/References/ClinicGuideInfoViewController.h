#pragma once
// "临床指南详情", the page of one clinical guide: its web page, a bottom bar with the
// guide's title, its size and the one button that downloads the PDF, follows the download
// and then opens the file, and a menu sliding in from the right with the guide's comments,
// praise, collect and share.
// The page hears the guide's download reports, and writes the guide's download record
// every time it disappears. One praise and one collect request at a time.

#include <functional>
#include <memory>
#include <string>

#include "References/ClinicGuideModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/SideDrawer.h"
#include "services/ShareDelegate.h"
#include "ui/WebViewDelegate.h"

namespace ui {
class Button;
class Label;
class View;
class WebView;
}  // namespace ui

class ClinicGuideInfoViewController : public BasicViewController,
                                      public MultiTaskModelDelegate,
                                      public ui::WebViewDelegate,
                                      public services::ShareDelegate {
 public:
  static constexpr const char* kNibName = "ClinicGuideInfoViewController";
  static constexpr double kMenuWidth = 130;
  static constexpr double kBottomHeight = 49;
  // The menu buttons' tags.
  static constexpr int kCommentTag = 600;
  static constexpr int kPraiseTag = 601;
  static constexpr int kCollectTag = 602;
  static constexpr int kShareTag = 603;

  // The page of the guide; it takes the record's download reports.
  static std::shared_ptr<ClinicGuideInfoViewController> initWithNibName(const std::string& nibName,
                                                                        std::shared_ptr<ClinicGuideModel> data);
  ~ClinicGuideInfoViewController() override;

  const std::shared_ptr<ClinicGuideModel>& modelData() const { return modelData_; }
  void setModelData(std::shared_ptr<ClinicGuideModel> data) { modelData_ = std::move(data); }
  bool ispraise() const { return ispraise_; }
  bool iscollection() const { return iscollection_; }
  // "CollectedList" when the collections list opened the page; with `resumeBlock`, a guide
  // removed from the collection here is handed back and the page closes.
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  void setResumeBlock(std::function<void(const ClinicGuideModel&)> block) { resumeBlock_ = std::move(block); }

  std::shared_ptr<ui::WebView> infoWebView() const { return infoWebView_; }
  std::shared_ptr<ui::View> bottomView() const { return bottomView_; }
  std::shared_ptr<ui::Button> downloadButton() const { return downloadButton_; }
  std::shared_ptr<ui::Label> praiseLabel() const { return praiseLabel_; }
  std::shared_ptr<ui::Label> collectLabel() const { return collectLabel_; }
  const SideDrawer& menu() const { return drawer_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewDidDisappear(bool animated) override;

  void upDownTaskModel(ClinicGuideModel& model) override;

  void webViewDidStartLoad(ui::WebView& webView) override;
  void webViewDidFinishLoad(ui::WebView& webView) override;
  void didFailLoadWithError(ui::WebView& webView, const net::Error& error) override;

  // A share ended: the event of its target, and "znshare" when it went through.
  void didFinishShare(const services::ShareResponse& response) override;

  // The navigation bar's menu button: opens or closes the menu.
  void menuAction();
  void downloadAction(ui::Button& sender);
  void menuItemAction(ui::Button& sender);

 private:
  void buildBottomBar();
  void buildMenu();
  void showTaskState();
  void presentLogin();
  void commentsAction();
  void praiseAction();
  void collectAction();
  void shareAction();
  void setCollected(bool collected);
  void setPraised(bool praised);
  bool isVisitor() const;

  std::shared_ptr<ClinicGuideModel> modelData_;
  bool ispraise_ = false;
  bool iscollection_ = false;
  std::string flag_;
  std::function<void(const ClinicGuideModel&)> resumeBlock_;
  bool praising_ = false;
  bool collecting_ = false;
  bool loading_ = false;

  std::shared_ptr<ui::WebView> infoWebView_;
  std::shared_ptr<ui::View> bottomView_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> filesizeLabel_;
  std::shared_ptr<ui::Button> downloadButton_;
  std::shared_ptr<ui::Button> praiseButton_;
  std::shared_ptr<ui::Button> collectButton_;
  std::shared_ptr<ui::Label> praiseLabel_;
  std::shared_ptr<ui::Label> collectLabel_;
  SideDrawer drawer_;
};
