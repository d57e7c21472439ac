#pragma once
// The examination handbook, "检查手册": chemical ("化学检查") and physical ("物理检查")
// examinations and laboratory test sheets ("化验单") side by side, each tab a paged list of
// categories under title buttons; a category opens its examinations. Each tab keeps every
// row it has loaded in a file of its own ("chemistry.arch", "physics.arch", "test.arch"),
// which stands in for the server offline or when it fails. The search button opens the
// examination search.
//
// Each tab has at most one load out: a pull-down supersedes the load under way (its reply is
// dropped), a pull-up while one is out sends nothing. A reply touches its own tab alone.

#include <array>
#include <memory>
#include <optional>

#include "References/HandbookPaging.h"
#include "References/ReferencesApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class LayoutConstraint;
class ScrollView;
class TableView;
class View;
}  // namespace ui

class CheckBookController : public BasicViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
 public:
  enum TabIndex { Chemistry = 0, Physics = 1, Test = 2 };
  static constexpr int kTabCount = 3;
  static constexpr double kTitleBarHeight = 48.6;
  static constexpr double kLineHeight = 0.5;
  static constexpr double kLineBottomFromScrollTitle = -0.4;
  static constexpr double kNavigationBarHeight = 64;
  static constexpr double kDividerTop = 10;
  static constexpr const char* kTableBackground = "#EFEFF4";

  // The rows of a tab, as the server sent them but for nulls, kept as empty texts, and the
  // next page it asks for.
  const base::Value& rows(TabIndex tab) const;
  int page(TabIndex tab) const;
  // The title bar's height, the hairline's height and its distance from the bar.
  const std::shared_ptr<ui::LayoutConstraint>& scrollTitleHeight() const { return scrollTitleHeight_; }
  const std::shared_ptr<ui::LayoutConstraint>& lineHeight() const { return lineHeight_; }
  const std::shared_ptr<ui::LayoutConstraint>& lineBottomFromScrollTitle() const { return lineBottomFromScrollTitle_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // A tap on a title button (tag 100, 200, 300): selects it, logs its event and scrolls the
  // pager to its tab.
  void chooseTitleAction(ui::Button& button);
  // Opens the examination search.
  void searchAction();
  // The pull-down (page 1 again) and the pull-up (the next page) of a tab.
  void refresh(TabIndex tab);
  void loadMore(TabIndex tab);

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  struct Tab {
    base::Value rows = base::Value::array();
    HandbookPaging paging;
    std::shared_ptr<ui::TableView> table;
  };

  void initScrollerView();
  void initTbScrollView();
  // Selects `button` and logs its tab's event.
  void btnDidClickAction(ui::Button& button);
  void load(TabIndex tab, bool first);
  void received(TabIndex tab, const HandbookPaging::Load& load,
                const ApiAnswer<ReferencesApi::HandbookPage>& answer);
  void accepted(TabIndex tab, const HandbookPaging::Load& load, const ReferencesApi::HandbookPage& page);
  // The tab's rows become those of its file.
  void takeCachedRows(TabIndex tab);
  // The placeholder over an empty tab; none over one with rows.
  void markEmpty(TabIndex tab);
  std::optional<TabIndex> tabOf(const ui::TableView& table) const;

  std::array<Tab, kTabCount> tabs_;
  std::shared_ptr<ui::ScrollView> scrollTitle_;
  std::shared_ptr<ui::View> titleView_;
  std::shared_ptr<ui::View> line_;
  std::shared_ptr<ui::ScrollView> tbScrollView_;
  std::shared_ptr<ui::LayoutConstraint> scrollTitleHeight_;
  std::shared_ptr<ui::LayoutConstraint> lineHeight_;
  std::shared_ptr<ui::LayoutConstraint> lineBottomFromScrollTitle_;
  CellLineTool cellLineTool_;
};
