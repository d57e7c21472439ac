#pragma once
// The points that lapse soon: how many and on which day, over their entries, 20 a page,
// with a way to the rules.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/MineApi.h"
#include "Mine/ScoreModels.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class RefreshFooter;
class TableView;
}  // namespace ui

class ScoreOverController : public BasicViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 106;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void getRecordData(bool first);
  void gotoRuleView();

  // The header's two lines; the second is empty until the day is known.
  std::string amountText() const;
  std::string expiryText() const;
  const std::vector<ScoreDetailModel>& arrScore() const { return arrScore_; }
  std::shared_ptr<ui::TableView> tbScore() const { return tbScore_; }
  std::shared_ptr<ui::RefreshFooter> footer() const { return footer_; }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;

 private:
  void loadMore() { getRecordData(false); }
  void apply(const ListPaging::Request& request, const ApiAnswer<MineApi::PointsPage>& answer);

  std::shared_ptr<ui::TableView> tbScore_;
  std::shared_ptr<ui::RefreshFooter> footer_;
  std::vector<ScoreDetailModel> arrScore_;
  std::string goneScoreStr_ = "0";
  std::optional<std::string> endTimeStr_;
  // The header's two lines, as shown, so that a page brings their figures in place.
  std::weak_ptr<ui::Label> amountLabel_;
  std::weak_ptr<ui::Label> expiryLabel_;
  CellLineTool cellLineTool_;
  ListPaging paging_;
};
