#pragma once
// The medical news, "医学资讯": eight columns side by side, a bar of column buttons over a
// pager with one table per column. Each list loads its articles twenty at a time (pull down
// for the first page again, pull up for the next), keeps its first 40 rows in a file of its
// own in the documents folder and shows that file when the device is offline or the server
// fails. The second column, "医学进展", has a second bar of six sub-columns, each with its
// own list, file and page counter, sharing the column's table. A row opens the article
// page; the search button opens the news search.
//
// Each list has at most one load in flight: a pull-up waits for the load under way, a
// pull-down (or a switch of sub-column) replaces it and its reply is dropped. A reply
// belongs to the list it was asked for, whichever sub-column is shown when it comes, and
// changes nothing once the screen has closed.

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "News/NewsApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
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

class ConsultController : public BasicViewController,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate {
 public:
  static constexpr double kTitleBarHeight = 48;
  static constexpr double kArrowWidth = 24;
  static constexpr double kSubTitleBarHeight = 35;
  static constexpr double kRowHeight = 90;
  // The rows of a list that its file keeps.
  static constexpr int kCachedRows = 40;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The loaders of the plain columns: the page that the column's counter names.
  void loadOneData();
  void loadThreeData();
  void loadFourData();
  void loadFiveData();
  void loadSixData();
  void loadSevenData();
  void loadEightData();
  // The loader of "医学进展": the next page of its sub-column `id`, asked as `type`.
  void loadTwoDataWithid(int id, int type);

  // Selects the column of the button (tag: column × 100), as a tap on it does.
  void chooseTitleAction(ui::Button& button);
  // Selects the sub-column of the button (tag: place × 100); the selected one sends nothing.
  void chooseSubTitleAction(ui::Button& button);
  // Scrolls the column bar so the button stands where the screen's width wants it.
  void moveTitleBtn(ui::Button& button);
  void showSubTitleView();
  void hideSubTitleView();
  // Opens the news search.
  void searchAction();
  // Tells a doctor without network so, once; false then.
  bool isConnectionAvailable();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  // One list of rows: a plain column, or a sub-column of "医学进展" ("全部" is the column's own).
  struct ArticleList {
    int id = 0;
    int type = 0;
    std::string cacheFile;
    // The column the list shows in.
    int column = 0;
    bool subColumn = false;
    base::Value rows = base::Value::array();
    ListPaging paging{};
  };

  void initPages();
  void initSubTitleView();
  void initTbScrollView();
  void initScrollerView(const std::shared_ptr<ui::ScrollView>& bar);
  void refresh();

  // Where a sub-column's list, and the list a column shows, stand in lists_.
  static std::size_t subColumnIndex(int index);
  std::size_t shownIndex(int column) const;
  ArticleList& columnList(int column);
  ArticleList& subColumnList(int index);
  ArticleList& shownList(int column);
  bool isShown(const ArticleList& list) const;
  std::shared_ptr<ui::TableView> tableOf(int column) const;

  void pullDown(int column);
  void pullUp(int column);
  // The page the list's counter names, unless a load of the list is under way.
  void loadNext(ArticleList& list, int type);
  // The first page again, in place of any load under way.
  void loadFirst(ArticleList& list);
  void load(ArticleList& list, int type, bool first);
  void loadFromCache(ArticleList& list);
  void received(ArticleList& list, const ListPaging::Request& request, const ApiAnswer<NewsApi::ArticlePage>& answer);
  void accepted(ArticleList& list, const ListPaging::Request& request, const NewsApi::ArticlePage& answer);
  void refused(ArticleList& list);
  void failed(ArticleList& list);
  void endRefreshing(const ArticleList& list);
  // The list's rows become those of its file, and its counter the page after them.
  void takeCachedRows(ArticleList& list);
  void writeCache(const ArticleList& list);
  // The empty-list view while the shown list is empty, none while it has rows.
  void markEmpty(const ArticleList& list);
  void removeEmptyView(const ArticleList& list);

  std::string userID_;
  // Plain columns and "全部" by column (index column − 1), then the five other sub-columns.
  std::array<ArticleList, 13> lists_;
  int selectedSubColumn_ = 0;

  std::shared_ptr<ui::ScrollView> scrollTitle_;
  std::shared_ptr<ui::View> titleView_;
  std::shared_ptr<ui::Button> btnArrow_;
  std::shared_ptr<ui::View> subTitleView_;
  std::shared_ptr<ui::ScrollView> tbScollView_;
  std::array<std::shared_ptr<ui::TableView>, 8> tables_;
  std::shared_ptr<ui::LayoutConstraint> subTitleViewWidth_;
  std::shared_ptr<ui::LayoutConstraint> scrollTitleHeight_;
  std::shared_ptr<ui::LayoutConstraint> scrollTbFromTop_;
};
