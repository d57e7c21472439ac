#pragma once
// The drug reference, "药典": western ("西药") and Chinese ("中药") drugs side by side, each
// tab a paged list of categories under title buttons. A category opens in place on its
// sub-categories; a sub-category, or a category without any, opens its drug list. Each tab
// keeps the last page that brought categories in a file of its own ("westPill.arch",
// "chinaPill.arch"), which stands in for the server offline or when it fails while the tab
// is empty. A page after the first closes the Chinese tab's categories listed before it. The
// search button opens the drug search.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "References/HandbookTabsController.h"
#include "References/PhaHeaderView.h"
#include "References/PharmaModel.h"
#include "References/SubListCell.h"

class PharmaController : public HandbookTabsController, public PhaHeaderViewDelegate, public SubListCellDelegate {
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

  // The categories of a tab, in order.
  const std::vector<std::shared_ptr<PharmaModel>>& categories(int tab) const;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Opens the drug search.
  void searchAction();

  int numberOfSections(ui::TableView& table) override;
  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& table, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

  void headerViewDidClicked(PhaHeaderView& header, PharmaModel& model) override;
  void subListCell(SubListCell& cell, const std::shared_ptr<ui::ViewController>& screen) override;
  void reloadDataWithSubListCell(SubListCell& cell) override;

 protected:
  const char* tabEvent(int tab) const override;
  std::size_t rowCount(int tab) const override;
  void request(int tab, int page, ApiDone<ReferencesApi::HandbookPage> done) override;
  // Fills an empty tab from its copy.
  void showCopy(int tab) override;
  void accepted(int tab, const ListPaging::Request& load, const ReferencesApi::HandbookPage& page) override;
  // A section per category: the page's are added under those shown, and those it closed
  // are drawn again.
  void showTaken(int tab, std::size_t kept) override;

 private:
  // The tab's copy is the last page that brought categories, as the server sent them.
  void writeCopy(int tab, const std::vector<base::Value>& page);
  void openDrugList(int id, const std::string& name);

  std::vector<std::shared_ptr<PharmaModel>> categories_[kTabCount];
  // The sections the last page taken in closed, per tab.
  std::vector<int> closed_[kTabCount];
};
