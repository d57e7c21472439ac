#pragma once
// The doctors who share the department, the hospital or the city with the signed-in doctor,
// 15 a page, with pull-down refresh and pull-up loading. A row opens the doctor's card; its
// "添加" the friend request.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Contacts/ContactsApi.h"
#include "Contacts/SearchFriendModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class NoDataView;
namespace ui {
class RefreshFooter;
class RefreshHeader;
class TableView;
}  // namespace ui

class SameDepartmentViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
 public:
  // `areaType`: 0 the department, 1 the hospital, anything else the city.
  static std::shared_ptr<SameDepartmentViewController> initWithNibName(const std::string& nibName,
                                                                       const std::string& bundle, int areaType);

  int areaType() const { return areaType_; }
  const std::vector<SearchFriendModel>& searchFriendArray() const { return searchFriendArray_; }
  std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
  std::shared_ptr<ui::RefreshHeader> header() const { return header_; }
  std::shared_ptr<ui::RefreshFooter> footer() const { return footer_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void getSameDepartmentData();
  void beginRefresh();
  void loadMore();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  enum class Load { First, Refresh, More };
  void request(Load load);
  void apply(Load load, const ListPaging::Request& request, const ApiAnswer<ContactsApi::ColleaguePage>& answer);
  void endRefreshing(Load load);

  int areaType_ = 0;
  std::vector<SearchFriendModel> searchFriendArray_;
  ListPaging paging_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<NoDataView> noPatientView_;
  std::shared_ptr<ui::RefreshHeader> header_;
  std::shared_ptr<ui::RefreshFooter> footer_;
};
