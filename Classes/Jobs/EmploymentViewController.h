#pragma once
// The job centre, "招聘中心": the job offers page by page (pull down for the first page
// again, pull up for the next), a row opening the job's page; a strip with the advanced
// search and a search bar that opens the search screen on the job search; at the top right
// the doctor's own job centre, or the log-in for a visitor.
// The rows are paged as every job list is (`JobPages`).

#include <memory>
#include <string>
#include <vector>

#include "Jobs/JobPages.h"
#include "Jobs/JobsApi.h"
#include "Tool/BasicViewController.h"
#include "ui/SearchBarDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class SearchBar;
class TableView;
class View;
}  // namespace ui

class EmploymentViewController : public BasicViewController,
                                 public ui::SearchBarDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  static constexpr double kStripHeight = 60;
  static constexpr double kSearchBarX = 60;
  static constexpr double kSearchBarY = 8;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The first page under the loading overlay; a pull-down's first page; the next page.
  void getHomeData();
  void beginRefresh();
  void loadMore();
  // The bar button at the top right.
  void RightDown();
  // The advanced-search button of the strip.
  void gotoHighSearchView();

  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  enum class Load { First, Refresh, More };
  void request(Load load);
  void apply(Load load, const JobPages::Request& request, const ApiAnswer<JobsApi::JobPage>& answer);
  void endRefreshing(Load load);
  void addSearchBar();

  JobPages pages_;
  bool isCancel_ = false;
  std::shared_ptr<ui::View> seatchView_;
  std::shared_ptr<ui::View> leftView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::TableView> tableView_;
};
