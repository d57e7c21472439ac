#pragma once
// The homes of the drug reference and the examination handbook: tabs of categories side by
// side, a bar of title buttons over a pager with one table per tab. Each tab loads its pages
// twenty at a time, keeps its rows in a file of its own and shows that file offline or when
// the server fails; its table is tagged by place × 1000.
//
// Each tab has at most one load out: a pull-down supersedes the load under way (its reply is
// dropped), a pull-up while one is out sends nothing. A reply touches its own tab alone.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "References/ReferencesApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class ScrollView;
class View;
}  // namespace ui

class HandbookTabsController : public BasicViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
 public:
  // The next page a tab asks for.
  int page(int tab) const;

  // A tap on a title button (tag 100, 200, ...): selects it alone, logs its tab's event and
  // scrolls the pager to its tab.
  void chooseTitleAction(ui::Button& button);
  // The pull-down (page 1 again) and the pull-up (the next page) of a tab.
  void refresh(int tab);
  void loadMore(int tab);

  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 protected:
  // The title bar of `height` with a button per title (dividers `dividerTop` from the top),
  // then the pager under it, `pagerHeight` high, with one table per title of `style`.
  void buildTabs(std::span<const char* const> titles, double height, double dividerTop, double pagerHeight,
                 ui::TableView::Style style);
  const std::shared_ptr<ui::ScrollView>& scrollTitle() const { return scrollTitle_; }
  const std::shared_ptr<ui::TableView>& table(int tab) const { return tabs_.at(static_cast<std::size_t>(tab)).table; }
  // A tab's pages: which it asks for next, and which rows it lists.
  ListPaging& paging(int tab) { return tabs_.at(static_cast<std::size_t>(tab)).paging; }
  int tabCount() const { return static_cast<int>(tabs_.size()); }
  std::optional<int> tabOf(const ui::TableView& table) const;
  // Loads every tab's first page.
  void loadAll();

  // Selects `button` alone and logs its tab's event; then, with `scroll`, shows its tab.
  void chooseTab(ui::Button& button, bool scroll);
  // Each tab's event.
  virtual const char* tabEvent(int tab) const = 0;

  // How many rows a tab holds.
  virtual std::size_t rowCount(int tab) const = 0;
  // The category request of page `page` of a tab.
  virtual void request(int tab, int page, ApiDone<ReferencesApi::HandbookPage> done) = 0;
  // The copy of a tab stands in for the server (offline, or refused): its rows shown.
  virtual void showCopy(int tab) = 0;
  // An accepted page of a tab: its rows taken in, the copy written; the end of the data said.
  virtual void accepted(int tab, const ListPaging::Request& load, const ReferencesApi::HandbookPage& page) = 0;
  // The rows of a tab shown once a page was taken in: the first `kept` were listed before it
  // (none when it replaced them).
  virtual void showTaken(int tab, std::size_t kept) = 0;

  // The placeholder over an empty tab; none over one with rows.
  void markEmpty(int tab);

 private:
  struct Tab {
    ListPaging paging;
    std::shared_ptr<ui::TableView> table;
  };

  void load(int tab, bool first);
  void received(int tab, const ListPaging::Request& load, const ApiAnswer<ReferencesApi::HandbookPage>& answer);

  std::vector<Tab> tabs_;
  std::shared_ptr<ui::ScrollView> scrollTitle_;
  std::shared_ptr<ui::View> titleView_;
  std::shared_ptr<ui::ScrollView> tbScrollView_;
};
