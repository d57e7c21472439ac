#pragma once
// The results of the advanced job search, "高级搜索": the offers that meet the conditions,
// twenty a page, pull down for the first page again and pull up for the next; a row opens
// the job's page. A failure with no rows shows the network placeholder in the table; an
// empty first page hides the table under "抱歉，暂无相关职位".
//
// One request at a time: a pull-up while one is under way asks nothing; a pull-down starts
// over, and a reply to an earlier request then only stops its header or footer. A reply
// whose list is not the expected shape counts as a refusal.

#include <memory>
#include <vector>

#include "Jobs/EmployHomeModel.h"
#include "Jobs/JobsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class SearchResultController : public BasicViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kNoMoreSeconds = 0.5;
  static constexpr double kEmptyHeightRatio = 0.6;

  // The conditions, blanks already " ", set before the push.
  void setConditions(JobsApi::Conditions conditions) { conditions_ = std::move(conditions); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The pull-down and the pull-up.
  void beginRefresh();
  void loadMore();

  // The page a next pull-up asks for.
  int page() const { return paging_.nextPage(); }
  const std::vector<EmployHomeModel>& arrSearch() const { return arrSearch_; }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  // Sends the first or the next page under the loading overlay.
  void searchData(bool refresh);
  void apply(const ListPaging::Request& request, const ApiAnswer<JobsApi::SearchPage>& answer);
  void endRefreshing();
  void addSubViewWithoutData();

  JobsApi::Conditions conditions_;
  std::vector<EmployHomeModel> arrSearch_;
  ListPaging paging_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::TableView> tbSearch_;
};
