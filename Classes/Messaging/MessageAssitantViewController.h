#pragma once
// The message assistant's notice types ("消息小助手"): one row per type with its picture,
// latest notice, time and unread count, asked of the server each time the screen appears;
// a row opens the notices of its type.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Messaging/MessageAssistantModel.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class MessageAssitantViewController : public BasicViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
 public:
  // The pictures of the type rows by their place in the reply; later rows show the
  // assistant's own picture.
  static std::string iconAt(std::size_t index);

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewDidAppear(bool animated) override;

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

 private:
  // Asks for the types; only the answer of the latest request is applied.
  void loadDataSource();

  std::shared_ptr<ui::TableView> tableView_;
  std::vector<MessageAssistantModel> dataSource_;
  RequestGeneration latestRequest_;
};
