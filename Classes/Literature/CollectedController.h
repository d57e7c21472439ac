#pragma once
// The doctor's collected items of one channel (guides, drugs, examination items or news),
// titled, flagged and numbered by the collections menu: twenty a page, pull down for the
// first page again, pull up for the next; one load at a time, a first page superseding the
// load on its way. A swipe removes one item; "批量操作" enters the removal mode, where the
// marks choose the items "删除" removes at once. A row opens its item's page, which hands
// the item back when it un-collected it there, and the row goes. A removal's answer acts
// on the item it named, wherever that item stands by then, and on nothing once it is gone.

#include <memory>
#include <string>
#include <vector>

#include "Literature/CollectedCell.h"
#include "Tool/ApiAnswer.h"
#include "Tool/ApiPage.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class Button;
class TableView;
class View;
}  // namespace ui

class CollectedController : public BasicViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public MultiTaskModelDelegate {
 public:
  // The channels: the flag the menu gives and the number the requests send.
  static constexpr const char* kGuideFlag = "guide";
  static constexpr const char* kPillFlag = "pill";
  static constexpr const char* kCheckBookFlag = "checkBook";
  static constexpr const char* kConsultFlag = "consult";
  static constexpr int kGuideChannel = 3;
  static constexpr int kPillChannel = 2;
  static constexpr int kCheckBookChannel = 1;
  // The news requests never send it.
  static constexpr int kConsultChannel = 1;
  static constexpr double kRowHeight = CollectedCell::kHeight;
  static constexpr double kMessageSeconds = 0.5;
  static constexpr double kErrorSeconds = 0.8;
  static constexpr double kEmptyRatio = 0.6;

  // The separator types of row `row` of `rows`: 0 atop the first, 2 under the last, 1 atop
  // every other.
  static std::vector<int> lineTypes(int row, int rows);

  ~CollectedController() override;

  const std::string& flag() const { return flag_; }
  void setFlag(std::string flag) { flag_ = std::move(flag); }
  int channel() const { return channel_; }
  void setChannel(int channel) { channel_ = channel; }
  // The page asked for next.
  int page() const { return paging_.nextPage(); }
  const std::vector<CollectedItem>& arrCollected() const { return arrCollected_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Page 1, or the page after the last one taken in, under the loading overlay.
  void loadData(bool first);
  // The pull-down and the pull-up.
  void refresh();
  void loadMore();
  // The right button: "批量操作" enters the removal mode, "删除" removes the marked items.
  void removeAction(ui::Button& sender);
  // "取消", and every pull: the mode ends and every mark goes.
  void cancelAction();

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCell::EditingStyle style,
                          const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

  // The guides' download reports are not the list's to show.
  void upDownTaskModel(ClinicGuideModel& model) override;

 private:
  bool isNews() const { return flag_ == kConsultFlag; }
  void applyPage(const ListPaging::Request& request, const ApiAnswer<ApiPage<base::Value>>& answer);
  CollectedItem itemOf(const base::Value& row);
  void endRefreshing();
  void setNavgationBar();
  void setNavgationBarWithNothing();
  void addSubViewWithoutData();
  void showBackArrow();
  // Sends the removal of `ids`, the answer to `done`.
  void sendRemoval(const std::vector<std::string>& ids, ApiDone<std::string> done);
  void removeOne(const CollectedItem& item);
  void removeMarked();
  // The row of the item, if it is still listed.
  std::optional<std::size_t> indexOf(const CollectedItem& item) const;
  // A detail page handed the item back.
  void dropItem(const CollectedItem& item);
  std::shared_ptr<ui::ViewController> detailPage(const CollectedItem& item);

  std::string flag_;
  int channel_ = 0;
  std::vector<CollectedItem> arrCollected_;
  std::vector<CollectedItem> arrRemove_;
  // The removal mode is on: the rows show their marks.
  bool choosing_ = false;
  // A batch removal is on its way: "删除" sends no second one meanwhile.
  bool removing_ = false;
  ListPaging paging_;
  std::shared_ptr<ui::TableView> tbCollected_;
  std::weak_ptr<ui::Button> rightBtn_;
  CellLineTool cellLineTool_;
  std::shared_ptr<ui::View> contentView_;
};
