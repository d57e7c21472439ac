#pragma once
// The doctor's collected jobs, "收藏的职位": the total above the list, the jobs page by page
// (pull down for the first page again, pull up for the next), a row opening the job's page,
// and a swipe that takes a job out of the collection. The row that leaves is the row of the
// job whose removal was sent, wherever it stands once the reply comes.

#include <memory>
#include <string>

#include "Jobs/JobPages.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class TableView;
class View;
}  // namespace ui

class MySendResumeViewController : public BasicViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
 public:
  static constexpr double kCountHeight = 30;
  static constexpr double kRowHeight = 80;
  static constexpr double kEmptyRatio = 0.3;

  // The list, opened from the row `from` of the doctor's job centre.
  static std::shared_ptr<MySendResumeViewController> from(int from);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  int number() const { return number_; }
  int indexNumber() const { return indexNumber_; }
  const std::vector<EmployHomeModel>& homeArray() const { return pages_.rows(); }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<ui::View>& nodataView() const { return nodataView_; }

  // The first page under the loading overlay; a pull-down's first page; the next page.
  void getData();
  void beginRefresh();
  void loadMore();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCell::EditingStyle style, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  enum class Load { First, Refresh, More };
  void request(Load load);
  void apply(Load load, const JobPages::Request& request, const ApiAnswer<JobsApi::JobPage>& answer);
  void endRefreshing(Load load);
  void removeJob(const std::string& jobId);
  void showCount();

  int number_ = 0;
  int indexNumber_ = 0;
  JobPages pages_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> countLabel_;
  std::shared_ptr<ui::View> nodataView_;
};
