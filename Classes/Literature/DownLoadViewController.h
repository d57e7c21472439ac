#pragma once
// "下载", the paid full text of one literature record: what it costs, the doctor's points,
// paying by points or from the balance of a bound Wanfang account (with the binding form),
// the recharge link, and the confirm button that asks for the document's address, follows
// the download as a percentage and then opens the PDF. The server decides the charge; the
// screen keeps one request at a time, starts nothing while its download runs, and after a
// failure asks again and resumes the file with a fresh downloader. Leaving stops only this
// record's download.

#include <memory>
#include <string>

#include "Literature/LiteratureApi.h"
#include "Literature/MultiTaskModelDelegate.h"
#include "Literature/articleDetailMode.h"
#include "Tool/BasicViewController.h"
#include "ui/TextFieldDelegate.h"

namespace ui {
class Button;
class GestureRecognizer;
class Label;
class ScrollView;
class TapGestureRecognizer;
class TextField;
class View;
}  // namespace ui

class DownLoadViewController : public BasicViewController,
                               public MultiTaskModelDelegate,
                               public ui::TextFieldDelegate {
 public:
  static constexpr int kWanfangRadioTag = 100001;
  static constexpr int kFormConfirmTag = 1001;
  static constexpr double kFormHeight = 150;

  ~DownLoadViewController() override;

  const std::shared_ptr<articleDetailMode>& model() const { return model_; }
  // The record and the task of its full text; set before the screen is pushed.
  void setModel(std::shared_ptr<articleDetailMode> model) { model_ = std::move(model); }
  bool isWFDefault() const { return isWFDefault_; }

  // How far the page moves up while a field of the binding form is edited, on a screen of
  // that size: 150 points on one 480 high, 120 on one 320 wide, else none.
  static double keyboardOffset(double screenWidth, double screenHeight);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void requestDownLoad_DeatilConnection();
  void changeSecButtonAction();
  void WFButtonCLickAction();
  void getPointAction();
  void boundAction();
  void btnSureClick();
  void showImage();
  void sureDownLoadAction();

  void upDownLoadTaskModel(articleDetailMode& task) override;

  bool textFieldShouldBeginEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;

 private:
  void buildPage();
  void buildForm();
  void showCost(const LiteratureApi::Cost& cost);
  void choosePoints(bool chosen);
  void chooseWanfang(bool chosen);
  void showBound();
  void requestDeatil_BOUND_Connection();
  void requestDeatil_DOWNLOADING_Connection();
  void urlNotUserConnection(const std::string& url);
  void startDownload();
  void setProgressText(const std::string& text);
  void setConfirmBusy(bool busy);
  void scrollToTop();
  void alert(const std::string& message);
  int points() const;
  int cost() const;
  int chargeType() const;

  std::shared_ptr<articleDetailMode> model_;
  std::string point_;
  std::string koufen_;
  std::string type_;
  std::string msg_;
  bool isWFDefault_ = false;
  bool isArtDown_ = false;
  bool isDownLoad_ = false;
  bool isStartDownLoad_ = false;
  // A download request or a balance check is on its way.
  bool busy_ = false;

  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::Label> ArticleTitleLabel_;
  std::shared_ptr<ui::Label> userNumLabel_;
  std::shared_ptr<ui::Label> pointLabel_;
  std::shared_ptr<ui::Label> Availablelabel_;
  std::shared_ptr<ui::Button> changeButton_;
  std::shared_ptr<ui::Button> changeSecButton_;
  std::shared_ptr<ui::Button> getPointButton_;
  std::shared_ptr<ui::View> boundView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Button> BindingButton_;
  std::shared_ptr<ui::Button> WFButton_;
  std::shared_ptr<ui::Button> WFButtonSec_;
  std::shared_ptr<ui::Button> sureDownLoad_;
  std::shared_ptr<ui::Label> progressLabel_;
  std::shared_ptr<ui::View> userLoginView_;
  std::shared_ptr<ui::TextField> userTF_;
  std::shared_ptr<ui::TextField> passwTF_;
  std::shared_ptr<ui::TapGestureRecognizer> pageTap_;
};
