#pragma once
// "患者管理": the doctor's patients in the server's order with the number of new patients,
// a search by name over them, and a drawer from the right that leads to the groups and to
// adding patients. The list is asked for anew on every appearance; only the reply to the
// newest request is shown. Made with create<ManagePatientsViewController>() and pushed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Patients/PatientModel.h"
#include "Patients/PatientsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/SearchBarDelegate.h"
#include "ui/SearchDisplayDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
class SearchBar;
class SearchDisplayController;
class TableView;
class View;
}  // namespace ui

class ManagePatientsViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::SearchBarDelegate,
                                     public ui::SearchDisplayDelegate {
 public:
  static constexpr double kDrawerWidth = 130;
  static constexpr double kDrawerDuration = 0.3;

  // The patients whose name holds the query of `text` (SearchText: blanks around it aside,
  // case kept), in their order.
  static std::vector<PatientModel> matches(const std::vector<PatientModel>& patients, std::string_view text);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  // Closes an open drawer at once, then leaves.
  void comeBack() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void textDidChange(ui::SearchBar& searchBar, const std::string& searchText) override;
  void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;
  void willShowSearchResultsTableView(ui::SearchDisplayController&, ui::TableView& tableView) override;

 private:
  void getPatientsList();
  void showList(const PatientsApi::PatientList& list);
  const std::vector<PatientModel>& rowsOf(const ui::TableView& tableView) const;
  void RightDown();
  // The cover's tap: closes the drawer at once.
  void closeMenu();
  void setMenuOpen(bool open, bool animated);
  // The drawer as the three constants place it.
  void layoutDrawer();
  void onclickRightDrawerButton(ui::Button& sender);
  void onclickNewPatientButton();
  bool isMenuOpen() const;

  std::vector<PatientModel> patientsArr_;
  std::vector<PatientModel> fiterData_;
  RequestGeneration latestLoad_;

  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::SearchDisplayController> searchController_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> myPatientLabel_;
  std::shared_ptr<ui::Label> myNewPatientLabel_;
  std::shared_ptr<ui::View> noPatientView_;
  std::shared_ptr<ui::View> rightView_;
  std::shared_ptr<ui::View> fullView_;
  std::shared_ptr<ui::LayoutConstraint> viewLeading_;
  std::shared_ptr<ui::LayoutConstraint> viewTrailing_;
  std::shared_ptr<ui::LayoutConstraint> rightViewTrailing_;
};
