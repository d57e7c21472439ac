#pragma once
// The rows of the points pages, one class behind three layouts: the points header (the
// doctor's points over "我的积分" and the buttons "积分规则", "即将过期" with the expiring
// points beside it and "积分充值"), one ledger entry, and the row shown while there is none.

#include <functional>
#include <memory>

#include "Mine/ScoreModels.h"
#include "ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace ui

class SourceCell : public ui::TableViewCell {
 public:
  enum class Layout { Header, Entry, NoData };
  static constexpr double kEntryHeight = 70;

  static std::shared_ptr<SourceCell> headerCellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<SourceCell> footerCellWithTableView(ui::TableView& tableView);
  static std::shared_ptr<SourceCell> noDataCellWithTableView(ui::TableView& tableView);
  explicit SourceCell(Layout layout);

  // The header: `total_score` and `gone_score`, or "0" for both without `total_score`.
  void setAllScoreModel(const AllScoreModel& model);
  // An entry: `demo`, `createtime` and `point`; the marker unless `type` is "0".
  void setScoreDetailModel(const ScoreDetailModel& model);

  // The header's buttons: rules, expiring points (inert while they read "0"), recharge.
  std::function<void()> resumeBlockOne;
  std::function<void()> resumeBlockTwo;
  std::function<void()> resumeBlockThree;
  void sourceRuleAction();
  void sourceExceedAction();
  void bugSourceAction();

  Layout layout() const { return layout_; }
  const std::shared_ptr<ui::Label>& allScoreLabel() const { return allScoreLabel_; }
  const std::shared_ptr<ui::Label>& goneScoreLabel() const { return goneScoreLabel_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& createTimeLabel() const { return createTimeLabel_; }
  const std::shared_ptr<ui::Label>& isGoneLabel() const { return isGoneLabel_; }
  const std::shared_ptr<ui::Label>& pointLabel() const { return pointLabel_; }
  const std::shared_ptr<ui::Button>& exceedButton() const { return exceedButton_; }

  void layoutSubviews() override;

 private:
  void buildHeader();
  void buildEntry();
  void buildNoData();

  Layout layout_;
  std::shared_ptr<ui::Label> allScoreLabel_;
  std::shared_ptr<ui::Label> captionLabel_;
  std::shared_ptr<ui::Label> goneScoreLabel_;
  std::shared_ptr<ui::Button> ruleButton_;
  std::shared_ptr<ui::Button> exceedButton_;
  std::shared_ptr<ui::Button> rechargeButton_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> createTimeLabel_;
  std::shared_ptr<ui::Label> isGoneLabel_;
  std::shared_ptr<ui::Label> pointLabel_;
  std::shared_ptr<ui::ImageView> dropWater_;
  std::shared_ptr<ui::Label> noDataLabel_;
};
