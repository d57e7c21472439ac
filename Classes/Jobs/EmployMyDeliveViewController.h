#pragma once
// The doctor's deliveries, "投递的职位": the filter buttons "全部" and "被查看", the total,
// the deliveries of the filter page by page with the employer's viewing state at the right,
// a row opening the job's page. Only the answers of the filter now chosen count: a page of a
// filter left behind is dropped when it comes.

#include <memory>
#include <string>

#include "Jobs/JobPages.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class Label;
class TableView;
class View;
}  // namespace ui

class EmployMyDeliveViewController : public BasicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
 public:
  static constexpr double kButtonHeight = 40;
  static constexpr double kCountHeight = 30;
  static constexpr double kRowHeight = 80;
  static constexpr double kEmptyRatio = 0.3;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // 0 all deliveries, 1 those an employer has viewed.
  int index() const { return index_; }
  const std::vector<EmployHomeModel>& homeArray() const { return pages_.rows(); }
  const std::shared_ptr<ui::Button>& allButton() const { return allButton_; }
  const std::shared_ptr<ui::Button>& showButton() const { return showButton_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<ui::View>& nodataView() const { return nodataView_; }
  const std::shared_ptr<ui::Label>& nodataLabel() const { return nodataLabel_; }

  void onclickAllButton();
  void onclickShowButton();
  // The first page of the filter; a pull-down's first page; the next page.
  void getData();
  void beginRefresh();
  void loadMore();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  enum class Load { First, Refresh, More };
  void choose(int index);
  void request(Load load);
  void apply(Load load, const JobPages::Request& request, const ApiAnswer<JobsApi::JobPage>& answer);
  void endRefreshing(Load load);
  void layoutTop();

  int index_ = 0;
  JobPages pages_;
  std::shared_ptr<ui::Button> allButton_;
  std::shared_ptr<ui::Button> showButton_;
  std::shared_ptr<ui::Label> countLabel_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> nodataView_;
  std::shared_ptr<ui::Label> nodataLabel_;
};
