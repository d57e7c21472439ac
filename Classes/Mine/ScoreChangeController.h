#pragma once
// The points recharge: the doctor's points and wallet balance over four fixed packs that
// turn wallet money into points; a pack the balance covers opens the exchange.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/ScoreModels.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
class View;
}  // namespace ui

class ScoreChangeController : public BasicViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
 public:
  static constexpr double kHeaderHeight = 141;
  static constexpr double kRowHeight = 50;
  static constexpr double kFooterHeight = 50;

  // An amount of yuan as the server or a pack writes it: "," dropped, read from its leading
  // number; 0 when there is none, or when it is negative or not finite.
  static double amountOf(const std::string& text);
  // What a pack's texts stand for: its price ("￥5" → "5") and its points ("5000积分" → "5000").
  static std::string priceOf(const ScoreListModel& pack);
  static std::string pointsOf(const ScoreListModel& pack);
  // The white band of the points (left half) and the balance (right half) with its line
  // below, as the recharge and the exchange pages show them.
  static std::shared_ptr<ui::View> balanceBand(const std::string& points, const std::string& balance);
  // The four packs, in their order.
  static const std::vector<ScoreListModel>& packs();

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Reads the points and the balance again.
  void getRecordData();

  const std::optional<AllScoreModel>& allScoreModel() const { return allScoreModel_; }
  std::shared_ptr<ui::TableView> tbScore() const { return tbScore_; }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  std::shared_ptr<ui::TableView> tbScore_;
  std::optional<AllScoreModel> allScoreModel_;
  CellLineTool cellLineTool_;
  RequestGeneration generation_;
};
