#pragma once
// The doctor's collected literature, "医学文献": the server's pages of his collected records,
// page 1 again whenever the screen comes into view and at each pull-down, the next page at
// each pull-up; one load at a time, a first page superseding the load on its way. A row
// opens the record's page; a swipe removes one record, "批量操作" enters the removal mode,
// where the marks choose the records "删除" removes at once. A removal's answer acts on the
// records it named, wherever they stand by then, and on nothing once they are gone.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Literature/collectMode.h"
#include "Tool/ApiAnswer.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
}  // namespace ui

class ArticleCollectController : public BasicViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 63;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kErrorSeconds = 0.8;

  // The page asked for next.
  int pageOne() const { return paging_.nextPage(); }
  const std::vector<std::shared_ptr<collectMode>>& dataArray() const { return dataArray_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Installs the pull-down and the pull-up.
  void refresh();
  // Loads page 1, or the page `pageOne`, under the loading overlay.
  void requesrCollection(bool first);
  // The right button: "批量操作" enters the removal mode, "删除" removes the marked records.
  void removeAction(ui::Button& sender);
  // "取消": the mode ends and every mark goes.
  void cancelAction();
  void comeBack() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCell::EditingStyle style,
                          const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void pullDown();
  void pullUp();
  void applyPage(const ListPaging::Request& request, const ApiAnswer<std::vector<collectMode>>& answer);
  void endRefreshing();
  void fitTable();
  void setNavgationBar();
  void setNavgationBarWithNothing();
  void showBackArrow();
  void removeMarked();
  void removeOne(const std::string& lid);
  // Takes the records `lids` out of the list; the rows they stood in.
  std::vector<int> dropRows(const std::vector<std::string>& lids);

  // A batch removal is on its way: "删除" sends no second one meanwhile.
  bool removing_ = false;
  bool pullsHidden_ = false;
  ListPaging paging_;
  std::vector<std::shared_ptr<collectMode>> dataArray_;
  std::vector<std::shared_ptr<collectMode>> arrRemove_;
  std::weak_ptr<ui::Button> rightBtn_;
  std::shared_ptr<ui::TableView> TBTableView_;
};
