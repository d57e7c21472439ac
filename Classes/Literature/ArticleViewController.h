#pragma once
// The literature search, "医学文献": the doctor picks a field, types a query and searches the
// literature database; the results come 20 at a time and are narrowed by paper type, year
// range and sort order in three boxes under the search row. Once there are results, the
// search row is one button ("修改检索条件") that opens the field picker and its history. A row
// opens the literature detail.
//
// Every request is numbered and only the newest one's reply is applied: a filter chosen while
// a search is out, or a page asked before the reply of a new search, leaves the older reply
// changing nothing. Row heights are measured once per record and kept.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Literature/ArticleMode.h"
#include "Literature/ComboBoxViewDelegate.h"
#include "Literature/LiteratureApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TextFieldDelegate.h"

namespace ui {
class Button;
class ProgressHUD;
class TableView;
class TextField;
}  // namespace ui
class ComboBoxView;

class ArticleViewController : public BasicViewController,
                              public ui::TextFieldDelegate,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ComboBoxViewDelegate {
 public:
  static constexpr int kTypeTag = 1000;
  static constexpr int kTimeTag = 1001;
  static constexpr int kSortTag = 1002;
  static constexpr int kOverlayTag = 100001;
  static constexpr double kHeaderHeight = 40;
  static constexpr double kMessageSeconds = 0.5;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void initInfoString();
  // Sends the search for the current state: its first page, or the page after the last one
  // taken in.
  void requestSearchConnection(bool first);
  void refresh();

  // The search state.
  const std::string& selectKeywords() const { return selectKeywords_; }
  const std::string& articleType() const { return ArticleType_; }
  const std::string& startDate() const { return StartDate_; }
  const std::string& endDate() const { return endDate_; }
  const std::string& selectoOrder() const { return selectoOrder_; }
  // The index of the first record the next page asks for.
  std::int64_t pageOne() const { return startIndex(paging_.nextPage()); }
  std::int64_t total() const { return total_; }
  const std::vector<ArticleMode>& dataArray() const { return dataArray_; }

  // Appends records to the rows, measuring each new row once, and reloads the table.
  void appendRecords(const std::vector<ArticleMode>& records);
  // Empties the rows and their kept heights.
  void removeAllRecords();

  void selectAtIndex(int index, ComboBoxView& box) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;
  bool textFieldShouldBeginEditing(ui::TextField& textField) override;
  bool textFieldShouldClear(ui::TextField& textField) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
  std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) override;

 private:
  std::shared_ptr<ComboBoxView> makeFilterBox(int tag, double x, double width, std::vector<std::string> titles);
  void received(const ListPaging::Request& request, const ApiAnswer<LiteratureApi::SearchPage>& answer);
  void accepted(const ListPaging::Request& request, const LiteratureApi::SearchPage& page);
  void failed();
  void setRefreshHidden(bool hidden);
  void endRefreshing();
  void setFiltersHidden(bool hidden);
  void hideWaiting();
  void overlayTapped();
  void openFieldPicker();
  void pickedInPicker(const std::string& key, const std::string& term);
  void touchesBegan(const ui::Touch& touch);
  void searchFromPull(bool nextPage);
  static std::int64_t startIndex(int page);

  std::string selectKeywords_;
  std::string ArticleType_;
  std::string StartDate_;
  std::string endDate_;
  std::string selectoOrder_;
  std::int64_t total_ = 0;
  bool isArticleSec_ = false;
  std::vector<ArticleMode> dataArray_;
  // Per row: its lines' heights and its height, measured once.
  std::vector<std::vector<double>> lineHeights_;
  std::vector<double> heights_;
  // The ids of the records listed, so that a page appended under a long list looks up its own.
  ListPaging paging_;
  std::shared_ptr<ui::ProgressHUD> waiting_;

  std::shared_ptr<ui::TextField> searchTF_;
  std::shared_ptr<ComboBoxView> comBox_;
  std::shared_ptr<ComboBoxView> typeBox_;
  std::shared_ptr<ComboBoxView> timeBox_;
  std::shared_ptr<ComboBoxView> box_;
  std::shared_ptr<ui::TableView> TBTableView_;
  std::shared_ptr<ui::View> backView_;
  std::shared_ptr<ui::Button> button_;
};
