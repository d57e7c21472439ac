#pragma once
// The root screen of the "我的" tab: the signed-in user's header (avatar, name, department,
// hospital and title; a tap opens the profile) and the menu. The menu holds the rows
// whose screens the application has: the certification row, which opens the certification
// screen of the user's identity and tells its state, and for all but students My clinic.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Account/AccountScreens.h"
#include "Account/DoctorInfo.h"
#include "Account/PersonalInfo.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class Image;
class ImageView;
class Label;
class TableView;
}  // namespace ui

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
  // The certification row's state text for an identity code; nothing for a certified
  // expert (30).
  static std::optional<std::string> certifyStatus(int identifyState);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // The menu fills what the header leaves of the view.
  void viewDidLayoutSubviews() override;

  void certifyViewController(CertifyViewController& screen, bool success) override;

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  // The personal record from the server, once per screen.
  void loadInfo();
  // The menu of the current identity.
  void loadData();
  // The header from the stored records.
  void setUserInfo();
  // Which header lines show: the name lines, or the prompt (and for visitors the log-in button).
  void hiddenOrNot();
  // The header's action: the profile editor, or "请先登录" for a visitor.
  void fillInfoAction();
  void loginOrRegisterAction();
  void buildLayout();
  void openCertification();
  void openClinic(const std::string& title);
  // The student screens get the avatar: fetched from the doctor's photo address, or the
  // default picture; the screen is pushed when the picture is there.
  void withStudentIcon(std::function<void(std::shared_ptr<const ui::Image>)> then);
  void showBriefly(const std::string& text);
  void push(const std::shared_ptr<ui::ViewController>& screen);
  void refresh();

  int identifyState_ = 0;
  int identified_ = 0;
  bool isAnimation_ = false;
  DoctorInfo doctorInfo_;
  PersonalInfo personalInfo_;
  std::vector<MineGroupModel> doctorGroups_;
  std::shared_ptr<ui::View> infoView_;
  std::shared_ptr<ui::ImageView> userIcon_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> doctorIDLabel_;
  std::shared_ptr<ui::Label> hospitalLabel_;
  std::shared_ptr<ui::Label> positionLabel_;
  std::shared_ptr<ui::Label> whoLabel_;
  std::shared_ptr<ui::Button> loginRegisterBtn_;
  std::shared_ptr<ui::TableView> tbMine_;
};
