#pragma once
// The item lists of the drug reference and the examination handbook: one category's items,
// twenty a page, pulled down for the first page again and up for the next, each row opening
// the item's page. Nothing is kept on the device: offline the request fails and the
// placeholder stands for an empty list.
//
// At most one load is out: a pull-down supersedes the load under way (its reply is dropped),
// a pull-up while one is out sends nothing. The next page moves only with an accepted reply,
// so a refused page is asked again.

#include <memory>
#include <optional>
#include <string>

#include "References/ReferencesApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/CellLineTool.h"
#include "Tool/ListPaging.h"
#include "base/Value.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class HandbookItemList : public BasicViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // The doctor the requests name: the signed-in doctor's pid, "0" for a visitor.
  const std::string& userid() const { return userid_; }
  int page() const { return paging_.nextPage(); }
  // The item dictionaries of every page received, in order, as the server sent them.
  const base::Value& arrList() const { return arrList_; }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The pull-down and the pull-up.
  void refresh();
  void loadMore();

  int numberOfRowsInSection(ui::TableView& table, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 protected:
  // The request of page `page`.
  virtual void request(int page, ApiDone<ReferencesApi::HandbookPage> done) = 0;
  // A row of `table` showing `item`, with the separator lines of row `row` of `count`.
  virtual std::shared_ptr<ui::TableViewCell> cell(ui::TableView& table, const base::Value& item, int row,
                                                  int count) = 0;
  // The page of `item`.
  virtual std::shared_ptr<ui::ViewController> itemPage(const base::Value& item) = 0;
  // The end of the data hides the pull-up loader with its message, not at once.
  virtual bool hidesLoaderLater() const = 0;

  const CellLineTool& cellLineTool() const { return cellLineTool_; }

 private:
  void load(bool first);
  void received(const ListPaging::Request& load, const ApiAnswer<ReferencesApi::HandbookPage>& answer);

  std::string userid_;
  ListPaging paging_;
  base::Value arrList_ = base::Value::array();
  std::shared_ptr<ui::TableView> tbList_;
  CellLineTool cellLineTool_;
};
