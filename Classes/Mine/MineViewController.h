#pragma once
// The root screen of the "我的" tab: the signed-in user's header (avatar, name, department,
// hospital and title; a tap opens the profile), for certified doctors the patient count and
// rating strip, a tip strip for those still to be certified, the daily sign-in at the right
// of the bar, and the menu whose sections and rows follow the user's identity, each row
// opening its screen.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/AccountScreens.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Mine/SignInModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class SignView;

// One menu row: its icon's picture name and its title (also the opened screen's title).
struct MineModel {
  std::string iconName;
  std::string title;
};

// One menu section.
struct MineGroupModel {
  std::vector<MineModel> items;
};

class MineViewController : public BasicViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public CertifyViewControllerDelegate {
 public:
  static constexpr double kTipHeight = 24;
  static constexpr double kHeaderHeight = 100;
  static constexpr double kCommentHeight = 56;
  // The width of a department text of this many characters or more is fixed.
  static constexpr int kLongDepartment = 8;
  static constexpr double kLongDepartmentWidth = 100;

  // The certification row's state text for an identity code; nothing for a certified
  // expert (30).
  static std::optional<std::string> certifyStatus(int identifyState);
  // The menu of an identity: its code, its kind and the code read afresh (which decides
  // the invitation section).
  static std::vector<MineGroupModel> menuFor(int identifyState, int identified, int freshCode);
  // The separator line types of row `row` of `rows` in section `section`.
  static std::vector<int> lineTypes(int section, int row, int rows);
  // The five star pictures and the rating text of `stat`, taken within 0 to 5.
  static std::array<std::string, 5> starImages(double stat);
  static std::string ratingText(double stat);
  // The department line's width: the text's own at 13 points, or a fixed 100 from 8 characters.
  static double departmentWidth(const std::string& text);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void certifyViewController(CertifyViewController& screen, bool success) override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  bool isTipShow() const { return isTipShow_; }
  bool isAnimation() const { return isAnimation_; }
  bool iconChange() const { return iconChange_; }
  // The sign-in card, made and filled from what the information told on first use.
  std::shared_ptr<SignView> winSignview();

 private:
  // The personal record from the server, once per screen; the sign-in information follows.
  void loadInfo();
  void loadData();
  void setUserInfo();
  void hiddenOrNot();
  void showTipView();
  void hiddenTipView();
  void showCommentView();
  void hiddenCommentView();
  // Lays the strips, the header and the menu out anew, the tip strip moving in half a second.
  void relayStrips();
  void fillInfoAction();
  void loginOrRegisterAction();
  void buildLayout();
  void buildCommentView(double width);
  void openCertification();
  void openClinic(const std::string& title);
  void openRow(const MineModel& model);
  // The student screens get the avatar: fetched from the doctor's photo address, or the
  // default picture; the screen is pushed when the picture is there.
  void withStudentIcon(std::function<void(std::shared_ptr<const ui::Image>)> then);
  void showBriefly(const std::string& text, bool success);
  void push(const std::shared_ptr<ui::ViewController>& screen);
  void refresh();
  void drawRows();

  // The daily sign-in.
  void signInAction();
  void loadSignData();
  void indexAction(ui::Button& button);
  void signInAnimation();
  void cancelAction();
  // The bar's sign-in button, in its signed (`signedIn`) or unsigned pictures.
  void setSignButton(bool signedIn);
  // The card's texts from the model; `colours` also sets the plus label's colour.
  void fillCard(SignView& card, bool colours);

  int identifyState_ = 0;
  int identified_ = 0;
  bool isAnimation_ = false;
  bool isTipShow_ = true;
  bool iconChange_ = false;
  bool commentShown_ = false;
  DoctorInfo doctorInfo_;
  PersonalInfo personalInfo_;
  std::vector<MineGroupModel> doctorGroups_;
  CellLineTool cellLineTool_;
  std::optional<SignInModel> signInModel_;
  RequestGeneration signGeneration_;
  std::shared_ptr<SignView> winSignview_;
  std::shared_ptr<ui::ImageView> signBg_;

  std::shared_ptr<ui::View> tipView_;
  std::shared_ptr<ui::View> infoView_;
  std::shared_ptr<ui::ImageView> userIcon_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> doctorIDLabel_;
  std::shared_ptr<ui::Label> hospitalLabel_;
  std::shared_ptr<ui::Label> positionLabel_;
  std::shared_ptr<ui::Label> whoLabel_;
  std::shared_ptr<ui::Button> loginRegisterBtn_;
  std::shared_ptr<ui::View> commentView_;
  std::shared_ptr<ui::Label> lbPatientCount_;
  std::shared_ptr<ui::Label> lbSource_;
  std::shared_ptr<ui::View> starView_;
  std::shared_ptr<ui::TableView> tbMine_;
};
