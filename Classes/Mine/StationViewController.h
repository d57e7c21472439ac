#pragma once
// The signed-in doctor's station page ("我的小站"), titled by its opener: a header from the
// stored doctor record (avatar, name, title, department, hospital, patients, score and
// stars), the introduction, the clinic's services and the reviews from the server, and a
// drawer on the right with the honours page and the name-card share.

#include <memory>
#include <string>
#include <vector>

#include "Account/DoctorInfo.h"
#include "Mine/StationInfo.h"
#include "Tool/BasicViewController.h"
#include "Tool/ImageViewLoader.h"
#include "Tool/SideDrawer.h"
#include "services/ShareDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
class View;
}  // namespace ui

class StationViewController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public services::ShareDelegate {
 public:
  // The services' icons by row; a row past them has none.
  static constexpr const char* kIconNames[] = {"fee_consult", "date_add", "doctor_phone", "doctor_family"};

  // The share's text for a hospital and department (either may be empty) and the link.
  static std::string shareText(const std::string& hospital, const std::string& department, const std::string& link);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;

  // The bar button: opens the drawer, or closes it when open.
  void drawerApperAction();
  void fixInfoAction();
  void shareAction();
  bool isDrawerOpen() const { return drawer_.isOpen(); }

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

 private:
  enum class Section { Introduction, Services, Reviews };

  void buildHeader();
  void buildDrawer();
  void loadUserInfo();
  void loadData();
  void closeDrawer(bool animated);

  DoctorInfo userInfo_;
  StationInfo info_;
  std::vector<Section> arrAll_;
  SideDrawer drawer_;
  std::shared_ptr<ui::View> homeView_;
  std::shared_ptr<ui::View> infoView_;
  std::shared_ptr<ui::View> buttomView_;
  std::shared_ptr<ui::ImageView> avatar_;
  std::shared_ptr<ui::Label> lbName_;
  std::shared_ptr<ui::Label> lbPosition_;
  std::shared_ptr<ui::Label> lbOffice_;
  std::shared_ptr<ui::Label> lbHospital_;
  std::shared_ptr<ui::Label> lbPatients_;
  std::shared_ptr<ui::Label> lbScore_;
  std::shared_ptr<ui::View> starView_;
  std::shared_ptr<ui::TableView> tableView_;
  ImageViewLoader avatarLoader_;
};
