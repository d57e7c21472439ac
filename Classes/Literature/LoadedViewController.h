#pragma once
// The downloads of one kind of document (the guides, or with `isArticle` the literature),
// read from its record store a page at a time, the first when the tables first ask and the next
// as a table is scrolled near the end of what it holds: "已下载" lists the finished ones, each
// opening in the PDF viewer, "下载中" the unfinished ones with their stored progress. The title
// bar's two buttons and a swipe of the paging view switch the tabs; a row's swipe deletes its
// record and its file, and the row leaves only when its record went.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Literature/DownloadRecordStore.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class ScrollView;
class TableView;
class View;
}  // namespace ui

class LoadedViewController : public BasicViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
 public:
  static constexpr int kDownloadedButtonTag = 1000;
  static constexpr int kDownloadingButtonTag = 1001;
  static constexpr int kLoadedTableTag = 2000;
  static constexpr int kLoadingTableTag = 2001;
  static constexpr double kRowHeight = 44;

  // A row as the store gave it: the title, the local file (for an unfinished guide, its
  // download address) and the stored progress.
  struct Entry {
    std::string title;
    std::string fileUrl;
    double progress = 0;
  };

  bool isArticle() const { return isArticle_; }
  void setIsArticle(bool isArticle) { isArticle_ = isArticle; }

  // The finished and the unfinished rows read so far: the first page on first use.
  std::vector<Entry> loadedArr();
  std::vector<Entry> loadingArr();

  void viewDidLoad() override;
  // Reloads both tables and goes back.
  void comeBack() override;
  // A tab button: its tab comes into view.
  void onclickTopViewBtn(ui::Button& sender);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCell::EditingStyle style,
                          const ui::IndexPath& path) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  // One tab's rows, as its store lists them.
  struct Rows {
    std::shared_ptr<DownloadRecordStore> store;
    std::optional<DownloadRecordStore::Listing> listing;
  };
  Rows& rowsOf(bool finished);
  // The tab of a table; none for another view.
  Rows* rowsOf(const ui::TableView& tableView);
  Entry entryOf(const DownloadRecordStore::Row& row, bool finished) const;
  std::vector<Entry> entriesOf(bool finished);
  // The rows a page reads: three times what a table shows at once.
  std::size_t pageRows() const;
  // Reads the next page into a table scrolled within a screen of its last row.
  void readOnNearTheEnd(ui::TableView& tableView);
  void selectTab(int page);

  bool isArticle_ = false;
  Rows loaded_;
  Rows loading_;
  std::shared_ptr<ui::View> titleView_;
  std::shared_ptr<ui::Button> downloadedButton_;
  std::shared_ptr<ui::Button> downloadingButton_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::TableView> tbLoaded_;
  std::shared_ptr<ui::TableView> tbLoading_;
  CellLineTool cellLineTool_;
};
