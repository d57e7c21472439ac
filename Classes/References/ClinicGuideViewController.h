#pragma once
// "临床指南": the clinical guides of one department ("0", all, at first), fifteen a page,
// with pull-down refresh and pull-up loading. "科室分类" picks the department; the search
// bar opens the guide search; a row opens the guide's page, and its button starts, pauses
// or retries the download of the guide's PDF in place (a failed one shows the network failure
// text, or that the phone's storage is full, as the guide's page does); a new first page
// leaves running downloads alone, and a guide's fresh row carries on its download. Leaving
// stops the downloads this list holds only, keeping their partial files.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "References/ClinicGuideModel.h"
#include "References/MTDownloadCellDelegate.h"
#include "References/ReferencesApi.h"
#include "References/ReferencesKeys.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/SearchBarDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class RefreshFooter;
class RefreshHeader;
class SearchBar;
class TableView;
}  // namespace ui

class ClinicGuideViewController : public BasicViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::SearchBarDelegate,
                                  public MultiTaskModelDelegate,
                                  public MTDownloadCellDelegate {
 public:
  ~ClinicGuideViewController() override;

  const std::string& selectId() const { return selectId_; }
  const std::vector<std::shared_ptr<ClinicGuideModel>>& rows() const { return rows_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  // The first page again (the pull, and after a department was chosen).
  void refresh();
  // The next page.
  void loadMore();
  // Shows the department picker.
  void selectDepartment();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
  void downLoadCell(ClinicGuideTableViewCell& cell, ui::Button& button) override;
  // A row's task reports: its row, when shown, draws the task as it now stands.
  void upDownTaskModel(ClinicGuideModel& model) override;

 private:
  enum class Load { First, Refresh, More };
  void request(Load load);
  void apply(Load load, const ListPaging::Request& request, const ApiAnswer<ReferencesApi::GuidePage>& answer);
  void endRefreshing(Load load);
  // Rows of guides in `fresh` carry on the downloads the list's earlier rows (`running`)
  // started, running or ended; the rest of `running` that still download are kept apart.
  void carryDownloads(std::vector<std::shared_ptr<ClinicGuideModel>> running,
                      const std::vector<std::shared_ptr<ClinicGuideModel>>& fresh);

  std::string selectId_ = ReferencesKeys::kAllDepartments;
  std::vector<std::shared_ptr<ClinicGuideModel>> rows_;
  // Guides whose download runs though no row lists them any more (a first page came since):
  // they go on, and stop when the list goes.
  std::vector<std::shared_ptr<ClinicGuideModel>> unlisted_;
  // A first page supersedes every load on its way; a next page waits for none, and is dropped
  // when a first page was taken in since it was asked.
  ListPaging paging_;
  bool loadingMore_ = false;
  std::shared_ptr<ui::TableView> clinicGuideTableView_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::shared_ptr<ui::RefreshHeader> header_;
  std::shared_ptr<ui::RefreshFooter> footer_;
};
