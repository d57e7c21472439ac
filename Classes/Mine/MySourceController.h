#pragma once
// The doctor's points page: the points and the expiring points in a header that leads to
// the rules, the expiring points and the recharge, over the ledger's entries, 20 a page.

#include <memory>
#include <optional>
#include <vector>

#include "Mine/MineApi.h"
#include "Mine/ScoreModels.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class RefreshFooter;
class TableView;
}  // namespace ui

class MySourceController : public BasicViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 225;
  static constexpr double kSectionHeaderHeight = 66;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The first page (`first`) or the page after the last one loaded. A visitor is told to log
  // in and nothing is sent.
  void getRecordData(bool first);
  void showMessage(const std::string& text);
  void showAndDisHud(const std::string& text);
  // The recharge entry: certified doctors and experts reach the recharge page.
  void rechargeGate();

  const std::vector<ScoreDetailModel>& arrRecord() const { return arrRecord_; }
  const std::optional<AllScoreModel>& allScoreModel() const { return allScoreModel_; }
  std::shared_ptr<ui::TableView> tbSource() const { return tbSource_; }
  std::shared_ptr<ui::RefreshFooter> footer() const { return footer_; }
  // The height of the row shown while there is no entry.
  double noDataHeight();

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  void loadMore() { getRecordData(false); }
  void apply(const ListPaging::Request& request, const ApiAnswer<MineApi::PointsPage>& answer);

  std::shared_ptr<ui::TableView> tbSource_;
  std::shared_ptr<ui::RefreshFooter> footer_;
  std::vector<ScoreDetailModel> arrRecord_;
  std::optional<AllScoreModel> allScoreModel_;
  CellLineTool cellLineTool_;
  ListPaging paging_;
};
