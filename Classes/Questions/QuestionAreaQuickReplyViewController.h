#pragma once
// "快捷回复": the doctor's quick replies of one store (the question-area templates, or the
// patient-chat phrases for the origin "patient"), fetched anew each time the list shows.
// A touched text goes back to the opener through `back`; a swipe deletes a text; the bar
// button opens the add screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Questions/QuickReplyModel.h"
#include "Questions/QuickReplyStore.h"
#include "Tool/BasicViewController.h"
#include "Tool/RequestGeneration.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace ui {
class TableView;
}

class QuestionAreaQuickReplyViewController : public BasicViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
 public:
  using Back = std::function<void(const std::string& text)>;

  // Called with the text touched, before the list leaves; without it a touch only deselects.
  void setBack(Back back) { back_ = std::move(back); }
  void setWhereFrom(std::string whereFrom) { whereFrom_ = std::move(whereFrom); }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void comeBack() override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCell::EditingStyle style,
                          const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

 private:
  void openAddScreen();
  void getPatientsList();
  void listed(const ApiAnswer<QuestionsApi::QuickReplies>& answer);
  void deleted(const std::string& quickReplyId, const ApiAnswer<std::monostate>& answer);

  Back back_;
  std::string whereFrom_;
  std::vector<QuickReplyModel> quickReplyArray_;
  // Counts the lists asked for: only the reply to the latest is shown.
  RequestGeneration listGeneration_;
  std::shared_ptr<ui::TableView> tableView_;
};
