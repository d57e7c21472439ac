#pragma once
// The notices of one type of the message assistant, 20 to a page: the first page on
// load and on a pull-down, the next on a pull-up while the server says there are more.
// A page counter tells which page comes next; an answer overtaken by a newer pull-down
// is dropped, so no page lands twice.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Messaging/MessageAssistantModel.h"
#include "Messaging/MessagingApi.h"
#include "Tool/BasicViewController.h"
#include "Tool/ListPaging.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class RefreshFooter;
class RefreshHeader;
class TableView;
class View;
}  // namespace ui

class MessageAssistantInfoViewController : public BasicViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
 public:
  // The type row the notices belong to: its title and type.
  const MessageAssistantModel& model() const { return model_; }
  void setModel(MessageAssistantModel model) { model_ = std::move(model); }

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // The pull-down: page 1 again.
  void beginRefresh();
  // The pull-up: the next page.
  void loadMore();

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  enum class Load { First, Refresh, More };

  void loadDataSource();
  void request(Load load);
  void apply(Load load, const ListPaging::Request& request, const ApiAnswer<MessagingApi::NoticePage>& answer);
  void showRows();
  void endRefreshing(Load load);

  MessageAssistantModel model_;
  std::vector<MessageAssistantModel> dataSource_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::View> nodataView_;
  std::shared_ptr<ui::RefreshHeader> header_;
  std::shared_ptr<ui::RefreshFooter> footer_;
  ListPaging paging_;
};
