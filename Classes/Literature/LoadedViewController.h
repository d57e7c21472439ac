#pragma once
// The downloads of one kind of document (the guides, or with `isArticle` the literature),
// read from its record store when the tables first ask: "已下载" lists the finished ones,
// each opening in the PDF viewer, "下载中" the unfinished ones with their stored progress.
// The title bar's two buttons and a swipe of the paging view switch the tabs; a row's swipe
// deletes its record and its file, and the row leaves only when its record went.

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

  // The finished and the unfinished rows, read from the store on first use.
  const std::vector<Entry>& loadedArr();
  const std::vector<Entry>& loadingArr();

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
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

 private:
  std::vector<Entry>* rowsOf(const ui::TableView& tableView);
  void selectTab(int page);

  bool isArticle_ = false;
  std::optional<std::vector<Entry>> loadedArr_;
  std::optional<std::vector<Entry>> loadingArr_;
  std::shared_ptr<ui::View> titleView_;
  std::shared_ptr<ui::Button> downloadedButton_;
  std::shared_ptr<ui::Button> downloadingButton_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<ui::View> contentView_;
  std::shared_ptr<ui::TableView> tbLoaded_;
  std::shared_ptr<ui::TableView> tbLoading_;
  CellLineTool cellLineTool_;
};
