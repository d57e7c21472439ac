#pragma once
// A certified doctor's wallet ("我的钱包"), titled by its opener: yesterday's income and the
// balance at the top, the bill below in month sections, refreshed by a pull down and paged
// by a pull up. Only the newest request's answer is applied: a pull-up that answers after a
// pull-down replaced the rows is dropped.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Mine/IncomeModel.h"
#include "Mine/WalletSections.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/AttributedString.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Label;
class TableView;
}  // namespace ui

struct MyWalletModel;
template <typename T>
class ApiAnswer;

class MyWalletController : public BasicViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
 public:
  static constexpr int kPageSize = 15;

  // An amount with a "." in two sizes of "HelveticaNeue": the whole part at `big`, the point
  // and decimals at `small`; nothing for an amount without a point, which stays plain.
  static std::optional<ui::AttributedString> amountText(const std::string& value, double big, double small);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  void getWalletArray();
  void beginRefresh();
  void loadmore();

  int numberOfSections(ui::TableView&) override;
  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

 private:
  enum class Load { First, Refresh, More };
  void load(Load kind);
  void apply(const ListPaging::Request& request, const MyWalletModel& wallet);
  void initTopView(const std::string& yesterday, const std::string& balance);

  std::vector<IncomeModel> billArray_;
  WalletSections sections_;
  ListPaging paging_;
  std::shared_ptr<ui::View> topView_;
  std::shared_ptr<ui::Label> yesterdayIncomeLabel_;
  std::shared_ptr<ui::Label> accountBalanceLabel_;
  std::shared_ptr<ui::TableView> incomeTableView_;
};
