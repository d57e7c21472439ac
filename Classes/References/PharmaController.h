#pragma once
// The drug reference, "药典": western ("西药") and Chinese ("中药") drugs side by side, each
// tab a paged list of categories under title buttons. A category opens in place on its
// sub-categories; a sub-category, or a category without any, opens its drug list. Each tab
// keeps every category it has loaded in a file of its own ("westPill.arch",
// "chinaPill.arch"), which stands in for the server offline or when it fails. The search
// button opens the drug search.
//
// Each tab has at most one load out: a pull-down supersedes the load under way (its reply is
// dropped), a pull-up while one is out sends nothing. A reply touches its own tab alone.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "References/HandbookPaging.h"
#include "References/PhaHeaderView.h"
#include "References/PharmaModel.h"
#include "References/ReferencesApi.h"
#include "References/SubListCell.h"
#include "Tool/BasicViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class ScrollView;
class TableView;
class View;
}  // namespace ui

class PharmaController : public BasicViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public PhaHeaderViewDelegate,
                         public SubListCellDelegate {
 public:
  enum TabIndex { West = 0, China = 1 };
  static constexpr int kTabCount = 2;
  static constexpr double kTitleBarHeight = 49;
  static constexpr double kTabBarHeight = 49;
  static constexpr double kNavigationBarHeight = 64;
  static constexpr double kRowHeight = 50;
  static constexpr double kNoFooter = 0.0001;
  // "没有更多数据！" goes by itself; the waiting message under it goes this much later.
  static constexpr double kNoMoreSeconds = 0.8;
  static constexpr const char* kTouchedChinaRow = "#e8e8e8";

  // The categories of a tab, in order, and the next page it asks for.
  const std::vector<std::shared_ptr<PharmaModel>>& categories(TabIndex tab) const;
  int page(TabIndex tab) const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // A tap on a title button (tag 100 western, 200 Chinese): selects it, logs its event and
  // scrolls the pager to its tab.
  void btnDidClickAction(ui::Button& button);
  // Opens the drug search.
  void searchAction();
  // The pull-down (page 1 again) and the pull-up (the next page) of a tab.
  void refresh(TabIndex tab);
  void loadMore(TabIndex tab);

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  void headerViewDidClicked(PhaHeaderView& header, PharmaModel& model) override;
  void subListCell(SubListCell& cell, const std::shared_ptr<ui::ViewController>& screen) override;
  void reloadDataWithSubListCell(SubListCell& cell) override;

 private:
  struct Tab {
    std::vector<std::shared_ptr<PharmaModel>> categories;
    HandbookPaging paging;
    std::shared_ptr<ui::TableView> table;
  };

  void initScrollerView();
  void initTbScrollView();
  void load(TabIndex tab, bool first);
  void received(TabIndex tab, const HandbookPaging::Load& load,
                const ApiAnswer<ReferencesApi::HandbookPage>& answer);
  void accepted(TabIndex tab, const HandbookPaging::Load& load, const ReferencesApi::HandbookPage& page);
  // Fills an empty tab from its file.
  void takeCachedRows(TabIndex tab);
  void writeCache(TabIndex tab);
  // The placeholder over an empty tab; none over one with rows.
  void markEmpty(TabIndex tab);
  std::optional<TabIndex> tabOf(const ui::TableView& table) const;
  void openDrugList(int id, const std::string& name);

  std::array<Tab, kTabCount> tabs_;
  std::shared_ptr<ui::ScrollView> scrollTitle_;
  std::shared_ptr<ui::View> titleView_;
  std::shared_ptr<ui::ScrollView> tbScrollView_;
};
