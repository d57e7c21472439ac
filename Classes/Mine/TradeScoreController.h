#pragma once
// The exchange of one recharge pack: the doctor's points and balance, what the pack gives
// and costs, and "充值", which asks for confirmation and then proves the doctor by
// fingerprint or, where that cannot be or fails, by the account password typed in a panel
// resting on the keyboard. One exchange at a time: while one is under way, further submits
// do nothing, so the wallet is never charged twice.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Mine/ScoreModels.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "base/Value.h"
#include "ui/AlertViewDelegate.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class ProgressHUD;
class TableView;
class TextField;
}  // namespace ui

class TradeScoreController : public BasicViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public ui::AlertViewDelegate {
 public:
  static constexpr double kPanelHeight = 210;
  static constexpr double kRowHeight = 56;
  static constexpr double kHeaderHeight = 91;
  static constexpr double kFooterHeight = 114;

  void setScoreListModel(const ScoreListModel& model) { scoreListModel_ = model; }
  void setAllScoreModel(const AllScoreModel& model) { allScoreModel_ = model; }
  const ScoreListModel& scoreListModel() const { return scoreListModel_; }
  // The two rows: the points the pack gives, the yuan it costs.
  std::vector<ScoreModel> arrScore() const;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void changeScoreAction();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // The fingerprint's outcome: 0 for success, or the error code.
  void fingerprintAnswered(int code);
  void payWithPwd();
  void cancelAction();
  void submitAction();
  void submitDataToServer(bool fingerprint);
  void keyboardWillChangeFrame(const base::Value& userInfo);

  bool isSending() const { return sending_; }
  std::shared_ptr<ui::View> coverView() const { return coverView_; }
  std::shared_ptr<ui::View> passwordView() const { return passwordView_; }
  std::shared_ptr<ui::TextField> tfPwd() const { return tfPwd_; }
  std::shared_ptr<ui::Button> submitButton() const { return submitButton_; }
  std::shared_ptr<ui::Button> closeButton() const { return closeButton_; }
  std::shared_ptr<ui::TableView> tbScore() const { return tbScore_; }

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;

 private:
  void buildPanel();
  void answered(const ApiAnswer<std::monostate>& answer);
  void exchanged();
  void showHud(const std::string& text);
  void showAndDisHud(const std::string& text);

  ScoreListModel scoreListModel_;
  AllScoreModel allScoreModel_;
  std::shared_ptr<ui::TableView> tbScore_;
  std::shared_ptr<ui::View> coverView_;
  std::shared_ptr<ui::View> passwordView_;
  std::shared_ptr<ui::TextField> tfPwd_;
  std::shared_ptr<ui::Button> closeButton_;
  std::shared_ptr<ui::Button> submitButton_;
  std::shared_ptr<ui::ProgressHUD> loadingView_;
  CellLineTool cellLineTool_;
  bool sending_ = false;
};
